// Engine time base and small numeric helpers: day count, day fraction,
// revolutions to radians, sign, four-quadrant arc tangent, two-decimal
// rounding and Greenwich mean sidereal time.

#include <cmath>
#include <cstdint>

#include "EngineConstants.h"
#include "IntegerConversion.h"
#include "ObjectPosition.h"

namespace ObjectPosition {

using namespace detail;

// Returns the day count N (Int32) of a UTC date; 2000-01-01 gives 53997.
// Formula without century correction (every fourth year a leap year).
// Products are formed in 64 bits so that no argument overflows; the sum is a
// whole number, converted by the program's one rule (saturating).
std::int32_t JulianDate(std::int32_t day, std::int32_t month, std::int32_t year)
{
    const double a = std::floor(static_cast<double>(std::int64_t{month} + 9) / 12.0);
    const double b = std::floor(7.0 * (static_cast<double>(year) + a) / 4.0);
    const double c = std::floor(static_cast<double>(std::int64_t{275} * month) / 9.0);
    const double n = static_cast<double>(std::int64_t{367} * year) - b + c
                     + static_cast<double>(day) - 676534.0;
    return qx::toInt32(n);
}

// Returns the day fraction (60 h + m + s / 60) / 1440 of a UTC time of day;
// 60 h + m in whole numbers (64 bits, no overflow), s / 60 in doubles.
double DayFraction(std::int32_t hour, std::int32_t minute, std::int32_t second)
{
    const std::int64_t wholeMinutes = std::int64_t{60} * hour + minute;
    return (static_cast<double>(wholeMinutes) + static_cast<double>(second) / 60.0) / 1440.0;
}

// Returns radians in 0 up to 2 pi from revolutions: (x - floor x) * 2 * pi.
double Convert(double revolutions)
{
    return (revolutions - std::floor(revolutions)) * 2.0 * kPi;
}

// Returns 1, 0 or -1 by strict comparisons with 0 (NaN and -0 give 0).
std::int32_t SGN(double x)
{
    std::int32_t sign = 0;
    if (x > 0.0) {
        sign = 1;
    }
    if (x < 0.0) {
        sign = -1;
    }
    return sign;
}

// Returns the angle of (x, y) in radians, -pi to pi. The arc tangent always
// takes a quotient of magnitude at most 1.
double BombProofATN(double y, double x)
{
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    double r;
    if (ax < ay) {
        r = kHalfPi - std::atan(ax / ay);
    } else {
        r = std::atan(ay / ax);
    }
    if (x < 0.0) {
        r = kPi - r;
    }
    if (y < 0.0) {
        r = -r;
    }
    return r;
}

// Returns floor(100 x + 0.5) / 100: two decimals, halves toward +infinity.
double Round2(double x)
{
    return std::floor(100.0 * x + 0.5) / 100.0;
}

// Returns Greenwich mean sidereal time in hours, 0 up to 24, at UT = UTC.
// IAU 1982 (Aoki et al. 1982) in seconds, with the linear terms applied to
// the whole-day part T0 and the day-fraction part Tf separately.
double GST(double d0, double f)
{
    const double t0 = d0 / 36525.0;
    const double tf = f / 36525.0;
    const double t = t0 + tf;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double seconds = -0.0000062 * t3 + 0.093104 * t2 + 67310.54841
                           + 8640184.812866 * tf + 3155760000.0 * tf
                           + 8640184.812866 * t0 + 3155760000.0 * t0;
    double hours = seconds / 3600.0;
    hours = hours - 24.0 * std::floor(hours / 24.0);
    if (hours < 0.0) {
        hours = hours + 24.0;
    }
    return hours;
}

namespace detail {

// Returns atan(s / sqrt(1 - s^2)) in radians for the sine s of an angle
// (s kept within -1..1); pi/2 exactly at s = 1.
double angleFromSine(double s)
{
    const double sine = clampUnit(s);
    return std::atan(sine / std::sqrt(1.0 - sine * sine));
}

// Returns BombProofATN(y, x), or 0 (North) when both are exactly 0.
double directionOrNorth(double y, double x)
{
    if (y == 0.0 && x == 0.0) {
        return 0.0;
    }
    return BombProofATN(y, x);
}

}  // namespace detail

}  // namespace ObjectPosition
