// Ctrl+Q pressed after Esc during Export All, with real X input: the program
// runs on its own Xvfb display with openbox. The key comes in the gap
// between the stopped work and its message: the work has let go of the
// keys and the message stands modal, but X still sends the keys to the
// Sked Maker, as it does until the window manager gives the message the
// keyboard. The program's side (GapDriver, in the program's process) makes
// that moment sure: at the message's show, before its window is even
// mapped, xdotool presses the key. The message must say that Quorvane X
// now quits, and after OK the program quits.
//
// Ctrl+Q pressed right after Esc while "Loading Database" still stands,
// in the load's last moments: the load has seen Esc and ends; X has sent
// the key to the load's window, which is about to go. The program's side
// makes that moment sure: as the window is hidden, before it is taken off
// the screen, xdotool presses the key. The program must quit, whether the
// load ran at start-up (with the note that no list is loaded to follow) or
// from the program's menu (F11 here starts it).
//
// Ctrl+Q at start-up's note that no station list is loaded (after Esc
// stopped the load) quits as well; Esc held down stops the load alone,
// its repeat no answer to that note.
//
// Offscreen windows have no window manager and no X focus: the gaps cannot
// show there.
#include <QtTest>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>

#include "Dialogs.h"
#include "MultiColumnCopyBox.h"
#include "PrefsModule.h"
#include "ProgramOnXPreferences.h"
#include "ProgressWin.h"
#include "SkedMakerLayout.h"
#include "SkedMakerWin.h"
#include "SkedResultModel.h"
#include "SkedText.h"
#include "StationListFile.h"
#include "XKeyboard.h"  // last: Xlib's macros

// Xlib names a key press event type the same as Qt does.
#undef KeyPress

namespace {

const QString& kSkedMaker = qxtest::kSkedMakerTitle;
const QString kProgramBox = QStringLiteral("Quorvane X");  // the program's message boxes
// Rows enough for an export that still writes after its first yield.
constexpr int kRows = 1000;

QString exportPath()
{
    return QDir::homePath() + QStringLiteral("/export.txt");
}

// Where the program's side writes the stop message's text as it closes.
QString messageFile()
{
    return QDir::homePath() + QStringLiteral("/stop-message.txt");
}

// Its presence tells the program's side to press Ctrl+Q as the "Loading
// Database" window is hidden.
QString quitAsTheLoadEndsFile()
{
    return QDir::homePath() + QStringLiteral("/quit-as-the-load-ends");
}

bool writeQuitAsTheLoadEnds()
{
    QFile marker(quitAsTheLoadEndsFile());
    return marker.open(QIODevice::WriteOnly);
}

// The program's side makes it once X sends an Esc press to one of the
// program's message boxes.
QString escAtBoxFile()
{
    return QDir::homePath() + QStringLiteral("/esc-at-box");
}

const QString kLoadingDatabase = QStringLiteral("Loading Database");
// The longest list the program reads: its load runs long after Esc can reach it.
constexpr int kLongListLines = 2000000;

// The list in the test's home (where the preferences point) made that long.
bool writeLongList()
{
    QFile list(QDir::home().filePath(StationList::kFileName));
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    const QByteArray lines = QByteArray("Q,JO65mr,EME,MA\n").repeated(kLongListLines);
    return list.write(lines) == lines.size();
}

// The program's side, in the program's process: F11 loads the station
// list again, as the Edit menu's commands do. F12 on the Sked Maker
// fills its list and chooses Export All (the save dialog answered with
// exportPath()), Esc coming at the export's first yield. When the stop
// message shows, before its window is mapped, Ctrl+Q is pressed by
// xdotool: X sends it to the Sked Maker. The message's text is written to
// messageFile() as it closes. An Esc press X sends to a message box (Esc's
// key code on the X server's keyboard, 9) makes escAtBoxFile().
class GapDriver : public QObject, public QAbstractNativeEventFilter {
public:
    explicit GapDriver(QObject* parent) : QObject(parent)
    {
        dialogs_.queueSaveFileAnswer(exportPath());
        dialogs_.showMessageBoxes();
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override
    {
        constexpr xcb_keycode_t kEscKeycode = 9;
        if (eventType != "xcb_generic_event_t" || message == nullptr
            || (static_cast<const xcb_generic_event_t*>(message)->response_type & ~0x80) != XCB_KEY_PRESS) {
            return false;
        }
        const auto* press = static_cast<const xcb_key_press_event_t*>(message);
        if (press->detail != kEscKeycode) {
            return false;
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(window) != nullptr && window->isVisible() && window->windowHandle() != nullptr
                && xcb_window_t(window->windowHandle()->winId()) == press->event) {
                QFile(escAtBoxFile()).open(QIODevice::WriteOnly);
            }
        }
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && event->spontaneous()
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12 && !started_) {
            started_ = true;
            QTimer::singleShot(0, this, [] { exportAndStop(); });
            return true;
        }
        if (event->type() == QEvent::KeyPress && event->spontaneous()
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F11 && !loadStarted_) {
            loadStarted_ = true;
            QTimer::singleShot(0, this, [] { StationList::getcallfile(); });
            return true;
        }
        auto* load = qobject_cast<ProgressWin*>(watched);
        if (load != nullptr && event->type() == QEvent::Show && load->windowHandle() != nullptr
            && QFile::exists(quitAsTheLoadEndsFile())) {
            // Told before the window leaves the screen, while X still sends it the keys.
            connect(load->windowHandle(), &QWindow::visibleChanged, this, [this](bool visible) {
                if (!visible && !loadKeyed_) {
                    loadKeyed_ = true;
                    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+q")});
                }
            });
        }
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box != nullptr && event->type() == QEvent::Show && started_ && !keyed_) {  // the export's stop message
            keyed_ = true;
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+q")});
        }
        if (box != nullptr && event->type() == QEvent::Hide) {
            QFile text(messageFile());
            if (text.open(QIODevice::WriteOnly)) {
                text.write(box->text().toUtf8());
            }
        }
        return false;
    }

private:
    static void exportAndStop()
    {
        SkedMakerWin* w = SkedMakerWin::openInstance();
        if (w == nullptr) {
            return;
        }
        skedcalc::SkedResultModel* table = w->ResultList()->rows();
        table->startRun(14, 144, skedcalc::SkedHeader{});
        table->store().resize(kRows);
        table->publish();
        // Esc reaches the export at its first yield, whatever its speed.
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        w->ResultList()->chooseContextualItem(QStringLiteral("Export All"));
    }

    qx::DialogTestDouble dialogs_;
    bool started_ = false;
    bool keyed_ = false;
    bool loadStarted_ = false;
    bool loadKeyed_ = false;
};

}  // namespace

class QuitKeyGapXTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QXTEST_SKIP_WITHOUT_X_TOOLS(); }

    void init() { QVERIFY(qxtest::writeProgramPreferencesWithListInHome()); }

    void cleanup()
    {
        program_.endAfterTestFunction();
        QFile::remove(quitAsTheLoadEndsFile());
        QFile::remove(escAtBoxFile());
    }

    void quitKeyInTheGapBeforeTheStopMessageQuits()
    {
        const QString error = program_.startShowing({kSkedMaker});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        qxtest::XKeyboard keyboard(x_.displayName());
        QVERIFY(keyboard.isOpen());
        waitForKeyboardAt(keyboard, kSkedMaker);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(x_.xdotool({"key", "F12"}));
        // The stop message, once X sends it the keys.
        Window box = 0;
        QVERIFY2(program_.waitFor([&] {
                     for (Window window : x_.windowsTitled(kProgramBox)) {
                         if (x_.isDialog(window) && keyboard.focus() == window) {
                             box = window;
                         }
                     }
                     return box != 0;
                 }),
                 qPrintable(QStringLiteral("no stop message with the keyboard; windows: %1")
                                .arg(x_.titles().join(QStringLiteral(", ")))));
        QVERIFY(x_.xdotool({"key", "Return"}));
        QProcess& program = program_.process();
        const bool quit = program_.waitFor([&] { return program.state() == QProcess::NotRunning; },
                                           qxtest::Retry::IfSettled)
                          || program.state() == QProcess::NotRunning;
        QFile text(messageFile());
        QVERIFY(text.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(text.readAll()),
                 skedcalc::exportStoppedText(exportPath()) + QStringLiteral(" Quorvane X now quits."));
        QVERIFY2(quit, "the program stayed after the stop message");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // Esc once the long list's load window has the keys, Ctrl+Q as the
    // window is hidden: the program quits. With the key lost it would stay
    // (at start-up, with its note that no list is loaded).
    void quitKeyAsTheStoppedLoadEndsQuits_data()
    {
        QTest::addColumn<bool>("atStartUp");
        QTest::newRow("the load at start-up") << true;
        QTest::newRow("a load once the program runs") << false;
    }
    void quitKeyAsTheStoppedLoadEndsQuits()
    {
        QFETCH(bool, atStartUp);
        if (atStartUp) {
            QVERIFY(writeLongList());
            QVERIFY(writeQuitAsTheLoadEnds());
        }
        const QString error = program_.startShowing({atStartUp ? kLoadingDatabase : kSkedMaker});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        qxtest::XKeyboard keyboard(x_.displayName());
        QVERIFY(keyboard.isOpen());
        if (!atStartUp) {
            waitForKeyboardAt(keyboard, kSkedMaker);
            if (QTest::currentTestFailed()) {
                return;
            }
            QVERIFY(writeLongList());
            QVERIFY(writeQuitAsTheLoadEnds());
            QVERIFY(x_.xdotool({"key", "F11"}));
        }
        stopTheLoad(keyboard);
        waitForTheQuit();
    }

    // Esc at start-up's load of the long list, then Ctrl+Q in the note
    // that no station list is loaded: the program quits.
    void quitKeyAtTheStartUpNoteQuits()
    {
        QVERIFY(writeLongList());
        const QString error = program_.startShowing({kLoadingDatabase});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        qxtest::XKeyboard keyboard(x_.displayName());
        QVERIFY(keyboard.isOpen());
        stopTheLoad(keyboard);
        if (QTest::currentTestFailed()) {
            return;
        }
        Window note = 0;
        QVERIFY2(program_.waitFor(
                     [&] {
                         for (Window window : x_.windowsTitled(kProgramBox)) {
                             if (x_.isDialog(window) && keyboard.focus() == window) {
                                 note = window;
                             }
                         }
                         return note != 0;
                     },
                     qxtest::Retry::IfSettled),
                 qPrintable(QStringLiteral("no note with the keyboard after Esc; X sends the keys to %1; windows: %2; "
                                           "the program %3")
                                .arg(keyboard.focusText(), x_.titles().join(QStringLiteral(", ")),
                                     program_.running() ? QStringLiteral("runs")
                                                        : QStringLiteral("ended with %1").arg(program_.process().exitCode()))));
        QVERIFY(x_.xdotool({"key", "ctrl+q"}));
        waitForTheQuit();
    }

    // Esc held down at start-up's load of the long list: its first press
    // stops the load; the note that no station list is loaded, which
    // follows with the keys, takes the key's auto-repeat for no answer and
    // stays after Esc is let go; Esc pressed anew answers it.
    void heldEscStopsTheLoadAlone()
    {
        QVERIFY(writeLongList());
        const QString error = program_.startShowing({kLoadingDatabase});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        qxtest::XKeyboard keyboard(x_.displayName());
        QVERIFY(keyboard.isOpen());
        waitForKeyboardAt(keyboard, kLoadingDatabase);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(x_.xdotool({"keydown", "Escape"}));
        // The key repeats until it is let go: until the note has had a repeat.
        const bool repeatedAtNote = program_.waitFor([] { return QFile::exists(escAtBoxFile()); });
        QVERIFY(x_.xdotool({"keyup", "Escape"}));
        QVERIFY2(repeatedAtNote, qPrintable(QStringLiteral("no repeat of the held Esc reached a note; windows: %1")
                                                .arg(x_.titles().join(QStringLiteral(", ")))));
        const auto noteShows = [this] {
            const std::vector<Window> boxes = x_.windowsTitled(kProgramBox);
            return std::any_of(boxes.begin(), boxes.end(), [this](Window box) { return x_.isDialog(box); });
        };
        QVERIFY2(!program_.waitFor([&] { return !noteShows(); }, qxtest::Retry::IfSettled),
                 "the held Esc's repeat answered the note that no station list is loaded");
        QVERIFY(x_.xdotool({"key", "Escape"}));
        QVERIFY2(program_.waitFor([&] { return !noteShows(); }), "Esc pressed anew did not answer the note");
    }

private:
    // Waits until X sends the keys to the newest window with the title.
    void waitForKeyboardAt(const qxtest::XKeyboard& keyboard, const QString& title)
    {
        QVERIFY2(program_.waitFor([&] {
                     const std::vector<Window> windows = x_.windowsTitled(title);
                     return !windows.empty() && keyboard.focus() == windows.back();
                 }),
                 qPrintable(QStringLiteral("X sends the keys to %1, not %2; windows: %3")
                                .arg(keyboard.focusText(), title, x_.titles().join(QStringLiteral(", ")))));
    }

    // Esc once the load's window has the keys.
    void stopTheLoad(const qxtest::XKeyboard& keyboard)
    {
        waitForKeyboardAt(keyboard, kLoadingDatabase);
        if (!QTest::currentTestFailed()) {
            QVERIFY(x_.xdotool({"key", "Escape"}));
        }
    }

    // The program ends by its quit; it fails once the program has settled
    // without ending.
    void waitForTheQuit()
    {
        if (QTest::currentTestFailed()) {
            return;
        }
        QProcess& program = program_.process();
        const bool quit = program_.waitFor([&] { return program.state() == QProcess::NotRunning; },
                                           qxtest::Retry::IfSettled)
                          || program.state() == QProcess::NotRunning;
        QVERIFY2(quit, qPrintable(QStringLiteral("the program stayed after Ctrl+Q; windows: %1")
                                      .arg(x_.titles().join(QStringLiteral(", ")))));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    qxtest::XvfbSession x_;
    qxtest::ProgramOnX program_{x_};
};

int main(int argc, char** argv)
{
    return qxtest::programOrTestMain<QuitKeyGapXTest>(argc, argv, [] {
        auto* driver = new GapDriver(qApp);
        qApp->installEventFilter(driver);
        qApp->installNativeEventFilter(driver);
    });
}
#include "tst_quitkeygap.moc"
