/*
 * Measures Moon echo Doppler and spreading from two snapshots of the Moon's position taken at
 * whole UTC seconds. echoSample copies the needed MoonClass fields, turning elevations into
 * radians; comparableSeconds decides whether two snapshots can be compared; the three Hz functions
 * turn the change between them into frequency offsets. EchoMeter keeps one previous sample for
 * Doppler and another for spreading and measures each new sample against the matching one. The
 * text functions format the results for display.
 */
#include "EchoMeter.h"

#include <cmath>

#include "Format.h"
#include "ObjectPosition.h"
#include "PhysicalConstants.h"

namespace moontrack {

namespace {

using qx::constants::kEarthRadiusKm;
using qx::constants::kMoonRadiusM;
using qx::constants::kPi;
using qx::constants::kSpeedOfLightMPerS;

// Degrees to radians, 2π/360, so 90 degrees becomes about 1.5708.
constexpr double kRadPerDeg = 2.0 * kPi / 360.0;
constexpr double kMetresPerKm = 1000.0;
constexpr double kHzPerMHz = 1000000.0;
// Samples more than a minute apart are not compared; a 61-second gap gives no result.
constexpr std::int64_t kLongestGapSeconds = 60;
// From this band up the spreading shows whole hertz.
constexpr std::int32_t kWholeHertzSpreadBandMHz = 1296;

// Exact double equality: any change in either station's position, however small, makes the pair
// incomparable.
bool sameStations(const EchoSample& a, const EchoSample& b)
{
    return a.homeLatitudeDeg == b.homeLatitudeDeg && a.homeLongitudeDeg == b.homeLongitudeDeg
           && a.dxLatitudeDeg == b.dxLatitudeDeg && a.dxLongitudeDeg == b.dxLongitudeDeg;
}

// Change of the station-to-Moon path in metres per second.
double pathRateMPerS(double previousRangeKm, double previousElevationRad, double rangeKm, double elevationRad,
                     std::int64_t seconds)
{
    // SlantRange gives the station-to-Moon path for that Moon distance and elevation; the
    // difference is scaled from km to m and divided by the gap.
    const double s0 = ObjectPosition::SlantRange(previousRangeKm, kEarthRadiusKm, previousElevationRad);
    const double s1 = ObjectPosition::SlantRange(rangeKm, kEarthRadiusKm, elevationRad);
    return (s1 - s0) * kMetresPerKm / double(seconds);
}

double homeDoppler(const EchoSample& previous, const EchoSample& current, std::int32_t bandMHz,
                   std::int64_t seconds)
{
    const double rate = pathRateMPerS(previous.rangeKm, previous.homeElevationRad, current.rangeKm,
                                      current.homeElevationRad, seconds);
    // Two-way Doppler -2·f·v/c with f in MHz scaled to Hz: at 144 MHz a path shrinking by 10 m/s
    // (rate -10) gives 2·144e6·10/c, about +9.6 Hz; a growing path gives a negative shift.
    return (-2.0 * double(bandMHz)) * rate / kSpeedOfLightMPerS * kHzPerMHz;
}

}  // namespace

EchoSample echoSample(const MoonClass& moon, std::int64_t utcSecond, double homeLatitudeDeg,
                      double homeLongitudeDeg, double dxLatitudeDeg, double dxLongitudeDeg)
{
    EchoSample s;
    s.utcSecond = utcSecond;
    s.rangeKm = moon.Range;
    s.homeElevationRad = moon.ElHome * kRadPerDeg;
    s.dxElevationRad = moon.ELDX * kRadPerDeg;
    s.homeLatitudeDeg = homeLatitudeDeg;
    s.homeLongitudeDeg = homeLongitudeDeg;
    s.dxLatitudeDeg = dxLatitudeDeg;
    s.dxLongitudeDeg = dxLongitudeDeg;
    s.homeLibrationLatDeg = moon.MoonLibrationLatTopo;
    s.homeLibrationLonDeg = moon.MoonLibrationLongTopo;
    s.dxLibrationLatDeg = moon.DXMoonLibrationLatTopo;
    s.dxLibrationLonDeg = moon.DXMoonLibrationLongTopo;
    return s;
}

std::int64_t comparableSeconds(const EchoSample& previous, const EchoSample& current)
{
    // Zero means not comparable: a sample not later than the baseline, or one taken for other
    // station positions.
    if (current.utcSecond <= previous.utcSecond || !sameStations(previous, current)) {
        return 0;
    }
    // Unsigned: the difference of any two counts, current above previous, fits.
    const std::uint64_t n = std::uint64_t(current.utcSecond) - std::uint64_t(previous.utcSecond);
    // Example: baseline 1000 and current 1045 give 45; current 1075 gives 75, above 60, so 0.
    return n <= std::uint64_t(kLongestGapSeconds) ? std::int64_t(n) : 0;
}

std::optional<double> homeEchoDopplerHz(const EchoSample& previous, const EchoSample& current,
                                        std::int32_t bandMHz)
{
    const std::int64_t n = comparableSeconds(previous, current);
    if (n == 0) {
        return std::nullopt;
    }
    return homeDoppler(previous, current, bandMHz, n);
}

std::optional<double> dxDopplerHz(const EchoSample& previous, const EchoSample& current, std::int32_t bandMHz)
{
    const std::int64_t n = comparableSeconds(previous, current);
    if (n == 0) {
        return std::nullopt;
    }
    const double dxRate =
        pathRateMPerS(previous.rangeKm, previous.dxElevationRad, current.rangeKm, current.dxElevationRad, n);
    // Half of the home round-trip shift stands for the one-way home leg, and the second term is
    // the one-way DX leg at the DX path rate.
    return homeDoppler(previous, current, bandMHz, n) / 2.0
           + (-1.0 * double(bandMHz)) * dxRate / kSpeedOfLightMPerS * kHzPerMHz;
}

std::optional<double> echoSpreadHz(const EchoSample& previous, const EchoSample& current, std::int32_t bandMHz)
{
    const std::int64_t n = comparableSeconds(previous, current);
    // Also none when the baseline's home libration latitude or longitude is exactly 0, or when the
    // home libration latitude is unchanged between the two samples.
    if (n == 0 || previous.homeLibrationLatDeg == 0.0 || previous.homeLibrationLonDeg == 0.0
        || previous.homeLibrationLatDeg == current.homeLibrationLatDeg) {
        return std::nullopt;
    }
    // a and b sum the home and DX libration changes in longitude and latitude; their combined size
    // in degrees, times kRadPerDeg and the Moon's radius, over the gap gives a limb speed in m/s.
    const double a = (previous.homeLibrationLonDeg - current.homeLibrationLonDeg)
                     + (previous.dxLibrationLonDeg - current.dxLibrationLonDeg);
    const double b = (previous.homeLibrationLatDeg - current.homeLibrationLatDeg)
                     + (previous.dxLibrationLatDeg - current.dxLibrationLatDeg);
    const double limbSpeedMPerS = std::sqrt(a * a + b * b) * kRadPerDeg * kMoonRadiusM / double(n);
    // Spread 2·f·v/c: with a limb speed of 1 m/s at 1296 MHz this is 2·1296e6/c, about 8.6 Hz.
    return 2.0 * (double(bandMHz) * kHzPerMHz) * limbSpeedMPerS / kSpeedOfLightMPerS;
}

QString dopplerText(double hertz)
{
    return qx::formatNumber(hertz, QStringLiteral("+#\\H\\z"));
}

QString spreadText(double hertz, std::int32_t bandMHz)
{
    // Below 1296 MHz two decimals are shown, so a 432 MHz band uses the ".00" pattern; at 1296 MHz
    // and above the spread is shown without decimals.
    return qx::formatNumber(hertz, bandMHz < kWholeHertzSpreadBandMHz ? QStringLiteral("####.00\\ \\H\\z")
                                                                       : QStringLiteral("####\\ \\H\\z"));
}

EchoMeter::Doppler EchoMeter::measureDoppler(const EchoSample& sample, std::int32_t bandMHz)
{
    Doppler d;
    // With no baseline yet, both fields stay empty, but the sample still becomes the baseline.
    if (dopplerBaseline_) {
        d.homeHz = homeEchoDopplerHz(*dopplerBaseline_, sample, bandMHz);
        d.dxHz = dxDopplerHz(*dopplerBaseline_, sample, bandMHz);
    }
    // The baseline moves even when the result is empty, so after a gap over 60 s or a station
    // change the next call can measure again.
    dopplerBaseline_ = sample;
    return d;
}

std::optional<double> EchoMeter::measureSpread(const EchoSample& sample, std::int32_t bandMHz)
{
    std::optional<double> spread;
    if (spreadBaseline_) {
        spread = echoSpreadHz(*spreadBaseline_, sample, bandMHz);
    }
    // Spread keeps its own baseline, so Doppler and spread calls need not alternate or use the
    // same samples.
    spreadBaseline_ = sample;
    return spread;
}

}  // namespace moontrack
