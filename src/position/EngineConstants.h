#pragma once
// Angle constants and the fixed obliquity shared by the position engine's
// sources. Not part of the engine's interface.

#include <cstdint>
#include <functional>

#include "AngleMultiples.h"
#include "PhysicalConstants.h"

namespace ObjectPosition::detail {

constexpr double kPi = qx::constants::kPi;          // 3.141592653589793
constexpr double kHalfPi = kPi / 2.0;               // 1.5707963267948966
constexpr double kTwoPi = 2.0 * kPi;                // 6.283185307179586
constexpr double kRadPerDeg = kTwoPi / 360.0;       // degrees -> radians
constexpr double kDegPerRad = 360.0 / kTwoPi;       // radians -> degrees
constexpr double kArcsecPerTurn = 1296000.0;

// Fixed obliquity of the ecliptic of the low-precision series, about
// 23.442 degrees, for every date (van Flandern & Pulkkinen 1979).
constexpr double kSinObliquity = 0.397821;
constexpr double kCosObliquity = 0.917463;

// Days from the engine's day count N to J2000.0: t = (N - 53997.5) + f.
constexpr double kDayCountAtJ2000 = 53997.5;

// Days from J2000.0 (JD 2451545.0) to 0h UT of day count N.
inline double daysAt0h(double dayCount) { return dayCount - kDayCountAtJ2000; }

// Geocentric ecliptic longitude and latitude of the Moon (radians; the
// longitude is not reduced to one turn) and its right ascension (0 to below
// 2 pi) and declination, radians, at t days from J2000.0.
struct MoonPlace {
    double longitude;
    double latitude;
    double rightAscension;
    double declination;
};
// The Moon's geocentric place (radians, as above; UTC taken as the time of
// the series) and distance (km, the 29-term series in Earth radii of
// 6378.135 km) at t days from J2000.0 from one set of mean arguments: each
// term's sine or cosine from the multiples of the mean arguments
// (angle-addition recurrences); van Flandern & Pulkkinen (1979).
struct MoonSeries {
    MoonPlace place;
    double rangeKm;
    double sinDeclination;  // sine and cosine of place.declination
    double cosDeclination;
};
MoonSeries moonSeries(double t);

// Reference for moonSeries: every term's sine or cosine taken of its own
// argument, as the series is printed. For tests.
MoonSeries moonSeriesTermByTerm(double t);

// The Moon's distance at one time of day on day after day, going back one
// day at a time, for the perigee search: the distance series of moonSeries
// with its four mean arguments (Gm, Fm, D, Gs) turned back by one day's mean
// motion by the angle-addition formulas instead of taken afresh. The first
// day's distance is moonSeries' own; a month back they agree within 1e-8 km.
class DayByDayRange {
public:
    // Starts at day count N (as a double) and day fraction f.
    DayByDayRange(double N, double f);
    // Returns the distance in km on the current day.
    double rangeKm() const;
    // Moves to the day before.
    void previousDay();

private:
    qx::astro::SinCos arguments_[4];
    qx::astro::SinCos dayBack_[4];
};

// The perigee search of FindPerigee: nextRange returns the noon distance
// (km) of the day after the date at its first call and of each day before
// at every call after; returns the whole days back to the first local
// minimum, 0 to 28, or 29 when none is met within 31 distances.
std::int32_t perigeeSearch(const std::function<double()>& nextRange);

// Pol (the station's polarisation angle, radians) from the Moon's azimuth
// and elevation (radians) and the sine and cosine of the station latitude,
// for a caller that has them already.
double polarisationAngle(double azimuthRad, double elevationRad, double sinLatitude, double cosLatitude);

// Sine of an elevation or declination kept within -1..1: rounding can put a
// sum of products a hair above 1 in the zenith, whose square root would be a
// NaN. Values already in range pass unchanged.
inline double clampUnit(double s) { return s > 1.0 ? 1.0 : (s < -1.0 ? -1.0 : s); }

// atan of s / sqrt(1 - s^2), the angle whose sine is s, as the engine forms it.
double angleFromSine(double s);

// Azimuth direction of (y, x) by BombProofATN; when both components are
// exactly 0 (a body in the zenith, or seen from a pole) the direction is
// undefined and North (0) is taken instead of a NaN.
double directionOrNorth(double y, double x);

}  // namespace ObjectPosition::detail
