/*
 * Turns a set of sked inputs into rows by stepping through time from the start date to the finish
 * date and asking the engine for Moon and Sun figures at each step. check() must report Ready, or
 * run() appends nothing. run() holds the engine's global libration flag at the Echo Width choice
 * for its whole length, adds every step to a file-wide counter, and appends each step that step()
 * keeps. step() keeps only instants where both stations' elevations are within their limits; it
 * takes Moon records at the step's second and one second later, and derives the Doppler and, with
 * Echo Width, the echo spread from the two.
 */
#include "SkedRun.h"

#include <cmath>
#include <utility>

#include "CalendarDays.h"
#include "EchoMeter.h"
#include "ObjectPosition.h"
#include "SkedCells.h"

namespace skedcalc {

namespace {

using qx::kSecondsPerDay;
constexpr std::int32_t kSecondsPerHour = 3600;
constexpr std::int32_t kSecondsPerMinute = 60;

// Holds ObjectPosition::gLibCalc at a run's Echo Width choice and gives it
// its earlier value back, however the run ends.
class LibrationSwitch {
public:
    // The flag is engine-wide state: the constructor saves it and the destructor restores it on
    // every way out, and copying is deleted so it is restored only once.
    explicit LibrationSwitch(bool on) : previous_(ObjectPosition::gLibCalc) { ObjectPosition::gLibCalc = on; }
    ~LibrationSwitch() { ObjectPosition::gLibCalc = previous_; }
    LibrationSwitch(const LibrationSwitch&) = delete;
    LibrationSwitch& operator=(const LibrationSwitch&) = delete;

private:
    bool previous_;
};

// A date's calendar fields with the year counted astronomically (the year
// before 1 is 0), as the engine takes them.
struct CalendarDay {
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
};

CalendarDay calendarDay(const QDate& date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    return CalendarDay{qx::astronomicalYear(year), month, day};
}

// Only finiteness is checked (a typed 100 runs), so the text promises no range.
QString notANumberText(const char* field)
{
    return QStringLiteral("%1 is not a number: type a number of degrees.").arg(QString::fromLatin1(field));
}

}  // namespace

QString refusalText(RunCheck check)
{
    switch (check) {
    case RunCheck::FinishNotAfterStart:
        return QStringLiteral("Finish must be after Start Date!");
    case RunCheck::TooManySteps:
        return QStringLiteral("That range and interval make more than 2,000,000 steps: "
                              "choose a shorter range or a longer interval.");
    case RunCheck::ALatitudeNotFinite:
        return notANumberText("Station A Latitude");
    case RunCheck::ALongitudeNotFinite:
        return notANumberText("Station A Longitude");
    case RunCheck::BLatitudeNotFinite:
        return notANumberText("Station B Latitude");
    case RunCheck::BLongitudeNotFinite:
        return notANumberText("Station B Longitude");
    case RunCheck::Ready:
        break;
    }
    return QString();
}

SkedRun::SkedRun(SkedInputs inputs) : inputs_(std::move(inputs)) {}

std::int64_t SkedRun::stepCount() const
{
    // An invalid date or a step of zero or less yields no steps.
    if (!inputs_.start.isValid() || !inputs_.finish.isValid() || inputs_.stepSeconds <= 0) {
        return 0;
    }
    const std::int64_t days = inputs_.start.daysTo(inputs_.finish);
    if (days <= 0) {
        return 0;
    }
    // The count rounds up: one day at 3600 s gives 24 steps, and at 7000 s gives (86400 + 6999) /
    // 7000 = 13, the same count run()'s loop makes.
    const std::int64_t step = inputs_.stepSeconds;
    // Days within QDate's range times 86400 fit an int64 many times over.
    return (days * kSecondsPerDay + step - 1) / step;
}

RunCheck SkedRun::check() const
{
    // A finish on the start date is refused, because the run covers whole days from start up to
    // the day before finish.
    if (!inputs_.start.isValid() || !inputs_.finish.isValid() || inputs_.start >= inputs_.finish) {
        return RunCheck::FinishNotAfterStart;
    }
    // A step of zero or less is reported as too many steps. The checks run in order, and the first
    // that fails is the one reported.
    if (inputs_.stepSeconds <= 0 || stepCount() > kMostSteps) {
        return RunCheck::TooManySteps;
    }
    const std::pair<double, RunCheck> positions[] = {
        {inputs_.aLatitude, RunCheck::ALatitudeNotFinite},
        {inputs_.aLongitude, RunCheck::ALongitudeNotFinite},
        {inputs_.bLatitude, RunCheck::BLatitudeNotFinite},
        {inputs_.bLongitude, RunCheck::BLongitudeNotFinite},
    };
    for (const auto& [degrees, refusal] : positions) {
        if (!std::isfinite(degrees)) {
            return refusal;
        }
    }
    return RunCheck::Ready;
}

bool SkedRun::withinLimits(double elevationDeg, const ElevationLimits& limits)
{
    // Limits are inclusive and compared as whole degrees from displayedWholeDegrees, not as the
    // raw elevation.
    const std::int32_t shown = displayedWholeDegrees(elevationDeg);
    return limits.minimum <= shown && shown <= limits.maximum;
}

std::optional<SkedRow> SkedRun::step(const QDate& day, std::int32_t secondOfDay) const
{
    const CalendarDay date = calendarDay(day);
    // For example, second 45296 of the day gives hour 12, minute 34, second 56.
    const std::int32_t hour = secondOfDay / kSecondsPerHour;
    const std::int32_t minute = secondOfDay % kSecondsPerHour / kSecondsPerMinute;
    const std::int32_t second = secondOfDay % kSecondsPerMinute;
    const SkedInputs& in = inputs_;

    auto moonAt = [&](std::int32_t atSecond) {
        return ObjectPosition::MoonCalc(date.day, date.month, date.year, hour, minute, atSecond, in.aLatitude,
                                        in.aLongitude, in.bLatitude, in.bLongitude, in.bandMHz);
    };
    // The row test needs only the elevations at t, which the libration does
    // not change: a step outside the limits costs one Moon record without
    // libration and makes no text.
    const bool libration = ObjectPosition::gLibCalc;
    MoonClass now;
    {
        // Leaving this block restores the run's flag.
        const LibrationSwitch withoutLibration(false);
        now = moonAt(second);
    }
    if (!withinLimits(now.ElHome, in.aLimits) || !withinLimits(now.ELDX, in.bLimits)) {
        return std::nullopt;
    }
    // Only a run with Echo Width recomputes the record, so that kept rows carry figures taken with
    // libration.
    if (libration) {
        now = moonAt(second);
    }
    const MoonClass next = moonAt(second + 1);
    const SunClass sun = ObjectPosition::SunRADEC(date.year, date.month, date.day, hour, minute, second);

    SkedRow row;
    row.utcSecond = qx::utcSecondOf(day, secondOfDay);
    const moontrack::EchoSample before =
        moontrack::echoSample(now, row.utcSecond, in.aLatitude, in.aLongitude, in.bLatitude, in.bLongitude);
    const moontrack::EchoSample after =
        moontrack::echoSample(next, row.utcSecond + 1, in.aLatitude, in.aLongitude, in.bLatitude, in.bLongitude);
    // Where the engine gives no Doppler, the row holds 0.
    row.dopplerHz = moontrack::dxDopplerHz(before, after, in.bandMHz).value_or(0.0);
    if (in.echoWidth) {
        row.echoWidthHz = moontrack::echoSpreadHz(before, after, in.bandMHz).value_or(0.0);
    }
    row.sun = ObjectPosition::NewMoonCheck(now.RAradians, sun.SunRARadians, in.beamwidthDeg);
    row.azimuthA = now.AzHome;
    row.elevationA = now.ElHome;
    row.mnrDb = now.MNRdB;
    row.polarisation = now.TotalPol;
    row.azimuthB = now.AzDX;
    row.elevationB = now.ELDX;
    row.ghaDeg = now.GHA;
    row.declinationDeg = now.MoonDecDegrees;
    row.degradationDb = now.DGR;
    row.rangeKm = now.Range;
    row.skyTempK = now.SkyTemp;
    return row;
}

namespace {
// Shared by every run and never reset here, so stepsMade() reports a running total.
std::int64_t gStepsMade = 0;
}  // namespace

std::int64_t SkedRun::stepsMade()
{
    return gStepsMade;
}

RunEnd SkedRun::run(SkedRows& rows, const std::function<bool()>& stopRequested) const
{
    // Inputs that fail check() append nothing yet still end as Completed, so only check() tells a
    // refusal apart.
    if (check() != RunCheck::Ready) {
        return RunEnd::Completed;
    }
    const LibrationSwitch libration(inputs_.echoWidth);
    // Seconds from the start of the start date to the start of the finish date, so the finish date
    // itself is not stepped.
    const std::int64_t total = inputs_.start.daysTo(inputs_.finish) * kSecondsPerDay;
    for (std::int64_t elapsed = 0; elapsed < total; elapsed += inputs_.stepSeconds) {
        // Stop is asked before each step, so the rows of steps already taken stay in rows.
        if (stopRequested && stopRequested()) {
            return RunEnd::Stopped;
        }
        ++gStepsMade;
        // Elapsed time splits into day and second: 90000 s is the start date plus one day, at
        // second 3600.
        const QDate day = inputs_.start.addDays(elapsed / kSecondsPerDay);
        if (std::optional<SkedRow> row = step(day, std::int32_t(elapsed % kSecondsPerDay))) {
            rows.push_back(*row);
        }
    }
    return RunEnd::Completed;
}

}  // namespace skedcalc
