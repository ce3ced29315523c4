// Angle and time conversions, range reductions, sexagesimal angles and the
// ecliptic-to-equatorial transformation.
#include <QtTest>

#include <cmath>
#include <limits>

#include "AstroCoordinateTransformation.h"

using namespace AstroCoordinateTransformation;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kDmsToleranceDeg = 1e-7;    // the worked examples' seven decimals
constexpr double kEquatorialToleranceHours = 1e-12;
constexpr double kEquatorialToleranceDeg = 1e-12;
}  // namespace

class AstroReductionsTest : public QObject {
    Q_OBJECT
private slots:
    // Worked examples for the reductions to 0..360 degrees and 0..24 hours
    // (both bounds inclusive), and the mended cases far from the range that
    // a loop of whole turns took long or forever to finish.
    void reductions_data()
    {
        QTest::addColumn<double>("period");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        constexpr double kMax = std::numeric_limits<double>::max();
        constexpr double kLowest = std::numeric_limits<double>::lowest();
        const struct {
            const char* name;
            double period;
            double x;
            double expected;
        } cases[] = {
            // worked examples
            {"degrees: minus half a degree", 360.0, -0.5, 359.5},
            {"degrees: minus one turn gives zero", 360.0, -360.0, 0.0},
            {"degrees: one turn stays 360", 360.0, 360.0, 360.0},
            {"degrees: two turns give 360", 360.0, 720.0, 360.0},
            {"degrees: two turns and five degrees", 360.0, 725.0, 5.0},
            {"hours: minus one hour", 24.0, -1.0, 23.0},
            {"hours: one day stays 24", 24.0, 24.0, 24.0},
            {"hours: two days give 24", 24.0, 48.0, 24.0},
            // inside the range nothing changes
            {"degrees: zero stays zero", 360.0, 0.0, 0.0},
            {"degrees: inside stays", 360.0, 123.456, 123.456},
            {"hours: inside stays", 24.0, 13.5, 13.5},
            // whole turns either side
            {"degrees: minus two turns gives zero", 360.0, -720.0, 0.0},
            {"degrees: many turns below", 360.0, -360.0 * 1000.0 - 10.0, 350.0},
            {"degrees: many turns above", 360.0, 360.0 * 1000.0 + 10.0, 10.0},
            {"hours: minus one day gives zero", 24.0, -24.0, 0.0},
            {"hours: above a day", 24.0, 25.25, 1.25},
            {"hours: many days below", 24.0, -24.0 * 100000.0 - 1.5, 22.5},
            // far from the range: the exact remainder
            {"degrees: huge positive", 360.0, 1e20, std::fmod(1e20, 360.0)},
            {"degrees: largest double", 360.0, kMax, std::fmod(kMax, 360.0)},
            {"degrees: lowest double", 360.0, kLowest, 360.0 + std::fmod(kLowest, 360.0)},
            {"hours: huge positive", 24.0, 1e18, std::fmod(1e18, 24.0)},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.period << c.x << c.expected;
        }
    }
    void reductions()
    {
        QFETCH(double, period);
        QFETCH(double, x);
        QFETCH(double, expected);
        const double got = period == 360.0 ? MapTo0To360Range(x) : MapTo0To24Range(x);
        QVERIFY2(got == expected, qPrintable(QString::number(got, 'g', 17)));
        QVERIFY(got >= 0.0 && got <= period);
        QVERIFY(!std::signbit(got));
    }

    // A NaN or an infinite angle or time has no place in the range: NaN.
    void reductionsOfNonFiniteGiveNaN_data()
    {
        QTest::addColumn<double>("x");
        QTest::newRow("NaN") << kNaN;
        QTest::newRow("plus infinity") << kInf;
        QTest::newRow("minus infinity") << -kInf;
    }
    void reductionsOfNonFiniteGiveNaN()
    {
        QFETCH(double, x);
        QVERIFY(std::isnan(MapTo0To360Range(x)));
        QVERIFY(std::isnan(MapTo0To24Range(x)));
    }

    // Worked examples: 23 26 21.448 is the mean obliquity at J2000.0
    // (Meeus, Astronomical Algorithms 2nd ed., eq. 22.2); the sign goes on
    // every part.
    void dmsToDegrees_data()
    {
        QTest::addColumn<double>("d");
        QTest::addColumn<double>("m");
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("expected");
        QTest::newRow("obliquity at J2000.0") << 23.0 << 26.0 << 21.448 << 23.4392911;
        QTest::newRow("sign only on degrees") << -10.0 << 30.0 << 0.0 << -9.5;
        QTest::newRow("sign on every part") << -10.0 << -30.0 << -36.0 << -10.51;
        QTest::newRow("seconds only") << 0.0 << 0.0 << 3600.0 << 1.0;
    }
    void dmsToDegrees()
    {
        QFETCH(double, d);
        QFETCH(double, m);
        QFETCH(double, s);
        QFETCH(double, expected);
        QVERIFY(std::abs(DMSToDegrees(d, m, s) - expected) < kDmsToleranceDeg);
    }

    // The factor conversions invert each other and agree with each other.
    void unitConversions()
    {
        const double anglesDeg[] = {-720.5, -90.0, 0.0, 1.0, 57.3, 180.0, 359.99};
        for (double a : anglesDeg) {
            QVERIFY(std::abs(RadiansToDegrees(DegreesToradians(a)) - a) < 1e-12);
            QVERIFY(std::abs(RadiansToHours(DegreesToradians(a)) - DegreesToHours(a)) < 1e-12);
            QVERIFY(std::abs(HoursToRadians(DegreesToHours(a)) - DegreesToradians(a)) < 1e-15 * (1 + std::abs(a)));
        }
        QCOMPARE(DegreesToradians(180.0), 3.141592653589793);
        QCOMPARE(RadiansToHours(3.141592653589793), 12.0);
        QCOMPARE(DegreesToHours(15.0), 1.0);
    }

    // Worked examples at the solstice points; Meeus, Astronomical Algorithms
    // 2nd ed., example 13.a for a general position.
    void ecliptic2Equatorial_data()
    {
        QTest::addColumn<double>("lambda");
        QTest::addColumn<double>("beta");
        QTest::addColumn<double>("epsilon");
        QTest::addColumn<double>("raHours");
        QTest::addColumn<double>("decDeg");
        QTest::addColumn<double>("tolHours");
        QTest::addColumn<double>("tolDeg");
        QTest::newRow("summer solstice point") << 90.0 << 0.0 << 23.44 << 6.0 << 23.44
                                               << kEquatorialToleranceHours << kEquatorialToleranceDeg;
        QTest::newRow("winter solstice point") << 270.0 << 0.0 << 23.44 << 18.0 << -23.44
                                               << kEquatorialToleranceHours << kEquatorialToleranceDeg;
        QTest::newRow("vernal point") << 0.0 << 0.0 << 23.44 << 0.0 << 0.0
                                      << kEquatorialToleranceHours << kEquatorialToleranceDeg;
        // Meeus example 13.a: Pollux, lambda 113.215630, beta 6.684170,
        // epsilon 23.4392911 -> alpha 116.328942 deg (7.7552628 h), delta 28.026183.
        QTest::newRow("Meeus example 13.a") << 113.215630 << 6.684170 << 23.4392911 << 116.328942 / 15.0
                                            << 28.026183 << 1e-6 / 15.0 << 1e-6;
    }
    void ecliptic2Equatorial()
    {
        QFETCH(double, lambda);
        QFETCH(double, beta);
        QFETCH(double, epsilon);
        QFETCH(double, raHours);
        QFETCH(double, decDeg);
        QFETCH(double, tolHours);
        QFETCH(double, tolDeg);
        const Astro2DCoordinate c = Ecliptic2Equatorial(lambda, beta, epsilon);
        QVERIFY2(std::abs(c.X - raHours) <= tolHours, qPrintable(QString::number(c.X, 'g', 17)));
        QVERIFY2(std::abs(c.Y - decDeg) <= tolDeg, qPrintable(QString::number(c.Y, 'g', 17)));
    }

    // The right ascension lies from 0 up to, not including, 24 hours all
    // round the ecliptic.
    void rightAscensionRange()
    {
        for (int i = -720; i <= 720; ++i) {
            const Astro2DCoordinate c = Ecliptic2Equatorial(i * 0.5, (i % 11) * 0.5, 23.44);
            QVERIFY(c.X >= 0.0 && c.X < 24.0);
        }
    }

    void newRecordHoldsZero()
    {
        const Astro2DCoordinate c;
        QCOMPARE(c.X, 0.0);
        QCOMPARE(c.Y, 0.0);
    }
};

QTEST_APPLESS_MAIN(AstroReductionsTest)
#include "tst_astroreductions.moc"
