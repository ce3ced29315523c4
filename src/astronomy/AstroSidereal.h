#pragma once
// Greenwich sidereal time, mean and apparent (Meeus, Astronomical Algorithms
// 2nd ed., ch. 12). The Julian Day is taken as Universal Time; the system
// passes UTC unchanged.

#include "AstroNutation.h"

namespace AstroSidereal {

// Returns the mean Greenwich sidereal time in hours, 0 to 24 inclusive, for
// the Julian Day JD (UT). Splits the instant into the date at 0h and the time
// of day through AstroDate's stored state, which it leaves holding JD and the
// Gregorian flag. Source: Meeus ch. 12, eq. 12.3 (IAU 1982 expression at 0h UT).
double MeanGreenwichSiderealTime(double JD);

// Returns the apparent Greenwich sidereal time in hours, 0 to 24 inclusive,
// for the Julian Day JD (UT): the mean sidereal time plus the equation of the
// equinoxes. Needs the nutation table filled. Source: Meeus ch. 12.
double ApparentGreenwichSiderealTime(double JD);

// The same with the nutation of the Julian Day JD given (arcseconds, as
// AstroNutation::NutationAt returns it), for a caller that already has it.
double ApparentGreenwichSiderealTime(double JD, const AstroNutation::Nutation& nutation);

}  // namespace AstroSidereal
