#pragma once
// Nutation in longitude and in obliquity (IAU 1980 theory, the 63 terms of
// Meeus, Astronomical Algorithms 2nd ed., Table 22.A) and the mean obliquity
// of the ecliptic (Laskar's polynomial, Meeus ch. 22). Julian Days are used as
// passed: no time-scale correction (the system passes UTC).

#include <vector>

#include "NutationCoefficient.h"

namespace AstroNutation {

// The 63 nutation terms, row i + 1 of Table 22.A at index i. Empty until
// fillG_NutationCoefficients() runs at start-up; only read afterwards.
extern std::vector<NutationCoefficient> G_NutationCoefficients;

// Fills G_NutationCoefficients with the 63 rows of Table 22.A, replacing what
// it held. Only AstroInitialise::initialise() calls it.
void fillG_NutationCoefficients();

// Returns the nutation in longitude delta-psi in arcseconds for the Julian Day
// JD, summed over G_NutationCoefficients (0 while the table is empty).
// Source: Meeus ch. 22.
double NutationInLongitude(double JD);

// Returns the nutation in obliquity delta-epsilon in arcseconds for the
// Julian Day JD, summed over G_NutationCoefficients (0 while the table is
// empty). Source: Meeus ch. 22.
double NutationInObliquity(double JD);

// Returns the mean obliquity of the ecliptic epsilon-0 in degrees for the
// Julian Day JD. Reads no table. Source: Meeus ch. 22, eq. 22.3 (Laskar).
double MeanObliquityOfEcliptic(double JD);

}  // namespace AstroNutation
