/*
 * Checks, decodes and encodes UTF-8 with the standard library alone. isValid and decode both walk
 * the text through sequenceLength: isValid stops at the first malformed sequence, and decode
 * writes U+FFFD for each bad byte and goes on. fromLatin1 feeds each byte to append as a code
 * point below 256, which append writes as one or two bytes.
 */
#include "Utf8Text.h"

namespace qx::utf8 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the well-formed sequence starting at `pos`, or 0 when the bytes
// there are not one (RFC 3629, table 3-7 of the Unicode standard).
std::size_t sequenceLength(std::string_view s, std::size_t pos, char32_t& codePoint)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        codePoint = b0;
        return 1;
    }
    std::size_t length = 0;
    // low and high bound the second byte only. They start as the plain continuation range and are
    // narrowed for the lead bytes whose full range would admit overlong forms, surrogates or
    // values past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Lead bytes 0xC0, 0xC1 and 0xF5 to 0xFF reach the final else and are rejected, as are stray
    // continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) {
            low = 0xA0;  // no overlong forms
        } else if (b0 == 0xED) {
            high = 0x9F;  // no surrogates
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) {
            low = 0x90;
        } else if (b0 == 0xF4) {
            high = 0x8F;  // nothing above U+10FFFF
        }
    } else {
        return 0;
    }
    if (pos + length > s.size()) {
        return 0;
    }
    const unsigned char b1 = byte(pos + 1);
    if (b1 < low || b1 > high) {
        return 0;
    }
    // The lead byte keeps 5, 4 or 3 payload bits by length. E2 82 AC gives 0x2, then (0x2 << 6) |
    // 0x02 = 0x82, then (0x82 << 6) | 0x2C = 0x20AC.
    char32_t value = b0 & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    value = (value << 6) | (b1 & 0x3F);
    for (std::size_t i = 2; i < length; ++i) {
        const unsigned char b = byte(pos + i);
        if (b < 0x80 || b > 0xBF) {
            return 0;
        }
        value = (value << 6) | (b & 0x3F);
    }
    codePoint = value;
    return length;
}

}  // namespace

bool isValid(std::string_view bytes)
{
    std::size_t pos = 0;
    char32_t ignored = 0;
    while (pos < bytes.size()) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;  // the common case, kept cheap
            continue;
        }
        const std::size_t length = sequenceLength(bytes, pos, ignored);
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

std::string fromLatin1(std::string_view bytes)
{
    std::string out;
    // Bytes below 0x80 need one output byte and the rest need two, so the extra quarter avoids
    // regrowth while at most a quarter of the input is 0x80 or above.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        append(out, static_cast<unsigned char>(c));
    }
    return out;
}

void append(std::string& out, long long codePoint)
{
    // Bad values are replaced first, so the branches below only see scalar values and the
    // four-byte branch never exceeds U+10FFFF.
    if (codePoint < 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        codePoint = kReplacement;
    }
    const auto put = [&out](long long v) { out.push_back(static_cast<char>(v)); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
}

std::vector<char32_t> decode(std::string_view text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t codePoint = 0;
        const std::size_t length = sequenceLength(text, pos, codePoint);
        // Only the one byte is skipped, so the next byte is tried as a new lead: F0 41 is too
        // short for four bytes and gives U+FFFD, then U+0041.
        if (length == 0) {
            out.push_back(kReplacement);
            ++pos;
        } else {
            out.push_back(codePoint);
            pos += length;
        }
    }
    return out;
}

}  // namespace qx::utf8
