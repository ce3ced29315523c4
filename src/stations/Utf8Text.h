#pragma once
// Small UTF-8 helpers for the station-list reader and the locator code.
// Standard library only.

#include <string>
#include <string_view>
#include <vector>

namespace qx::utf8 {

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool isValid(std::string_view bytes);

// Each byte read as a Latin-1 character, written as UTF-8.
std::string fromLatin1(std::string_view bytes);

// Appends a code point as UTF-8; a value that is no character (negative,
// a surrogate, above U+10FFFF) is written as U+FFFD.
void append(std::string& out, long long codePoint);

// The code points of UTF-8 text; each byte of a malformed sequence gives U+FFFD.
std::vector<char32_t> decode(std::string_view text);

}  // namespace qx::utf8
