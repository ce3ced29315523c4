// Engine time base and helpers: day count, day fraction, revolutions to
// radians, sign, four-quadrant arc tangent, two-decimal rounding, mean
// sidereal time.
#include <QtTest>

#include <cmath>
#include <limits>

#include "EngineConstants.h"
#include "ObjectPosition.h"

namespace {
// Spelled out to double precision; the convert and bombProofAtn rows build their expected radians
// from it, so it must match the value the engine turns into radians.
constexpr double kPi = 3.141592653589793;
// A quiet NaN for the sgn row, which must give 0 rather than 1 or -1.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Used as four times this value in bombProofAtn, so the results must agree to 4e-15 rad, a few
// units in the last place of pi.
constexpr double kRadianTolerance = 1e-15;
// 1e-7 hour is 0.36 ms of sidereal time, well inside the rounding of the expected seconds.
constexpr double kHourTolerance = 1e-7;
}  // namespace

// Each _data slot fills a table of named rows; QtTest runs the slot of the same name once per row,
// and QFETCH reads the columns by name and type.
class TimeBaseTest : public QObject {
    Q_OBJECT
private slots:
    // Source: worked example (2000-01-01 is 53997); the rest follow from the
    // calendar: day overflow runs on, every fourth year is a leap year.
    void julianDate_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("expected");
        // The expected counts are built by adding days to 53997: 366 for the leap year 2000, then
        // 31 and 28 for January and February 2001, so 2001-02-30 and 2001-03-02 both land on 53997
        // + 426. JulianDate counts 1900-02-29 and 2100-02-29 as days, so 1900-02-28 sits two below
        // 1900-03-01 and 2100-03-01 two above 2100-02-28.
        const struct {
            const char* name;
            int day, month, year, expected;
        } cases[] = {
            {"2000-01-01", 1, 1, 2000, 53997},
            {"2000-01-02", 2, 1, 2000, 53998},
            {"1999-12-31", 31, 12, 1999, 53996},
            {"2000-03-01 after leap day", 1, 3, 2000, 53997 + 60},
            {"2001-02-30 runs on to 2001-03-02", 30, 2, 2001, 53997 + 366 + 31 + 28 + 1},
            {"2001-03-02", 2, 3, 2001, 53997 + 366 + 31 + 28 + 1},
            {"day 0 is last day of previous month", 0, 3, 2001, 53997 + 366 + 31 + 27},
            {"month 13 is January of next year", 1, 13, 1999, 53997},
            {"1900-03-01", 1, 3, 1900, 53997 - 36465},
            {"2100-02-28", 28, 2, 2100, 53997 + 36583},
            // no century correction: a day low before 1900-03-01, a day high from 2100-03-01
            {"1900-02-28 one day low", 28, 2, 1900, (53997 - 36465 - 1) - 1},
            {"2100-03-01 one day high", 1, 3, 2100, (53997 + 36583 + 1) + 1},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.day << c.month << c.year << c.expected;
        }
    }
    void julianDate()
    {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, expected);
        // An exact int comparison: an off-by-one anywhere in the month table fails at once.
        QCOMPARE(ObjectPosition::JulianDate(day, month, year), expected);
    }

    // Source: worked example: 1900-02-29 and 2100-02-29 get days of their own.
    void julianDateCountsCenturyYearsAsLeap()
    {
        // Each pair must differ by exactly one, which holds only if 29 February of 1900 and 2100
        // are counted as days.
        QCOMPARE(ObjectPosition::JulianDate(29, 2, 1900), ObjectPosition::JulianDate(28, 2, 1900) + 1);
        QCOMPARE(ObjectPosition::JulianDate(1, 3, 1900), ObjectPosition::JulianDate(29, 2, 1900) + 1);
        QCOMPARE(ObjectPosition::JulianDate(29, 2, 2100), ObjectPosition::JulianDate(28, 2, 2100) + 1);
    }

    // Source: worked example (noon is 0.5; hour 24 is the next midnight).
    void dayFraction_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        QTest::addColumn<double>("expected");
        const struct {
            const char* name;
            int hour, minute, second;
            // Fractions of a day: 06:30 is 390 of 1440 minutes, and 30 s is half a minute, 0.5 /
            // 1440.
            double expected;
        } cases[] = {
            {"midnight", 0, 0, 0, 0.0},
            {"noon", 12, 0, 0, 0.5},
            {"hour 24", 24, 0, 0, 1.0},
            {"06:30:00", 6, 30, 0, 390.0 / 1440.0},
            {"00:00:30", 0, 0, 30, 0.5 / 1440.0},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.hour << c.minute << c.second << c.expected;
        }
    }
    void dayFraction()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, second);
        QFETCH(double, expected);
        // Doubles are compared exactly, so DayFraction must form the same quotients as the
        // expected column.
        QCOMPARE(ObjectPosition::DayFraction(hour, minute, second), expected);
    }

    // Source: worked example: 2000 January 1 at 12:00:00 UTC is t = 0 days
    // from J2000.0 and Julian Day 2451545.0 (0h of the date is N + 2397547.5);
    // hour 24 is the same instant as 0h of the next day.
    void timeArgument()
    {
        const double N = ObjectPosition::JulianDate(1, 1, 2000);
        // Noon adds 0.5 and the sum must be 0, so daysAt0h must give -0.5 for 2000-01-01.
        const double t = ObjectPosition::detail::daysAt0h(N) + ObjectPosition::DayFraction(12, 0, 0);
        QCOMPARE(t, 0.0);
        QCOMPARE(t + 2451545.0, 2451545.0);
        // 53997 + 2397547.5 = 2451544.5: the day count plus this offset is the Julian Day at 0h of
        // the date.
        QCOMPARE(N + 2397547.5, 2451544.5);
        const double endOfDay = ObjectPosition::detail::daysAt0h(N) + ObjectPosition::DayFraction(24, 0, 0);
        const double nextMidnight = ObjectPosition::detail::daysAt0h(ObjectPosition::JulianDate(2, 1, 2000))
                                    + ObjectPosition::DayFraction(0, 0, 0);
        // Hour 24 gives a fraction of exactly 1.0, so this equality holds only if daysAt0h of
        // consecutive days differ by exactly one.
        QCOMPARE(endOfDay, nextMidnight);
    }

    // Source: worked example.
    void convert_data()
    {
        QTest::addColumn<double>("revolutions");
        QTest::addColumn<double>("expected");
        const struct {
            const char* name;
            double revolutions, expected;
        } cases[] = {
            {"one turn is 0", 1.0, 0.0},
            {"minus a quarter is 1.5 pi", -0.25, 1.5 * kPi},
            {"a quarter", 0.25, 0.5 * kPi},
            {"many turns", 1234.5, kPi},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.revolutions << c.expected;
        }
    }
    void convert()
    {
        QFETCH(double, revolutions);
        QFETCH(double, expected);
        QVERIFY(std::fabs(ObjectPosition::Convert(revolutions) - expected) < 1e-9);
    }

    // Source: worked example.
    void sgn_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("expected");
        const struct {
            const char* name;
            double x;
            int expected;
        } cases[] = {
            {"positive", 2.5, 1}, {"negative", -0.1, -1}, {"zero", 0.0, 0},
            {"negative zero", -0.0, 0}, {"NaN", kNaN, 0},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.x << c.expected;
        }
    }
    void sgn()
    {
        QFETCH(double, x);
        QFETCH(int, expected);
        QCOMPARE(ObjectPosition::SGN(x), expected);
    }

    // Source: worked example.
    void bombProofAtn_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        const struct {
            const char* name;
            double y, x, expected;
        } cases[] = {
            {"(1, 1)", 1.0, 1.0, kPi / 4},
            {"(1, 0)", 1.0, 0.0, kPi / 2},
            {"(-1, 0)", -1.0, 0.0, -kPi / 2},
            {"(0, -1)", 0.0, -1.0, kPi},
            {"(-0, -1)", -0.0, -1.0, kPi},
            {"(-1, -1)", -1.0, -1.0, -0.75 * kPi},
            {"(0.5, -2)", 0.5, -2.0, std::atan2(0.5, -2.0)},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.y << c.x << c.expected;
        }
    }
    void bombProofAtn()
    {
        QFETCH(double, y);
        QFETCH(double, x);
        QFETCH(double, expected);
        QVERIFY(std::fabs(ObjectPosition::BombProofATN(y, x) - expected) < kRadianTolerance * 4);
    }
    // Both arguments zero has no angle and must come back as NaN, not 0.
    void bombProofAtnOfOriginIsNaN() { QVERIFY(std::isnan(ObjectPosition::BombProofATN(0.0, 0.0))); }

    // Source: worked example (halves go toward plus infinity).
    void round2_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        const struct {
            const char* name;
            double x, expected;
        } cases[] = {
            {"0.125", 0.125, 0.13}, {"-0.125", -0.125, -0.12}, {"159.03349", 159.03349, 159.03},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.x << c.expected;
        }
    }
    void round2()
    {
        QFETCH(double, x);
        QFETCH(double, expected);
        // Exact comparison: Round2 must yield the very double that the literal 0.13 gives.
        QCOMPARE(ObjectPosition::Round2(x), expected);
    }

    // Source: worked example (J2000.0 gives 67310.54841 s); Meeus,
    // Astronomical Algorithms 2nd ed., example 12.a: 1987-04-10 0h UT,
    // mean sidereal time 13h10m46.3668s.
    void gst_data()
    {
        QTest::addColumn<double>("d0");
        QTest::addColumn<double>("f");
        QTest::addColumn<double>("expectedHours");
        const struct {
            const char* name;
            double d0, f, expectedHours;
        } cases[] = {
            {"J2000.0", -0.5, 0.5, 67310.54841 / 3600.0},
            {"Meeus 12.a", 2446895.5 - 2451545.0, 0.0, 13.0 + 10.0 / 60.0 + 46.3668 / 3600.0},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.d0 << c.f << c.expectedHours;
        }
    }
    void gst()
    {
        QFETCH(double, d0);
        QFETCH(double, f);
        QFETCH(double, expectedHours);
        // GST takes the days to 0h and the day fraction as separate arguments, as the rows supply
        // them.
        const double g = ObjectPosition::GST(d0, f);
        QVERIFY2(std::fabs(g - expectedHours) < kHourTolerance, qPrintable(QString::number(g, 'f', 9)));
        // Whatever the date, the result must be reduced into 0 up to but not including 24 hours.
        QVERIFY(g >= 0.0 && g < 24.0);
    }
};

// Builds a main with no application object, which these pure calculations do not need.
QTEST_APPLESS_MAIN(TimeBaseTest)
#include "tst_timebase.moc"
