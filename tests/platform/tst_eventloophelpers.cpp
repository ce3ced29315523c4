// Long loops: yielding once per step, the cancel key, the input and the
// menus' shortcuts held meanwhile, and a quit that stops long work first.
#include <QtTest>

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "Dialogs.h"
#include "EventLoopHelpers.h"
#include "TestEnvironment.h"

namespace {

// How long a case waits for a message box to be answered before it closes
// the box itself and fails: a guard against a hang only, well inside the
// test's CTest time-out (120 s), so that a held-back answer fails with the
// case's own message. A loaded machine answering late is no fault.
constexpr int kBoxHangGuardMs = 60000;

// Closes the message box still open when the guard runs out, and notes it;
// it ends with the case that made it.
class BoxHangGuard {
public:
    BoxHangGuard()
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                forcedClosed_ = true;
                modal->close();
            }
        });
        timer_.start(kBoxHangGuardMs);
    }
    bool forcedClosed() const { return forcedClosed_; }

private:
    QTimer timer_;
    bool forcedClosed_ = false;
};

}  // namespace

class EventLoopHelpersTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cancelKeys_data();
    void cancelKeys();
    void cancelKeyEndsALoopThatYields();
    void yieldRunsTimersAndPostedEvents();
    void otherInputIsHeldFromWindowsWhileWatching();
    void keysReachWindowsAgainAfterTheWatcher();
    void shortcutsAreHeldWhileWatching();
    void stopLongWorkThenWaitsForTheOutermostScope();
    void quitKeyChoosesQuitDuringLongWork_data();
    void quitKeyChoosesQuitDuringLongWork();
    void messageBoxOpenedDuringTheLoopTakesItsInput();
    void quitKeyInAMessageBoxOpenedDuringTheLoopIsTheBoxs();

private:
    QLineEdit* field_ = nullptr;
};

void EventLoopHelpersTest::init()
{
    field_ = new QLineEdit;
    field_->show();
    QVERIFY(QTest::qWaitForWindowExposed(field_));
    field_->activateWindow();
    field_->setFocus();
}

void EventLoopHelpersTest::cleanup()
{
    delete field_;
    field_ = nullptr;
}

void EventLoopHelpersTest::cancelKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("cancels");
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool cancels;
    } cases[] = {
        {"Esc", Qt::Key_Escape, Qt::NoModifier, true},
        {"Esc with Shift", Qt::Key_Escape, Qt::ShiftModifier, true},
        {"Ctrl and period", Qt::Key_Period, Qt::ControlModifier, true},
        {"period alone", Qt::Key_Period, Qt::NoModifier, false},
        {"Alt and period", Qt::Key_Period, Qt::AltModifier, false},
        {"Ctrl and C", Qt::Key_C, Qt::ControlModifier, false},
        {"Return", Qt::Key_Return, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << int(c.key) << c.modifiers << c.cancels;
    }
}

void EventLoopHelpersTest::cancelKeys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, cancels);
    qx::CancelKeyWatcher watcher;
    QVERIFY(!watcher.cancelled());
    QTest::keyClick(field_, Qt::Key(key), modifiers);
    QCOMPARE(watcher.cancelled(), cancels);
}

void EventLoopHelpersTest::cancelKeyEndsALoopThatYields()
{
    constexpr int kSteps = 100000;
    constexpr int kPressAfterSteps = 5;
    int steps = 0;
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] {
        if (++ticks == kPressAfterSteps) {
            QTest::keyClick(field_, Qt::Key_Escape);
        }
    });
    ticker.start(0);
    {
        qx::CancelKeyWatcher watcher;
        QVERIFY(qx::CancelKeyWatcher::anyActive());
        for (; steps < kSteps; ++steps) {
            qx::yieldToFramework();
            if (watcher.cancelled()) {
                break;
            }
        }
    }
    QVERIFY(!qx::CancelKeyWatcher::anyActive());
    QVERIFY2(steps < kSteps, "the loop was not cancelled");
    QCOMPARE(ticks, kPressAfterSteps);
}

void EventLoopHelpersTest::yieldRunsTimersAndPostedEvents()
{
    bool timerRan = false;
    bool queuedRan = false;
    QTimer::singleShot(0, this, [&] { timerRan = true; });
    QMetaObject::invokeMethod(this, [&] { queuedRan = true; }, Qt::QueuedConnection);
    qx::yieldToFramework();
    QVERIFY(timerRan);
    QVERIFY(queuedRan);
}

void EventLoopHelpersTest::otherInputIsHeldFromWindowsWhileWatching()
{
    QPushButton button("Calculate");
    int clicks = 0;
    connect(&button, &QPushButton::clicked, this, [&] { ++clicks; });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    {
        qx::CancelKeyWatcher watcher;
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::keyClicks(field_, "abc");
        QCOMPARE(clicks, 0);
        QCOMPARE(field_->text(), QString());
        QVERIFY(!watcher.cancelled());
    }
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

void EventLoopHelpersTest::keysReachWindowsAgainAfterTheWatcher()
{
    { qx::CancelKeyWatcher watcher; }
    QTest::keyClicks(field_, "ok");
    QCOMPARE(field_->text(), QStringLiteral("ok"));
}

// A shortcut is sent by the shortcut map as the program's own event, not as
// the user's: it is held all the same, Esc aside.
void EventLoopHelpersTest::shortcutsAreHeldWhileWatching()
{
    QAction preferences(QStringLiteral("Preferences"), field_);
    preferences.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    field_->addAction(&preferences);
    int triggered = 0;
    connect(&preferences, &QAction::triggered, this, [&triggered] { ++triggered; });
    {
        qx::CancelKeyWatcher watcher;
        QTest::keyClick(field_, Qt::Key_Comma, Qt::ControlModifier);
        QCOMPARE(triggered, 0);
        QVERIFY(!watcher.cancelled());
        QTest::keyClick(field_, Qt::Key_Escape);
        QVERIFY(watcher.cancelled());
    }
    QTest::keyClick(field_, Qt::Key_Comma, Qt::ControlModifier);
    QCOMPARE(triggered, 1);
}

// A quit during long work stops it as the cancel key does and goes on once
// the outermost piece of long work has ended; with none it goes on at once.
void EventLoopHelpersTest::stopLongWorkThenWaitsForTheOutermostScope()
{
    int ran = 0;
    qx::stopLongWorkThen([&ran] { ++ran; });
    QCOMPARE(ran, 1);
    QVERIFY(!qx::longWorkStopAsked());
    {
        const qx::LongWorkScope work;  // the window's long work, its message included
        {
            const qx::LongWorkScope loop;
            const qx::CancelKeyWatcher watcher;
            QVERIFY(!watcher.cancelled());
            qx::stopLongWorkThen([&ran] { ++ran; });
            QVERIFY(watcher.cancelled());
        }
        QCOMPARE(ran, 1);
        QVERIFY(qx::longWorkStopAsked());
    }
    QCOMPARE(ran, 2);
    QVERIFY(!qx::longWorkStopAsked());
    const qx::CancelKeyWatcher next;
    QVERIFY(!next.cancelled());
}

void EventLoopHelpersTest::quitKeyChoosesQuitDuringLongWork_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("quits");
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int presses;
        bool quits;
    } cases[] = {
        {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier, 1, true},
        {"Ctrl+Q twice", Qt::Key_Q, Qt::ControlModifier, 2, true},
        {"Ctrl+Shift+Q", Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, 1, false},
        {"Alt+Q", Qt::Key_Q, Qt::AltModifier, 1, false},
        {"Q alone", Qt::Key_Q, Qt::NoModifier, 1, false},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, 1, false},
        {"Ctrl+L", Qt::Key_L, Qt::ControlModifier, 1, false},
        {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, 1, false},
        {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, 1, false},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << int(c.key) << c.modifiers << c.presses << c.quits;
    }
}

// The quit item's key is the one shortcut long work does not hold: it
// chooses Quit once however often it is pressed, Quit stops the work as the
// cancel key does and goes on after it. Any other shortcut stays held, and
// no key reaches the window.
void EventLoopHelpersTest::quitKeyChoosesQuitDuringLongWork()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, presses);
    QFETCH(bool, quits);
    int chosen = 0;
    int quitEnded = 0;
    QAction quit(QStringLiteral("Quit"), field_);
    quit.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    field_->addAction(&quit);
    connect(&quit, &QAction::triggered, this, [&] {
        ++chosen;
        qx::stopLongWorkThen([&quitEnded] { ++quitEnded; });
    });
    int otherChosen = 0;
    for (const char* keys : {"Ctrl+C", "Ctrl+L", "Ctrl+N", "Ctrl+P"}) {
        auto* other = new QAction(QString::fromLatin1(keys), field_);
        other->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        field_->addAction(other);
        connect(other, &QAction::triggered, this, [&otherChosen] { ++otherChosen; });
    }
    qx::setQuitItem(&quit);
    bool cancelled = false;
    {
        const qx::LongWorkScope work;
        const qx::CancelKeyWatcher watcher;
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(field_, Qt::Key(key), modifiers);
        }
        cancelled = watcher.cancelled();
        QCOMPARE(quitEnded, 0);  // not before the work's end
    }
    qx::setQuitItem(nullptr);
    QCOMPARE(chosen, quits ? 1 : 0);
    QCOMPARE(cancelled, quits);
    QCOMPARE(quitEnded, quits ? 1 : 0);
    QCOMPARE(otherChosen, 0);
    QCOMPARE(field_->text(), QString());
    QVERIFY(!qx::longWorkStopAsked());
}

// A timer's message box that opens while a watched loop runs must still be
// answerable, or the loop would never go on.
void EventLoopHelpersTest::messageBoxOpenedDuringTheLoopTakesItsInput()
{
    qx::CancelKeyWatcher watcher;
    bool boxAnswered = false;
    QTimer clicker;
    connect(&clicker, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        clicker.stop();
        QTest::keyClicks(box, "x");  // plain keys pass too
        const auto buttons = box->buttons();
        QCOMPARE(buttons.size(), 1);
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
    });
    clicker.start(10);
    // Should the click be held back, the box is closed from here so that the
    // test fails instead of hanging.
    const BoxHangGuard guard;
    QTimer::singleShot(0, this, [&] {
        qx::showMessageBox("Tracking output failed");
        boxAnswered = true;
    });
    constexpr int kMaxSteps = 1000000;
    for (int step = 0; step < kMaxSteps && !boxAnswered; ++step) {
        qx::yieldToFramework();
    }
    QVERIFY(boxAnswered);
    QVERIFY2(!guard.forcedClosed(), "the message box was never answered");
    QVERIFY(!watcher.cancelled());
    // The loop's own window is still held back once the box is gone.
    QTest::keyClicks(field_, "abc");
    QCOMPARE(field_->text(), QString());
}

// A message box opened while long work runs takes its keys as it would
// without the work: the quit key there chooses nothing (the menus belong to
// the windows behind it), and the work goes on once the box is answered.
void EventLoopHelpersTest::quitKeyInAMessageBoxOpenedDuringTheLoopIsTheBoxs()
{
    int chosen = 0;
    QAction quit(QStringLiteral("Quit"), field_);
    quit.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    field_->addAction(&quit);
    connect(&quit, &QAction::triggered, this, [&] {
        ++chosen;
        qx::stopLongWorkThen({});
    });
    qx::setQuitItem(&quit);
    const qx::LongWorkScope work;
    const qx::CancelKeyWatcher watcher;
    QTimer clicker;
    bool keyInBox = false;
    connect(&clicker, &QTimer::timeout, this, [&clicker, &keyInBox] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        clicker.stop();
        QTest::keyClick(box, Qt::Key_Q, Qt::ControlModifier);
        keyInBox = true;
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
    });
    clicker.start(10);
    // Should the box never be answered, it is closed from here so that the
    // test fails instead of hanging.
    const BoxHangGuard guard;
    qx::showMessageBox("Tracking output failed");
    QVERIFY2(keyInBox, "the quit key never reached the message box");
    QVERIFY2(!guard.forcedClosed(), "the message box was never answered");
    QCOMPARE(chosen, 0);
    QVERIFY(!watcher.cancelled());
    // Once the box is answered the key stops the work again.
    QTest::keyClick(field_, Qt::Key_Q, Qt::ControlModifier);
    qx::setQuitItem(nullptr);
    QCOMPARE(chosen, 1);
    QVERIFY(watcher.cancelled());
}

int main(int argc, char** argv)
{
    qxtest::TestEnvironment environment;
    QApplication app(argc, argv);
    EventLoopHelpersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_eventloophelpers.moc"
