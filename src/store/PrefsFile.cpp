/*
 * Reads and writes the record format described in PrefsFile.h. Reader walks the bytes high byte
 * first with a failure flag that stays set once set, so parseFile reads a whole record and checks
 * once before appending it. serializeFile writes the mirror image through putHeader, putUnsigned
 * and putText. Doubles travel as their raw 64-bit pattern, Singles as 16-bit whole numbers, and
 * names and texts are cut to what a 2-byte length can state.
 */
#include "PrefsFile.h"

#include "IntegerConversion.h"

#include <cstring>
#include <limits>

namespace PrefsModule {

namespace {

constexpr int kMaxFieldBytes = std::numeric_limits<std::uint16_t>::max();

// Reads fields high byte first; any read past the end marks the reader spent.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_pos >= m_bytes.size(); }
    bool failed() const { return m_failed; }

    // width is 1, 2, 4 or 8 here. Bytes accumulate high first, so 00 05 at width 2 reads as 5. A
    // short read returns 0 and consumes nothing.
    std::uint64_t unsignedField(int width)
    {
        if (!has(width)) {
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            value = (value << 8) | static_cast<std::uint8_t>(m_bytes[m_pos + i]);
        }
        m_pos += width;
        return value;
    }

    QString utf8Text(int length)
    {
        if (!has(length)) {
            return {};
        }
        const QString text = QString::fromUtf8(m_bytes.constData() + m_pos, length);
        m_pos += length;
        return text;
    }

private:
    // After one short read every later field reads as 0 or empty, so callers need to test failed()
    // only once per record.
    bool has(int width)
    {
        if (m_failed || m_bytes.size() - m_pos < width) {
            m_failed = true;
            return false;
        }
        return true;
    }

    // This is a reference, so the array given to parseFile must outlive the Reader, which is local
    // there.
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
    bool m_failed = false;
};

void putUnsigned(QByteArray& out, std::uint64_t value, int width)
{
    // Writes the low width bytes of value, most significant first: 5 at width 2 gives 00 05, and
    // higher bytes are dropped.
    for (int i = width - 1; i >= 0; --i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// UTF-8 bytes of a name or text, cut at a character boundary so that the
// 16-bit length field always tells the truth.
QByteArray limitedUtf8(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > kMaxFieldBytes) {
        qsizetype cut = kMaxFieldBytes;
        // A continuation byte has top bits 10, so stepping back over such bytes reaches the lead
        // byte of the character that straddles the limit, and that whole character is dropped. If
        // indices 65533 to 65535 hold one three-byte character, cut moves to 65533 and 65533 bytes
        // remain. An ASCII or lead byte at 65535 keeps exactly 65535.
        while (cut > 0 && (static_cast<std::uint8_t>(bytes[cut]) & 0xC0) == 0x80) {
            --cut;  // bytes[cut] continues a character: cut before that character
        }
        bytes.truncate(cut);
    }
    return bytes;
}

void putText(QByteArray& out, const QString& text)
{
    const QByteArray bytes = limitedUtf8(text);
    putUnsigned(out, static_cast<std::uint64_t>(bytes.size()), 2);
    out.append(bytes);
}

template <class T>
void putHeader(QByteArray& out, RecordType type, const Entry<T>& entry)
{
    // The flag goes out as exactly 0 or 1, since reading treats only 1 as set.
    out.append(static_cast<char>(type));
    out.append(static_cast<char>(entry.flag ? 1 : 0));
    putText(out, entry.name);
}

// memcpy keeps the bit pattern, so this function and bitsFromDouble round-trip every value, NaN
// and -0.0 included.
double doubleFromBits(std::uint64_t bits)
{
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint64_t bitsFromDouble(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

bool Sections::isEmpty() const
{
    return booleans.isEmpty() && doubles.isEmpty() && integers.isEmpty() && singles.isEmpty()
           && strings.isEmpty() && colors.isEmpty();
}

Sections parseFile(const QByteArray& bytes, bool* complete)
{
    Sections sections;
    Reader in(bytes);
    while (!in.atEnd()) {
        // All three header fields are read before the single failure check. The fields of a header
        // cut short read as 0 and are never used.
        const auto type = static_cast<int>(in.unsignedField(1));
        const bool flag = in.unsignedField(1) == 1;
        const QString name = in.utf8Text(static_cast<int>(in.unsignedField(2)));
        if (in.failed()) {
            break;
        }
        switch (type) {
        case static_cast<int>(RecordType::Boolean): {
            const bool value = in.unsignedField(1) == 1;
            if (!in.failed()) {
                sections.booleans.append({name, value, flag});
            }
            break;
        }
        case static_cast<int>(RecordType::Double): {
            const double value = doubleFromBits(in.unsignedField(8));
            if (!in.failed()) {
                sections.doubles.append({name, value, flag});
            }
            break;
        }
        case static_cast<int>(RecordType::Integer): {
            // Reinterpreted as signed, so FF FF FF FE gives -2.
            const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.unsignedField(4)));
            if (!in.failed()) {
                sections.integers.append({name, value, flag});
            }
            break;
        }
        case static_cast<int>(RecordType::Single): {
            // Sign-extended the same way: FF 9C gives -100, which is kept as the float -100.0.
            const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(in.unsignedField(2)));
            if (!in.failed()) {
                sections.singles.append({name, static_cast<float>(value), flag});
            }
            break;
        }
        case static_cast<int>(RecordType::String): {
            const QString value = in.utf8Text(static_cast<int>(in.unsignedField(2)));
            if (!in.failed()) {
                sections.strings.append({name, value, flag});
            }
            break;
        }
        case static_cast<int>(RecordType::Color): {
            Rgb value{};
            for (auto& channel : value) {
                channel = static_cast<std::uint8_t>(in.unsignedField(1));
            }
            if (!in.failed()) {
                sections.colors.append({name, value, flag});
            }
            break;
        }
        default:
            break;  // unknown type: no entry, no value; the next record follows the name
        }
        if (in.failed()) {
            break;
        }
    }
    if (complete != nullptr) {
        *complete = !in.failed();
    }
    return sections;
}

QByteArray serializeFile(const Sections& sections)
{
    QByteArray out;
    for (const auto& entry : sections.booleans) {
        putHeader(out, RecordType::Boolean, entry);
        out.append(static_cast<char>(entry.value ? 1 : 0));
    }
    for (const auto& entry : sections.doubles) {
        putHeader(out, RecordType::Double, entry);
        putUnsigned(out, bitsFromDouble(entry.value), 8);
    }
    for (const auto& entry : sections.integers) {
        putHeader(out, RecordType::Integer, entry);
        putUnsigned(out, static_cast<std::uint32_t>(entry.value), 4);
    }
    for (const auto& entry : sections.singles) {
        putHeader(out, RecordType::Single, entry);
        // qx::toInt32 makes the float a whole number, then the cast to 16 bits keeps the two bytes
        // the field holds.
        const auto whole = static_cast<std::int16_t>(qx::toInt32(static_cast<double>(entry.value)));
        putUnsigned(out, static_cast<std::uint16_t>(whole), 2);
    }
    for (const auto& entry : sections.strings) {
        putHeader(out, RecordType::String, entry);
        putText(out, entry.value);
    }
    for (const auto& entry : sections.colors) {
        putHeader(out, RecordType::Color, entry);
        for (const auto channel : entry.value) {
            out.append(static_cast<char>(channel));
        }
    }
    return out;
}

}  // namespace PrefsModule
