#pragma once
// The time argument of the textbook's series.

#include "PhysicalConstants.h"

namespace qx::astro {

// Returns T, Julian centuries of 36525 days from JD 2451545.0 (J2000.0), for
// the Julian Day JD; the subtraction is done first. Source: Meeus,
// Astronomical Algorithms 2nd ed., eq. 22.1.
inline double centuriesFromJ2000(double JD)
{
    return (JD - qx::constants::kJ2000JulianDay) / qx::constants::kDaysPerJulianCentury;
}

}  // namespace qx::astro
