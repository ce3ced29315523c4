#pragma once
// The sked calculation as a plain class: the inputs of one run in, the rows
// out, a stop check before every step. No widget: the Sked Maker reads its
// controls into SkedInputs once, checks the run, and hands the rows to its
// list.
//
// A run walks the time from the start date 00:00 UTC, by the step, while it
// is before the finish date 00:00 UTC. At each step t it takes the Moon
// record at t and at t + 1 s (station A as home, B as DX), the Sun record at
// t, and keeps a row when both elevations, in the whole degrees their cells
// show, lie within their station's limits (all four bounds inclusive):
//   Doppler D: the echo A sends and B hears, from the one-second change of
//     both slant ranges (moontrack::dxDopplerHz: -f dA/c - f dB/c);
//   echo width W, with Echo Width on: the spread from the one-second change
//     of both stations' topocentric librations (moontrack::echoSpreadHz),
//     0 when there is no figure;
//   the Sun flag: ObjectPosition::NewMoonCheck of the two right ascensions
//     and the beamwidth.
// The libration switch ObjectPosition::gLibCalc holds the Echo Width choice
// while the run lasts and gets its earlier value back afterwards.

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "SkedRow.h"

namespace skedcalc {

// A station's Moon elevation limits in whole degrees, both inclusive.
struct ElevationLimits {
    std::int32_t minimum = 0;
    std::int32_t maximum = 90;
};

// The steps the interval buttons offer, in seconds.
constexpr std::int32_t kHourStepSeconds = 3600;
constexpr std::int32_t kHalfHourStepSeconds = 1800;
constexpr std::int32_t kTenMinuteStepSeconds = 600;
constexpr std::int32_t kOneMinuteStepSeconds = 60;

// The most steps a run may take (ten years at one-minute steps are more).
constexpr std::int64_t kMostSteps = 2000000;

struct SkedInputs {
    double aLatitude = 0.0;  // degrees, North positive
    double aLongitude = 0.0; // degrees, West positive
    double bLatitude = 0.0;
    double bLongitude = 0.0;
    ElevationLimits aLimits;
    ElevationLimits bLimits;
    std::int32_t bandMHz = 144;
    std::int32_t stepSeconds = kHalfHourStepSeconds;  // one of the four steps above
    QDate start;   // the run begins at 00:00 UTC of this day
    QDate finish;  // and stops before 00:00 UTC of this one
    bool echoWidth = false;
    double beamwidthDeg = 16.0;
};

// A position that is not a finite number (a typed "1e999") would make every
// step a row of "NaN" cells: the run refuses it, naming the field.
enum class RunCheck {
    Ready,
    FinishNotAfterStart,
    TooManySteps,
    ALatitudeNotFinite,
    ALongitudeNotFinite,
    BLatitudeNotFinite,
    BLongitudeNotFinite,
};

// The message a refused run shows (empty for Ready).
QString refusalText(RunCheck check);

enum class RunEnd { Completed, Stopped };

class SkedRun {
public:
    explicit SkedRun(SkedInputs inputs);

    // Whether the run may start: the start strictly before the finish (both
    // valid dates), no more than kMostSteps steps, and every latitude and
    // longitude a finite number (checked in that order).
    RunCheck check() const;
    // The steps from start to finish; 0 when the finish is not after the start.
    std::int64_t stepCount() const;

    // Runs a checked run, appending its rows to rows in time order. Before
    // every step stopRequested is asked; true ends the run there, the rows
    // made so far staying. A run that is not Ready makes no row.
    RunEnd run(SkedRows& rows, const std::function<bool()>& stopRequested) const;
    // The steps every run has made so far (counted for tests: a run asked
    // to stop makes no further step).
    static std::int64_t stepsMade();

    // One step: the row at that instant, or nothing when an elevation lies
    // outside its limits. Reads ObjectPosition::gLibCalc as it stands.
    std::optional<SkedRow> step(const QDate& day, std::int32_t secondOfDay) const;

    // The row test on the whole degrees the elevation cells show.
    static bool withinLimits(double elevationDeg, const ElevationLimits& limits);

private:
    SkedInputs inputs_;
};

}  // namespace skedcalc
