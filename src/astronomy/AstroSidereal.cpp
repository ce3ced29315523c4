#include "AstroSidereal.h"

#include <cmath>
#include <cstdint>

#include "AstroCoordinateTransformation.h"
#include "AstroDate.h"
#include "AstroNutation.h"
#include "JulianCenturies.h"
#include "PhysicalConstants.h"

namespace AstroSidereal {

namespace {

// The first Julian Day number of the Gregorian calendar (1582-10-15): the
// date module reads back a Gregorian date from here on, a Julian one before.
constexpr double kFirstGregorianDayNumber = 2299161.0;

}  // namespace

// Mean sidereal time, hours; Meeus eq. 12.3 at 0h UT plus the time of day
// scaled from solar to sidereal.
double MeanGreenwichSiderealTime(double JD)
{
    AstroDate::SetD(JD, true);
    std::int32_t Year = 0;
    std::int32_t Month = 0;
    std::int32_t Day = 0;
    std::int32_t Hour = 0;
    std::int32_t Minute = 0;
    double Second = 0.0;
    AstroDate::Get(Year, Month, Day, Hour, Minute, Second);

    // The date read back is in the calendar that AstroDate::Get chose (Julian
    // before 1582-10-15), so it goes back to a Julian Day in that calendar.
    const bool gregorianDate = std::floor(JD + 0.5) >= kFirstGregorianDayNumber;
    const double JD0 = AstroDate::SetD(Year, Month, static_cast<double>(Day), gregorianDate);

    const double T = qx::astro::centuriesFromJ2000(JD0);
    const double T2 = T * T;
    const double T3 = T2 * T;
    double theta = 100.46061837 + 36000.770053608 * T + 0.000387933 * T2 - T3 / 38710000.0;
    theta = theta
            + (Hour * 15.0 + Minute * 0.25 + Second * 0.004166666666666667)
                  * qx::constants::kSiderealPerSolarDay;
    return AstroCoordinateTransformation::MapTo0To24Range(
        AstroCoordinateTransformation::DegreesToHours(theta));
}

// Apparent sidereal time, hours; Meeus ch. 12: the nutation in longitude
// times the cosine of the true obliquity, arcseconds turned into hours.
double ApparentGreenwichSiderealTime(double JD, const AstroNutation::Nutation& nutation)
{
    const double epsilon0 = AstroNutation::MeanObliquityOfEcliptic(JD);
    const double epsilon = epsilon0 + nutation.obliquity / 3600.0;
    const double deltaPsi = nutation.longitude;
    const double theta = MeanGreenwichSiderealTime(JD)
                         + deltaPsi
                               * std::cos(AstroCoordinateTransformation::DegreesToradians(epsilon))
                               / 54000.0;
    return AstroCoordinateTransformation::MapTo0To24Range(theta);
}

// Apparent sidereal time with the nutation of the same Julian Day.
double ApparentGreenwichSiderealTime(double JD)
{
    return ApparentGreenwichSiderealTime(JD, AstroNutation::NutationAt(JD));
}

}  // namespace AstroSidereal
