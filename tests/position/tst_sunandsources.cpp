// The Sun's place, horizontal places of the Sun and of fixed sources, the
// Sun-near-Moon test and the slant range.
#include <QtTest>

#include <cmath>

#include "ObjectPosition.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kRadPerDeg = kPi / 180.0;
constexpr double kHourTolerance = 0.00005;    // half a unit of the examples' 4 decimals of an hour
constexpr double kDegreeTolerance = 0.0005;   // half a unit of the examples' 3 decimals of a degree
constexpr double kAngleTolerance = 1e-9;      // degrees, for identities
constexpr double kKmTolerance = 1e-6;
}  // namespace

class SunAndSourcesTest : public QObject {
    Q_OBJECT
private slots:
    // Source: worked example: 2000-01-01 12:00:00 UTC.
    void sunAtJ2000()
    {
        const SunClass sun = ObjectPosition::SunRADEC(2000, 1, 1, 12, 0, 0);
        QVERIFY(std::fabs(sun.SunRAHours - 18.7525) < kHourTolerance);
        QVERIFY(std::fabs(sun.SunDecDegrees - (-23.036)) < kDegreeTolerance);
        QVERIFY(std::fabs(sun.SunGHAHours - (-0.0552)) < kHourTolerance);
        QCOMPARE(sun.SunRAHours, sun.SunRARadians / (2 * kPi) * 24.0);
        QCOMPARE(sun.SunDecDegrees, sun.SunDecRadians * (360.0 / (2 * kPi)));
        QCOMPARE(sun.SunELDegrees, 0.0);
        QCOMPARE(sun.SunAzDegrees, 0.0);
    }

    // Ranges through a year: right ascension within one turn, hour angle within a day.
    void sunRanges()
    {
        for (int day = 1; day <= 365; day += 4) {
            const SunClass sun = ObjectPosition::SunRADEC(2023, 1, day, day % 24, 0, 0);
            QVERIFY(sun.SunRARadians >= 0.0 && sun.SunRARadians <= 2 * kPi);
            QVERIFY(sun.SunRAHours >= 0.0 && sun.SunRAHours <= 24.0);
            QVERIFY(sun.SunGHAHours > -24.0 && sun.SunGHAHours < 24.0);
            QVERIFY(std::fabs(sun.SunDecDegrees) < 23.5);
        }
    }

    // Source: worked example: at latitude 90 the elevation is the declination;
    // a SunAzEL record leaves the first five fields 0.
    void sunAzElAtPoleAndOwnRecord()
    {
        const double dec = 0.3;
        for (double gha : {-23.0, -6.0, 0.0, 5.5, 17.25}) {
            const SunClass s = ObjectPosition::SunAzEL(90.0, 10.0, gha, dec);
            QVERIFY(std::fabs(s.SunELDegrees - dec / kRadPerDeg) < kAngleTolerance);
            QVERIFY(s.SunAzDegrees >= 0.0 && s.SunAzDegrees < 360.0);
            QCOMPARE(s.SunRARadians, 0.0);
            QCOMPARE(s.SunDecRadians, 0.0);
            QCOMPARE(s.SunRAHours, 0.0);
            QCOMPARE(s.SunGHAHours, 0.0);
            QCOMPARE(s.SunDecDegrees, 0.0);
        }
    }

    // Horizontal places of simple geometry: on the meridian, in the zenith,
    // on the horizon due East.
    void horizontalPlace_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("ghaHours");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("decDeg");
        QTest::addColumn<double>("expectedEl");
        QTest::addColumn<double>("expectedAz");
        const struct {
            const char* name;
            double latitude, ghaHours, longitude, decDeg, expectedEl, expectedAz;
        } cases[] = {
            {"upper culmination south of zenith", 50.0, 2.0, 30.0, 10.0, 50.0, 180.0},
            {"upper culmination north of zenith", -30.0, 0.0, 0.0, 20.0, 40.0, 0.0},
            {"rising due East on the equator", 0.0, 18.0, 0.0, 0.0, 0.0, 90.0},
            {"setting due West on the equator", 0.0, 6.0, 0.0, 0.0, 0.0, 270.0},
            {"in the zenith", 20.0, 0.0, 0.0, 20.0, 90.0, 0.0},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.latitude << c.ghaHours << c.longitude << c.decDeg
                                  << c.expectedEl << c.expectedAz;
        }
    }
    void horizontalPlace()
    {
        QFETCH(double, latitude);
        QFETCH(double, ghaHours);
        QFETCH(double, longitude);
        QFETCH(double, decDeg);
        QFETCH(double, expectedEl);
        QFETCH(double, expectedAz);
        const SunClass s = ObjectPosition::SunAzEL(latitude, longitude, ghaHours, decDeg * kRadPerDeg);
        QVERIFY2(std::fabs(s.SunELDegrees - expectedEl) < 1e-6, qPrintable(QString::number(s.SunELDegrees, 'f', 9)));
        const double azError = std::remainder(s.SunAzDegrees - expectedAz, 360.0);
        QVERIFY2(std::fabs(azError) < 1e-6, qPrintable(QString::number(s.SunAzDegrees, 'f', 9)));
    }

    // A fixed source at the Sun's place has the Sun's azimuth and elevation.
    void starMatchesSunAtSamePlace()
    {
        const SunClass sun = ObjectPosition::SunRADEC(2015, 7, 4, 15, 45, 30);
        const SunClass sunHorizontal = ObjectPosition::SunAzEL(-35.3, -149.1, sun.SunGHAHours, sun.SunDecRadians);
        const StarClass star = ObjectPosition::StarAzEl(2015, 7, 4, 15, 45, 30, -35.3, -149.1,
                                                        sun.SunRARadians, sun.SunDecRadians);
        QVERIFY(std::fabs(star.StarELDegrees - sunHorizontal.SunELDegrees) < kAngleTolerance);
        QVERIFY(std::fabs(star.StarAzDegrees - sunHorizontal.SunAzDegrees) < kAngleTolerance);
    }

    // Source: worked example (0.1 and 6.2 rad are 0.183 rad apart across 0 h;
    // exactly half the beamwidth gives false).
    void newMoonCheck_data()
    {
        QTest::addColumn<double>("moonRa");
        QTest::addColumn<double>("sunRa");
        QTest::addColumn<double>("beamwidth");
        QTest::addColumn<bool>("expected");
        const double separation = std::fabs(6.1 - 2 * kPi);
        const struct {
            const char* name;
            double moonRa, sunRa, beamwidth;
            bool expected;
        } cases[] = {
            {"across 0 h, inside", 0.1, 6.2, 2.0 * (separation * 180.0 / kPi) + 0.01, true},
            {"across 0 h, outside", 0.1, 6.2, 2.0 * (separation * 180.0 / kPi) - 0.01, false},
            {"exactly half the beamwidth", 0.0, 10.0 / 114.59155902616465, 10.0, false},
            {"same place", 2.0, 2.0, 1.0, true},
            {"opposite", 0.0, kPi, 30.0, false},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.moonRa << c.sunRa << c.beamwidth << c.expected;
        }
    }
    void newMoonCheck()
    {
        QFETCH(double, moonRa);
        QFETCH(double, sunRa);
        QFETCH(double, beamwidth);
        QFETCH(bool, expected);
        QCOMPARE(ObjectPosition::NewMoonCheck(moonRa, sunRa, beamwidth), expected);
    }

    // Source: worked example, with the exact sphere geometry: on the horizon
    // sqrt(R^2 - re^2); in the zenith R - re; the law of cosines in between.
    void slantRange_data()
    {
        QTest::addColumn<double>("rangeKm");
        QTest::addColumn<double>("elevationDeg");
        QTest::addColumn<double>("expectedKm");
        const double re = 6378.135;
        const double R = 356410.0;
        const struct {
            const char* name;
            double rangeKm, elevationDeg, expectedKm;
        } cases[] = {
            {"horizon", R, 0.0, std::sqrt(R * R - re * re)},
            {"zenith", R, 90.0, R - re},
            {"zenith is 350031.865 km", R, 90.0, 350031.865},
            {"nadir", R, -90.0, R + re},
            {"30 degrees by the law of cosines", 384400.0, 30.0, -1.0},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.rangeKm << c.elevationDeg << c.expectedKm;
        }
    }
    void slantRange()
    {
        QFETCH(double, rangeKm);
        QFETCH(double, elevationDeg);
        QFETCH(double, expectedKm);
        const double re = 6378.135;
        const double d = ObjectPosition::SlantRange(rangeKm, re, elevationDeg * kRadPerDeg);
        if (expectedKm < 0.0) {
            // Station at the origin's surface, the body at distance d along
            // elevation e: its distance from the Earth's centre must be R.
            const double e = elevationDeg * kRadPerDeg;
            const double fromCentre = std::sqrt(re * re + d * d + 2.0 * re * d * std::sin(e));
            QVERIFY(std::fabs(fromCentre - rangeKm) < kKmTolerance);
        } else {
            QVERIFY2(std::fabs(d - expectedKm) < kKmTolerance, qPrintable(QString::number(d, 'f', 6)));
        }
    }
};

QTEST_APPLESS_MAIN(SunAndSourcesTest)
#include "tst_sunandsources.moc"
