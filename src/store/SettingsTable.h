#pragma once
// The settings copied between the preference store and the global state:
// one table, walked by start-up's reads (in table order, step by step) and by
// quit's writes (in the order of `writtenAt`). Each row names its key, how
// the store keeps it, its default and its global. Positions held as text are
// Doubles stored as String records through qx::numberToText / qx::readNumber.

#include "GlobalsModule.h"

#include <array>
#include <cstdint>

namespace Settings {

enum class StoreType { Boolean, Integer, Double, String, NumberAsText };

// The step of start-up that reads a row.
enum class ReadStep {
    Stations,     // settings read before stations A and B take the home position
    Sequence,     // read right after that
    OpenAtStart,  // normal start only: each True opens its window
    AutoUpdate,   // normal start only, after the start-up windows
};

enum class StartWindow { None, SkedMaker, MoonTracking, NoiseSources, WorldMap, CallFinder, MoonGraph };

struct Setting {
    const char* key;
    StoreType type;
    ReadStep step;
    int writtenAt;  // 1-based position in quit's writes; 0 = never written at quit
    // The global: exactly one of these is set ("autoupdate" has none).
    bool* flagGlobal;
    std::int32_t* wholeGlobal;
    double* numberGlobal;  // for Double and NumberAsText
    QString* textGlobal;
    // The default, in the field of the row's type.
    bool flagDefault;
    std::int32_t wholeDefault;
    double numberDefault;
    const char* textDefault;  // also the default text of NumberAsText
    StartWindow window;       // OpenAtStart rows: the window the flag opens
};

constexpr Setting flagSetting(const char* key, ReadStep step, int writtenAt, bool* global, bool defaultValue,
                              StartWindow window = StartWindow::None)
{
    return {key, StoreType::Boolean, step, writtenAt, global, nullptr, nullptr, nullptr,
            defaultValue, 0, 0.0, "", window};
}

constexpr Setting wholeSetting(const char* key, ReadStep step, int writtenAt, std::int32_t* global,
                               std::int32_t defaultValue)
{
    return {key, StoreType::Integer, step, writtenAt, nullptr, global, nullptr, nullptr,
            false, defaultValue, 0.0, "", StartWindow::None};
}

constexpr Setting doubleSetting(const char* key, ReadStep step, int writtenAt, double* global,
                                double defaultValue)
{
    return {key, StoreType::Double, step, writtenAt, nullptr, nullptr, global, nullptr,
            false, 0, defaultValue, "", StartWindow::None};
}

constexpr Setting textSetting(const char* key, ReadStep step, int writtenAt, QString* global,
                              const char* defaultValue)
{
    return {key, StoreType::String, step, writtenAt, nullptr, nullptr, nullptr, global,
            false, 0, 0.0, defaultValue, StartWindow::None};
}

constexpr Setting numberTextSetting(const char* key, ReadStep step, int writtenAt, double* global)
{
    return {key, StoreType::NumberAsText, step, writtenAt, nullptr, nullptr, global, nullptr,
            false, 0, 0.0, "", StartWindow::None};
}

namespace G = GlobalsModule;
using R = ReadStep;
using W = StartWindow;

// Rows in the order start-up reads them.
inline constexpr std::array kSettings{
    doubleSetting("Beamwidth", R::Stations, 1, &G::gBeamwidth, 16.0),
    wholeSetting("Band", R::Stations, 4, &G::gBand, 144),
    flagSetting("BigMap", R::Stations, 5, &G::gBigMap, false),
    flagSetting("Audio", R::Stations, 6, &G::gAudio, false),
    flagSetting("BigMoon", R::Stations, 7, &G::gBigMoonTrackWin, true),
    wholeSetting("interval", R::Stations, 8, &G::gTrackingInterval, 15),
    flagSetting("azeldat", R::Stations, 9, &G::gAZELdat, false),
    flagSetting("TrackTXOnly", R::Stations, 10, &G::gTrackOnlyDuringTXPeriods, false),
    numberTextSetting("HomeLatitude", R::Stations, 13, &G::gHomeLatitude),
    numberTextSetting("HomeLongitude", R::Stations, 14, &G::gHomeLongitude),
    // 10
    textSetting("HomeLocator", R::Stations, 11, &G::gHomeLocator, ""),
    textSetting("HomeCallsign", R::Stations, 12, &G::gHomeCallsign, ""),
    numberTextSetting("DXLatitude", R::Stations, 16, &G::gDXLatitude),
    numberTextSetting("DXLongitude", R::Stations, 17, &G::gDXLongitude),
    textSetting("DXLocator", R::Stations, 15, &G::gDxLocator, ""),
    textSetting("DXCallsign", R::Stations, 18, &G::gDXCallsign, ""),
    textSetting("Info", R::Stations, 19, &G::gDXinfo, ""),
    textSetting("DXState", R::Stations, 21, &G::gDXState, ""),
    textSetting("DXName", R::Stations, 20, &G::gDXfirstname, ""),
    textSetting("DXEME", R::Stations, 22, &G::gDXEME, ""),
    // 20
    textSetting("DXemail", R::Stations, 23, &G::gDXemail, ""),
    textSetting("DXUpdate", R::Stations, 24, &G::gDXUpdate, ""),
    textSetting("Station", R::Sequence, 2, &G::gStation, "EAST"),
    wholeSetting("Period", R::Sequence, 3, &G::gPeriod, 2),
    flagSetting("OpenSkedMaker", R::OpenAtStart, 25, &G::gOpenSkedMaker, true, W::SkedMaker),
    flagSetting("OpenMoonTracking", R::OpenAtStart, 28, &G::gOpenMoonTracking, false, W::MoonTracking),
    flagSetting("OpenNoiseSources", R::OpenAtStart, 30, &G::gOpenNoiseSources, false, W::NoiseSources),
    flagSetting("OpenWorldMap", R::OpenAtStart, 29, &G::gOpenWorldMap, false, W::WorldMap),
    flagSetting("OpenCallFinder", R::OpenAtStart, 26, &G::gOpenCallFinder, false, W::CallFinder),
    flagSetting("OpenMoonGraph", R::OpenAtStart, 27, &G::gOpenMoonGraph, false, W::MoonGraph),
    // 30
    flagSetting("autoupdate", R::AutoUpdate, 0, nullptr, false),
};
static_assert(kSettings.size() == 31, "start-up reads 31 keys");

constexpr int writtenCount()
{
    int count = 0;
    for (const Setting& row : kSettings) {
        count += row.writtenAt > 0 ? 1 : 0;
    }
    return count;
}
static_assert(writtenCount() == 30, "quit writes 30 keys");

// Each write position 1 to 30 belongs to exactly one row.
constexpr bool writePositionsAreDistinct()
{
    for (int position = 1; position <= writtenCount(); ++position) {
        int rows = 0;
        for (const Setting& row : kSettings) {
            rows += row.writtenAt == position ? 1 : 0;
        }
        if (rows != 1) {
            return false;
        }
    }
    return true;
}
static_assert(writePositionsAreDistinct(), "one row per write position");

// Reads every row of one step, in table order, into its global.
void readStep(ReadStep step);

// The stored Boolean of a row (its default stored when missing); the global is left alone.
bool storedFlag(const Setting& row);

// Writes every row with a write position, in that order, from its global,
// in one rewrite of the preference file.
void writeAll();

}  // namespace Settings
