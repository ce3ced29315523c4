/*
 * Turns a chosen source and a UTC instant into azimuth and elevation for the home station.
 * readSource picks the position-engine call by the source's kind; fixed sources first go through
 * julianDay and precessedPosition. The two angles then go to the Moon Track readout builder. Only
 * fixed and custom sources get a map marker.
 */
#include "SourceReading.h"

#include "AstroDate.h"
#include "CalendarDays.h"
#include "Format.h"
#include "ObjectPosition.h"

namespace noisesources {

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

}  // namespace

QString timeText(const QDateTime& utc)
{
    return moontrack::timeText(utc.time());
}

double julianDay(const QDateTime& utc)
{
    const QDate date = utc.date();
    // The time of day becomes a fraction of the day; 06:00 is 21600000 / 86400000 = 0.25, so 15
    // June 06:00 gives day 15.25.
    const double day = date.day() + static_cast<double>(utc.time().msecsSinceStartOfDay()) / kMillisecondsPerDay;
    return AstroDate::SetD(qx::astronomicalYear(date.year()), date.month(), day, true);
}

EquatorialRadians precessedPosition(const NoiseSource& source, const QDateTime& utc)
{
    return precess({source.raRadians, source.decRadians}, kB1950JulianEphemerisDay, julianDay(utc));
}

SourceReading readSource(const NoiseSource& source, const QDateTime& utc, double homeLatitude,
                         double homeLongitude, const CustomPosition& custom)
{
    const QDate date = utc.date();
    const QTime time = utc.time();
    const int year = date.year();
    const int month = date.month();
    const int day = date.day();
    const int hour = time.hour();
    const int minute = time.minute();
    const int second = time.second();

    // Sun and Moon leave the marker empty; the angles stay at zero unless a case sets them.
    std::optional<MapPixel> marker;
    double azimuth = 0.0;
    double elevation = 0.0;
    switch (source.kind) {
    case SourceKind::Sun: {
        const SunClass where = ObjectPosition::SunRADEC(year, month, day, hour, minute, second);
        // SunAzEL needs the Greenwich hour angle in hours and the declination in radians, both
        // from SunRADEC, so the two calls must run in this order.
        const SunClass seen = ObjectPosition::SunAzEL(homeLatitude, homeLongitude, where.SunGHAHours,
                                                      where.SunDecRadians);
        azimuth = seen.SunAzDegrees;
        elevation = seen.SunELDegrees;
        break;
    }
    case SourceKind::Moon: {
        // Unlike skyObjectsAt, this call passes the home latitude and longitude, and it reads
        // AzHome and ElHome.
        const MoonClass moon = ObjectPosition::MoonCalc(day, month, year, hour, minute, second, homeLatitude,
                                                        homeLongitude, 0.0, 0.0, 144);
        azimuth = moon.AzHome;
        elevation = moon.ElHome;
        break;
    }
    case SourceKind::Fixed: {
        // The marker comes from the table's unprecessed values, while StarAzEl gets the precessed
        // ones.
        marker = markerPixel(source.raRadians, source.decRadians);
        const EquatorialRadians now = precessedPosition(source, utc);
        const StarClass star = ObjectPosition::StarAzEl(year, month, day, hour, minute, second, homeLatitude,
                                                        homeLongitude, now.raRadians, now.decRadians);
        azimuth = star.StarAzDegrees;
        elevation = star.StarELDegrees;
        break;
    }
    case SourceKind::Custom: {
        // The same converted values feed both the marker and StarAzEl, so for a custom source the
        // map and the pointing agree.
        const double ra = customRaRadians(custom.raHours);
        const double dec = customDecRadians(custom.decDegrees);
        marker = markerPixel(ra, dec);
        const StarClass star = ObjectPosition::StarAzEl(year, month, day, hour, minute, second, homeLatitude,
                                                        homeLongitude, ra, dec);
        azimuth = star.StarAzDegrees;
        elevation = star.StarELDegrees;
        break;
    }
    }
    return SourceReading{moontrack::azElReadout(azimuth, elevation), marker};
}

}  // namespace noisesources
