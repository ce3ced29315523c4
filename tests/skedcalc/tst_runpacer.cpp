// A long sked run inside a handler: Esc pressed during it ends it within a
// tenth of a second, timers keep running while it lasts, and a stop asked
// for from outside ends it at the next step.
#include <QtTest>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <thread>
#include <vector>

#include "AstroDate.h"
#include "AstroInitialise.h"
#include "RunPacer.h"
#include "SkedRun.h"

using skedcalc::RunEnd;
using skedcalc::RunPacer;
using skedcalc::SkedInputs;
using skedcalc::SkedRows;
using skedcalc::SkedRun;

namespace {

// Esc must end a run within this many milliseconds of reaching the program.
constexpr qint64 kCancelWithinMs = 100;

// A year at one-minute steps: far longer than any test waits.
SkedInputs longRun()
{
    SkedInputs in;
    in.aLatitude = 40.0;
    in.aLongitude = 75.0;
    in.bLatitude = 52.0;
    in.bLongitude = -5.0;
    in.stepSeconds = skedcalc::kOneMinuteStepSeconds;
    in.start = QDate(2000, 1, 1);
    in.finish = QDate(2001, 1, 1);
    return in;
}

}  // namespace

class RunPacerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void escEndsTheRun_data();
    void escEndsTheRun();
    void timersRunMeanwhile();
    void stopFromOutside();
};

void RunPacerTest::initTestCase()
{
    AstroInitialise::initialise();
    AstroDate::AstroDate();
}

void RunPacerTest::escEndsTheRun_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+.") << int(Qt::Key_Period) << int(Qt::ControlModifier);
}

void RunPacerTest::escEndsTheRun()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The key comes from outside the loop, as the window system's would: a
    // thread posts it while the run holds the event loop, and the clock runs
    // from the post, so the wait for the run's next yield counts too.
    // The event is made here: Qt's input device objects belong to this thread.
    QElapsedTimer sincePress;
    auto* press = new QKeyEvent(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    std::thread keyboard([&window, &sincePress, press] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sincePress.start();
        QCoreApplication::postEvent(&window, press);
    });
    SkedRows rows;
    int yields = 0;
    RunPacer pacer([&yields] { ++yields; });
    const RunEnd end = SkedRun(longRun()).run(rows, [&pacer] { return pacer.stopRequested(); });
    keyboard.join();
    QCOMPARE(end, RunEnd::Stopped);
    QVERIFY(sincePress.isValid());
    QVERIFY2(sincePress.elapsed() <= kCancelWithinMs, qPrintable(QString::number(sincePress.elapsed())));
    QVERIFY(yields >= 5);  // 300 ms at one yield every 40 ms
    QVERIFY(!rows.empty());
}

void RunPacerTest::timersRunMeanwhile()
{
    // A 10 ms timer ticks all through a run of a second; no gap between
    // ticks is much longer than the yield period.
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> ticks;
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [&ticks, &clock] { ticks.push_back(clock.elapsed()); });
    timer.start();
    SkedRows rows;
    RunPacer pacer;
    SkedRun(longRun()).run(rows, [&pacer, &clock] { return pacer.stopRequested() || clock.elapsed() > 1000; });
    timer.stop();
    QVERIFY(ticks.size() >= 10);
    qint64 longestGap = ticks.front();
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        longestGap = std::max(longestGap, ticks[i] - ticks[i - 1]);
    }
    QVERIFY2(longestGap < 2 * skedcalc::kYieldPeriodMs + 20, qPrintable(QString::number(longestGap)));
}

void RunPacerTest::stopFromOutside()
{
    // A window closing under the run asks it to stop from a timer.
    RunPacer pacer;
    QTimer::singleShot(100, this, [&pacer] { pacer.requestStop(); });
    QElapsedTimer clock;
    clock.start();
    SkedRows rows;
    QCOMPARE(SkedRun(longRun()).run(rows, [&pacer] { return pacer.stopRequested(); }), RunEnd::Stopped);
    QVERIFY(clock.elapsed() < 100 + kCancelWithinMs);
}

QTEST_MAIN(RunPacerTest)
#include "tst_runpacer.moc"
