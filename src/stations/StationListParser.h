#pragma once
// Reader of the station list VIZA3.TXT: one station per line, fields
// separated by commas (call sign, Maidenhead locator, EME mark, state,
// first name, e-mail, information, last update). Standard library only.
//
// Line ends may be CR LF, CR or LF, mixed. Line k of the file is station
// index k; index 0 and the index after the last line are never filled, and
// neither are the lines skipped: a comment ("//" at the very start) and a
// line starting with "ZZZZZZ" (any case). A last line without a line end is
// read like the others. Each line is taken as UTF-8 when it is well-formed
// UTF-8 and as Latin-1 otherwise; text comes out as UTF-8. Each field is
// cut to kMaxFieldBytes (at a character's edge): no real list comes near,
// and no text a window draws from the list is longer than a line of it.

#include <string>
#include <string_view>

namespace qx::stations {

constexpr std::size_t kMaxFieldBytes = 255;

struct StationRecord {
    std::string callsign;       // trailing white space removed
    double latitudeDeg = 0.0;   // centre of the locator's square, North positive
    double longitudeDeg = 0.0;  // West positive
    bool eme = false;           // third field is "EME" (any case)
    std::string state;
    std::string firstName;
    std::string email;
    std::string info;
    std::string update;
};

// Reads one line (without its line end) into `record`. Returns false, and
// leaves `record` alone, for a comment or "ZZZZZZ" line.
bool parseStationLine(std::string_view line, StationRecord& record);

// Counts the lines of a file as StationListParser counts them (every line
// end once, CR LF as one; text after the last line end is a line too), a
// piece at a time: a long file is counted while the program answers.
class LineCounter {
public:
    explicit LineCounter(std::string_view bytes) : bytes_(bytes) {}

    // Counts on through at most `step` more bytes; true once the whole file
    // is counted.
    bool countSome(std::size_t step);
    // The number of lines, once countSome has answered true.
    long long lineCount() const;

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
    long long lineEnds_ = 0;
};

// Walks the file one line at a time, so that a caller can show progress
// between lines and store each station where it wants. The bytes must
// outlive the parser.
class StationListParser {
public:
    explicit StationListParser(std::string_view bytes);
    // The same, its lines counted already (LineCounter).
    StationListParser(std::string_view bytes, long long lineCount);

    // Number of lines of the file (a last line without a line end counts).
    long long lineCount() const { return lineCount_; }
    // Number of lines plus one: the upper bound of the station arrays.
    int upperBound() const { return upperBound_; }
    bool atEnd() const { return nextLine_ >= upperBound_; }

    // Reads the next line. Returns true when it was a station line, read
    // into `record` (cleared first); `lineNumber()` then tells its index.
    bool parseNext(StationRecord& record);
    int lineNumber() const { return nextLine_ - 1; }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
    long long lineCount_ = 0;
    int upperBound_ = 1;
    int nextLine_ = 1;
};

}  // namespace qx::stations
