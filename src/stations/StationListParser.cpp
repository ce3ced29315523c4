/*
 * Splits the bytes of a station list into lines and comma-separated fields, and turns each kept
 * line into a StationRecord. LineCounter counts lines a step at a time so a caller can do other
 * work in between. StationListParser then walks the same bytes, its position moving past one line
 * end per call, and hands each line to parseStationLine. Both take LF, CR and CR LF as one line
 * end, so their line numbers agree.
 */
#include "StationListParser.h"

#include <algorithm>

#include "LocatorCore.h"
#include "Utf8Text.h"

namespace qx::stations {

namespace {

constexpr std::size_t kFieldCount = 8;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view trimTrailingBlanks(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1])) {
        --end;
    }
    return text.substr(0, end);
}

// The field's first kMaxFieldBytes bytes, never ending inside a character
// (the text is UTF-8 by now).
std::string_view cutField(std::string_view field)
{
    if (field.size() <= kMaxFieldBytes) {
        return field;
    }
    std::size_t end = kMaxFieldBytes;
    // Example: for a 300-byte field whose byte 255 is a UTF-8 continuation byte (10xxxxxx), end
    // steps back to that character's lead byte, so the partial character is dropped.
    while (end > 0 && (static_cast<unsigned char>(field[end]) & 0xC0U) == 0x80U) {
        --end;  // field[end] continues the character before it
    }
    return field.substr(0, end);
}

bool equalsIgnoringAsciiCase(std::string_view text, std::string_view upperAscii)
{
    if (text.size() != upperAscii.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - ('a' - 'A'));
        }
        if (c != upperAscii[i]) {
            return false;
        }
    }
    return true;
}

bool isSkipped(std::string_view line)
{
    if (line.substr(0, 2) == "//") {
        return true;
    }
    return line.size() >= 6 && equalsIgnoringAsciiCase(line.substr(0, 6), "ZZZZZZ");
}

// Number of lines: every line end counts once (CR LF as one), and text after
// the last line end is a line too.
long long countLines(std::string_view bytes)
{
    LineCounter counter(bytes);
    counter.countSome(bytes.size());
    return counter.lineCount();
}

// Indices stay Int32; callers cap the file far below this.
constexpr long long kMaxIndexedLines = 0x7FFFFFFE;

}  // namespace

bool parseStationLine(std::string_view line, StationRecord& record)
{
    if (isSkipped(line)) {
        return false;
    }
    std::string converted;
    // `converted` lives until the function returns, so `line` may point into it for the rest of
    // the parse.
    if (!qx::utf8::isValid(line)) {
        converted = qx::utf8::fromLatin1(line);
        line = converted;
    }

    std::string_view fields[kFieldCount];
    std::size_t start = 0;
    // A trailing comma leaves start equal to the size, so the next field is read as empty; fields
    // past those present stay empty, e.g. "AB1,XX" fills only fields 0 and 1.
    for (std::size_t f = 0; f < kFieldCount && start <= line.size(); ++f) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields[f] = cutField(line.substr(start));
            break;
        }
        fields[f] = cutField(line.substr(start, comma - start));
        start = comma + 1;
    }

    record.callsign = std::string(trimTrailingBlanks(fields[0]));
    const std::string_view locator = trimTrailingBlanks(fields[1]);
    if (!locator.empty()) {
        // A pole or a locator of a bad length lands at 0, 0.
        const LocatorUtil::LocatorPosition position = LocatorUtil::locatorPosition(locator);
        record.latitudeDeg = position.latitudeDeg;
        record.longitudeDeg = position.longitudeDeg;
    }
    if (equalsIgnoringAsciiCase(fields[2], "EME")) {
        record.eme = true;
    }
    record.state = std::string(fields[3]);
    record.firstName = std::string(fields[4]);
    record.email = std::string(fields[5]);
    record.info = std::string(fields[6]);
    record.update = std::string(fields[7]);
    return true;
}

bool LineCounter::countSome(std::size_t step)
{
    // Comparing the bytes left with `step` avoids forming position_ + step, which could overflow
    // for a huge step.
    const std::size_t end = bytes_.size() - position_ > step ? position_ + step : bytes_.size();
    long long ends = 0;
    for (std::size_t i = position_; i < end; ++i) {
        const char c = bytes_[i];
        // A CR counts unless an LF follows it, which counts for the pair.
        ends += c == '\n' || (c == '\r' && (i + 1 == bytes_.size() || bytes_[i + 1] != '\n')) ? 1 : 0;
    }
    lineEnds_ += ends;
    position_ = end;
    return position_ == bytes_.size();
}

long long LineCounter::lineCount() const
{
    // "A\nB" counts one line end plus the unended "B", giving 2; "A\nB\n" also gives 2.
    const bool unended = !bytes_.empty() && bytes_.back() != '\n' && bytes_.back() != '\r';
    return lineEnds_ + (unended ? 1 : 0);
}

StationListParser::StationListParser(std::string_view bytes) : StationListParser(bytes, countLines(bytes)) {}

StationListParser::StationListParser(std::string_view bytes, long long lineCount)
    : bytes_(bytes), lineCount_(lineCount), upperBound_(static_cast<int>(std::min(lineCount_, kMaxIndexedLines)) + 1)
{
}

bool StationListParser::parseNext(StationRecord& record)
{
    if (atEnd()) {
        return false;
    }
    // Counting before the read makes the first line index 1. An empty file has upper bound 1, so
    // atEnd is true at once.
    ++nextLine_;
    const std::size_t end = bytes_.find_first_of("\r\n", position_);
    std::string_view line;
    if (end == std::string_view::npos) {
        line = bytes_.substr(position_);
        position_ = bytes_.size();
    } else {
        line = bytes_.substr(position_, end - position_);
        position_ = end + 1;
        // Skipping the LF of a CR LF keeps the pair as one line end, as LineCounter counts it.
        if (bytes_[end] == '\r' && position_ < bytes_.size() && bytes_[position_] == '\n') {
            ++position_;
        }
    }
    // Cleared even when the line turns out to be skipped, so a false return leaves an empty
    // record.
    record = StationRecord();
    return parseStationLine(line, record);
}

}  // namespace qx::stations
