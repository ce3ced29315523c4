// A long sked run inside a handler: Esc pressed during it ends it with no
// further step, timers keep running while it lasts, a stop asked for from
// outside ends it before the next step, a key sent before paced work starts
// is seen at its start, and a quit stops the work and goes on after it. How
// fast is in qx_bench.
#include <QtTest>

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "AstroDate.h"
#include "AstroInitialise.h"
#include "EventLoopHelpers.h"
#include "RunPacer.h"
#include "SkedRun.h"
#include "StepsAtKey.h"

using skedcalc::RunEnd;
using skedcalc::RunPacer;
using skedcalc::SkedInputs;
using skedcalc::SkedRows;
using skedcalc::SkedRun;

namespace {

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
    void keySentBeforeTheWorkIsSeenAtItsStart();
    void quitStopsTheWorkAndGoesOnAfterIt();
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

    // The key is posted while the run holds the event loop, as the window
    // system's would be, at 10:00 (rows are made from 08:00). From the
    // moment it reaches the program the run makes no further step.
    SkedRows rows;
    int yields = 0;
    RunPacer pacer([&yields] { ++yields; });
    const skedtest::StepsAtKey atKey;  // made after the pacer: sees the key first
    constexpr std::int64_t kKeyAtStep = 600;
    std::int64_t steps = 0;
    const RunEnd end = SkedRun(longRun()).run(rows, [&] {
        if (pacer.stopRequested()) {
            return true;
        }
        if (++steps == kKeyAtStep) {
            QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers)));
        }
        return false;
    });
    QCOMPARE(end, RunEnd::Stopped);
    QVERIFY(atKey.seen());
    QCOMPARE(atKey.stepsSince(), std::int64_t(0));
    QVERIFY(steps >= kKeyAtStep);
    QVERIFY(yields >= 1);  // the key came in at a yield
    QVERIFY(!rows.empty());
}

void RunPacerTest::timersRunMeanwhile()
{
    // A timer's ticks come in while the run lasts: the run is stopped by its
    // third tick, long before the year's end.
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start();
    SkedRows rows;
    RunPacer pacer;
    const RunEnd end = SkedRun(longRun()).run(rows, [&pacer, &ticks] { return pacer.stopRequested() || ticks >= 3; });
    timer.stop();
    QCOMPARE(end, RunEnd::Stopped);
    QVERIFY(ticks >= 3);
}

void RunPacerTest::stopFromOutside()
{
    // The cancel key comes from outside the run: a timer that fires in one
    // of the run's yields posts it. From the moment it reaches the program
    // the run makes no further step.
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    RunPacer pacer;
    const skedtest::StepsAtKey atKey;  // made after the pacer: sees the key first
    QTimer::singleShot(0, this, [&window] {
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    SkedRows rows;
    QCOMPARE(SkedRun(longRun()).run(rows, [&pacer] { return pacer.stopRequested(); }), RunEnd::Stopped);
    QVERIFY(atKey.seen());
    QCOMPARE(atKey.stepsSince(), std::int64_t(0));
}

void RunPacerTest::keySentBeforeTheWorkIsSeenAtItsStart()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    const std::int64_t before = SkedRun::stepsMade();
    RunEnd end = RunEnd::Completed;
    skedcalc::runPaced([&end](const skedcalc::StopCheck& stop) {
        SkedRows rows;
        end = SkedRun(longRun()).run(rows, stop);
    });
    QCOMPARE(end, RunEnd::Stopped);
    QCOMPARE(SkedRun::stepsMade(), before);
}

void RunPacerTest::quitStopsTheWorkAndGoesOnAfterIt()
{
    // The quit comes from a timer at the work's first yield: the run makes
    // no step after it, and the quit's remainder runs once the work is over.
    int quits = 0;
    bool stoppedFirst = false;
    std::int64_t stepsAtQuit = -1;
    QTimer::singleShot(0, this, [&] {
        stepsAtQuit = SkedRun::stepsMade();
        qx::stopLongWorkThen([&quits] { ++quits; });
    });
    RunEnd end = RunEnd::Completed;
    skedcalc::runPaced([&](const skedcalc::StopCheck& stop) {
        SkedRows rows;
        end = SkedRun(longRun()).run(rows, stop);
        stoppedFirst = quits == 0;
    });
    QCOMPARE(end, RunEnd::Stopped);
    QCOMPARE(SkedRun::stepsMade(), stepsAtQuit);
    QVERIFY(stoppedFirst);
    QCOMPARE(quits, 1);
    QVERIFY(!qx::longWorkStopAsked());
}

QTEST_MAIN(RunPacerTest)
#include "tst_runpacer.moc"
