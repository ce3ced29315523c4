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

// Nutation in longitude and in obliquity at one instant, arcseconds.
struct Nutation {
    double longitude = 0.0;  // delta-psi
    double obliquity = 0.0;  // delta-epsilon
};

// Returns NutationInLongitude and NutationInObliquity of the Julian Day JD in
// one pass over G_NutationCoefficients (0 and 0 while the table is empty).
// Each term's sine and cosine come from the multiples of the fundamental
// arguments (angle-addition recurrences); they agree with the term-by-term
// sums to about 1e-12 arcsecond. Source: Meeus ch. 22.
Nutation NutationAt(double JD);

// Reference for NutationAt: a call of sin and cos of each term's own
// argument, as the textbook writes the sums. For tests.
Nutation NutationTermByTerm(double JD);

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
