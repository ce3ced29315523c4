// Optical, physical and topocentric libration of the Moon.
#include <QtTest>

#include <cmath>

#include "AstroCoordinateTransformation.h"
#include "AstroDate.h"
#include "AstroInitialise.h"
#include "AstroMoon.h"
#include "AstroPhysicalMoon.h"
#include "AstroSidereal.h"

namespace {
constexpr double kExampleJd = 2448724.5;  // Meeus example 53.a (1992 April 12, 0h TD)
constexpr double kThreeDecimalsDeg = 0.0005 + 1e-12;
constexpr double kSixDecimalsDeg = 0.0000005 + 1e-12;
constexpr double kObliquityToleranceDeg = 0.005 / 3600.0;  // 0.005 arcsecond
constexpr double kFiveDecimalsDeg = 0.000005 + 1e-12;
constexpr double kCorrectionToleranceDeg = 1e-9;
constexpr double kBoundToleranceDeg = 1e-9;

// CalculateHelper's record and outputs (the parallax and sidereal time
// fields stay unused here).
using Geocentric = AstroPhysicalMoon::GeocentricLibration;

Geocentric geocentric(double jd)
{
    Geocentric g;
    g.lambda = -1.0;  // outputs only: whatever they held is overwritten
    g.equatorial.X = 99.0;
    g.details = AstroPhysicalMoon::CalculateHelper(jd, g.lambda, g.beta, g.epsilon, g.equatorial);
    return g;
}
}  // namespace

class AstroLibrationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        AstroInitialise::initialise();
        AstroDate::AstroDate();
    }

    // Worked example; Meeus, Astronomical Algorithms 2nd ed., example 53.a:
    // l' -1.206, b' +4.194, l'' -0.025, b'' +0.006, l -1.23, b +4.20,
    // P 15.08 (15.084 to three decimals), with lambda 133.167264 and beta
    // -3.229126.
    void geocentricExample()
    {
        const Geocentric g = geocentric(kExampleJd);
        const AstroPhysicalMoonDetails& d = g.details;
        QVERIFY2(std::abs(d.ldash - -1.206) < kThreeDecimalsDeg, qPrintable(QString::number(d.ldash, 'f', 5)));
        QVERIFY(std::abs(d.bdash - 4.194) < kThreeDecimalsDeg);
        QVERIFY(std::abs(d.ldash2 - -0.025) < kThreeDecimalsDeg);
        QVERIFY(std::abs(d.bdash2 - 0.006) < kThreeDecimalsDeg);
        QVERIFY(std::abs(d.l - -1.231) < kThreeDecimalsDeg);
        QVERIFY(std::abs(d.b - 4.200) < kThreeDecimalsDeg);
        QVERIFY2(std::abs(d.P - 15.084) < kThreeDecimalsDeg, qPrintable(QString::number(d.P, 'f', 5)));
        QCOMPARE(d.l, d.ldash + d.ldash2);
        QCOMPARE(d.b, d.bdash + d.bdash2);
        QVERIFY(std::abs(g.lambda - 133.167264) < kSixDecimalsDeg);
        QVERIFY(std::abs(g.beta - -3.229126) < kSixDecimalsDeg);
        // The true obliquity: the book's 23.440636 took its nutation in
        // obliquity from the full theory; the 63 terms here give 23.440635
        // (0.004 arcsecond less).
        QVERIFY(std::abs(g.epsilon - 23.440636) < kObliquityToleranceDeg);
        // the Moon's apparent equatorial position
        const Astro2DCoordinate expected = AstroCoordinateTransformation::Ecliptic2Equatorial(g.lambda, g.beta, g.epsilon);
        QCOMPARE(g.equatorial.X, expected.X);
        QCOMPARE(g.equatorial.Y, expected.Y);
    }

    // Worked example: rho -0.01042 and sigma -0.01574 degrees at the same
    // instant; I is 1.54242 degrees in radians.
    void opticalLibrationOutputs()
    {
        const Geocentric g = geocentric(kExampleJd);
        double ldash = 0, bdash = 0, ldash2 = 0, bdash2 = 0, epsilon = 0, omega = 0, deltaU = 0, sigma = 0,
               I = 0, rho = 0;
        AstroPhysicalMoon::CalculateOpticalLibration(kExampleJd, g.lambda, g.beta, ldash, bdash, ldash2, bdash2,
                                                     epsilon, omega, deltaU, sigma, I, rho);
        QVERIFY(std::abs(rho - -0.01042) < kFiveDecimalsDeg);
        QVERIFY(std::abs(sigma - -0.01574) < kFiveDecimalsDeg);
        QCOMPARE(I, 1.54242 * 0.017453292519943295);
        QVERIFY(std::abs(omega - AstroMoon::MeanLongitudeAscendingNode(kExampleJd) * 0.017453292519943295) < 1e-15);
        QCOMPARE(ldash, g.details.ldash);
        QCOMPARE(bdash, g.details.bdash);
        QCOMPARE(epsilon, g.epsilon);
    }

    // Worked examples for the optical libration in longitude: deg(A) -
    // deg(F) of 190 gives -170, of -170 gives -170, of 180 stays +180 and
    // of 0 or 360 gives 0. The longitude lambda is chosen (with beta = 0)
    // so that A - F comes out at the wanted value next to each bound.
    void opticalLongitudeBounds_data()
    {
        QTest::addColumn<double>("aMinusF");
        QTest::addColumn<double>("expected");
        const struct {
            const char* name;
            double aMinusF;
            double expected;
        } cases[] = {
            {"190 gives -170", 190.0, -170.0},
            {"-170 stays", -170.0, -170.0},
            {"just below 180 stays", 180.0 - 1e-6, 180.0 - 1e-6},
            {"just above 180 turns negative", 180.0 + 1e-6, -180.0 + 1e-6},
            {"just below 360 gives just below 0", 360.0 - 1e-6, -1e-6},
            {"just above 360 gives just above 0", 360.0 + 1e-6, 1e-6},
            {"just above 0 stays", 1e-6, 1e-6},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.aMinusF << c.expected;
        }
    }
    void opticalLongitudeBounds()
    {
        QFETCH(double, aMinusF);
        QFETCH(double, expected);
        constexpr double kRadPerDeg = 0.017453292519943295;
        double ldash = 0, bdash = 0, ldash2 = 0, bdash2 = 0, epsilon = 0, omega = 0, deltaU = 0, sigma = 0,
               I = 0, rho = 0;
        AstroPhysicalMoon::CalculateOpticalLibration(kExampleJd, 0.0, 0.0, ldash, bdash, ldash2, bdash2, epsilon,
                                                     omega, deltaU, sigma, I, rho);
        // With beta = 0, tan A = tan W * cos I and W = lambda - delta-U - Omega.
        const double A = (aMinusF + AstroMoon::ArgumentOfLatitude(kExampleJd)) * kRadPerDeg;
        const double W = std::atan2(std::sin(A) / std::cos(I), std::cos(A));
        const double lambda = (W + deltaU + omega) / kRadPerDeg;
        AstroPhysicalMoon::CalculateOpticalLibration(kExampleJd, lambda, 0.0, ldash, bdash, ldash2, bdash2, epsilon,
                                                     omega, deltaU, sigma, I, rho);
        QVERIFY2(std::abs(ldash - expected) < kBoundToleranceDeg, qPrintable(QString::number(ldash, 'f', 10)));
        QVERIFY(ldash > -180.0 && ldash <= 180.0);
    }

    // Every observer sees the same geocentric ldash, bdash, ldash2 and
    // bdash2; l, b and P differ by the observer's corrections, which stay
    // within the Moon's parallax (about one degree).
    void topocentricKeepsGeocentricParts_data()
    {
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("latitude");
        QTest::newRow("Greenwich") << 0.0 << 51.48;
        QTest::newRow("west, north") << 122.3 << 47.6;
        QTest::newRow("east, south") << -151.2 << -33.9;
        QTest::newRow("north pole") << 0.0 << 90.0;
        QTest::newRow("beyond the pole") << 10.0 << 100.0;
    }
    void topocentricKeepsGeocentricParts()
    {
        QFETCH(double, longitude);
        QFETCH(double, latitude);
        const Geocentric g = geocentric(kExampleJd);
        const AstroPhysicalMoonDetails t = AstroPhysicalMoon::CalculateTopocentric(kExampleJd, longitude, latitude);
        QCOMPARE(t.ldash, g.details.ldash);
        QCOMPARE(t.bdash, g.details.bdash);
        QCOMPARE(t.ldash2, g.details.ldash2);
        QCOMPARE(t.bdash2, g.details.bdash2);
        const double parallax = AstroMoon::RadiusVectorToHorizontalParallax(AstroMoon::RadiusVector(kExampleJd));
        QVERIFY(std::abs(t.l - g.details.l) <= 1.01 * parallax / std::cos(g.details.b * 0.0175));
        QVERIFY(std::abs(t.b - g.details.b) <= 1.01 * parallax);
        QVERIFY(std::isfinite(t.P));
    }

    // The size of the topocentric correction follows the Moon's geocentric
    // zenith distance z: pi' = pi * (sin z + 0.0084 * sin 2z) (worked
    // examples: 0 in the zenith, pi on the horizon, pi * (0.5 + 0.0084 *
    // sin 60) at z = 30). The observer stands on the Moon's meridian (hour
    // angle 0) at latitude declination - z.
    void correctionFollowsZenithDistance_data()
    {
        QTest::addColumn<double>("zenithDeg");
        QTest::newRow("zenith") << 0.0;
        QTest::newRow("z = 30") << 30.0;
        QTest::newRow("z = 60") << 60.0;
        QTest::newRow("horizon") << 90.0;
    }
    void correctionFollowsZenithDistance()
    {
        QFETCH(double, zenithDeg);
        constexpr double kRadPerDeg = 0.017453292519943295;
        const Geocentric g = geocentric(kExampleJd);
        const double raDeg = g.equatorial.X * 15.0;
        const double siderealDeg = AstroSidereal::ApparentGreenwichSiderealTime(kExampleJd) * 15.0;
        const double longitudeWest = siderealDeg - raDeg;  // hour angle 0
        const double latitude = g.equatorial.Y - zenithDeg;
        const AstroPhysicalMoonDetails t = AstroPhysicalMoon::CalculateTopocentric(kExampleJd, longitudeWest, latitude);

        const double parallax = AstroMoon::RadiusVectorToHorizontalParallax(AstroMoon::RadiusVector(kExampleJd));
        const double z = zenithDeg * kRadPerDeg;
        const double expected = parallax * (std::sin(z) + 0.0084 * std::sin(2.0 * z));
        const double shift = std::hypot((t.l - g.details.l) * std::cos(g.details.b * kRadPerDeg), t.b - g.details.b);
        QVERIFY2(std::abs(shift - expected) < kCorrectionToleranceDeg,
                 qPrintable(QStringLiteral("%1 against %2").arg(shift, 0, 'g', 12).arg(expected, 0, 'g', 12)));
    }

    // The hour angle is sidereal time minus the West longitude minus the
    // right ascension: observers 20 degrees West and East of the Moon's
    // meridian, on its declination circle, see it at hour angles -20 and +20,
    // at the same zenith distance. Their corrections are equal in size and
    // point in different directions.
    void westOfMeridianMirrorsEast()
    {
        const Geocentric g = geocentric(kExampleJd);
        const double raDeg = g.equatorial.X * 15.0;
        const double siderealDeg = AstroSidereal::ApparentGreenwichSiderealTime(kExampleJd) * 15.0;
        const double meridian = siderealDeg - raDeg;
        const double latitude = g.equatorial.Y;  // on the Moon's declination circle
        const AstroPhysicalMoonDetails west = AstroPhysicalMoon::CalculateTopocentric(kExampleJd, meridian + 20.0, latitude);
        const AstroPhysicalMoonDetails east = AstroPhysicalMoon::CalculateTopocentric(kExampleJd, meridian - 20.0, latitude);
        // Same zenith distance on both sides: corrections of equal size.
        const double westShift = std::hypot((west.l - g.details.l) * std::cos(g.details.b * 0.017453292519943295), west.b - g.details.b);
        const double eastShift = std::hypot((east.l - g.details.l) * std::cos(g.details.b * 0.017453292519943295), east.b - g.details.b);
        QVERIFY(std::abs(westShift - eastShift) < kCorrectionToleranceDeg);
        QVERIFY(westShift > 0.1);
        QVERIFY(std::abs(west.l - east.l) > 0.1);
    }

    // Two calls with the same arguments give equal records: nothing is
    // carried from one call to the next.
    void noStateBetweenCalls()
    {
        const AstroPhysicalMoonDetails a = AstroPhysicalMoon::CalculateTopocentric(2461386.75, 1.5, 52.0);
        AstroPhysicalMoon::CalculateTopocentric(2451545.0, -100.0, -30.0);
        const AstroPhysicalMoonDetails b = AstroPhysicalMoon::CalculateTopocentric(2461386.75, 1.5, 52.0);
        QCOMPARE(a.l, b.l);
        QCOMPARE(a.b, b.b);
        QCOMPARE(a.P, b.P);
        QCOMPARE(a.ldash, b.ldash);
    }

    // Over eight thousand years l' stays above -180 and at most +180, and the
    // librations stay within their known sizes (about 8 and 7 degrees, plus a
    // degree of topocentric correction).
    void ranges()
    {
        for (double jd = 260057.5; jd < 3182029.5; jd += 2345.678) {
            const AstroPhysicalMoonDetails t = AstroPhysicalMoon::CalculateTopocentric(jd, 30.0, 45.0);
            QVERIFY(t.ldash > -180.0 && t.ldash <= 180.0);
            QVERIFY(std::abs(t.ldash) < 9.0);
            QVERIFY(std::abs(t.bdash) < 7.5);
            QVERIFY(std::abs(t.l) < 10.0);
            QVERIFY(std::abs(t.b) < 8.5);
        }
    }
};

QTEST_APPLESS_MAIN(AstroLibrationTest)
#include "tst_astrolibration.moc"
