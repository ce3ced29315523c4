#pragma once
// A whole station list parsed at once, for tests and benchmarks: the
// program's loader feeds the parser line by line under its progress window
// (src/stations/StationListFile.cpp); this gives the same table in one call.

#include <string_view>
#include <vector>

#include "StationListParser.h"

namespace qxtest {

// One entry per index 0 .. upper bound; entry i holds line i of the file.
using StationTable = std::vector<qx::stations::StationRecord>;

// The table indexed by line number, sized by the parser's upper bound.
inline StationTable parseStationList(std::string_view bytes)
{
    qx::stations::StationListParser parser(bytes);
    StationTable table(static_cast<std::size_t>(parser.upperBound()) + 1);
    qx::stations::StationRecord record;
    while (!parser.atEnd()) {
        if (parser.parseNext(record)) {
            table[static_cast<std::size_t>(parser.lineNumber())] = std::move(record);
        }
    }
    return table;
}

}  // namespace qxtest
