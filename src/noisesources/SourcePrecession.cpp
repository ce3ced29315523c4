/*
 * Carries a fixed equatorial position from one epoch to another. The gap between the epochs
 * becomes the three angles zeta, z and theta, first in arcseconds and then in radians. The
 * starting position is rotated by them, and the result is read back as right ascension and
 * declination.
 */
#include "SourcePrecession.h"

#include <cmath>

#include "JulianCenturies.h"
#include "PhysicalConstants.h"

namespace noisesources {

namespace {

using qx::constants::kPi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRadiansPerArcsecond = kPi / (180.0 * 3600.0);

}  // namespace

EquatorialRadians precess(EquatorialRadians position, double jdeFrom, double jdeTo)
{
    // T: Julian centuries from J2000.0 to the starting epoch; t: from the
    // starting epoch to the final one (Meeus eq. 21.2 with JD0 the start).
    const double T = qx::astro::centuriesFromJ2000(jdeFrom);
    // t is negative when jdeTo comes before jdeFrom, and it is zero when they match; then all
    // three angles are zero and the position comes back unchanged, with its right ascension only
    // wrapped into range.
    const double t = (jdeTo - jdeFrom) / qx::constants::kDaysPerJulianCentury;
    const double t2 = t * t;
    const double t3 = t2 * t;

    const double common = 2306.2181 + 1.39656 * T - 0.000139 * T * T;
    const double zeta = (common * t + (0.30188 - 0.000344 * T) * t2 + 0.017998 * t3) * kRadiansPerArcsecond;
    const double z = (common * t + (1.09468 + 0.000066 * T) * t2 + 0.018203 * t3) * kRadiansPerArcsecond;
    const double theta = ((2004.3109 - 0.85330 * T - 0.000217 * T * T) * t - (0.42665 + 0.000217 * T) * t2
                          - 0.041833 * t3)
                         * kRadiansPerArcsecond;

    // Meeus eq. 21.4.
    const double cosDec0 = std::cos(position.decRadians);
    const double sinDec0 = std::sin(position.decRadians);
    const double raPlusZeta = position.raRadians + zeta;
    const double A = cosDec0 * std::sin(raPlusZeta);
    const double B = std::cos(theta) * cosDec0 * std::cos(raPlusZeta) - std::sin(theta) * sinDec0;
    const double C = std::sin(theta) * cosDec0 * std::cos(raPlusZeta) + std::cos(theta) * sinDec0;

    EquatorialRadians result;
    double ra = std::atan2(A, B) + z;
    // atan2 answers from -pi to pi and z is added to it, so ra can be negative; fmod keeps the
    // sign, hence the extra turn. For example, -0.499 becomes -0.499 + 2 pi, about 5.784.
    ra = std::fmod(ra, kTwoPi);
    if (ra < 0.0) {
        ra += kTwoPi;
    }
    result.raRadians = ra;
    // hypot(A, B) equals cos of the new declination and is never negative, so this atan2 stays
    // within -pi/2 to pi/2.
    result.decRadians = std::atan2(C, std::hypot(A, B));
    return result;
}

}  // namespace noisesources
