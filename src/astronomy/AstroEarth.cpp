/*
 * Evaluates two polynomials of the Earth's orbit in Julian centuries from J2000.0: the Sun's mean
 * anomaly, reduced into 0 to 360 degrees, and the eccentricity factor, left unreduced.
 */
#include "AstroEarth.h"

#include "AstroCoordinateTransformation.h"
#include "JulianCenturies.h"

namespace AstroEarth {

using qx::astro::centuriesFromJ2000;

// M, degrees; Meeus eq. 47.3.
double SunMeanAnomaly(double JD)
{
    const double T = centuriesFromJ2000(JD);
    const double T2 = T * T;
    const double T3 = T2 * T;
    return AstroCoordinateTransformation::MapTo0To360Range(
        ((357.5291092 + 35999.0502909 * T) - 0.0001536 * T2) + T3 / 24490000.0);
}

// E; Meeus eq. 47.6.
double Eccentricity(double JD)
{
    const double T = centuriesFromJ2000(JD);
    const double T2 = T * T;
    // At T = 1, one century after J2000.0, this gives 1 - 0.002516 - 0.0000074 = 0.9974766.
    return (1.0 - 0.002516 * T) - 0.0000074 * T2;
}

}  // namespace AstroEarth
