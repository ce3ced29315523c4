// Calendar dates and Julian Days, and the stored instant of the date module.
#include <QtTest>

#include <cmath>
#include <cstdint>

#include "AstroDate.h"

namespace {

// Whole-day and half-day Julian Days are exact in double; fractions of a day
// from the examples are given to 0.01 day.
constexpr double kExactDays = 0.0;
constexpr double kFractionToleranceDays = 1e-9;
constexpr double kSecondsTolerance = 1e-6;

struct CalendarDate {
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    std::int32_t hour;
    std::int32_t minute;
    double second;
};

CalendarDate storedDate()
{
    CalendarDate d{};
    AstroDate::Get(d.year, d.month, d.day, d.hour, d.minute, d.second);
    return d;
}

CalendarDate dateOf(double jd, bool flag = true)
{
    AstroDate::SetD(jd, flag);
    return storedDate();
}

// The calendar Get reads a date back in: Gregorian from 1582-10-15 on.
bool isGregorianDate(std::int32_t year, std::int32_t month, std::int32_t day)
{
    if (year != 1582) {
        return year > 1582;
    }
    return month > 10 || (month == 10 && day >= 15);
}

}  // namespace

class AstroDateTest : public QObject {
    Q_OBJECT
private slots:
    // Worked examples and Meeus, Astronomical Algorithms 2nd ed., ch. 7
    // (examples 7.a, 7.b and the table of Julian Days after them).
    void calendarToJulianDay_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<double>("day");
        QTest::addColumn<bool>("gregorian");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");
        const struct {
            const char* name;
            int year;
            int month;
            double day;
            bool gregorian;
            double expected;
            double tolerance;
        } cases[] = {
            {"J2000.0 (worked example)", 2000, 1, 1.5, true, 2451545.0, kExactDays},
            {"first Gregorian day (worked example)", 1582, 10, 15.5, true, 2299161.0, kExactDays},
            {"last Julian day (worked example)", 1582, 10, 4.5, false, 2299160.0, kExactDays},
            {"Meeus example 7.a, Sputnik", 1957, 10, 4.81, true, 2436116.31, kFractionToleranceDays},
            {"Meeus example 7.b", 333, 1, 27.5, false, 1842713.0, kExactDays},
            {"Meeus ch. 7, 1999 Jan 1.0", 1999, 1, 1.0, true, 2451179.5, kExactDays},
            {"Meeus ch. 7, 1987 Jan 27.0", 1987, 1, 27.0, true, 2446822.5, kExactDays},
            {"Meeus ch. 7, 1987 Jun 19.5", 1987, 6, 19.5, true, 2446966.0, kExactDays},
            {"Meeus ch. 7, 1988 Jan 27.0", 1988, 1, 27.0, true, 2447187.5, kExactDays},
            {"Meeus ch. 7, 1988 Jun 19.5", 1988, 6, 19.5, true, 2447332.0, kExactDays},
            {"Meeus ch. 7, 1900 Jan 1.0", 1900, 1, 1.0, true, 2415020.5, kExactDays},
            {"Meeus ch. 7, 1600 Jan 1.0", 1600, 1, 1.0, true, 2305447.5, kExactDays},
            {"Meeus ch. 7, 1600 Dec 31.0", 1600, 12, 31.0, true, 2305812.5, kExactDays},
            {"Meeus ch. 7, 837 Apr 10.3", 837, 4, 10.3, false, 2026871.8, kFractionToleranceDays},
            {"Meeus ch. 7, -123 Dec 31.0", -123, 12, 31.0, false, 1676496.5, kExactDays},
            {"Meeus ch. 7, -122 Jan 1.0", -122, 1, 1.0, false, 1676497.5, kExactDays},
            {"Meeus ch. 7, -1000 Jul 12.5", -1000, 7, 12.5, false, 1356001.0, kExactDays},
            {"Meeus ch. 7, -1000 Feb 29.0", -1000, 2, 29.0, false, 1355866.5, kExactDays},
            {"Meeus ch. 7, -1001 Aug 17.9", -1001, 8, 17.9, false, 1355671.4, kFractionToleranceDays},
            {"Meeus ch. 7, -4712 Jan 1.5", -4712, 1, 1.5, false, 0.0, kExactDays},
            // month 1 or 2 counts as month 13 or 14 of the year before
            {"February is month 14 of the year before", 2001, 2, 28.5, true, 2451969.0, kExactDays},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.year << c.month << c.day << c.gregorian << c.expected << c.tolerance;
        }
    }
    void calendarToJulianDay()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(double, day);
        QFETCH(bool, gregorian);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        const double before = 123.25;
        AstroDate::SetD(before, false);
        const double jd = AstroDate::SetD(year, month, day, gregorian);
        QVERIFY2(std::abs(jd - expected) <= tolerance, qPrintable(QString::number(jd, 'f', 9)));
        // The calendar-date form leaves the stored state alone.
        QCOMPARE(AstroDate::m_dblJulian, before);
        QCOMPARE(AstroDate::GregorianCalendar(), false);
    }

    // Worked examples: Julian Day to date and time of day. The calendar
    // follows the date (Gregorian from 1582-10-15), never the stored flag.
    void julianDayToCalendar_data()
    {
        QTest::addColumn<double>("jd");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<double>("second");
        const struct {
            const char* name;
            double jd;
            bool flag;
            int year, month, day, hour, minute;
            double second;
        } cases[] = {
            {"J2000.0, Gregorian flag", 2451545.0, true, 2000, 1, 1, 12, 0, 0.0},
            {"J2000.0, Julian flag", 2451545.0, false, 2000, 1, 1, 12, 0, 0.0},
            {"first Gregorian day", 2299161.0, true, 1582, 10, 15, 12, 0, 0.0},
            {"first Gregorian day, Julian flag", 2299161.0, false, 1582, 10, 15, 12, 0, 0.0},
            {"last Julian day", 2299160.0, false, 1582, 10, 4, 12, 0, 0.0},
            {"last Julian day, Gregorian flag", 2299160.0, true, 1582, 10, 4, 12, 0, 0.0},
            {"Meeus example 7.b back", 1842713.0, false, 333, 1, 27, 12, 0, 0.0},
            {"Meeus example 7.c", 2436116.31, true, 1957, 10, 4, 19, 26, 24.000005},
            {"Meeus ch. 7, -1000 Feb 29.0", 1355866.5, false, -1000, 2, 29, 0, 0, 0.0},
            {"Meeus ch. 7, -4712 Jan 1.5", 0.0, true, -4712, 1, 1, 12, 0, 0.0},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.jd << c.flag << c.year << c.month << c.day << c.hour << c.minute
                                  << c.second;
        }
    }
    void julianDayToCalendar()
    {
        QFETCH(double, jd);
        QFETCH(bool, flag);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(double, second);
        const CalendarDate d = dateOf(jd, flag);
        QCOMPARE(d.year, year);
        QCOMPARE(d.month, month);
        QCOMPARE(d.day, day);
        QCOMPARE(d.hour, hour);
        QCOMPARE(d.minute, minute);
        QVERIFY2(std::abs(d.second - second) < kSecondsTolerance, qPrintable(QString::number(d.second, 'f', 9)));
        QCOMPARE(AstroDate::m_dblJulian, jd);
        QCOMPARE(AstroDate::GregorianCalendar(), flag);
    }

    // Worked example: the seconds carry the inexactness of the arithmetic and
    // are not rounded (1957 October 4.81 reads back as 19:26:24.000005).
    void secondsAreNotRounded()
    {
        const CalendarDate d = dateOf(AstroDate::SetD(1957, 10, 4.81, true));
        QCOMPARE(d.hour, 19);
        QCOMPARE(d.minute, 26);
        QVERIFY(d.second != 24.0);
        QVERIFY(std::abs(d.second - 24.000005) < kSecondsTolerance);
    }

    // Worked example: the reset state is Julian Day 0.0 with the Gregorian
    // flag, which reads back as -4712 January 1, 12h.
    void resetState()
    {
        AstroDate::SetD(2451545.0, false);
        AstroDate::AstroDate();
        QCOMPARE(AstroDate::m_dblJulian, 0.0);
        QCOMPARE(AstroDate::GregorianCalendar(), true);
        const CalendarDate d = storedDate();
        QCOMPARE(d.year, -4712);
        QCOMPARE(d.month, 1);
        QCOMPARE(d.day, 1);
        QCOMPARE(d.hour, 12);
        QCOMPARE(d.minute, 0);
    }

    // Round trip over consecutive days: every noon from -4712 to 4000, read
    // back as a date and converted again, gives the same Julian Day, and the
    // dates follow one another (the reform's two calendars meet without gap).
    void roundTripOverConsecutiveDays()
    {
        CalendarDate previous = dateOf(-1.0);
        for (double jd = 0.0; jd < 3182000.0; jd += 1.0) {
            const CalendarDate d = dateOf(jd);
            const double back = AstroDate::SetD(d.year, d.month, d.day + 0.5, isGregorianDate(d.year, d.month, d.day));
            if (back != jd) {
                QFAIL(qPrintable(QStringLiteral("JD %1 came back as %2").arg(jd, 0, 'f', 1).arg(back, 0, 'f', 1)));
            }
            const bool nextDay = d.day == previous.day + 1 && d.month == previous.month && d.year == previous.year;
            const bool nextMonth = d.day == 1 && d.month == previous.month + 1 && d.year == previous.year;
            const bool nextYear = d.day == 1 && d.month == 1 && previous.month == 12 && d.year == previous.year + 1;
            const bool reform = jd == 2299161.0 && d.day == 15 && previous.day == 4;
            if (!(nextDay || nextMonth || nextYear || reform)) {
                QFAIL(qPrintable(QStringLiteral("JD %1 does not follow the day before").arg(jd, 0, 'f', 1)));
            }
            previous = d;
        }
    }

    // Every time of day on a quarter-hour grid reads back to that time
    // (to the microsecond: the seconds are not rounded).
    void timeOfDay()
    {
        for (int quarter = 0; quarter < 96; ++quarter) {
            const double dayFraction = quarter / 96.0;
            const CalendarDate d = dateOf(AstroDate::SetD(2026, 12, 12.0 + dayFraction, true));
            const double seconds = d.hour * 3600.0 + d.minute * 60.0 + d.second;
            QVERIFY(std::abs(seconds - dayFraction * 86400.0) < 1e-3);
            QVERIFY(d.minute >= 0 && d.minute < 60);
        }
    }

    // Far or undefined instants neither crash nor overflow: the whole-number
    // fields saturate or come out 0, and a calendar date with extreme Int32
    // fields still gives a Julian Day.
    void extremeArguments()
    {
        const double odd[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300, 1e15, -1e15};
        for (double jd : odd) {
            const CalendarDate d = dateOf(jd);
            Q_UNUSED(d);
        }
        const CalendarDate nanDate = dateOf(std::nan(""));
        QCOMPARE(nanDate.year, 0);
        QVERIFY(std::isnan(nanDate.second));
        const std::int32_t extremes[] = {INT32_MIN, -1, 0, 1, 2, 3, 13, INT32_MAX};
        for (std::int32_t y : extremes) {
            for (std::int32_t m : extremes) {
                QVERIFY(!std::isnan(AstroDate::SetD(y, m, 1.0, true)));
                QVERIFY(!std::isnan(AstroDate::SetD(y, m, 1.0, false)));
            }
        }
    }
};

QTEST_APPLESS_MAIN(AstroDateTest)
#include "tst_astrodate.moc"
