/*
 * Reads the update feed by searching, without regard to letter case, for a start tag and the next
 * matching end tag, and turns a download address into a file name for the local disk. readFeed
 * gets its four values through returnValue, while looksLikeFeed is a separate check on the whole
 * text. sanitisedFileName works in a fixed order: it cuts off the query and fragment, takes the
 * last path part, percent-decodes it, replaces separators and control bytes, drops leading dots
 * and spaces, bounds the length on a UTF-8 boundary and trims trailing spaces. numberedFileName
 * gives further names to try when one is taken.
 */
#include "UpdateFeed.h"

#include <algorithm>

namespace qx::update {

namespace {

// Only ASCII letters are folded, so UTF-8 bytes and every other byte compare exactly as they are.
char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Position of the needle in the text at or after from, letter case ignored.
std::size_t findNoCase(const std::string& text, const std::string& needle, std::size_t from)
{
    // A start past the end returns npos, so the iterator is never moved beyond end().
    if (from > text.size())
        return std::string::npos;
    const auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                                needle.begin(), needle.end(),
                                [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
    // An empty needle matches at from, because std::search returns the start position; a non-empty
    // needle that is not found reaches end() and gives npos.
    return it == text.end() && !needle.empty() ? std::string::npos
                                               : static_cast<std::size_t>(it - text.begin());
}

bool equalsNoCase(const std::string& a, const std::string& b)
{
    // Equal sizes plus a match at 0 mean equal apart from letter case, so "yes" and "YES" both
    // equal "Yes".
    return a.size() == b.size() && findNoCase(a, b, 0) == 0;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = lowerAscii(c);
    if (lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return -1;
}

std::string percentDecoded(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "%" counts only with two hex digits after it, and i + 2 < size ensures both exist;
        // "a%2Fb" gives "a/b", while a lone "%" or "%zz" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0
            && hexDigit(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2])));
            // This skips the two digits just used; the loop's ++i then moves past the second one.
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Cuts to at most max bytes without splitting a UTF-8 sequence.
std::string boundedUtf8(const std::string& text, std::size_t max)
{
    if (text.size() <= max)
        return text;
    std::size_t end = max;
    // text[end] is in range because size > max here; stepping back over continuation bytes
    // (10xxxxxx) puts the cut before a lead byte. For example, with max 120, a two-byte character
    // that starts at byte 119 gives end 119.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U)
        --end;
    return text.substr(0, end);
}

}  // namespace

std::string startTag(const std::string& name)
{
    return "<" + name + ">";
}

std::string endTag(const std::string& name)
{
    return "</" + name + ">";
}

std::string returnValue(const std::string& text, const std::string& name)
{
    const std::string open = startTag(name);
    const std::size_t start = findNoCase(text, open, 0);
    if (start == std::string::npos)
        return {};
    const std::size_t valueStart = start + open.size();
    // The end tag is searched for only after the value's start, so "<Free>Yes</Free>" gives "Yes".
    const std::size_t end = findNoCase(text, endTag(name), valueStart);
    if (end == std::string::npos)
        return {};
    return text.substr(valueStart, end - valueStart);
}

bool looksLikeFeed(const std::string& text)
{
    return findNoCase(text, "standalone", 0) != std::string::npos;
}

bool FeedEntry::isFree() const
{
    return equalsNoCase(free, "Yes");
}

FeedEntry readFeed(const std::string& text)
{
    FeedEntry entry;
    entry.currentVersion = returnValue(text, "CurrentVersion");
    entry.description = returnValue(text, "Description");
    entry.free = returnValue(text, "Free");
    entry.downloadUrl = returnValue(text, "DownloadURLOSX");
    return entry;
}

std::string getFilename(const std::string& address)
{
    const std::size_t slash = address.rfind('/');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}

std::string sanitisedFileName(const std::string& address)
{
    // When there is no "?" or "#", find_first_of gives npos and substr keeps the whole address.
    const std::string path = address.substr(0, address.find_first_of("?#"));
    std::string name = percentDecoded(getFilename(path));
    for (char& c : name) {
        const auto code = static_cast<unsigned char>(c);
        // This check runs after decoding, so "%2F" or "%5C" cannot bring a path separator back.
        if (c == '/' || c == '\\' || code < 0x20U || code == 0x7FU)
            c = '_';
    }
    // Leading dots and spaces go, so no hidden name or "..", and a name made only of them becomes
    // empty and then "download".
    const std::size_t first = name.find_first_not_of(". ");
    name = first == std::string::npos ? std::string() : name.substr(first);
    name = boundedUtf8(name, kMaxFileNameBytes);
    // Trailing spaces are trimmed after the cut, because the cut can leave one at the end.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name.empty() ? std::string("download") : name;
}

std::string numberedFileName(const std::string& name, int n)
{
    const std::string counter = " (" + std::to_string(n) + ")";
    const std::size_t dot = name.rfind('.');
    // With no dot, or with the dot first, the counter goes at the end: "README", 2 gives "README
    // (2)", while "Q.zip", 2 gives "Q (2).zip".
    if (dot == std::string::npos || dot == 0)
        return name + counter;
    return name.substr(0, dot) + counter + name.substr(dot);
}

}  // namespace qx::update
