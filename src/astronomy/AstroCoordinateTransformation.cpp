#include "AstroCoordinateTransformation.h"

#include <cmath>
#include <limits>

namespace AstroCoordinateTransformation {

namespace {

// Conversion factors, to the last digit of the double they stand for.
constexpr double kRadiansPerDegree = 0.017453292519943295;  // pi / 180
constexpr double kDegreesPerRadian = 57.29577951308232;     // 180 / pi
constexpr double kHoursPerRadian = 3.819718634205488;       // 12 / pi
constexpr double kRadiansPerHour = 0.26179938779914946;     // pi / 12

// Brings x into 0 to period inclusive by whole periods: negative values into
// [0, period), values above the period into (0, period], values in
// [0, period] unchanged. fmod is exact, so no turn is added or lost however
// large x is; NaN and infinities give NaN.
double mapToClosedRange(double x, double period)
{
    if (!std::isfinite(x)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (x < 0.0) {
        const double r = std::fmod(x, period);  // in (-period, 0]
        return r < 0.0 ? r + period : 0.0;      // a whole number of turns gives +0
    }
    if (x > period) {
        const double r = std::fmod(x, period);  // in [0, period)
        return r == 0.0 ? period : r;           // a whole number of turns gives the period
    }
    return x;
}

}  // namespace

// Degrees to radians by the factor pi / 180.
double DegreesToradians(double x)
{
    return x * kRadiansPerDegree;
}

// Radians to degrees by the factor 180 / pi.
double RadiansToDegrees(double x)
{
    return x * kDegreesPerRadian;
}

// Radians to hours by the factor 12 / pi.
double RadiansToHours(double x)
{
    return x * kHoursPerRadian;
}

// Hours to radians by the factor pi / 12.
double HoursToRadians(double x)
{
    return x * kRadiansPerHour;
}

// Degrees to hours: 15 degrees to the hour.
double DegreesToHours(double x)
{
    return x / 15.0;
}

// Angle in degrees into 0 to 360 inclusive (see header).
double MapTo0To360Range(double x)
{
    return mapToClosedRange(x, 360.0);
}

// Time in hours into 0 to 24 inclusive (see header).
double MapTo0To24Range(double x)
{
    return mapToClosedRange(x, 24.0);
}

// Sexagesimal degrees, minutes, seconds to decimal degrees, summed as given.
double DMSToDegrees(double degrees, double minutes, double seconds)
{
    return (degrees + minutes / 60.0) + seconds / 3600.0;
}

// Ecliptic (degrees) to equatorial (hours, degrees); Meeus ch. 13.
Astro2DCoordinate Ecliptic2Equatorial(double lambda, double beta, double epsilon)
{
    const double lambdaRad = DegreesToradians(lambda);
    const double betaRad = DegreesToradians(beta);
    const double epsilonRad = DegreesToradians(epsilon);

    Astro2DCoordinate result;
    result.X = RadiansToHours(std::atan2(std::sin(lambdaRad) * std::cos(epsilonRad)
                                             - std::tan(betaRad) * std::sin(epsilonRad),
                                         std::cos(lambdaRad)));
    if (result.X < 0.0) {
        result.X = result.X + 24.0;
    }
    result.Y = RadiansToDegrees(std::asin(std::sin(betaRad) * std::cos(epsilonRad)
                                          + std::cos(betaRad) * std::sin(epsilonRad)
                                                * std::sin(lambdaRad)));
    return result;
}

}  // namespace AstroCoordinateTransformation
