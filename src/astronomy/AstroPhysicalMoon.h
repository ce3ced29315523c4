#pragma once
// Optical, physical and topocentric libration of the Moon and the position
// angle of its axis (Meeus, Astronomical Algorithms 2nd ed., ch. 53). No
// state; every call computes afresh from its Julian Day, which serves the
// Moon's position, nutation, obliquity and sidereal time alike (no Delta-T;
// the system passes UTC). Needs the lunar and nutation tables filled.

#include "Astro2DCoordinate.h"
#include "AstroPhysicalMoonDetails.h"

namespace AstroPhysicalMoon {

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
