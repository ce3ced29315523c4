// The keyboard after a dialog, with real X input: the program runs on its
// own Xvfb display with openbox, with its own HOME and the Sked Maker open
// at start; xdotool presses keys as a person does and never clicks after a
// dialog. After each dialog, box or progress window has closed, the window
// the command came from must hold X's keyboard and take its shortcuts:
//
// - Edit > Viza3 File Location... (Ctrl+Shift+L), the folder holding
//   VIZA3.TXT chosen with Return, the list loaded under its progress window;
//   then Ctrl+Shift+L again opens the folder dialog again, and at the end
//   Ctrl+Q quits;
// - Export All over an old file, the replace question answered Yes, the
//   export run at once; then Ctrl+F opens the Call Finder.
//
// The keyboard once went nowhere after such a close only now and then, so
// each path is gone through several times in one run. QX_FOCUS_ROUNDS asks
// for that many rounds of each path instead, for a longer run by hand.
//
// Offscreen windows have no window manager and no X focus: the fault cannot
// show there.
#include <QtTest>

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

#include <cstddef>
#include <cstdio>
#include <initializer_list>

#include "Dialogs.h"
#include "KeyboardReturn.h"
#include "PrefsModule.h"
#include "ProgramOnXPreferences.h"
#include "SkedMakerLayout.h"
#include "StationListFile.h"
#include "XKeyboard.h"  // last: Xlib's macros

namespace {

using qxtest::placeIn;

// How the modal window closes while another program has the keyboard;
// for a box that comes by itself, how it comes: the update check's
// question, or a box with no window of ours under it (as a window of ours
// with no parent stands: "Loading Database"), for which the window
// manager falls back on its own choice when it goes.
enum class Closing { Load, About, Folder, Print, Question, LoneBox };
// The window manager while the box stands: openbox, metacity (which falls
// back on its own focus history when a window goes) or fluxbox (which
// gives every new window the keys); or gone: asked to end before the box,
// killed while the box stands, or killed without clearing its check
// window, its client range then taken by the program the user works in.
enum class Manager { Openbox, Metacity, Fluxbox, Ended, Killed, KilledRangeTaken };
// Where the user clicks to come back to the program.
enum class ClickBack { IntoBox, OnBlockedWindow, Nowhere };
// Rounds of each path in one run, unless QX_FOCUS_ROUNDS asks for more.
constexpr int kRounds = 4;

const QString& kSkedMaker = qxtest::kSkedMakerTitle;
const QString& kCallFinder = qxtest::kCallFinderTitle;
const QString kFolderDialog = QStringLiteral("Quorvane");  // the folder chooser's title
const QString kAbout = QStringLiteral("Quorvane");  // the About window's title
const QString kPrintDialog = QStringLiteral("Print");
const QString& kMoonGraph = qxtest::kMoonGraphTitle;
const QString kProgressWindow = QStringLiteral("Loading Database");
const QString kSaveDialog = QStringLiteral("Save As");  // the save dialog and its replace question
const QString kProgramBox = QStringLiteral("Quorvane X");  // the program's message boxes
// Where the other program's window stands: clear of the program's windows
// (the Sked Maker at the left, dialogs in the middle of the 1280 x 900 screen).
const QRect kOtherPlace(1000, 680, 240, 180);
const QByteArray kOldExport = QByteArrayLiteral("old export\n");

int rounds()
{
    const int asked = qEnvironmentVariableIntValue("QX_FOCUS_ROUNDS");
    return asked > 0 ? asked : kRounds;
}

// A table of named cases that differ in one yes-or-no column.
struct NamedCase {
    const char* name;
    bool value;
};
void addCases(const char* column, std::initializer_list<NamedCase> cases)
{
    QTest::addColumn<bool>(column);
    for (const NamedCase& c : cases) {
        QTest::newRow(c.name) << c.value;
    }
}

// The file whose presence holds a load under its progress window (the
// test and the program share the HOME).
QString holdFile()
{
    return QDir::homePath() + QStringLiteral("/hold-load");
}

// The file a held load makes once the program counts itself inactive (no
// window of its own has the keys).
QString inactiveFile()
{
    return QDir::homePath() + QStringLiteral("/program-inactive");
}

// The file that grows by a byte each time a load's "Loading Database"
// goes: the test sees when a load has ended.
QString loadsEndedFile()
{
    return QDir::homePath() + QStringLiteral("/loads-ended");
}

qint64 loadsEnded()
{
    return QFileInfo(loadsEndedFile()).size();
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
QString boxDrawnFile()
{
    return QDir::homePath() + QStringLiteral("/box-drawn.png");
}

// The file whose coming makes the program's side ask a question of its
// own, as the update check asks one when it finds a new version.
QString askFile()
{
    return QDir::homePath() + QStringLiteral("/ask-question");
}

// The file whose coming makes the program's side show a box of its own
// with no parent.
QString askAloneFile()
{
    return QDir::homePath() + QStringLiteral("/ask-alone");
}

const QString kQuestionTitle = QStringLiteral("New version available!");
const QString kLoneBoxTitle = QStringLiteral("A box on no window");

// The program's side of a box that shows while the user works elsewhere,
// in the program's process: once a message box has painted its text, the
// box's own rendering of itself is written to boxDrawnFile(); askFile()
// coming asks the update check's question.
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
            if (QFile::remove(askAloneFile())) {
                QTimer::singleShot(0, this, [] {
                    QMessageBox box;
                    box.setWindowTitle(kLoneBoxTitle);
                    box.setText(QStringLiteral("No window of ours stands under this box."));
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

}  // namespace

class KeyFocusXTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QXTEST_SKIP_WITHOUT_X_TOOLS();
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

    void init()
    {
        QFile::remove(holdFile());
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
    }

    // What the program wrote to its error output, for a failed step.
    void cleanup()
    {
        if (QTest::currentTestFailed()) {
            qInfo("the program's error output:\n%s", qPrintable(program_.errorsWritten().right(4000)));
        }
    }

    void cleanupTestCase() { init(); }

    // Edit > Viza3 File Location... by its key, the folder chosen with
    // Return; after the load the same key opens the chooser again, without
    // a click; at the end Ctrl+Q quits.
    void keysAfterViza3FileLocation()
    {
        startProgram();
        if (QTest::currentTestFailed()) {
            return;
        }
        for (int round = 1; round <= rounds(); ++round) {
            QVERIFY2(pressUntil("ctrl+shift+l", [this] { return !x_.windowsTitled(kFolderDialog).empty(); }, round),
                     qPrintable(roundText(round, "Ctrl+Shift+L opened no folder chooser")));
            keyboardAt(kFolderDialog, round, "in the folder chooser");
            if (QTest::currentTestFailed()) {
                return;
            }
            chooseFolderAndLoad(round);
            if (QTest::currentTestFailed()) {
                return;
            }
            qInfo("Viza3 File Location round %d of %d", round, rounds());
        }
        quitByKey();
    }

    // Export All over an old file, "Yes" to the replace question, the
    // export run at once; then Ctrl+F opens the Call Finder without a click.
    void keysAfterReplaceQuestion()
    {
        startProgram();
        if (QTest::currentTestFailed()) {
            return;
        }
        keyboardAt(kSkedMaker, 0, "at the start");
        if (QTest::currentTestFailed()) {
            return;
        }
        // "Calculate" for the dates the window opens with.
        program_.calculateSked(skedOrigin());
        if (QTest::currentTestFailed()) {
            return;
        }
        for (int round = 1; round <= rounds(); ++round) {
            writeOldExport();
            if (QTest::currentTestFailed()) {
                return;
            }
            exportAllOverOldFile(round);
            if (QTest::currentTestFailed()) {
                return;
            }
            QVERIFY2(program_.waitFor([this] { return readExport() != kOldExport; }),
                     qPrintable(roundText(round, "the export did not replace the old file")));
            QVERIFY2(pressUntil("ctrl+f", [this] { return !x_.windowsTitled(kCallFinder).empty(); }, round),
                     qPrintable(roundText(round, "Ctrl+F after the export opened no Call Finder")));
            // The Call Finder closed by the window manager's key, for the next round.
            keyboardAt(kCallFinder, round, "in the Call Finder");
            if (QTest::currentTestFailed()) {
                return;
            }
            QVERIFY(x_.xdotool({"key", "alt+F4"}));
            QVERIFY2(program_.waitFor([this] { return x_.windowsTitled(kCallFinder).empty(); }),
                     qPrintable(roundText(round, "the Call Finder did not close")));
            qInfo("Export All round %d of %d", round, rounds());
        }
        quitByKey();
    }

    // The user goes on in another program while one of ours stands modal,
    // in a window of that program's (clicked into) or in a popup of its own
    // that bypasses the window manager and takes the keyboard itself. When
    // ours closes (at the end of the load, or by the window manager), the
    // keyboard stays with the other program; so it does when the folder
    // chooser or the print dialog closed by the window manager brings
    // "Folder selection cancelled" or "Print aborted by user" up.
    void otherProgramKeepsKeyboard_data()
    {
        QTest::addColumn<int>("closing");
        QTest::addColumn<bool>("popup");
        const struct {
            const char* name;
            Closing closing;
            bool popup;
        } cases[] = {
            {"Loading Database closes at the end of a list load", Closing::Load, false},
            {"About closed by the window manager", Closing::About, false},
            {"Loading Database closes, the keys in a popup", Closing::Load, true},
            {"Folder selection cancelled after the window manager closed the folder chooser", Closing::Folder,
             false},
            {"Print aborted by user after the window manager closed the Moon Graph's print dialog", Closing::Print,
             false},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << int(c.closing) << c.popup;
        }
    }
    void otherProgramKeepsKeyboard()
    {
        QFETCH(int, closing);
        QFETCH(bool, popup);
        const Closing how = Closing(closing);
        startProgram();
        if (QTest::currentTestFailed()) {
            return;
        }
        const QString modal = how == Closing::Load    ? kProgressWindow
                              : how == Closing::About ? kAbout
                              : how == Closing::Print ? kPrintDialog
                                                      : kFolderDialog;
        if (how == Closing::Load) {
            startHeldLoad();
        } else if (how == Closing::About) {
            // Help > About Quorvane X..., by the menu's keys.
            const std::size_t before = keyboard_->unmanagedWindows().size();
            QVERIFY2(pressUntil("alt+h", [&] { return keyboard_->unmanagedWindows().size() > before; }, 1),
                     "Alt+H opened no Help menu");
            QVERIFY(x_.xdotool({"key", "Down", "Return"}));
            QVERIFY2(program_.waitFor([this] { return !x_.windowsTitled(kAbout).empty(); }),
                     "Help > About Quorvane X... showed no window");
        } else {
            openChooser(how);
        }
        if (QTest::currentTestFailed()) {
            return;
        }
        // The window manager has done its part for the modal window first.
        keyboardAt(modal, 1, "in the modal window");
        if (QTest::currentTestFailed()) {
            return;
        }
        const Window closing_ = x_.windowsTitled(modal).back();
        const Window other = popup ? keyboard_->openOtherProgramPopup(kOtherPlace)
                                   : keyboard_->openOtherProgram(kOtherPlace);
        QVERIFY2(program_.waitFor([&] { return keyboard_->isViewable(other); }),
                 "the other program's window did not show");
        if (popup) {
            QFile::remove(inactiveFile());
            if (how == Closing::Load) {
                // The window manager held from here on: with a popup holding
                // the keys it would hand them back to the Sked Maker by
                // itself; only the program may act now.
                QVERIFY(x_.pauseWindowManager());
            }
            keyboard_->giveKeyboardTo(other);
        } else {
            program_.click(x_.clientRect(other).center());
        }
        QVERIFY2(program_.waitFor([&] { return keyboard_->focus() == other; }),
                 qPrintable(QStringLiteral("the other program did not take the keyboard: X sends the keys to %1")
                                .arg(keyboard_->focusText())));
        if (how == Closing::Load && popup) {
            // Qt's X platform counts a window's loss of the keys as the
            // program's deactivation only a moment later (a FocusIn may
            // follow at once); until then the program still counts itself
            // active and, as any program does, gives the keys to a window of
            // its own when its modal window closes. This case is about what
            // the program does once it knows.
            QVERIFY2(program_.waitFor([] { return QFile::exists(inactiveFile()); }),
                     "the program never counted itself inactive with the keys in the popup");
        }
        if (how == Closing::Load && popup) {
            // The window manager is held, so that it cannot hand the keys on
            // by itself (it focuses no window of its own while a popup has
            // them): only the program could, itself or by asking the window
            // manager.
            const Window sked = x_.windowsTitled(kSkedMaker).back();
            keyboard_->watchActivationRequests(true);
            QVERIFY(QFile::remove(holdFile()));
            const bool closed = program_.waitFor([&] { return !keyboard_->isViewable(closing_); });
            // The program's last word on the close: a request it sends after
            // the window has gone reaches the test before the round trip.
            const bool asked = program_.waitFor([&] { return keyboard_->activationRequested(sked); },
                                                qxtest::Retry::IfSettled);
            const Window keysTo = keyboard_->focus();
            x_.resumeWindowManager();
            keyboard_->watchActivationRequests(false);
            QVERIFY2(closed, "Loading Database did not close");
            QVERIFY2(!asked, "the program asked the window manager to activate the Sked Maker");
            QVERIFY2(keysTo == other,
                     qPrintable(QStringLiteral("after Loading Database closed X sends the keys to %1, not to the "
                                               "other program's popup")
                                    .arg(keyboard_->focusText())));
        } else if (how == Closing::Load) {
            QVERIFY(QFile::remove(holdFile()));
        } else {
            x_.closeByWindowManager(closing_);
        }
        if (!popup) {
            QVERIFY2(keyboard_->settle(closing_, program_),
                     qPrintable(modal + QStringLiteral(" did not close, or the window manager did not answer")));
        }
        if (how == Closing::Folder || how == Closing::Print) {
            // The box that follows, mapped, and the window manager's last word on it.
            QVERIFY2(program_.waitFor([this] { return !programBoxes().empty(); }),
                     qPrintable(QStringLiteral("no box after %1 closed").arg(modal)));
            QVERIFY2(keyboard_->settle(0, program_), "the window manager did not answer");
        }
        if (!popup) {
            QVERIFY2(keyboard_->focus() == other,
                     qPrintable(QStringLiteral("after %1 closed X sends the keys to %2, not to the other program")
                                    .arg(modal, keyboard_->focusText())));
        }
        if (how == Closing::Folder || how == Closing::Print) {
            // Back in the program by a click on the Sked Maker the box
            // blocks: the box comes forward with the keys.
            program_.click(skedOrigin() + QPoint(600, 20));  // right of the "Interval" box: no control there
            keyboardAt(kProgramBox, 1, "after a click on the Sked Maker behind the box");
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        // Back in the program by the window manager, as a click on it does:
        // its boxes answered, then the Sked Maker.
        keyboard_->closeOtherProgram();
        QVERIFY(program_.waitFor(
            [this] {
                const std::vector<Window> boxes = programBoxes();
                if (!boxes.empty()) {
                    x_.xdotool({"windowactivate", "--sync", QString::number(boxes.back()), "key", "Return"});
                }
                return programBoxes().empty();
            },
            qxtest::Retry::IfSettled));
        backToSkedMaker();
        quitByKey();
    }

    // A box the program shows by itself while another program has the
    // keys ("Folder selection cancelled" after the folder chooser was
    // closed from outside, "Print aborted by user" after the print dialog
    // was, the update check's question) is drawn at once: the screen shows
    // it as it painted itself. The keys stay with the other program, and
    // Return and Space typed there answer nothing; where the window
    // manager gives the box the keys anyway (fluxbox), Return and Space
    // typed at once answer nothing either. A click into the box, or on the
    // Sked Maker it blocks, gives the box the keys; Return then answers it
    // and the keys go back to the window it came from, whose shortcuts
    // work (Ctrl+F opens the Call Finder). So with openbox, metacity and
    // fluxbox, with no window manager, with one killed while the box
    // stands, and after a window manager was killed and the other program
    // took over its range of X numbers and its check window's number (a
    // window that does not name itself as the window manager's check).
    // A box with no window of ours under it, answered after a click into
    // it, gives the keys back to our window all the same, though fluxbox
    // hands them to the window used before the box (the other program)
    // as it goes.
    void boxDrawnKeysElsewhere_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("manager");
        QTest::addColumn<int>("clickBack");
        const struct {
            const char* name;
            Closing shown;
            Manager manager;
            ClickBack clickBack;
        } cases[] = {
            {"Folder selection cancelled with openbox, a click into the box", Closing::Folder, Manager::Openbox,
             ClickBack::IntoBox},
            {"Print aborted by user with openbox, a click on the Sked Maker", Closing::Print, Manager::Openbox,
             ClickBack::OnBlockedWindow},
            {"Folder selection cancelled without a window manager, a click on the Sked Maker", Closing::Folder,
             Manager::Ended, ClickBack::OnBlockedWindow},
            {"Print aborted by user without a window manager, a click into the box", Closing::Print,
             Manager::Ended, ClickBack::IntoBox},
            {"New version available! with openbox, a click into the box", Closing::Question, Manager::Openbox,
             ClickBack::IntoBox},
            {"New version available! without a window manager, a click on the Sked Maker", Closing::Question,
             Manager::Ended, ClickBack::OnBlockedWindow},
            {"New version available! after a killed window manager's range was taken over", Closing::Question,
             Manager::KilledRangeTaken, ClickBack::Nowhere},
            {"Folder selection cancelled with metacity, a click into the box", Closing::Folder, Manager::Metacity,
             ClickBack::IntoBox},
            {"New version available! with metacity, a click on the Sked Maker", Closing::Question,
             Manager::Metacity, ClickBack::OnBlockedWindow},
            {"Folder selection cancelled with fluxbox, a click into the box", Closing::Folder, Manager::Fluxbox,
             ClickBack::IntoBox},
            {"New version available! with fluxbox, a click into the box", Closing::Question, Manager::Fluxbox,
             ClickBack::IntoBox},
            {"A box on no window with fluxbox, a click into the box", Closing::LoneBox, Manager::Fluxbox,
             ClickBack::IntoBox},
            {"Folder selection cancelled, the window manager killed, a click into the box", Closing::Folder,
             Manager::Killed, ClickBack::IntoBox},
            {"New version available!, the window manager killed, a click on the Sked Maker", Closing::Question,
             Manager::Killed, ClickBack::OnBlockedWindow},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << int(c.shown) << int(c.manager) << int(c.clickBack);
        }
    }
    void boxDrawnKeysElsewhere()
    {
        QFETCH(int, shown);
        QFETCH(int, manager);
        QFETCH(int, clickBack);
        const Closing how = Closing(shown);
        const Manager wm = Manager(manager);
        const QString managerProgram = wm == Manager::Metacity  ? QStringLiteral("metacity")
                                       : wm == Manager::Fluxbox ? QStringLiteral("fluxbox")
                                                                : QStringLiteral("openbox");
        if (!qxtest::XvfbSession::hasWindowManager(managerProgram)) {
            QSKIP(qPrintable(managerProgram + QStringLiteral(" is not on the PATH (scripts/install-deps.sh installs it)")));
        }
        QVERIFY2(x_.useWindowManager(managerProgram), qPrintable(managerProgram + QStringLiteral(" did not start")));
        // A window manager that runs while the box comes.
        const bool managed = wm != Manager::Ended && wm != Manager::KilledRangeTaken;
        startProgram();
        if (QTest::currentTestFailed()) {
            return;
        }
        Window chooser = 0;
        if (how != Closing::Question && how != Closing::LoneBox) {
            openChooser(how);
            if (QTest::currentTestFailed()) {
                return;
            }
            chooser = x_.windowsTitled(how == Closing::Print ? kPrintDialog : kFolderDialog).back();
        }
        // The window the command came from, which gets the keys back.
        const Window cameFrom = x_.windowsTitled(how == Closing::Print ? kMoonGraph : kSkedMaker).back();
        Window takenOver = 0;
        if (wm == Manager::KilledRangeTaken) {
            takenOver = keyboard_->windowManagerOwn();
            QVERIFY2(takenOver != 0, "openbox names no check window");
            x_.endWindowManager(true);
            QVERIFY2(program_.waitFor([&] { return !keyboard_->exists(takenOver); }),
                     "the killed window manager's windows stayed");
            // A client that connects now gets the range the window manager had.
            keyboard_ = std::make_unique<qxtest::XKeyboard>(x_.displayName());
        } else if (wm == Manager::Ended) {
            x_.endWindowManager(false);
        }
        const Window other = keyboard_->openOtherProgram(kOtherPlace, takenOver);
        QVERIFY2(other != 0, "the other program did not get the killed window manager's check window's number");
        QVERIFY2(program_.waitFor([&] { return keyboard_->isViewable(other); }),
                 "the other program's window did not show");
        // (A click that comes before the window manager has taken the new
        // window in is its own: the user clicks again.)
        constexpr int kClicks = 3;
        bool otherHasKeys = false;
        for (int click = 1; click <= kClicks && !otherHasKeys; ++click) {
            if (managed) {
                program_.click(x_.clientRect(other).center());
            } else {
                keyboard_->giveKeyboardTo(other);
            }
            otherHasKeys = program_.waitFor([&] { return keyboard_->focus() == other; }, qxtest::Retry::IfSettled);
        }
        QVERIFY2(otherHasKeys,
                 qPrintable(QStringLiteral("the other program did not take the keyboard: X sends the keys to %1")
                                .arg(keyboard_->focusText())));
        keyboard_->watchActivationRequests(true);
        const QString title = how == Closing::Question  ? kQuestionTitle
                              : how == Closing::LoneBox ? kLoneBoxTitle
                                                        : kProgramBox;
        if (how == Closing::Question || how == Closing::LoneBox) {
            QFile ask(how == Closing::Question ? askFile() : askAloneFile());
            QVERIFY(ask.open(QIODevice::WriteOnly));
        } else {
            x_.closeByWindowManager(chooser);
        }
        QVERIFY2(program_.waitFor([&] { return !boxesTitled(title).empty(); }),
                 qPrintable(QStringLiteral("no %1 box showed").arg(title)));
        const Window box = boxesTitled(title).back();
        if (wm == Manager::Fluxbox) {
            // fluxbox gives the new box the keys: Return and Space, typed
            // at once in what was the other program a moment ago, reach it.
            QVERIFY2(program_.waitFor([&] { return keyboard_->focus() == box; }),
                     qPrintable(QStringLiteral("fluxbox did not give the box the keys: X sends them to %1")
                                    .arg(keyboard_->focusText())));
            QVERIFY(x_.xdotool({"key", "Return", "space"}));
            QVERIFY2(!program_.waitFor([&] { return boxesTitled(title).empty(); }, qxtest::Retry::IfSettled),
                     "Return or Space typed as the box came answered it");
        }
        QVERIFY2(program_.waitFor([] { return QFile::exists(boxDrawnFile()); }, qxtest::Retry::IfSettled),
                 qPrintable(title + QStringLiteral(" box: the program never painted it")));
        // (The box's latest painting: fluxbox may make it the active window
        // after its first.)
        QImage drawn;
        QVERIFY2(program_.waitFor(
                     [&] {
                         return drawn.load(boxDrawnFile())
                                && x_.pixels(x_.clientRect(box)) == drawn.convertToFormat(QImage::Format_RGB32);
                     },
                     qxtest::Retry::IfSettled),
                 qPrintable(title + QStringLiteral(" box: the screen does not show it as it painted itself")));
        // (fluxbox answers no request for a window's frame sizes.)
        if (managed && wm != Manager::Fluxbox) {
            QVERIFY2(keyboard_->settle(0, program_), "the window manager did not answer");
        }
        if (managed && wm != Manager::Fluxbox) {
            QVERIFY2(x_.hasState(box, "_NET_WM_STATE_MODAL"), "the window manager does not hold the box modal");
        }
        const bool asked = keyboard_->activationRequested(box);
        keyboard_->watchActivationRequests(false);
        QVERIFY2(!asked, "the program asked the window manager to activate the box");
        if (wm != Manager::Fluxbox) {
            QVERIFY2(keyboard_->focus() == other,
                     qPrintable(QStringLiteral("with the box drawn X sends the keys to %1, not to the other program")
                                    .arg(keyboard_->focusText())));
            // The user types on in the other program.
            QVERIFY(x_.xdotool({"key", "Return", "space"}));
            QVERIFY2(!program_.waitFor([&] { return boxesTitled(title).empty(); }, qxtest::Retry::IfSettled),
                     "Return or Space typed in the other program answered the box");
            QVERIFY2(keyboard_->focus() == other,
                     qPrintable(QStringLiteral("after Return and Space X sends the keys to %1, not to the other program")
                                    .arg(keyboard_->focusText())));
        }
        if (ClickBack(clickBack) == ClickBack::Nowhere) {
            return;
        }
        if (wm == Manager::Killed) {
            x_.endWindowManager(true);
        }
        // Back in the program by a click: the box takes the keys.
        program_.click(ClickBack(clickBack) == ClickBack::IntoBox
                           ? x_.clientRect(box).topLeft() + QPoint(6, 6)  // its margin: no control there
                           : skedOrigin() + QPoint(600, 20));  // right of the "Interval" box: no control there
        keyboardAt(title, 1, "after the click");
        if (QTest::currentTestFailed()) {
            return;
        }
        answerBoxKeysBackTo(box, cameFrom, how == Closing::Folder);
    }

    // At the end of a load the program's window must get the keyboard
    // back, and its shortcuts work without a click, when X sends the keys
    // to none of the screen's windows (the window manager parks them on a
    // window of its own, as when two windows closed at once), or to the
    // Sked Maker without the program knowing: the focus came to it while
    // Loading Database stood, the program passed it on to that window, and
    // the window manager, slow to answer, found that window gone.
    void keysAfterHeldLoad_data()
    {
        addCases("toSkedMaker", {
                                    {"the window manager focuses no window", false},
                                    {"X sends the keys to the Sked Maker unknown to the program", true},
                                });
    }
    void keysAfterHeldLoad()
    {
        QFETCH(bool, toSkedMaker);
        startProgram();
        if (QTest::currentTestFailed()) {
            return;
        }
        startHeldLoad();
        if (QTest::currentTestFailed()) {
            return;
        }
        // The window manager has done its part for the new window first.
        keyboardAt(kProgressWindow, 1, "under the load");
        if (QTest::currentTestFailed()) {
            return;
        }
        const Window keysTo = toSkedMaker ? x_.windowsTitled(kSkedMaker).back() : keyboard_->windowManagerOwn();
        QVERIFY2(keysTo != 0, "the window manager names no window of its own");
        endLoadUnderHeldWindowManager(keysTo, toSkedMaker);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY2(program_.waitFor([&] { return x_.windowsTitled(kProgressWindow).empty(); }),
                 "Loading Database did not close");
        QVERIFY2(pressUntil("ctrl+shift+l", [this] { return !x_.windowsTitled(kFolderDialog).empty(); }, 1),
                 "Ctrl+Shift+L after the load opened no folder chooser");
        keyboardAt(kFolderDialog, 1, "in the folder chooser");
        if (QTest::currentTestFailed()) {
            return;
        }
        chooseFolderAndLoad(1);
        if (QTest::currentTestFailed()) {
            return;
        }
        quitByKey();
    }

private:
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

    // With the window manager held, so that it cannot move the keyboard
    // by itself: X sends the keys to the window given while Loading
    // Database stands; when that window is the Sked Maker, the program,
    // told so, asks the window manager to activate Loading Database
    // instead. The load ends and its window goes; only then does the
    // window manager go on, and finds no window to activate.
    void endLoadUnderHeldWindowManager(Window keysTo, bool passedOn)
    {
        const Window progress = x_.windowsTitled(kProgressWindow).back();
        keyboard_->watchActivationRequests(true);
        QVERIFY(x_.pauseWindowManager());
        struct Resume {
            const qxtest::XvfbSession& x;
            qxtest::XKeyboard& keyboard;
            ~Resume()
            {
                x.resumeWindowManager();
                keyboard.watchActivationRequests(false);
            }
        } resume{x_, *keyboard_};
        keyboard_->giveKeyboardTo(keysTo);
        if (passedOn) {
            QVERIFY2(program_.waitFor([&] { return keyboard_->activationRequested(progress); }),
                     "the program did not pass the keyboard on to Loading Database");
        }
        QVERIFY(QFile::remove(holdFile()));
        QVERIFY2(program_.waitFor([&] { return !keyboard_->isViewable(progress); }),
                 "Loading Database did not close");
        QVERIFY2(keyboard_->focus() == keysTo,
                 qPrintable(QStringLiteral("X sends the keys to %1 meanwhile").arg(keyboard_->focusText())));
    }

    // Return in the box that has the keys answers it; then the window given
    // has the keys (whatever the other program or the window manager
    // does meanwhile) and takes its shortcuts: Ctrl+F opens the Call Finder.
    // With loadFollows (the folder chooser cancelled: the list is loaded
    // again), the load's end is waited for first, where it shows
    // "Loading Database" (a key pressed while it runs is lost with it).
    void answerBoxKeysBackTo(Window box, Window cameFrom, bool loadFollows)
    {
        const qint64 loadsBefore = loadsEnded();
        QVERIFY(x_.xdotool({"key", "Return"}));
        if (x_.windowManagerRunning() && x_.windowManagerName() != QLatin1String("fluxbox")) {
            QVERIFY2(keyboard_->settle(box, program_),
                     "the box did not go after Return, or the window manager did not answer");
        } else {
            QVERIFY2(program_.waitFor([&] { return !keyboard_->exists(box); }, qxtest::Retry::IfSettled),
                     "the box did not go after Return");
        }
        if (loadFollows) {
            program_.waitFor([&] { return loadsEnded() > loadsBefore; }, qxtest::Retry::IfSettled);
        }
        QVERIFY2(program_.waitFor([&] { return keyboard_->focus() == cameFrom; }, qxtest::Retry::IfSettled),
                 qPrintable(QStringLiteral("after the box X sends the keys to %1, not to the window it came from; "
                                           "windows: %2")
                                .arg(keyboard_->focusText(), x_.titles().join(QStringLiteral(", ")))));
        // (A key that comes before the program has taken the window's
        // activation in is lost, as pressUntil says: pressed again while X
        // sends the keys to that window.)
        constexpr int kPresses = 3;
        bool opened = false;
        for (int press = 1; press <= kPresses && !opened && keyboard_->focus() == cameFrom; ++press) {
            QVERIFY(x_.xdotool({"key", "ctrl+f"}));
            opened = program_.waitFor([this] { return !x_.windowsTitled(kCallFinder).empty(); },
                                      qxtest::Retry::IfSettled);
        }
        QVERIFY2(opened, qPrintable(QStringLiteral("Ctrl+F after the box opened no Call Finder; X sends the keys to %1")
                                        .arg(keyboard_->focusText())));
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

    // Waits until X sends the keys to the newest window with that title:
    // what a person sees as that window being in front and active.
    void keyboardAt(const QString& title, int round, const char* when)
    {
        const bool there = program_.waitFor(
            [&] {
                const std::vector<Window> windows = x_.windowsTitled(title);
                return !windows.empty() && keyboard_->focus() == windows.back();
            });
        QVERIFY2(there, qPrintable(roundText(round, when) + QStringLiteral(": X sends the keys to no %1 window; windows: %2")
                                                             .arg(title, x_.titles().join(QStringLiteral(", ")))));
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

    // The result list's menu, "Export All", Return in the save dialog for
    // the name it offers, "Yes" to the replace question.
    void exportAllOverOldFile(int round)
    {
        const QRect list = placeIn(skedmaker::kControls, "ResultList");
        // The run may still hold clicks as its last rows come: the click is
        // made again until the menu shows.
        const std::size_t before = keyboard_->unmanagedWindows().size();
        bool menuShown = false;
        for (int click = 0; click < 3 && !menuShown; ++click) {
            program_.click(skedOrigin() + list.topLeft() + QPoint(80, 32), 3);
            menuShown = program_.waitFor([&] { return keyboard_->unmanagedWindows().size() > before; }, qxtest::Retry::IfSettled);
        }
        QVERIFY2(menuShown, qPrintable(roundText(round, "no menu on the result list")));
        QVERIFY(x_.xdotool({"key", "Up", "Return"}));  // the last item: Export All
        QVERIFY2(program_.waitFor([this] { return !x_.windowsTitled(kSaveDialog).empty(); }),
                 qPrintable(roundText(round, "Export All showed no save dialog")));
        keyboardAt(kSaveDialog, round, "in the save dialog");
        QVERIFY(x_.xdotool({"key", "Return"}));
        QVERIFY2(program_.waitFor([this] { return x_.windowsTitled(kSaveDialog).size() == 2; }),
                 qPrintable(roundText(round, "no replace question")));
        keyboardAt(kSaveDialog, round, "in the replace question");
        QVERIFY(x_.xdotool({"key", "alt+y"}));
    }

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

int main(int argc, char** argv)
{
    return qxtest::programOrTestMain<KeyFocusXTest>(argc, argv,
                                                     [] {
                                                         qApp->installEventFilter(new LoadHold(qApp));
                                                         qApp->installEventFilter(new BoxWatch(qApp));
                                                     });
}
#include "tst_keyfocus.moc"
