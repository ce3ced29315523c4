#include "AstroDate.h"

#include <cmath>

#include "IntegerConversion.h"

namespace AstroDate {

double m_dblJulian = 0.0;
bool m_bGregorianCalendar = true;

// Resets the stored instant to Julian Day 0.0, Gregorian flag set.
void AstroDate()
{
    m_dblJulian = 0.0;
    m_bGregorianCalendar = true;
}

// Calendar date to Julian Day; Meeus ch. 7, eq. 7.1. Year and month are
// carried as doubles so that no Int32 argument can overflow.
double SetD(std::int32_t Year, std::int32_t Month, double Day, bool Gregorian)
{
    double y = Year;
    double m = Month;
    if (Month < 3) {
        y = static_cast<double>(Year) - 1.0;
        m = static_cast<double>(Month) + 12.0;
    }
    double B = 0.0;
    if (Gregorian) {
        const std::int32_t A = qx::toInt32(std::floor(y / 100.0));
        B = 2.0 - A + qx::toInt32(std::floor(A / 4.0));
    }
    return std::floor(365.25 * (y + 4716.0)) + std::floor(30.6001 * (m + 1.0)) + Day + B - 1524.5;
}

// Stores an instant and its calendar flag.
void SetD(double JD, bool Gregorian)
{
    m_dblJulian = JD;
    m_bGregorianCalendar = Gregorian;
}

// Julian Day to calendar date and time of day; Meeus ch. 7. The whole numbers
// A to E are held in doubles (exact below 2^53) so that a Julian Day far from
// the present cannot overflow; only the results go through qx::toInt32.
void Get(std::int32_t& Year, std::int32_t& Month, std::int32_t& Day, std::int32_t& Hour,
         std::int32_t& Minute, double& Second)
{
    const double x = m_dblJulian + 0.5;
    const double Z = std::floor(x);
    const double F = x - std::floor(x);

    double A = Z;
    if (Z >= 2299161.0) {
        const double alpha = std::floor((Z - 1867216.25) / 36524.25);
        A = Z + 1.0 + alpha - std::floor(alpha / 4.0);
    }
    const double B = A + 1524.0;
    const double C = std::floor((B - 122.1) / 365.25);
    const double D = std::floor(365.25 * C);
    const double E = std::floor((B - D) / 30.6001);

    const double d = B - D - std::floor(30.6001 * E) + F;
    Day = qx::toInt32(d);

    const double month = E < 14.0 ? E - 1.0 : E - 13.0;
    Month = qx::toInt32(month);
    Year = qx::toInt32(month > 2.0 ? C - 4716.0 : C - 4715.0);

    const double g = d - std::floor(d);
    Hour = qx::toInt32(std::floor(24.0 * g));
    Minute = qx::toInt32(std::floor((g - Hour / 24.0) * 1440.0));
    Second = ((g - Hour / 24.0) - Minute / 1440.0) * 86400.0;
}

// The stored calendar flag.
bool GregorianCalendar()
{
    return m_bGregorianCalendar;
}

}  // namespace AstroDate
