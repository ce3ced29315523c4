#include "SourceReading.h"

#include "AstroDate.h"
#include "CalendarDays.h"
#include "Format.h"
#include "ObjectPosition.h"

namespace noisesources {

namespace {

const QString kTimeMask = QStringLiteral("0#");
const QString kAzimuthMask = QStringLiteral("###.00\\°");
const QString kElevationMask = QStringLiteral("+##.00\\°");

constexpr double kMillisecondsPerDay = 86400000.0;

}  // namespace

QString timeText(const QDateTime& utc)
{
    const QTime time = utc.time();
    return qx::formatNumber(time.hour(), kTimeMask) + QLatin1Char(':') + qx::formatNumber(time.minute(), kTimeMask)
           + QLatin1Char(':') + qx::formatNumber(time.second(), kTimeMask);
}

double julianDay(const QDateTime& utc)
{
    const QDate date = utc.date();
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

    SourceReading reading;
    double azimuth = 0.0;
    double elevation = 0.0;
    switch (source.kind) {
    case SourceKind::Sun: {
        const SunClass where = ObjectPosition::SunRADEC(year, month, day, hour, minute, second);
        const SunClass seen = ObjectPosition::SunAzEL(homeLatitude, homeLongitude, where.SunGHAHours,
                                                      where.SunDecRadians);
        azimuth = seen.SunAzDegrees;
        elevation = seen.SunELDegrees;
        break;
    }
    case SourceKind::Moon: {
        const MoonClass moon = ObjectPosition::MoonCalc(day, month, year, hour, minute, second, homeLatitude,
                                                        homeLongitude, 0.0, 0.0, 144);
        azimuth = moon.AzHome;
        elevation = moon.ElHome;
        break;
    }
    case SourceKind::Fixed: {
        reading.marker = markerPixel(source.raRadians, source.decRadians);
        const EquatorialRadians now = precessedPosition(source, utc);
        const StarClass star = ObjectPosition::StarAzEl(year, month, day, hour, minute, second, homeLatitude,
                                                        homeLongitude, now.raRadians, now.decRadians);
        azimuth = star.StarAzDegrees;
        elevation = star.StarELDegrees;
        break;
    }
    case SourceKind::Custom: {
        const double ra = customRaRadians(custom.raHours);
        const double dec = customDecRadians(custom.decDegrees);
        reading.marker = markerPixel(ra, dec);
        const StarClass star = ObjectPosition::StarAzEl(year, month, day, hour, minute, second, homeLatitude,
                                                        homeLongitude, ra, dec);
        azimuth = star.StarAzDegrees;
        elevation = star.StarELDegrees;
        break;
    }
    }
    reading.azimuthDeg = ObjectPosition::Round2(azimuth);
    reading.elevationDeg = ObjectPosition::Round2(elevation);
    reading.azimuthText = qx::formatNumber(reading.azimuthDeg, kAzimuthMask);
    reading.elevationText = qx::formatNumber(reading.elevationDeg, kElevationMask);
    reading.belowHorizon = reading.elevationDeg < 0.0;
    return reading;
}

}  // namespace noisesources
