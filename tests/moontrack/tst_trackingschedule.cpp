// The tracking schedule: which ticks send a line, how many, and what a gate,
// a client's connection, an odd interval or a clock jump changes.
#include <QtTest>

#include <limits>
#include <vector>

#include "TrackingSchedule.h"

using moontrack::TrackingSchedule;

namespace {

// Seconds since 1970 of a few instants (UTC), worked with python3's calendar.timegm.
constexpr std::int64_t kNoon2000 = 946728000;         // 2000-01-01 12:00:00
// One second before a year-end midnight; calendarEdges derives that midnight (+1) and 23:59:55
// (−4) from it.
constexpr std::int64_t kLastSecondOf1999 = 946684799; // 1999-12-31 23:59:59
// A negative count whose second-of-minute is 45. It is due for interval 15 but not 30, so the due
// rule must fold negative counts onto the right second.
constexpr std::int64_t kBefore1970 = -15;             // 1969-12-31 23:59:45

// One call to TrackingSchedule::tick: the inputs it gets and the number of lines it must report.
struct Tick {
    std::int64_t second;     // UTC second count
    // Passed as tick's interval argument. The rows use 5, 15, 30, 60, 120 and 300, and also 0, 7,
    // 10, −15 and the largest int, which never schedule a line.
    int interval;            // gTrackingInterval
    // Passed as tick's gated argument. ticks() expects a gated tick to send nothing and to leave
    // both connection flags as they were.
    bool gated = false;      // TX-only with "RX" shown, or Noise Sources open
    // Copied into the flag tick receives by pointer. After an open tick it must read false, and
    // one immediate line is owed.
    bool client1 = false;    // a client connected to socket 1 before this tick
    bool client2 = false;    // ... to socket 2
    // Compared with Lines::count(). It can be 2, for example an immediate line plus a scheduled
    // one in a due second.
    int lines = 0;           // lines this tick sends
};

// One scenario run against a fresh schedule. The ticks share that schedule, so the owed line and
// the last second seen carry from one tick to the next.
struct Case {
    const char* name;
    const char* source;
    // When true, ticks() calls oweImmediateLine() before the first tick, as the window does on
    // opening.
    bool opened;  // the window has just opened
    std::vector<Tick> ticks;
};

// Ticks at noon + s, two per second unless a row says otherwise.
Tick at(std::int64_t s, int interval, int lines)
{
    // gated, client1 and client2 keep their false defaults.
    Tick t;
    // Noon is second 0 of minute 0. So at(15, 15, …) is a due second for 15, and at(300, 300, …)
    // is one for 300.
    t.second = kNoon2000 + s;
    t.interval = interval;
    t.lines = lines;
    return t;
}
// A gated tick always expects 0 lines, even in a due second.
Tick gatedAt(std::int64_t s, int interval)
{
    Tick t = at(s, interval, 0);
    t.gated = true;
    return t;
}
// Sets either connection flag before the tick. Both set together still owe one immediate line, not
// two.
Tick clientAt(std::int64_t s, int interval, int lines, bool one, bool two)
{
    Tick t = at(s, interval, lines);
    t.client1 = one;
    t.client2 = two;
    return t;
}

// A function-local static, built once. ticks_data() and ticks() index the same vector, so a row's
// index always names the same case.
const std::vector<Case>& cases()
{
    // Example, "a due second between two ticks": 14 sends nothing, and 16 sends one late line for
    // the skipped 15. A second 16 sends nothing, because the late line is not repeated. A day's
    // jump from 0 to 86400 with 300 lands on a due second, so it gives late plus scheduled, 2.
    static const std::vector<Case> all = {
        {"interval 15: two lines in each of seconds 0, 15, 30, 45", "schedule table", false,
         {at(-1, 15, 0), at(0, 15, 1), at(0, 15, 1), at(1, 15, 0), at(14, 15, 0), at(14, 15, 0), at(15, 15, 1),
          at(15, 15, 1), at(30, 15, 1), at(45, 15, 1), at(46, 15, 0)}},
        {"interval 5, 30, 60 and 120 on their seconds", "schedule table", false,
         {at(5, 5, 1), at(6, 5, 0), at(30, 30, 1), at(31, 30, 0), at(59, 60, 0), at(60, 60, 1), at(61, 120, 0),
          at(119, 120, 0), at(120, 120, 1), at(180, 120, 0)}},
        {"interval 300: second 0 of minutes 0, 5, 10 only", "schedule table", false,
         {at(0, 300, 1), at(0, 300, 1), at(60, 300, 0), at(299, 300, 0), at(300, 300, 1), at(301, 300, 0),
          at(600, 300, 1)}},
        {"window opened in second 14: the immediate line, then from 15", "tracking schedule edge case", true,
         {at(14, 15, 1), at(14, 15, 0), at(15, 15, 1), at(15, 15, 1)}},
        {"window opened in a due second: immediate and scheduled", "tracking schedule edge case", true,
         {at(0, 15, 2), at(0, 15, 1), at(1, 15, 0)}},
        {"interval 0: nothing, then the owed line once 15 is chosen", "tracking schedule edge case", true,
         {at(0, 0, 0), at(1, 0, 0), clientAt(2, 0, 0, true, false), at(3, 15, 1), at(4, 15, 0), at(15, 15, 1)}},
        {"interval 10, 7, -15 and the largest Int32: immediate lines only", "tracking schedule edge case", true,
         {at(0, 10, 1), at(10, 10, 0), clientAt(20, 7, 1, false, true), at(21, 7, 0), at(35, 7, 0),
          clientAt(40, -15, 1, true, false), at(45, -15, 0), clientAt(60, 2147483647, 1, true, false),
          at(120, 2147483647, 0)}},
        {"two clients before one tick: one immediate line", "tracking schedule edge case", false,
         {clientAt(1, 15, 1, true, true), at(1, 15, 0), at(2, 15, 0)}},
        {"gated ticks wait; the first open tick sends what is owed", "tracking schedule edge case", true,
         {gatedAt(0, 15), gatedAt(0, 15), Tick{kNoon2000 + 1, 15, true, true, false, 0}, at(1, 15, 1),
          at(2, 15, 0)}},
        {"gated through a due second: not sent late", "late line mend", false,
         {at(14, 15, 0), gatedAt(15, 15), gatedAt(15, 15), at(16, 15, 0)}},
        {"a due second between two ticks goes out late", "late line mend", false,
         {at(14, 15, 0), at(16, 15, 1), at(16, 15, 0), at(17, 15, 0)}},
        {"a long jump owes one line", "late line mend", false,
         {at(1, 15, 0), at(607, 15, 1), at(608, 15, 0)}},
        {"a jump onto a due second: late and scheduled", "late line mend", false,
         {at(1, 15, 0), at(30, 15, 2), at(30, 15, 1)}},
        {"a jump of a day onto a due second", "late line mend", false,
         {at(0, 300, 1), at(86400, 300, 2)}},
        {"a step back owes nothing", "late line mend", false,
         {at(20, 15, 0), at(10, 15, 0), at(11, 15, 0), at(0, 15, 1)}},
        {"a step back onto a due second sends only that second's line", "late line mend", false,
         {at(40, 15, 0), at(15, 15, 1)}},
        {"the first tick owes nothing late", "late line mend", false, {at(7, 15, 0)}},
    };
    return all;
}

}  // namespace

class TrackingScheduleTest : public QObject {
    Q_OBJECT
private slots:
    void ticks_data();
    void ticks();
    void calendarEdges_data();
    void calendarEdges();
    void flagsAndMissingSockets();
};

void TrackingScheduleTest::ticks_data()
{
    // Only an index is passed, because a Case holds a vector that QTest data columns would have to
    // copy as a registered type.
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < cases().size(); ++i) {
        QTest::newRow(cases()[i].name) << int(i);
    }
}

void TrackingScheduleTest::ticks()
{
    QFETCH(int, index);
    const Case& c = cases()[std::size_t(index)];
    // A fresh schedule per case, so no state leaks between rows.
    TrackingSchedule schedule;
    if (c.opened) {
        // Owing the line before the first tick is why "window opened in a due second" expects 2
        // lines at second 0.
        schedule.oweImmediateLine();
    }
    for (std::size_t i = 0; i < c.ticks.size(); ++i) {
        const Tick& t = c.ticks[i];
        // Copied into locals because tick may clear them through the pointers; the case data stays
        // const.
        bool flag1 = t.client1;
        bool flag2 = t.client2;
        // Each tick receives both flag pointers, so socket presence is never tested here.
        // flagsAndMissingSockets covers null pointers.
        const TrackingSchedule::Lines lines = schedule.tick(t.second, t.interval, t.gated, &flag1, &flag2);
        // On failure, reports the tick's index and its offset from noon rather than the raw count.
        QVERIFY2(lines.count() == t.lines,
                 qPrintable(QStringLiteral("tick %1 (second %2): %3 lines, expected %4")
                                .arg(i)
                                .arg(t.second - kNoon2000)
                                .arg(lines.count())
                                .arg(t.lines)));
        // A gated tick leaves the connection flags set; an open one clears them.
        QCOMPARE(flag1, t.gated && t.client1);
        // An open tick must clear the flag; a gated one must leave it exactly as the row set it.
        QCOMPARE(flag2, t.gated && t.client2);
    }
}

void TrackingScheduleTest::calendarEdges_data()
{
    // Checks the due rule directly and then through a schedule's late line.
    QTest::addColumn<qint64>("second");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("due");
    // Due seconds named by their UTC minute and second.
    QTest::newRow("midnight of a year end, 300") << qint64(kLastSecondOf1999 + 1) << 300 << true;
    // Second 59 is not a multiple of 5.
    QTest::newRow("last second of a year, 5") << qint64(kLastSecondOf1999) << 5 << false;
    QTest::newRow("23:59:55 of a year end, 5") << qint64(kLastSecondOf1999 - 4) << 5 << true;
    // −15 is second 45 of its minute, a multiple of 15.
    QTest::newRow("before 1970, second 45, 15") << qint64(kBefore1970) << 15 << true;
    QTest::newRow("before 1970, second 45, 30") << qint64(kBefore1970) << 30 << false;
    // For 120 the rows expect an even minute with second 0; minute 58 is due and 59 is not.
    QTest::newRow("12:58:00, 120") << qint64(kNoon2000 + 58 * 60) << 120 << true;
    QTest::newRow("12:59:00, 120") << qint64(kNoon2000 + 59 * 60) << 120 << false;
    // For 300 the rows expect minute a multiple of 5: 55 is due and 57 is not.
    QTest::newRow("12:55:00, 300") << qint64(kNoon2000 + 55 * 60) << 300 << true;
    QTest::newRow("12:57:00, 300") << qint64(kNoon2000 + 57 * 60) << 300 << false;
    // The smallest count is skipped by the guard in calendarEdges, so only isDueSecond sees it.
    QTest::newRow("earliest count, 60") << std::numeric_limits<qint64>::min() << 60 << false;
    // Intervals outside the ones shown as due (0, 10, −15) never make a second due.
    QTest::newRow("interval 0 is never due") << qint64(kNoon2000) << 0 << false;
    QTest::newRow("interval 10 is never due") << qint64(kNoon2000) << 10 << false;
    QTest::newRow("interval -15 is never due") << qint64(kNoon2000) << -15 << false;
}

void TrackingScheduleTest::calendarEdges()
{
    QFETCH(qint64, second);
    QFETCH(int, interval);
    QFETCH(bool, due);
    // isDueSecond is a free function, so no schedule state is involved in this check.
    QCOMPARE(moontrack::isDueSecond(second, interval), due);
    // The late line over the same second: a tick one second later sees it.
    if (second < std::numeric_limits<qint64>::max() - 1 && second > std::numeric_limits<qint64>::min()) {
        TrackingSchedule schedule;
        // Primes the schedule one second earlier. The pointers are null, so no connection owes a
        // line.
        schedule.tick(second - 1, interval, false, nullptr, nullptr);
        // The second tick skips `second`, so late must equal `due`. For example, kBefore1970 with
        // 15 ticks at −16 and then −14 and owes the skipped 45.
        QCOMPARE(schedule.tick(second + 1, interval, false, nullptr, nullptr).late, due);
    }
}

void TrackingScheduleTest::flagsAndMissingSockets()
{
    // No sockets at all: nothing owed by a connection, the schedule still runs.
    TrackingSchedule schedule;
    // Noon is due for 15, so one scheduled line is sent with no sockets at all.
    QCOMPARE(schedule.tick(kNoon2000, 15, false, nullptr, nullptr).count(), 1);
    QCOMPARE(schedule.tick(kNoon2000 + 1, 15, false, nullptr, nullptr).count(), 0);  // nothing owed
    // Only socket 2 exists and has a client.
    bool flag2 = true;
    // Socket 1 is absent (null) and socket 2's client owes a line.
    TrackingSchedule::Lines lines = schedule.tick(kNoon2000 + 2, 15, false, nullptr, &flag2);
    // Second 2 is not due and nothing was skipped, so only the immediate line is sent.
    QVERIFY(lines.immediate && !lines.scheduled && !lines.late);
    QVERIFY(!flag2);
    // Interval 0 consumes the flag but keeps the line owed: the next tick
    // with an interval sends it.
    bool flag1 = true;
    // With interval 0 nothing is sent, yet the flag is still cleared.
    QCOMPARE(schedule.tick(kNoon2000 + 3, 0, false, &flag1, nullptr).count(), 0);
    QVERIFY(!flag1);
    // Second 4 is not due for 15, so the only line is the owed immediate one.
    lines = schedule.tick(kNoon2000 + 4, 15, false, nullptr, nullptr);
    QVERIFY(lines.immediate && !lines.scheduled && !lines.late);
}

// Creates a QCoreApplication without a GUI; the schedule needs no window.
QTEST_GUILESS_MAIN(TrackingScheduleTest)
#include "tst_trackingschedule.moc"
