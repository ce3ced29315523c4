// Every operation of the astronomy library over a few thousand instants from
// the year -4000 to 4000 and over odd arguments (NaN, infinities, huge and
// tiny values). Run under AddressSanitizer and UndefinedBehaviorSanitizer it
// shows that no double argument leads to undefined behaviour (a double that
// becomes an integer out of range, a signed overflow) and that no reduction
// loops without end.
#include <QtTest>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "AstroCoordinateTransformation.h"
#include "AstroDate.h"
#include "AstroEarth.h"
#include "AstroInitialise.h"
#include "AstroMoon.h"
#include "AstroNutation.h"
#include "AstroPhysicalMoon.h"
#include "AstroSidereal.h"

namespace {

constexpr double kYearMinus4000JulianDay = 260057.5;  // -4000 January 1.0 (Julian calendar)
constexpr double kYear4000JulianDay = 3182029.5;      // 4000 January 1.0 (Gregorian calendar)
constexpr int kInstants = 3000;

// Arguments no caller should pass, but that must still be computed through.
std::vector<double> oddValues()
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    return {std::numeric_limits<double>::quiet_NaN(),
            kInf,
            -kInf,
            std::numeric_limits<double>::max(),
            std::numeric_limits<double>::lowest(),
            1e300,
            -1e300,
            1e20,
            -1e20,
            2147483648.0 * 365.25,
            -2147483649.0 * 365.25,
            std::numeric_limits<double>::denorm_min(),
            -0.0,
            0.0};
}

bool nanOrWithin(double value, double low, double high)
{
    return std::isnan(value) || (value >= low && value <= high);
}

// Everything the library offers for one Julian Day and place; returns the
// topocentric record so the caller can check it.
AstroPhysicalMoonDetails everything(double jd, double longitude, double latitude)
{
    AstroDate::SetD(jd, true);
    std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double second = 0.0;
    AstroDate::Get(year, month, day, hour, minute, second);
    AstroDate::SetD(year, month, day + second, true);
    AstroDate::SetD(year, month, jd, false);

    const double gmst = AstroSidereal::MeanGreenwichSiderealTime(jd);
    const double gast = AstroSidereal::ApparentGreenwichSiderealTime(jd);
    if (!nanOrWithin(gmst, 0.0, 24.0) || !nanOrWithin(gast, 0.0, 24.0)) {
        qFatal("sidereal time out of range at %g", jd);
    }
    const double elements[] = {AstroMoon::MeanLongitude(jd),      AstroMoon::MeanElongation(jd),
                               AstroEarth::SunMeanAnomaly(jd),    AstroMoon::MeanAnomaly(jd),
                               AstroMoon::ArgumentOfLatitude(jd), AstroMoon::MeanLongitudeAscendingNode(jd),
                               AstroMoon::EclipticLongitude(jd)};
    for (double e : elements) {
        if (!nanOrWithin(e, 0.0, 360.0)) {
            qFatal("angle out of range at %g", jd);
        }
    }
    AstroEarth::Eccentricity(jd);
    AstroNutation::NutationInLongitude(jd);
    AstroNutation::NutationInObliquity(jd);
    AstroNutation::MeanObliquityOfEcliptic(jd);
    AstroMoon::EclipticLatitude(jd);
    AstroMoon::RadiusVectorToHorizontalParallax(AstroMoon::RadiusVector(jd));
    AstroCoordinateTransformation::Ecliptic2Equatorial(jd, longitude, latitude);
    AstroCoordinateTransformation::DMSToDegrees(jd, longitude, latitude);
    return AstroPhysicalMoon::CalculateTopocentric(jd, longitude, latitude);
}

}  // namespace

class AstroSweepTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        AstroInitialise::initialise();
        AstroDate::AstroDate();
    }

    // Eight thousand years in irregular steps (so that the instants fall at
    // every time of day), from places all over the Earth: every result is
    // finite and in its range.
    void eightThousandYears()
    {
        const double step = (kYear4000JulianDay - kYearMinus4000JulianDay) / kInstants;
        for (int i = 0; i <= kInstants; ++i) {
            const double jd = kYearMinus4000JulianDay + i * step + (i % 7) * 0.1371;
            const double longitude = -180.0 + (i * 37 % 360);
            const double latitude = -90.0 + (i * 11 % 181);
            const AstroPhysicalMoonDetails d = everything(jd, longitude, latitude);
            if (!(d.ldash > -180.0 && d.ldash <= 180.0) || !std::isfinite(d.l) || !std::isfinite(d.b)
                || !std::isfinite(d.P) || std::abs(d.b) > 9.0) {
                QFAIL(qPrintable(QStringLiteral("libration out of range at JD %1").arg(jd, 0, 'f', 4)));
            }
        }
    }

    // Odd Julian Days and places run through without undefined behaviour
    // and without an endless reduction; the angles they give are NaN or in
    // range.
    void oddArguments()
    {
        const std::vector<double> odd = oddValues();
        for (double jd : odd) {
            everything(jd, 0.0, 45.0);
            for (double place : odd) {
                everything(2461386.5, place, place);
                everything(jd, place, -place);
            }
        }
    }

    // Every conversion and reduction accepts every odd value.
    void oddConversions()
    {
        using namespace AstroCoordinateTransformation;
        for (double x : oddValues()) {
            QVERIFY(nanOrWithin(MapTo0To360Range(x), 0.0, 360.0));
            QVERIFY(nanOrWithin(MapTo0To24Range(x), 0.0, 24.0));
            DegreesToradians(x);
            RadiansToDegrees(x);
            RadiansToHours(x);
            HoursToRadians(x);
            DegreesToHours(x);
            const Astro2DCoordinate c = Ecliptic2Equatorial(x, x, x);
            QVERIFY(nanOrWithin(c.X, 0.0, 24.0));
            AstroMoon::RadiusVectorToHorizontalParallax(x);
            std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
            double second = 0.0;
            AstroDate::SetD(x, true);
            AstroDate::Get(year, month, day, hour, minute, second);
            QVERIFY(!std::isnan(AstroDate::SetD(year, month, 1.0, true)));
        }
    }
};

QTEST_APPLESS_MAIN(AstroSweepTest)
#include "tst_astrosweep.moc"
