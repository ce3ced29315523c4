#pragma once
// The shared part of the key-focus X tests (tst_keyfocus.cpp,
// tst_keyfocus_otherprogram.cpp, tst_keyfocus_boxdrawn.cpp): the program
// runs on its own Xvfb display with openbox (or another window manager a
// row asks for), with its own HOME and the Sked Maker open at start;
// xdotool presses keys and clicks as a person does. Here: the program's
// side of the tests (a load held under its progress window, a box that
// comes by itself and its painting), the session, and the steps the tests
// share.
//
// Offscreen windows have no window manager and no X focus: the faults
// these tests guard cannot show there.
#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

#include "Dialogs.h"
#include "KeyboardReturn.h"
#include "PrefsModule.h"
#include "ProgramOnXPreferences.h"
#include "SkedMakerLayout.h"
#include "StationListFile.h"
#include "XKeyboard.h"  // last: Xlib's macros

namespace keyfocus {

// How the modal window closes while another program has the keyboard;
// for a box that comes by itself, how it comes: the update check's
// question, or a box with no window of ours under it (as a window of ours
// with no parent stands: "Loading Database"), for which the window
// manager falls back on its own choice when it goes.
enum class Closing { Load, About, Folder, Print, Question, LoneBox };
// The window manager while the box stands: openbox, metacity (which falls
// back on its own focus history when a window goes), fluxbox (which
// gives every new window the keys) or icewm (which, as a window goes,
// gives the keys to the window that had them before ours); or gone:
// asked to end before the box, killed while the box stands, or killed
// without clearing its check window, its client range then taken by the
// program the user works in.
enum class Manager { Openbox, Metacity, Fluxbox, Icewm, Ended, Killed, KilledRangeTaken };
// Where the user clicks to come back to the program; or the box activated
// by the window manager (its task bar, its window list) or by a click on
// the box's title bar, the box then closed by the window manager.
enum class ClickBack { IntoBox, OnBlockedWindow, ByWindowManager, OnTitleBar, Nowhere };
// Rounds of each path in one run, unless QX_FOCUS_ROUNDS asks for more.
constexpr int kRounds = 4;

inline const QString& kSkedMaker = qxtest::kSkedMakerTitle;
inline const QString& kCallFinder = qxtest::kCallFinderTitle;
inline const QString kFolderDialog = QStringLiteral("Quorvane");  // the folder chooser's title
inline const QString kAbout = QStringLiteral("Quorvane");  // the About window's title
inline const QString kPrintDialog = QStringLiteral("Print");
inline const QString& kMoonGraph = qxtest::kMoonGraphTitle;
inline const QString kProgressWindow = QStringLiteral("Loading Database");
inline const QString kSaveDialog = QStringLiteral("Save As");  // the save dialog and its replace question
inline const QString kProgramBox = QStringLiteral("Quorvane X");  // the program's message boxes
// Where the other program's window stands: clear of the program's windows
// (the Sked Maker at the left, dialogs in the middle of the 1280 x 900 screen).
inline const QRect kOtherPlace(1000, 680, 240, 180);
inline const QByteArray kOldExport = QByteArrayLiteral("old export\n");

inline int rounds()
{
    const int asked = qEnvironmentVariableIntValue("QX_FOCUS_ROUNDS");
    return asked > 0 ? asked : kRounds;
}

// A table of named cases that differ in one yes-or-no column.
struct NamedCase {
    const char* name;
    bool value;
};
inline void addCases(const char* column, std::initializer_list<NamedCase> cases)
{
    QTest::addColumn<bool>(column);
    for (const NamedCase& c : cases) {
        QTest::newRow(c.name) << c.value;
    }
}

// The file whose presence holds a load under its progress window (the
// test and the program share the HOME).
inline QString holdFile()
{
    return QDir::homePath() + QStringLiteral("/hold-load");
}

// The file a held load makes once the program counts itself inactive (no
// window of its own has the keys).
inline QString inactiveFile()
{
    return QDir::homePath() + QStringLiteral("/program-inactive");
}

// The file that grows by a byte each time a load's "Loading Database"
// goes: the test sees when a load has ended.
inline QString loadsEndedFile()
{
    return QDir::homePath() + QStringLiteral("/loads-ended");
}

inline qint64 loadsEnded()
{
    return QFileInfo(loadsEndedFile()).size();
}

// The file whose presence holds a held load still: the program reads
// none of X's events meanwhile (they wait in its queue, in X's order), as
// a program busy with work between two looks at its input. The program
// makes stillFile() + ".held" once it is still.
inline QString stillFile()
{
    return QDir::homePath() + QStringLiteral("/hold-still");
}
inline QString heldStillFile()
{
    return stillFile() + QStringLiteral(".held");
}

// The program's side of a held load, in the program's process: while
// holdFile() exists, a load that has just shown "Loading Database" stays
// under it, events still flowing (none of the user's input, as in the
// load's own loop), so that the test acts while the window stands. Each
// "Loading Database" that goes is counted in loadsEndedFile().
class LoadHold : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && isProgressWindow(watched)) {
            QFile ended(loadsEndedFile());
            if (ended.open(QIODevice::Append)) {
                ended.write("x");
            }
        }
        if (event->type() == QEvent::Show && watched->isWidgetType() && !holding_) {
            const auto* widget = static_cast<const QWidget*>(watched);
            if (widget->isWindow() && widget->windowTitle() == kProgressWindow && QFile::exists(holdFile())) {
                // Taken up in the load's first yield, with the window shown.
                QTimer::singleShot(0, this, [this] { hold(); });
            }
        }
        return false;
    }

private:
    static bool isProgressWindow(const QObject* watched)
    {
        return watched->isWidgetType() && static_cast<const QWidget*>(watched)->isWindow()
               && static_cast<const QWidget*>(watched)->windowTitle() == kProgressWindow;
    }

    void hold()
    {
        holding_ = true;
        while (QFile::exists(holdFile())) {
            if (QFile::exists(stillFile())) {
                QFile(heldStillFile()).open(QIODevice::WriteOnly);
                while (QFile::exists(stillFile())) {
                    QThread::msleep(10);
                }
                QFile::remove(heldStillFile());
                continue;  // the hold may have ended meanwhile: what X sent then is read by the load
            }
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (QGuiApplication::applicationState() != Qt::ApplicationActive && !QFile::exists(inactiveFile())) {
                QFile(inactiveFile()).open(QIODevice::WriteOnly);
            }
            QThread::msleep(10);
        }
        holding_ = false;
    }

    bool holding_ = false;
};


// The file the program's side writes when a box has been painted: the
// box as it painted itself, for the test to compare with the screen.
inline QString boxDrawnFile()
{
    return QDir::homePath() + QStringLiteral("/box-drawn.png");
}

// The file whose coming makes the program's side ask a question of its
// own, as the update check asks one when it finds a new version.
inline QString askFile()
{
    return QDir::homePath() + QStringLiteral("/ask-question");
}

// The file whose coming makes the program's side show a box of its own
// with no parent.
inline QString askAloneFile()
{
    return QDir::homePath() + QStringLiteral("/ask-alone");
}

// The file whose coming makes the program's side load the station list
// again by itself (from the stored location, as Edit > Viza3 File
// Location... does after a cancelled choice).
inline QString reloadFile()
{
    return QDir::homePath() + QStringLiteral("/reload-list");
}

inline const QString kQuestionTitle = QStringLiteral("New version available!");
inline const QString kLoneBoxTitle = QStringLiteral("A box on no window");

// The program's side of a window manager quicker than the program: when
// the box hides, the program's own handling of it (the keys' return
// included) waits until the window manager has acted on its going, that
// is until X sends the keys to a window other than the box or the frame
// around it (at most 2 s).
// Installed after the program's own watch, it sees the hiding first.
class QuickWindowManager : public QObject {
public:
    explicit QuickWindowManager(QWidget& box) : QObject(&box), box_(box) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (watched != &box_ || event->type() != QEvent::Hide || x == nullptr || box_.windowHandle() == nullptr) {
            return false;
        }
        xcb_connection_t* connection = x->connection();
        // The box and the frame around it, up to the root.
        std::vector<xcb_window_t> boxAndFrame;
        for (auto step = xcb_window_t(box_.windowHandle()->winId()); step != XCB_NONE && boxAndFrame.size() < 16;) {
            boxAndFrame.push_back(step);
            xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(connection, xcb_query_tree(connection, step), nullptr);
            step = tree != nullptr && tree->parent != tree->root ? tree->parent : xcb_window_t(XCB_NONE);
            std::free(tree);
        }
        constexpr int kTries = 200;
        for (int tries = 0; tries < kTries; ++tries) {
            xcb_get_input_focus_reply_t* reply =
                xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
            const xcb_window_t focus = reply != nullptr ? reply->focus : xcb_window_t(XCB_NONE);
            std::free(reply);
            if (focus != XCB_NONE && focus != XCB_INPUT_FOCUS_POINTER_ROOT
                && std::find(boxAndFrame.begin(), boxAndFrame.end(), focus) == boxAndFrame.end()) {
                break;
            }
            QThread::msleep(10);
        }
        return false;
    }

private:
    QWidget& box_;
};

// The program's side of a box that shows while the user works elsewhere,
// in the program's process: once a message box has painted its text, the
// box's own rendering of itself is written to boxDrawnFile(); askFile()
// coming asks the update check's question, reloadFile() loads the station
// list again.
class BoxWatch : public QObject {
public:
    explicit BoxWatch(QObject* parent) : QObject(parent)
    {
        watcher_.addPath(QDir::homePath());
        connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
            if (QFile::remove(askFile())) {
                QTimer::singleShot(0, this, [] {
                    qx::MessageDialogSpec question;
                    question.title = kQuestionTitle;
                    question.message = QStringLiteral(
                        "Version 9.9 is now available. This is a free upgrade. Would you like to automatically "
                        "download this update?");
                    question.actionCaption = QStringLiteral("Download");
                    question.cancelVisible = true;
                    question.alternateCaption = QStringLiteral("Go to Website");
                    question.alternateVisible = true;
                    question.icon = qx::DialogIcon::Question;
                    qx::showMessageDialog(question);
                });
            }
            if (QFile::remove(reloadFile())) {
                QTimer::singleShot(0, this, [] { StationList::getcallfile(); });
            }
            if (QFile::remove(askAloneFile())) {
                QTimer::singleShot(0, this, [] {
                    QMessageBox box;
                    box.setWindowTitle(kLoneBoxTitle);
                    box.setText(QStringLiteral("No window of ours stands under this box."));
                    new QuickWindowManager(box);
                    qx::showWithoutTakingKeyboard(box);
                    box.exec();
                });
            }
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || grabbing_) {
            return false;
        }
        auto* box = qobject_cast<QMessageBox*>(static_cast<QWidget*>(watched)->window());
        // Once its text is painted, and again after each later painting
        // (its look as the active window, say).
        if (box != nullptr && (box == drawn_ || qobject_cast<QLabel*>(watched) != nullptr) && !pending_) {
            drawn_ = box;
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                if (!drawn_.isNull()) {
                    grabbing_ = true;
                    const QPixmap drawn = drawn_->grab();
                    grabbing_ = false;
                    // Replaced whole, for the test reading it meanwhile.
                    const QString written = boxDrawnFile() + QStringLiteral(".new");
                    if (drawn.save(written, "PNG")) {
                        std::rename(QFile::encodeName(written).constData(), QFile::encodeName(boxDrawnFile()).constData());
                    }
                }
            });
        }
        return false;
    }

private:
    QFileSystemWatcher watcher_;
    QPointer<QMessageBox> drawn_;
    bool pending_ = false;
    bool grabbing_ = false;
};

// The file the program's side writes the X window of its active window
// to (0 when it has none), as the program itself counts it: a key X sends
// a window before the program has taken in its activation may reach no
// control of it.
inline QString activeWindowFile()
{
    return QDir::homePath() + QStringLiteral("/active-window");
}

// The X window of the program's active window, as it last wrote it; 0
// when it has none or has written none.
inline Window programActiveWindow()
{
    QFile file(activeWindowFile());
    return file.open(QIODevice::ReadOnly) ? Window(file.readAll().trimmed().toULongLong()) : Window(0);
}

// The program's side of the active window: written at each change.
class ActiveWindowNote : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowActivate || type == QEvent::WindowDeactivate
            || type == QEvent::ApplicationStateChange) {
            const QWidget* active = QApplication::activeWindow();
            const QByteArray note = QByteArray::number(
                active != nullptr && active->windowHandle() != nullptr ? quint64(active->windowHandle()->winId()) : 0);
            if (note != written_) {
                written_ = note;
                // Replaced whole, for the test reading it meanwhile.
                const QString part = activeWindowFile() + QStringLiteral(".new");
                QFile file(part);
                if (file.open(QIODevice::WriteOnly) && file.write(note) == note.size()) {
                    file.close();
                    std::rename(QFile::encodeName(part).constData(), QFile::encodeName(activeWindowFile()).constData());
                }
            }
        }
        return false;
    }

private:
    QByteArray written_;
};

// The program's side of the key-focus tests, installed in the program's
// process before its run.
inline void installProgramSide()
{
    qApp->installEventFilter(new LoadHold(qApp));
    qApp->installEventFilter(new BoxWatch(qApp));
    qApp->installEventFilter(new ActiveWindowNote(qApp));
}

// The X session, the program on it and the steps the key-focus tests
// share.
class KeyFocusSession {
public:
    // The display, the test's own X connection, the Desktop with the
    // station list and the program's preferences.
    void startSession()
    {
        QString error;
        QVERIFY2(x_.start(&error), qPrintable(error));
        keyboard_ = std::make_unique<qxtest::XKeyboard>(x_.displayName());
        QVERIFY(keyboard_->isOpen());
        // The Desktop holds the station list and the old export: the folder
        // chooser opens there as the save dialog does.
        QVERIFY(QDir().mkpath(desktop()));
        const QString list = QDir(desktop()).filePath(StationList::kFileName);
        QFile::remove(list);
        QVERIFY(QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(StationList::kFileName), list));
        qxtest::writeProgramPreferences(list);
    }

    // Before each test function (and at the end): what a failed step left
    // is ended, and openbox runs.
    void resetForTest()
    {
        QFile::remove(holdFile());
        QFile::remove(stillFile());
        QFile::remove(heldStillFile());
        x_.resumeWindowManager();  // held by a step that failed
        if (keyboard_ != nullptr) {
            keyboard_->closeOtherProgram();
        }
        // A program left by a failed step is ended first.
        program_.kill();
        QVERIFY(x_.useWindowManager(QStringLiteral("openbox")));
        QFile::remove(boxDrawnFile());
        QFile::remove(askFile());
        QFile::remove(askAloneFile());
        QFile::remove(reloadFile());
        QFile::remove(activeWindowFile());
    }

    // What the program wrote to its error output, for a failed step.
    void reportFailure()
    {
        if (QTest::currentTestFailed()) {
            qInfo("the program's error output:\n%s", qPrintable(program_.errorsWritten().right(4000)));
        }
    }

protected:
    // The folder chooser (Edit > Viza3 File Location...) or the Moon
    // Graph's print dialog (Window > Moon Graph, then File > Print... in
    // it), opened by their keys, with the keys in it.
    void openChooser(Closing how)
    {
        if (how == Closing::Print) {
            QVERIFY2(pressUntil("ctrl+shift+g", [this] { return !x_.windowsTitled(kMoonGraph).empty(); }, 1),
                     "Ctrl+Shift+G opened no Moon Graph");
            keyboardAt(kMoonGraph, 1, "in the Moon Graph");
            if (QTest::currentTestFailed()) {
                return;
            }
            QVERIFY(x_.xdotool({"key", "ctrl+p"}));
            QVERIFY2(program_.waitFor([this] { return !x_.windowsTitled(kPrintDialog).empty(); }),
                     "Ctrl+P in the Moon Graph opened no print dialog");
            keyboardAt(kPrintDialog, 1, "in the print dialog");
        } else {
            QVERIFY2(pressUntil("ctrl+shift+l", [this] { return !x_.windowsTitled(kFolderDialog).empty(); }, 1),
                     "Ctrl+Shift+L opened no folder chooser");
            keyboardAt(kFolderDialog, 1, "in the folder chooser");
        }
    }

    // Edit > Viza3 File Location..., the folder chosen with Return, and the
    // load held under its progress window until holdFile() is removed.
    void startHeldLoad()
    {
        QVERIFY2(pressUntil("ctrl+shift+l", [this] { return !x_.windowsTitled(kFolderDialog).empty(); }, 1),
                 "Ctrl+Shift+L opened no folder chooser");
        keyboardAt(kFolderDialog, 1, "in the folder chooser");
        if (QTest::currentTestFailed()) {
            return;
        }
        QFile hold(holdFile());
        QVERIFY(hold.open(QIODevice::WriteOnly));
        hold.close();
        QVERIFY(x_.xdotool({"key", "Return"}));
        QVERIFY2(program_.waitFor([this] { return !x_.windowsTitled(kProgressWindow).empty(); }),
                 "the load showed no Loading Database");
    }

    // Return in the folder chooser, and the list loaded from the folder.
    // The test waits for the load's end: a key pressed while it runs is
    // lost with it.
    void chooseFolderAndLoad(int round)
    {
        const qint64 before = loadsEnded();
        QVERIFY(x_.xdotool({"key", "Return"}));
        QVERIFY2(program_.waitFor([this] { return x_.windowsTitled(kFolderDialog).empty(); }),
                 qPrintable(roundText(round, "the folder chooser did not close")));
        QVERIFY2(program_.waitFor([&] { return loadsEnded() > before; }),
                 qPrintable(roundText(round, "the load did not end")));
    }

    static QString desktop() { return QDir::homePath() + QStringLiteral("/Desktop"); }
    static QString exportPath() { return QDir(desktop()).filePath(QStringLiteral("export.txt")); }
    static QByteArray readExport()
    {
        QFile file(exportPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeOldExport()
    {
        QFile file(exportPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(kOldExport), qint64(kOldExport.size()));
    }
    static QString roundText(int round, const char* what)
    {
        return QStringLiteral("round %1: %2").arg(round).arg(QString::fromLatin1(what));
    }

    // The program started in the Desktop (where its save dialog opens),
    // and the wait for its Sked Maker.
    void startProgram()
    {
        QVERIFY(program_.start(QString(), desktop()));
        const bool opened = program_.waitFor(
            [this] { return !program_.running() || !x_.windowsTitled(kSkedMaker).empty(); });
        QVERIFY2(program_.running(), qPrintable(QStringLiteral("the program ended at its start; errors: %1")
                                                    .arg(program_.errorsWritten())));
        QVERIFY2(opened, qPrintable(QStringLiteral("the Sked Maker did not open; windows: %1")
                                        .arg(x_.titles().join(QStringLiteral(", ")))));
    }

    // Waits until X sends the keys to the newest window with that title,
    // and the program counts that window as its active one: what a person
    // sees as that window being in front and active, and a key typed then
    // reaches it.
    void keyboardAt(const QString& title, int round, const char* when)
    {
        const bool there = program_.waitFor(
            [&] {
                const std::vector<Window> windows = x_.windowsTitled(title);
                return !windows.empty() && keyboard_->focus() == windows.back()
                       && programActiveWindow() == windows.back();
            });
        QVERIFY2(there, qPrintable(roundText(round, when) + QStringLiteral(": X sends the keys to no %1 window; windows: %2")
                                                             .arg(title, x_.titles().join(QStringLiteral(", ")))));
    }

    // A click into the other program's window, once the window manager
    // has taken it in, made again while the window manager has answered
    // after it and X still sends the keys elsewhere (a click that comes
    // before the window manager has taken the new window in is its own:
    // the user clicks again). The waits end on the window manager's answer,
    // not on a program that settles: a held load never does.
    void clickIntoOtherProgram(Window other)
    {
        constexpr int kClicks = 3;
        QVERIFY2(keyboard_->settle(0, program_), "the window manager did not answer");
        for (int click = 1; click <= kClicks && keyboard_->focus() != other; ++click) {
            program_.click(x_.clientRect(other).center());
            QVERIFY2(keyboard_->settle(0, program_), "the window manager did not answer the click");
        }
    }

    // Back in the Sked Maker by the window manager, as a person goes back:
    // asked to activate it, and where the window manager took it for the
    // active window already (a popup had the keys meanwhile), a click on its
    // background.
    void backToSkedMaker()
    {
        // (xdotool gives up on its request where the window manager names no
        // active window: the click then.)
        x_.xdotool({"windowactivate", QString::number(x_.windowsTitled(kSkedMaker).back())});
        if (!program_.waitFor([this] { return skedMakerHoldsKeyboard(); }, qxtest::Retry::IfSettled)) {
            program_.click(skedOrigin() + QPoint(600, 20));  // right of the "Interval" box: no control there
        }
        QVERIFY2(program_.waitFor([this] { return skedMakerHoldsKeyboard(); }, qxtest::Retry::IfSettled),
                 qPrintable(QStringLiteral("back in the Sked Maker, X sends the keys to %1; windows: %2")
                                .arg(keyboard_->focusText(), x_.titles().join(QStringLiteral(", ")))));
    }

    // The program's message boxes on the screen.
    std::vector<Window> programBoxes() const { return boxesTitled(kProgramBox); }
    // The program's boxes with the title on the screen.
    std::vector<Window> boxesTitled(const QString& title) const
    {
        std::vector<Window> boxes;
        for (Window window : x_.windowsTitled(title)) {
            if (x_.isDialog(window)) {
                boxes.push_back(window);
            }
        }
        return boxes;
    }

    // Whether X sends the keys to the Sked Maker and no other window of the
    // program stands in front of it.
    bool skedMakerHoldsKeyboard() const
    {
        const std::vector<Window> sked = x_.windowsTitled(kSkedMaker);
        return !sked.empty() && keyboard_->focus() == sked.back() && x_.windowsTitled(kProgressWindow).empty()
               && x_.windowsTitled(kFolderDialog).empty();
    }

    // Presses the keys on the Sked Maker, as often as kPresses, until the
    // effect shows. A lost key that a later press makes up for is no fault
    // a person meets (the test cannot see the instant a progress window
    // takes the keyboard, and a key it gets goes with it); the
    // keyboard that goes nowhere after a dialog stays so until a click.
    template <typename Effect>
    bool pressUntil(const char* keys, Effect effect, int round)
    {
        constexpr int kPresses = 3;
        for (int press = 1; press <= kPresses; ++press) {
            if (!program_.waitFor([this] { return skedMakerHoldsKeyboard(); })) {
                qWarning("%s: X sends the keys to %s, not a Sked Maker in front; windows: %s",
                         qPrintable(roundText(round, keys)), qPrintable(keyboard_->focusText()),
                         qPrintable(x_.titles().join(QStringLiteral(", "))));
                return false;
            }
            if (!x_.xdotool({"key", keys})) {
                return false;
            }
            if (program_.waitFor(effect, qxtest::Retry::IfSettled)) {
                if (press > 1) {
                    qInfo("%s: took effect at press %d", qPrintable(roundText(round, keys)), press);
                }
                return true;
            }
        }
        return false;
    }

    // The Sked Maker's content (its layout fills what the menu bar leaves).
    QPoint skedOrigin() const { return program_.contentOrigin(kSkedMaker, skedmaker::kLayoutSize.height()); }

    // Ctrl+Q without a click quits, a message box of a stopped export
    // answered on the way. A key pressed while the last load still ran is
    // lost with it (see pressUntil): the key is pressed again meanwhile.
    void quitByKey()
    {
        constexpr int kPresses = 3;
        bool ended = false;
        for (int press = 1; press <= kPresses && !ended; ++press) {
            QVERIFY2(program_.waitFor([this] { return skedMakerHoldsKeyboard(); }),
                     qPrintable(QStringLiteral("before Ctrl+Q: X sends the keys to %1, not a Sked Maker in front")
                                    .arg(keyboard_->focusText())));
            QVERIFY(x_.xdotool({"key", "ctrl+q"}));
            ended = program_.waitFor(
                [this] {
                    for (Window box : x_.windowsTitled(kProgramBox)) {
                        if (x_.isDialog(box)) {
                            x_.xdotool({"windowactivate", "--sync", QString::number(box), "key", "Return"});
                        }
                    }
                    return program_.process().state() == QProcess::NotRunning;
                }, qxtest::Retry::IfSettled);
            if (ended && press > 1) {
                qInfo("Ctrl+Q took effect at press %d", press);
            }
        }
        QVERIFY2(ended, qPrintable(QStringLiteral("Ctrl+Q did not quit; windows: %1")
                                       .arg(x_.titles().join(QStringLiteral(", ")))));
        QCOMPARE(program_.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_.process().exitCode(), 0);
    }

    qxtest::XvfbSession x_;
    std::unique_ptr<qxtest::XKeyboard> keyboard_;
    qxtest::ProgramOnX program_{x_};
};

// The key-focus tests' own class: the session started once, reset before
// each test function. A test class derives from it and adds its test
// functions.
class KeyFocusXTestBase : public QObject, protected KeyFocusSession {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QXTEST_SKIP_WITHOUT_X_TOOLS();
        startSession();
    }
    void init() { resetForTest(); }
    void cleanup() { reportFailure(); }
    void cleanupTestCase() { resetForTest(); }
};

}  // namespace keyfocus
