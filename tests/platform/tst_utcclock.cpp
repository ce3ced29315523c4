// The program's one clock: UTC, whole seconds, injectable.
#include <QtTest>

#include "UtcClock.h"

// Checks that UtcClock::now gives a UTC instant with its milliseconds cleared, reads it from a
// source set by setForTesting, and stops reading that source after reset.
class UtcClockTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function and every data row, so no row's injected source is still set
    // when the next one starts.
    void cleanup() { qx::UtcClock::reset(); }
    void injectedInstant_data();
    void injectedInstant();
    void resetStopsAskingTheTestSource();
};

// Sources: the instants themselves (UTC offsets by definition).
void UtcClockTest::injectedInstant_data()
{
    QTest::addColumn<QDateTime>("injected");
    QTest::addColumn<QDateTime>("expected");
    // The reference instant has zero milliseconds; each row must come back to it or to a
    // whole-second UTC instant worked from it.
    const QDateTime whole(QDate(2026, 3, 7), QTime(21, 7, 30), Qt::UTC);
    const struct {
        const char* name;
        QDateTime injected;
        QDateTime expected;
    } cases[] = {
        {"UTC instant unchanged", whole, whole},
        {"milliseconds dropped", whole.addMSecs(999), whole},
        {"offset time converted to UTC", QDateTime(QDate(2026, 3, 7), QTime(23, 7, 30), Qt::OffsetFromUTC, 7200),
         whole},
        {"across midnight", QDateTime(QDate(2026, 3, 8), QTime(1, 0, 0), Qt::OffsetFromUTC, 3600 * 5),
         QDateTime(QDate(2026, 3, 7), QTime(20, 0, 0), Qt::UTC)},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.injected << c.expected;
    }
}

void UtcClockTest::injectedInstant()
{
    QFETCH(QDateTime, injected);
    QFETCH(QDateTime, expected);
    // The source captures the row's instant by value, so it holds its own copy of the fetched
    // value.
    qx::UtcClock::setForTesting([injected] { return injected; });
    const QDateTime now = qx::UtcClock::now();
    QCOMPARE(now, expected);
    QCOMPARE(now.timeSpec(), Qt::UTC);
    // The row with 999 ms must give the whole second 21:07:30, so the milliseconds are dropped,
    // not rounded up.
    QCOMPARE(now.time().msec(), 0);
}

void UtcClockTest::resetStopsAskingTheTestSource()
{
    int asked = 0;
    qx::UtcClock::setForTesting([&asked] {
        ++asked;
        return QDateTime(QDate(2000, 1, 1), QTime(12, 0), Qt::UTC);
    });
    qx::UtcClock::now();
    QCOMPARE(asked, 1);
    // After reset, now() must not call the test source again: asked stays at 1, and the result
    // must still be UTC and whole seconds.
    qx::UtcClock::reset();
    const QDateTime now = qx::UtcClock::now();
    QCOMPARE(asked, 1);
    QCOMPARE(now.timeSpec(), Qt::UTC);
    QCOMPARE(now.time().msec(), 0);
}

QTEST_APPLESS_MAIN(UtcClockTest)
#include "tst_utcclock.moc"
