#pragma once
// One row of a sked: the figures of one time step at which both stations see
// the Moon within their limits, kept as numbers. The texts the list, copy,
// exports, drag and printout show are made from these when needed
// (SkedCells.h), so a long sked costs little memory.
//
// Angles in degrees as the Moon record gives them (station A is the record's
// home, station B its DX), unrounded.

#include <QString>

#include <cstdint>
#include <deque>
#include <functional>

namespace skedcalc {

// Asked after every step of long work on a sked (its run, a copy, an export,
// a print): true once the work should stop.
using StopCheck = std::function<bool()>;

struct SkedRow {
    std::int64_t utcSecond = 0;  // the step's instant, seconds since 1970-01-01 00:00:00 UTC
    double azimuthA = 0.0;       // MoonClass::AzHome
    double elevationA = 0.0;     // MoonClass::ElHome
    double mnrDb = 0.0;          // MoonClass::MNRdB
    double polarisation = 0.0;   // MoonClass::TotalPol
    double azimuthB = 0.0;       // MoonClass::AzDX
    double elevationB = 0.0;     // MoonClass::ELDX
    double ghaDeg = 0.0;         // MoonClass::GHA
    double declinationDeg = 0.0; // MoonClass::MoonDecDegrees
    double degradationDb = 0.0;  // MoonClass::DGR
    double rangeKm = 0.0;        // MoonClass::Range
    double dopplerHz = 0.0;      // echo A to B, from the one-second path change
    double echoWidthHz = 0.0;    // 0 unless the run had Echo Width
    std::int32_t skyTempK = 0;   // MoonClass::SkyTemp
    bool sun = false;            // the Sun within half the beamwidth of the Moon
};

// Rows in time order. A deque grows without copying what it holds, so a run
// of a million rows never needs twice their memory.
using SkedRows = std::deque<SkedRow>;

// What a table of rows describes: the stations, the band and whether the
// run had Echo Width. Taken when a run starts and kept with its rows, so
// every text made from the rows names the run that made them.
struct SkedHeader {
    QString aCallsign;
    QString aLocator;
    QString band;  // as the band label shows it: "144 MHz"
    QString bCallsign;
    QString bLocator;
    bool echoWidth = false;
};

}  // namespace skedcalc
