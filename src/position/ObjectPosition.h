#pragma once
// ObjectPosition: the position engine of Quorvane X. For a UTC instant given
// as six whole-number calendar fields, one or two stations and a band it
// makes a new Moon, Sun or fixed-source record.
//
// Conventions: latitude North positive and longitude WEST positive, both in
// degrees; angles are degrees unless a name says radians or hours; azimuth
// from North through East, 0 to below 360; elevations geometric (no
// refraction); distances in km. UTC is used directly as Universal Time and as
// the time of the series (no Delta-T); sidereal time is mean sidereal time.
// Plain computation on doubles, standard library only, one thread.

#include <cstdint>

#include "MoonClass.h"
#include "StarClass.h"
#include "SunClass.h"

namespace ObjectPosition {

// ---- Module state (one thread, no locks) ----------------------------------

// Libration switch: MoonCalc fills the four libration fields only while set.
extern bool gLibCalc;
// One-date cache of the perigee search: the day count N of the last searched
// date (not a Julian Day, despite the name) and that search's result.
extern double StoredJD;
extern std::int32_t StoredDaysSincePerigee;

// ---- Time base and small helpers ------------------------------------------

// Day count N of a UTC calendar date (N = 53997 for 2000 January 1; the
// Julian Day at 0h UT is N + 2397547.5). Every year divisible by 4 counts as
// a leap year, so N is Gregorian from 1900-03-01 to 2100-02-28; days and
// months out of range run on. Saturates at the Int32 limits.
std::int32_t JulianDate(std::int32_t day, std::int32_t month, std::int32_t year);

// Day fraction (0 at 0h, 1 at 24h) of a UTC time of day.
double DayFraction(std::int32_t hour, std::int32_t minute, std::int32_t second);

// Revolutions to radians: the fractional part of x (toward minus infinity)
// times one turn, 0 up to 2 pi.
double Convert(double revolutions);

// Sign of x: 1, 0 or -1; a NaN and a negative zero give 0.
std::int32_t SGN(double x);

// Four-quadrant arc tangent of the point (x, y), ordinate first; radians,
// -pi to pi. (0, 0) gives a NaN; a negative zero counts as not negative.
double BombProofATN(double y, double x);

// x rounded to two decimals, halves toward plus infinity. For the windows.
double Round2(double x);

// Greenwich mean sidereal time in hours, 0 up to 24 (IAU 1982 expression),
// from d0, the days from J2000.0 (JD 2451545.0) to 0h UT of the date, and
// f, the day fraction. No equation of the equinoxes.
double GST(double d0, double f);

// ---- Moon ----------------------------------------------------------------

// The Moon record for a UTC instant (day, month, year, hour, minute,
// second), a home and a DX station (degrees, North and West positive) and a
// band in MHz. Reads gLibCalc; reads and writes the perigee cache.
MoonClass MoonCalc(std::int32_t day, std::int32_t month, std::int32_t year,
                   std::int32_t hour, std::int32_t minute, std::int32_t second,
                   double homeLatitude, double homeLongitude,
                   double dxLatitude, double dxLongitude, std::int32_t band);

// The Moon seen from the Earth's centre at one UTC instant, as MoonCalc
// takes it: declination (radians) with its sine and cosine, Greenwich hour
// angle (radians, 0 to below 2 pi) and distance (km). What every station's
// view of the Moon at that instant starts from.
struct GeocentricMoon {
    double declination;
    double sinDeclination;
    double cosDeclination;
    double ghaRadians;
    double rangeKm;
};
GeocentricMoon GeocentricMoonAt(std::int32_t day, std::int32_t month, std::int32_t year,
                                std::int32_t hour, std::int32_t minute, std::int32_t second);

// The Moon's elevation in degrees (geometric, topocentric) at a station
// (degrees, North and West positive) at the instant of `moon`: the ElHome of
// MoonCalc for that instant with the station as home, without the rest of
// the record. Touches no module state.
double MoonElevation(const GeocentricMoon& moon, double latitude, double longitude);
// Whether MoonElevation(moon, latitude, longitude) > 0, for the same
// arguments always the same answer; quicker, as the parallax is worked out
// only for a station that sees the Moon within a degree or two of its
// horizon.
bool MoonAboveHorizon(const GeocentricMoon& moon, double latitude, double longitude);

// Sky temperature in kelvin behind a right ascension (hours) at a band (MHz),
// from the 144 and 432 MHz survey curves; 0 K for a band of 0 MHz or below.
std::int32_t MoonSkyTemp(double raHours, std::int32_t bandMHz);

// Base-10 logarithm of x as ln(x) / ln(10).
double CommonLog(double x);

// Receiver temperature in kelvin assumed for a band (MHz).
std::int32_t ReceiverTemperature(std::int32_t bandMHz);

// Degradation in dB: path loss 40 log10(range / 356410 km) plus, up to
// 1000 MHz, the sky-noise term 10 log10((Trx + Tsky) / (Trx + Tref(band))).
// Arguments: band MHz, sky temperature K, range km, receiver temperature K.
double dBDegradation(std::int32_t bandMHz, std::int32_t skyTempK, double rangeKm,
                     std::int32_t receiverTempK);

// Polarisation angle of a station, radians (-pi/2 to pi/2), from the Moon's
// azimuth and elevation (radians) and the station latitude (radians).
double Pol(double azimuthRad, double elevationRad, double latitudeRad);

// Whole-degree polarisation offset in -90..90 from the difference of the two
// stations' polarisation angles (degrees): |d| rounded, halves away from
// zero, with the sign of d, folded by 180 degrees when it reaches 90.
double TotalPolFromDifference(double differenceDeg);

// Loss in dB (0 to 25) caused by a polarisation offset in degrees:
// min(25, -20 log10 |cos 2 offset|) to a tenth of a dB, from a table.
double MNR(double offsetDeg);

// The Moon's age in days (0 to below 29.53) at 0h UT of day count x, from a
// mean lunation and the New Moon of JD 2451550.1.
double CalcAge(double dayCount);

// Whole days (0 to 28) from the last local minimum of the noon distances,
// searched back from the day after day count x; 29 when none is found.
std::int32_t FindPerigee(double dayCount);

// ---- Sun and fixed sources -----------------------------------------------

// The Sun's right ascension, declination and Greenwich hour angle for a UTC
// instant (year, month, day, hour, minute, second), low-precision series of
// van Flandern & Pulkkinen (1979), fixed obliquity; GHA from mean sidereal
// time, not reduced (-24 to +24 h).
SunClass SunRADEC(std::int32_t year, std::int32_t month, std::int32_t day,
                  std::int32_t hour, std::int32_t minute, std::int32_t second);

// The Sun's geocentric elevation and azimuth (degrees) at a station
// (degrees), from its Greenwich hour angle (hours) and declination (radians).
SunClass SunAzEL(double latitude, double longitude, double ghaHours, double decRadians);

// Geocentric azimuth and elevation (degrees) of a fixed right ascension and
// declination (radians) at a station (degrees) for a UTC instant (year,
// month, day, hour, minute, second). No precession, nutation or refraction.
StarClass StarAzEl(std::int32_t year, std::int32_t month, std::int32_t day,
                   std::int32_t hour, std::int32_t minute, std::int32_t second,
                   double latitude, double longitude, double raRadians, double decRadians);

// True when two right ascensions (radians) lie closer than half the
// beamwidth (degrees); declination plays no part.
bool NewMoonCheck(double moonRaRadians, double sunRaRadians, double beamwidthDeg);

// Distance in km from a station on a sphere of radius earthRadiusKm to a
// body at geocentric distance rangeKm seen at elevation elevationRad:
// sqrt(R^2 - re^2 cos^2 e) - re sin e.
double SlantRange(double rangeKm, double earthRadiusKm, double elevationRad);

}  // namespace ObjectPosition
