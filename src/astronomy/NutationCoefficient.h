#pragma once
// One periodic term of the IAU 1980 nutation series (Meeus, Astronomical
// Algorithms 2nd ed., Table 22.A). The argument of the term is
// D*D + M*M + Mprime*M' + F*F + omega*Omega in degrees.

#include <cstdint>

struct NutationCoefficient {
    std::int32_t D = 0;       // multiplier of the Moon's mean elongation D
    std::int32_t M = 0;       // multiplier of the Sun's mean anomaly M
    std::int32_t Mprime = 0;  // multiplier of the Moon's mean anomaly M'
    std::int32_t F = 0;       // multiplier of the Moon's argument of latitude F
    std::int32_t omega = 0;   // multiplier of the longitude of the Moon's ascending node
    std::int32_t sincoeff1 = 0;  // sine coefficient of delta-psi, 0.0001 arcsec
    double sincoeff2 = 0.0;      // its part proportional to T, 0.0001 arcsec per Julian century
    std::int32_t coscoeff1 = 0;  // cosine coefficient of delta-epsilon, 0.0001 arcsec
    double coscoeff2 = 0.0;      // its part proportional to T, 0.0001 arcsec per Julian century
};
