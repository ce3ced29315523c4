#pragma once
// Physical and astronomical constants of Quorvane X, in one place.
// Each is constexpr with its source. Names carry their unit.

namespace qx::constants {

constexpr double kPi = 3.14159265358979323846;

// Julian Day of the epoch J2000.0 (2000 January 1.5 TT); the textbook's
// time argument T counts Julian centuries of 36525 days from it.
// Source: Meeus, Astronomical Algorithms, 2nd ed., ch. 22.
constexpr double kJ2000JulianDay = 2451545.0;
constexpr double kDaysPerJulianCentury = 36525.0;

// Equatorial radius of the Earth used by the position engine and by the
// callers' slant range (WGS-72 value).
constexpr double kEarthRadiusKm = 6378.135;

// Equatorial radius of the Earth used for the Moon's horizontal parallax
// (IAU 1976 value). Source: Meeus, ch. 47 (sin pi = 6378.14 / distance).
constexpr double kEarthRadiusParallaxKm = 6378.14;

// Mean distance between the centres of the Earth and the Moon, the constant
// term of the distance series. Source: Meeus, ch. 47 (Delta = 385000.56 km + sum).
constexpr double kMoonMeanDistanceKm = 385000.56;

// Inclination of the mean lunar equator to the ecliptic.
// Source: Meeus, ch. 53 (I = 1.54242 degrees).
constexpr double kMoonEquatorInclinationDeg = 1.54242;

// Ratio of sidereal to solar time at 0h UT: turns a time of day into sidereal
// degrees. Source: Meeus, ch. 12.
constexpr double kSiderealPerSolarDay = 1.00273790935;

// Moon distance at a close perigee: path loss and degradation are given
// relative to it.
constexpr double kPerigeeReferenceKm = 356410.0;

// Mean radius of the Moon (IAU).
constexpr double kMoonRadiusM = 1737400.0;

// Speed of light in vacuum, exact by the definition of the metre.
constexpr double kSpeedOfLightMPerS = 299792458.0;

}  // namespace qx::constants
