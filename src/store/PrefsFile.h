#pragma once
// The bytes of the preference file "Quorvane X Preferences".
//
// The file is a plain sequence of typed records, no header, no count, no
// terminator. Every 16- and 32-bit field is high byte first; names and
// String values are UTF-8 without a terminator.
//
//   type (1 byte) | flag (1 byte, 1 = set) | name length (2) | name | value
//
//   1 Boolean  1 byte (1 = True)                       n + 5 bytes
//   2 Double   8 bytes, IEEE 754 double                n + 12 bytes
//   3 Integer  4 bytes, signed                         n + 8 bytes
//   4 Single   2 bytes, signed 16-bit whole number     n + 6 bytes
//   5 String   2 bytes text length m, then the text    n + m + 6 bytes
//   6 Color    3 bytes red, green, blue                n + 7 bytes
//
// Example: Boolean "Audio" = False, flag clear, is 01 00 00 05 41 75 64 69 6F 00.
//
// Reading accepts records of any type in any order. A flag or Boolean byte
// other than 1 reads as False; an unknown type code adds nothing and reading
// goes on at the byte after its name. A record cut short (also a name or text
// length that runs past the end) ends the reading; what was read before stands.
// Writing puts the sections in the order Boolean, Double, Integer, Single,
// String, Color, each in its entry order.

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

namespace PrefsModule {

enum class RecordType : std::uint8_t {
    Boolean = 1,
    Double = 2,
    Integer = 3,
    Single = 4,
    String = 5,
    Color = 6,
};

template <class T>
struct Entry {
    QString name;
    T value{};
    bool flag = false;
};

using Rgb = std::array<std::uint8_t, 3>;

// The six typed sections, each in the order its entries were read or added.
struct Sections {
    QVector<Entry<bool>> booleans;
    QVector<Entry<double>> doubles;
    QVector<Entry<std::int32_t>> integers;
    QVector<Entry<float>> singles;  // whole numbers, kept only to be written back
    QVector<Entry<QString>> strings;
    QVector<Entry<Rgb>> colors;     // kept only to be written back

    bool isEmpty() const;
};

// complete, when given, tells whether the bytes were read to their end (no
// record cut short).
Sections parseFile(const QByteArray& bytes, bool* complete = nullptr);
QByteArray serializeFile(const Sections& sections);

}  // namespace PrefsModule
