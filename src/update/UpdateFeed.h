#pragma once
// The update feed: a small XML document read by plain text search, not as XML.
// Example:
//   <?xml version="1.0" standalone="yes"?>
//   <Update><CurrentVersion>2.1.3</CurrentVersion><Description>Faster maps</Description>
//   <Free>Yes</Free><DownloadURLOSX>https://example.org/QuorvaneX.zip</DownloadURLOSX></Update>
// A document without "standalone" is not a feed. A value is the text between
// the first start tag of its name and the next end tag after it, with no
// attributes, no entity decoding and no trimming. Searches ignore letter case.
// Standard library only.

#include <string>

namespace qx::update {

// "<" + name + ">".
std::string startTag(const std::string& name);
// "</" + name + ">".
std::string endTag(const std::string& name);

// The text between the first start tag of the name and the next end tag after
// it; empty when either tag is missing.
std::string returnValue(const std::string& text, const std::string& name);

// True when the text contains "standalone" (letter case ignored).
bool looksLikeFeed(const std::string& text);

struct FeedEntry
{
    std::string currentVersion;  // "major.minor.fix"
    std::string description;
    std::string free;            // "Yes" (letter case ignored) for a free upgrade
    std::string downloadUrl;

    bool isFree() const;
};

// The four values of a feed; a missing element gives an empty value.
FeedEntry readFeed(const std::string& text);

// The part of the address after its last "/" (the whole address when it has none).
std::string getFilename(const std::string& address);

// A safe name for a downloaded file: the last part of the address's path
// without query or fragment, percent-decoded, with no path separator or
// control character, no leading dot, at most kMaxFileNameBytes bytes;
// "download" when nothing is left.
constexpr std::size_t kMaxFileNameBytes = 120;
std::string sanitisedFileName(const std::string& address);

// "name (n).ext" for n >= 1: the name with a counter before its extension.
std::string numberedFileName(const std::string& name, int n);

}  // namespace qx::update
