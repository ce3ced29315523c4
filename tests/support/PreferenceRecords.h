#pragma once
// The bytes of one record of the preference file, as a test expects to find
// it: type, flag 0, the name's length in 16 bits, the name, the value.

#include <QByteArray>

namespace qxtest {

inline QByteArray record(char type, const char* name, const QByteArray& value)
{
    const QByteArray nameBytes(name);
    QByteArray out;
    out.append(type).append('\0');
    out.append(char(nameBytes.size() >> 8)).append(char(nameBytes.size() & 0xFF));
    return out + nameBytes + value;
}
inline QByteArray flagRecord(const char* name, bool value) { return record(1, name, QByteArray(1, value ? 1 : 0)); }
// A Double's or a whole number's value as big-endian hex.
inline QByteArray doubleRecord(const char* name, const char* hex) { return record(2, name, QByteArray::fromHex(hex)); }
inline QByteArray wholeRecord(const char* name, const char* hex) { return record(3, name, QByteArray::fromHex(hex)); }
inline QByteArray textRecord(const char* name, const char* text)
{
    const QByteArray bytes(text);
    return record(5, name, QByteArray(1, char(bytes.size() >> 8)) + char(bytes.size() & 0xFF) + bytes);
}

}  // namespace qxtest
