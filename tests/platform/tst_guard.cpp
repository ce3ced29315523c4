// The one exception guard: handlers run inside qx::guarded, and the
// application's notify catches what a handler reached through an event lets
// out. A NilObjectException is logged and the program goes on; any other
// exception is logged and ends the program with exit code 1.
#include <QtTest>

#include <QPushButton>
#include <QTimer>

#include <stdexcept>

#include "Application.h"
#include "Guard.h"
#include "TestEnvironment.h"

namespace {

// An object whose events and slots fail on request.
class Failing : public QObject {
    Q_OBJECT
public:
    int eventsSeen = 0;

    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            ++eventsSeen;
            throw qx::NilObjectException();
        }
        return QObject::event(e);
    }

public slots:
    void failingSlot() { throw qx::NilObjectException("no window"); }
};

}  // namespace

class GuardTest : public QObject {
    Q_OBJECT
private slots:
    void nilObjectInGuardedHandlerIsLoggedAndSkipped();
    void guardedHandlerWithoutExceptionRuns();
    void nilObjectThroughNotifyFromSentEvent();
    void nilObjectInSlotOfClickedButton();
    void nilObjectInTimerSlotThroughEventLoop();
    void otherExceptionQuitsWithExitCode1_data();
    void otherExceptionQuitsWithExitCode1();
    void exceptionHandlerText_data();
    void exceptionHandlerText();
};

void GuardTest::nilObjectInGuardedHandlerIsLoggedAndSkipped()
{
    bool after = false;
    QTest::ignoreMessage(QtWarningMsg, "Quorvane X NilObjectException trapped");
    qx::guarded([&] {
        throw qx::NilObjectException();
        after = true;  // abandoned
    });
    QVERIFY(!after);
}

void GuardTest::guardedHandlerWithoutExceptionRuns()
{
    int runs = 0;
    QTest::failOnWarning(QRegularExpression(".*"));
    qx::guarded([&] { ++runs; });
    QCOMPARE(runs, 1);
}

void GuardTest::nilObjectThroughNotifyFromSentEvent()
{
    Failing target;
    QEvent event(QEvent::User);
    QTest::ignoreMessage(QtWarningMsg, "Quorvane X NilObjectException trapped");
    QCoreApplication::sendEvent(&target, &event);
    QCOMPARE(target.eventsSeen, 1);
    // The program goes on: the next event is delivered as usual.
    QTest::ignoreMessage(QtWarningMsg, "Quorvane X NilObjectException trapped");
    QCoreApplication::sendEvent(&target, &event);
    QCOMPARE(target.eventsSeen, 2);
}

void GuardTest::nilObjectInSlotOfClickedButton()
{
    QPushButton button("Go");
    Failing target;
    int clicksAfter = 0;
    connect(&button, &QPushButton::clicked, &target, &Failing::failingSlot);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QTest::ignoreMessage(QtWarningMsg, "Quorvane X NilObjectException trapped");
    QTest::mouseClick(&button, Qt::LeftButton);
    // The button still works after the trapped exception.
    disconnect(&button, &QPushButton::clicked, &target, &Failing::failingSlot);
    connect(&button, &QPushButton::clicked, this, [&] { ++clicksAfter; });
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicksAfter, 1);
}

void GuardTest::nilObjectInTimerSlotThroughEventLoop()
{
    Failing target;
    bool laterTimerRan = false;
    QTest::ignoreMessage(QtWarningMsg, "Quorvane X NilObjectException trapped");
    QTimer::singleShot(0, &target, &Failing::failingSlot);
    QTimer::singleShot(10, this, [&] { laterTimerRan = true; });
    QTRY_VERIFY(laterTimerRan);
}

void GuardTest::otherExceptionQuitsWithExitCode1_data()
{
    QTest::addColumn<bool>("throughNotify");
    QTest::newRow("guarded handler") << false;
    QTest::newRow("timer slot through notify") << true;
}

void GuardTest::otherExceptionQuitsWithExitCode1()
{
    QFETCH(bool, throughNotify);
    const auto fail = [] { throw std::runtime_error("boom"); };
    QTest::ignoreMessage(QtCriticalMsg, "Quorvane X unhandled exception: boom");
    if (throughNotify) {
        QTimer::singleShot(0, this, fail);
    } else {
        qx::guarded(fail);  // before the loop runs: the quit waits for it
    }
    // A safety net so that a guard that fails to quit cannot hang the test.
    QTimer safety;
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
    safety.start(5000);
    QCOMPARE(QCoreApplication::exec(), 1);
}

// Worked example: the tracking output's report of a failed write; and the
// rule that nothing but the four fixed texts adds spaces.
void GuardTest::exceptionHandlerText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("expected");
    const struct {
        const char* name;
        const char* message;
        const char* method;
        const char* module;
        const char* info;
        const char* expected;
    } cases[] = {
        {"tracking output", "Disk full", "TrackFileWrite", "ObjectPosition", "-",
         "Disk full in TrackFileWrite (Which is part of ObjectPosition) other info: -"},
        {"all parts empty", "", "", "", "", " in  (Which is part of ) other info: "},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << QString(c.message) << QString(c.method) << QString(c.module) << QString(c.info)
                              << QString(c.expected);
    }
}

void GuardTest::exceptionHandlerText()
{
    QFETCH(QString, message);
    QFETCH(QString, method);
    QFETCH(QString, module);
    QFETCH(QString, info);
    QFETCH(QString, expected);
    QCOMPARE(qx::exceptionHandlerText(message, method, module, info), expected);
}

int main(int argc, char** argv)
{
    qxtest::TestEnvironment environment;
    qx::QuorvaneApplication app(argc, argv);
    GuardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_guard.moc"
