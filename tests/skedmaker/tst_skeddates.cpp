// The Sked Maker's date logic: the arrows' limits, the normalising reading
// of the date fields, the Day and Weekend steps, and Today.
#include <QtTest>

#include <cstdint>
#include <limits>

#include "SkedDates.h"

using SkedDates::ArrowLimits;
using SkedDates::Direction;
using SkedDates::Unit;

// Pure checks of the SkedDates functions, each `_data` slot building a row table that its partner
// slot reads back with QFETCH; no window or fixture is involved.
class SkedDatesTest : public QObject {
    Q_OBJECT
private slots:
    void arrows_data();
    void arrows();
    void dateOfNormalises_data();
    void dateOfNormalises();
    void dateOfBeyondAnyCalendar();
    void steps_data();
    void steps();
    void weekendWalksConsecutiveWeekends();
    void todayIsTheUtcDate();
    void dayNumbersStartOnSunday();
};

// Each row gives a number, the arrow limits and the expected Up and Down results. For example,
// year 2200 goes Up to 2099, clamped to the upper limit, but only drops by one on Down; year 1800
// goes Up to 1801 and is clamped to 1904 on Down.
void SkedDatesTest::arrows_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::addColumn<int>("up");
    QTest::addColumn<int>("down");
    // The 32-bit extremes check that stepping at the ends of int stays in range: kMax goes Up to
    // 31 and kMin goes Down to 1, while the other direction moves one step.
    constexpr int kMin = std::numeric_limits<std::int32_t>::min();
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    // Source: the arrow table and its worked cases (Up keeps only the upper
    // limit, Down only the lower one).
    const struct {
        const char* name;
        int number;
        ArrowLimits limits;
        int up;
        int down;
    } cases[] = {
        {"year 2099", 2099, SkedDates::kYearLimits, 2099, 2098},
        {"year 1904", 1904, SkedDates::kYearLimits, 1905, 1904},
        {"year 2200 above the range", 2200, SkedDates::kYearLimits, 2099, 2199},
        {"year 1800 below the range", 1800, SkedDates::kYearLimits, 1801, 1904},
        {"year read as 0", 0, SkedDates::kYearLimits, 1, 1904},
        {"month 12", 12, SkedDates::kMonthLimits, 12, 11},
        {"month 0", 0, SkedDates::kMonthLimits, 1, 1},
        {"day 31 of any month", 31, SkedDates::kDayLimits, 31, 30},
        {"day 1", 1, SkedDates::kDayLimits, 2, 1},
        {"largest number", kMax, SkedDates::kDayLimits, 31, kMax - 1},
        {"smallest number", kMin, SkedDates::kDayLimits, kMin + 1, 1},
    };
    // The limits are split into two int columns so each row carries plain values; arrows()
    // rebuilds them.
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.number << int(c.limits.lower) << int(c.limits.upper) << c.up << c.down;
    }
}

void SkedDatesTest::arrows()
{
    QFETCH(int, number);
    QFETCH(int, lower);
    QFETCH(int, upper);
    QFETCH(int, up);
    QFETCH(int, down);
    // Rebuilt from the row's two columns so both arrows below see the same limits.
    const ArrowLimits limits{lower, upper};
    // Both directions start from the same number, so each row tests Up and Down independently
    // rather than one after the other.
    QCOMPARE(SkedDates::arrowUp(number, limits), up);
    QCOMPARE(SkedDates::arrowDown(number, limits), down);
}

// Out-of-range parts carry over as calendar arithmetic does. For example, 31 February 2010 is 3
// days past its 28-day month, so it gives 3 March; in 2012 February has 29 days, giving 2 March.
// Day 400 of 2009 is 35 days into 2010, so it gives 4 February.
void SkedDatesTest::dateOfNormalises_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("expected");
    // Source: the calendar, counted by hand (2010 is no leap year, 2012 is).
    const struct {
        const char* name;
        int year;
        int month;
        int day;
        QDate expected;
    } cases[] = {
        {"plain date", 2009, 12, 31, QDate(2009, 12, 31)},
        {"31 February", 2010, 2, 31, QDate(2010, 3, 3)},
        {"31 February of a leap year", 2012, 2, 31, QDate(2012, 3, 2)},
        {"month 13", 2009, 13, 5, QDate(2010, 1, 5)},
        {"month 0", 2010, 0, 15, QDate(2009, 12, 15)},
        {"day 0", 2010, 3, 0, QDate(2010, 2, 28)},
        {"day 400", 2009, 1, 400, QDate(2010, 2, 4)},
        {"month -11", 2010, -11, 1, QDate(2009, 1, 1)},
        {"year 0 (1 BC)", 0, 1, 1, QDate(-1, 1, 1)},
        {"year -1 (2 BC)", -1, 1, 1, QDate(-2, 1, 1)},
        {"year 99999", 99999, 1, 1, QDate(99999, 1, 1)},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.year << c.month << c.day << c.expected;
    }
}

void SkedDatesTest::dateOfNormalises()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QDate, expected);
    // dateOf returns an optional, so every row here must produce a date before its value is
    // compared.
    const std::optional<QDate> date = SkedDates::dateOf({year, month, day});
    QVERIFY(date.has_value());
    QCOMPARE(*date, expected);
    // Writing the date back gives fields that name it again.
    QCOMPARE(SkedDates::dateOf(SkedDates::fieldsOf(*date)), date);
}

// Results past what the calendar can hold come back as nullopt instead of a wrapped date.
void SkedDatesTest::dateOfBeyondAnyCalendar()
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    QVERIFY(!SkedDates::dateOf({kMax, 1, 1}).has_value());
    QVERIFY(!SkedDates::dateOf({kMin, 1, 1}).has_value());
    // A month count at kMax is expected to be refused, while a day count at kMax, checked next, is
    // expected to give a date.
    QVERIFY(!SkedDates::dateOf({2000, kMax, 1}).has_value());
    // The largest day count still lands on a date (about 5.9 million years on).
    QVERIFY(SkedDates::dateOf({2000, 1, kMax}).has_value());
    // Both the month and the day at kMin push the date backwards together, and the result is
    // expected to be empty.
    QVERIFY(SkedDates::dateOf({2000, kMin, kMin}) == std::nullopt);
    // The inverse of the year-0 row: QDate year -1, which is 1 BC, is written back as field year
    // 0.
    QCOMPARE(SkedDates::fieldsOf(QDate(-1, 12, 31)).year, 0);
}

// Day steps move the start by one day and set the finish one day after the new start. Weekend
// steps set the start to a Saturday and the finish to the Monday two days later.
void SkedDatesTest::steps_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QDate>("newStart");
    QTest::addColumn<QDate>("newFinish");
    // Source: the step table; weekdays from the calendar of June 2024
    // (Sunday 2 June to Saturday 8 June).
    const int day = int(Unit::Day);
    const int weekend = int(Unit::Weekend);
    const int next = int(Direction::Next);
    const int previous = int(Direction::Previous);
    const struct {
        const char* name;
        QDate start;
        int unit;
        int direction;
        QDate newStart;
        QDate newFinish;
    } cases[] = {
        {"day >> over the year end", QDate(2009, 12, 31), day, next, QDate(2010, 1, 1), QDate(2010, 1, 2)},
        {"day << over a month end", QDate(2009, 5, 1), day, previous, QDate(2009, 4, 30), QDate(2009, 5, 1)},
        {"day >> into a leap day", QDate(2012, 2, 28), day, next, QDate(2012, 2, 29), QDate(2012, 3, 1)},
        {"day >> over the European summer-time change", QDate(2010, 3, 27), day, next, QDate(2010, 3, 28),
         QDate(2010, 3, 29)},
        {"weekend >> from Sunday", QDate(2024, 6, 2), weekend, next, QDate(2024, 6, 8), QDate(2024, 6, 10)},
        {"weekend >> from Monday", QDate(2024, 6, 3), weekend, next, QDate(2024, 6, 8), QDate(2024, 6, 10)},
        {"weekend >> from Tuesday", QDate(2024, 6, 4), weekend, next, QDate(2024, 6, 8), QDate(2024, 6, 10)},
        {"weekend >> from Wednesday", QDate(2024, 6, 5), weekend, next, QDate(2024, 6, 8), QDate(2024, 6, 10)},
        {"weekend >> from Thursday", QDate(2024, 6, 6), weekend, next, QDate(2024, 6, 8), QDate(2024, 6, 10)},
        {"weekend >> from Friday", QDate(2024, 6, 7), weekend, next, QDate(2024, 6, 8), QDate(2024, 6, 10)},
        {"weekend >> from Saturday", QDate(2024, 6, 8), weekend, next, QDate(2024, 6, 15), QDate(2024, 6, 17)},
        {"weekend << from Sunday", QDate(2024, 6, 9), weekend, previous, QDate(2024, 6, 8), QDate(2024, 6, 10)},
        {"weekend << from Monday", QDate(2024, 6, 10), weekend, previous, QDate(2024, 6, 8), QDate(2024, 6, 10)},
        {"weekend << from Tuesday", QDate(2024, 6, 11), weekend, previous, QDate(2024, 6, 8), QDate(2024, 6, 10)},
        {"weekend << from Wednesday", QDate(2024, 6, 12), weekend, previous, QDate(2024, 6, 8), QDate(2024, 6, 10)},
        {"weekend << from Thursday", QDate(2024, 6, 13), weekend, previous, QDate(2024, 6, 8), QDate(2024, 6, 10)},
        {"weekend << from Friday", QDate(2024, 6, 14), weekend, previous, QDate(2024, 6, 8), QDate(2024, 6, 10)},
        {"weekend << from Saturday", QDate(2024, 6, 15), weekend, previous, QDate(2024, 6, 8), QDate(2024, 6, 10)},
        {"weekend >> over the year end", QDate(2009, 12, 31), weekend, next, QDate(2010, 1, 2), QDate(2010, 1, 4)},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.start << c.unit << c.direction << c.newStart << c.newFinish;
    }
}

void SkedDatesTest::steps()
{
    QFETCH(QDate, start);
    QFETCH(int, unit);
    QFETCH(int, direction);
    QFETCH(QDate, newStart);
    QFETCH(QDate, newFinish);
    // Unit(unit) and Direction(direction) undo the int casts made in steps_data.
    const SkedDates::Range range = SkedDates::stepped(start, Unit(unit), Direction(direction));
    QCOMPARE(range.start, newStart);
    QCOMPARE(range.finish, newFinish);
}

// Feeding each result's start back in must give Saturdays seven days apart, because Next from a
// Saturday skips to the following one.
void SkedDatesTest::weekendWalksConsecutiveWeekends()
{
    QDate start(2024, 6, 5);  // a Wednesday
    const QDate saturdays[] = {QDate(2024, 6, 8), QDate(2024, 6, 15), QDate(2024, 6, 22), QDate(2024, 6, 29)};
    for (const QDate& saturday : saturdays) {
        // Only the start is carried forward; the finish is always recomputed from it.
        start = SkedDates::stepped(start, Unit::Weekend, Direction::Next).start;
        QCOMPARE(start, saturday);
    }
}

void SkedDatesTest::todayIsTheUtcDate()
{
    // Source: 23:30 UTC on 31 December 2009 is already 1 January 2010 at UTC+1
    // and still 31 December at UTC-5; the UTC date counts.
    const QDateTime utc(QDate(2009, 12, 31), QTime(23, 30), Qt::UTC);
    // The start is the UTC date and the finish is the day after it.
    const SkedDates::Range range = SkedDates::today(utc);
    QCOMPARE(range.start, QDate(2009, 12, 31));
    QCOMPARE(range.finish, QDate(2010, 1, 1));
    // toOffsetFromUtc keeps the instant but shows the local date as 1 January 2010; the start must
    // still be 31 December.
    const SkedDates::Range east = SkedDates::today(utc.toOffsetFromUtc(3600));
    QCOMPARE(east.start, QDate(2009, 12, 31));
}

// dayNumber counts Sunday as 1 through Saturday as 7. Offsets 0 to 6 from Sunday 2 June give 1 to
// 7.
void SkedDatesTest::dayNumbersStartOnSunday()
{
    // 2 June 2024 was a Sunday.
    for (int offset = 0; offset < 7; ++offset) {
        QCOMPARE(SkedDates::dayNumber(QDate(2024, 6, 2).addDays(offset)), offset + 1);
    }
}

// The appless main builds no QApplication, which these checks do not need since they use only date
// functions. The moc include is required because Q_OBJECT is declared in this .cpp file.
QTEST_APPLESS_MAIN(SkedDatesTest)
#include "tst_skeddates.moc"
