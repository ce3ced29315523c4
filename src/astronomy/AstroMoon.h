#pragma once
// The Moon's mean elements and its apparent geocentric position from the
// abridged ELP-2000/82 theory (Meeus, Astronomical Algorithms 2nd ed., ch. 47:
// 60 terms for longitude and distance, 60 for latitude). Julian Days are used
// unchanged (no Delta-T; the system passes UTC).

#include <cstdint>
#include <vector>

#include "MoonCoefficient1.h"
#include "MoonCoefficient2.h"

namespace AstroMoon {

// The lunar series, filled once at start-up by AstroInitialise::initialise()
// and only read afterwards. Index i of arrays 1 and 2 is row i + 1 of
// Table 47.A (arguments; longitude and distance coefficients); index i of
// arrays 3 and 4 is row i + 1 of Table 47.B (arguments; latitude coefficient
// in 0.000001 degree). Empty until filled.
extern std::vector<MoonCoefficient1> g_MoonCoefficients1;
extern std::vector<MoonCoefficient2> g_MoonCoefficients2;
extern std::vector<MoonCoefficient1> g_MoonCoefficients3;
extern std::vector<std::int32_t> g_MoonCoefficients4;

// Each fills the array of its own number from Table 47.A or 47.B, replacing
// what it held (60 rows). Only AstroInitialise::initialise() calls them, in
// the order 1, 2, 3, 4.
void fillg_MoonCoefficients1();
void fillg_MoonCoefficients2();
void fillg_MoonCoefficients3();
void fillg_MoonCoefficients4();

// Returns the Moon's mean longitude L' in degrees, 0 to 360, for the Julian
// Day JD. Source: Meeus eq. 47.1.
double MeanLongitude(double JD);

// Returns the Moon's mean elongation D in degrees, 0 to 360. Meeus eq. 47.2.
double MeanElongation(double JD);

// Returns the Moon's mean anomaly M' in degrees, 0 to 360. Meeus eq. 47.4.
double MeanAnomaly(double JD);

// Returns the Moon's argument of latitude F in degrees, 0 to 360.
// Meeus eq. 47.5.
double ArgumentOfLatitude(double JD);

// Returns the longitude of the Moon's mean ascending node Omega in degrees,
// 0 to 360, for the Julian Day JD. Source: Meeus ch. 47 (eq. 47.7).
double MeanLongitudeAscendingNode(double JD);

// Returns the Moon's apparent geocentric ecliptic longitude lambda in
// degrees, 0 to 360, nutation in longitude included, for the Julian Day JD.
// Source: Meeus ch. 47 (Table 47.A and the additive terms).
double EclipticLongitude(double JD);

// Returns the Moon's geocentric ecliptic latitude beta in degrees, not
// reduced, for the Julian Day JD. Source: Meeus ch. 47 (Table 47.B and the
// additive terms).
double EclipticLatitude(double JD);

// Returns the distance between the centres of the Earth and the Moon in km
// for the Julian Day JD. Source: Meeus ch. 47 (Table 47.A).
double RadiusVector(double JD);

// The Moon's apparent geocentric place at one instant, as the three series
// functions above give it: lambda (degrees, 0 to 360, nutation included),
// beta (degrees, not reduced) and the distance (km).
struct ApparentPlace {
    double longitudeDeg = 0.0;
    double latitudeDeg = 0.0;
    double distanceKm = 0.0;
};

// Returns EclipticLongitude, EclipticLatitude and RadiusVector of the Julian
// Day JD in one pass, with deltaPsi (arcseconds) the nutation in longitude of
// that day as NutationInLongitude gives it. Each term's sine and cosine come
// from the multiples of the mean arguments (angle-addition recurrences);
// they agree with the term-by-term sums to about 1e-12 degree and 1e-9 km.
// Source: Meeus ch. 47.
ApparentPlace ApparentPlaceAt(double JD, double deltaPsi);

// Reference for ApparentPlaceAt: the same sums with a call of sin or cos of
// each term's own argument, as the textbook writes them. For tests.
ApparentPlace ApparentPlaceTermByTerm(double JD, double deltaPsi);

// Returns the Moon's equatorial horizontal parallax in degrees for the
// distance RadiusVector in km: asin(6378.14 / distance). A distance below
// 6378.14 km (the formula's domain ends there), or NaN, gives NaN.
// Source: Meeus ch. 47.
double RadiusVectorToHorizontalParallax(double RadiusVector);

}  // namespace AstroMoon
