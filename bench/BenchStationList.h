#pragma once
// A 20,000-line station list like the shipped one, made once, for the
// benchmarks of the station list and of the windows that show it.

#include <QString>

#include <string>

#include "WholeStationList.h"
#include "StationArrays.h"
#include "GlobalsModule.h"
#include "StationListParser.h"

namespace {

constexpr int kStationLines = 20000;

// A list like the shipped one: header comments, then fictional Q-prefix
// stations with 6-character locators, every third one EME.
inline const std::string& stationListBytes()
{
    static const std::string bytes = [] {
        std::string out = "// benchmark list\n// call,locator,EME,state,name,e-mail,info,update\n";
        unsigned seed = 12345;
        const auto next = [&seed](unsigned range) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % range;
        };
        for (int i = 2; i < kStationLines; ++i) {
            std::string call = "Q";
            call += char('A' + next(26));
            call += char('0' + next(10));
            for (unsigned k = 0, n = 1 + next(3); k < n; ++k) {
                call += char('A' + next(26));
            }
            std::string locator{char('A' + next(18)), char('A' + next(18)), char('0' + next(10)),
                                char('0' + next(10)), char('a' + next(24)), char('a' + next(24))};
            out += call + "," + locator + (i % 3 == 0 ? ",EME," : ",,") + "Region,Ann," + call
                   + "@example.org,4 x 12el 144 MHz; 1 kW,2026-05-17\n";
        }
        return out;
    }();
    return bytes;
}

// The list's call signs in the station arrays (the rest of each entry empty).
inline void loadBenchmarkList()
{
    const std::string& bytes = stationListBytes();
    const qxtest::StationTable table = qxtest::parseStationList(bytes);
    qxtest::resetStationArrays(int(table.size()) - 1);
    for (std::size_t i = 0; i < table.size(); ++i) {
        GlobalsModule::gcallsign[qsizetype(i)] = QString::fromStdString(table[i].callsign);
    }
}

}  // namespace
