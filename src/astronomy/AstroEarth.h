#pragma once
// Mean elements of the Earth's orbit used by the lunar theory (Meeus,
// Astronomical Algorithms 2nd ed., ch. 47). Julian Days are used unchanged
// (no Delta-T; the system passes UTC).

namespace AstroEarth {

// Returns the Sun's mean anomaly M in degrees, 0 to 360, for the Julian Day
// JD. Source: Meeus ch. 47, eq. 47.3.
double SunMeanAnomaly(double JD);

// Returns the eccentricity factor E of the Earth's orbit (a pure number near
// 1, not reduced) for the Julian Day JD. Source: Meeus ch. 47, eq. 47.6.
double Eccentricity(double JD);

}  // namespace AstroEarth
