#pragma once
// Optical, physical and topocentric libration of the Moon and the position
// angle of its axis (Meeus, Astronomical Algorithms 2nd ed., ch. 53). No
// state; every call computes afresh from its Julian Day, which serves the
// Moon's position, nutation, obliquity and sidereal time alike (no Delta-T;
// the system passes UTC). Needs the lunar and nutation tables filled.

#include "Astro2DCoordinate.h"
#include "AstroPhysicalMoonDetails.h"

namespace AstroPhysicalMoon {

// What the libration of one instant holds for every observer: the
// geocentric record and the outputs of CalculateHelper, the horizontal
// parallax (degrees, from the ELP-2000/82 distance) and the apparent
// Greenwich sidereal time (hours). Source: Meeus ch. 53.
struct GeocentricLibration {
    AstroPhysicalMoonDetails details;
    double lambda = 0.0;
    double beta = 0.0;
    double epsilon = 0.0;
    Astro2DCoordinate equatorial;
    double parallax = 0.0;
    double siderealTime = 0.0;
};

// Returns the geocentric libration of the Julian Day JD (UT) and the rest of
// the instant that CalculateTopocentric needs, computed once for any number
// of observers. The periodic series are summed from the multiples of their
// mean arguments (angle-addition recurrences). Passes through AstroDate's
// state as the sidereal time does.
GeocentricLibration CalculateGeocentric(double JD);

// Reference for CalculateGeocentric: the same with the lunar and nutation
// series summed with a call of sin or cos per term. For tests.
GeocentricLibration CalculateGeocentricTermByTerm(double JD);

// Returns the topocentric record for an observer at longitude (degrees, West
// positive) and latitude (degrees, North positive) from the geocentric
// libration of an instant: CalculateTopocentric's observer corrections.
AstroPhysicalMoonDetails CalculateTopocentric(const GeocentricLibration& geocentric, double longitude,
                                              double latitude);

// Returns a new record of the Moon's libration as seen by an observer at
// longitude (degrees, West positive) and latitude (degrees, North positive)
// at the Julian Day JD (UT): the geocentric ldash, bdash, ldash2, bdash2 and
// the topocentric l, b and P, all degrees. Source: Meeus ch. 53 (topocentric
// librations by means of corrections).
AstroPhysicalMoonDetails CalculateTopocentric(double JD, double longitude, double latitude);

// Returns a new geocentric libration record for the Julian Day JD (degrees).
// Outputs only (values on entry unused): lambda and beta, the Moon's apparent
// ecliptic longitude and latitude (degrees); epsilon, the true obliquity of
// the ecliptic (degrees); equatorial, a new coordinate with the Moon's
// apparent right ascension (X, hours) and declination (Y, degrees).
// Source: Meeus ch. 53.
AstroPhysicalMoonDetails CalculateHelper(double JD, double& lambda, double& beta, double& epsilon,
                                         Astro2DCoordinate& equatorial);

// Computes the optical and physical libration for the Julian Day JD and the
// Moon's apparent ecliptic longitude lambda and latitude beta (degrees).
// Outputs only (values on entry unused): ldash (l', above -180, at most +180),
// bdash (b'), ldash2 (l''), bdash2 (b''), epsilon (true obliquity), all
// degrees; omega (longitude of the Moon's mean ascending node, radians);
// deltaU (nutation in longitude, radians); sigma (degrees); I (inclination of
// the mean lunar equator, radians); rho (degrees). Source: Meeus ch. 53.
void CalculateOpticalLibration(double JD, double lambda, double beta, double& ldash, double& bdash,
                               double& ldash2, double& bdash2, double& epsilon, double& omega,
                               double& deltaU, double& sigma, double& I, double& rho);

}  // namespace AstroPhysicalMoon
