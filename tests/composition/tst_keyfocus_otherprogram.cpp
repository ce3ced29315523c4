// The keyboard stays with another program the user went on in while a
// window of ours stood modal, with real X input (the session in
// KeyFocusOnX.h): when ours closes, or brings up a box of its own, the
// keys stay there until the user comes back.
#include <QtTest>

#include "KeyFocusOnX.h"  // last: Xlib's macros

using namespace keyfocus;

class KeyFocusOtherProgramXTest : public KeyFocusXTestBase {
    Q_OBJECT
private slots:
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
            clickIntoOtherProgram(other);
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

    // The program loads its station list again by itself (as after a
    // cancelled folder choice) while the user types in another program:
    // "Loading Database" shows and blocks the program's windows, but X
    // sends the keys to the other program all along, and a key typed
    // there reaches it.
    void reloadLeavesKeyboardWithOtherProgram()
    {
        startProgram();
        if (QTest::currentTestFailed()) {
            return;
        }
        keyboardAt(kSkedMaker, 1, "at the start");
        if (QTest::currentTestFailed()) {
            return;
        }
        const Window other = keyboard_->openOtherProgram(kOtherPlace);
        QVERIFY2(program_.waitFor([&] { return keyboard_->isViewable(other); }),
                 "the other program's window did not show");
        clickIntoOtherProgram(other);
        QVERIFY2(program_.waitFor([&] { return keyboard_->focus() == other && programActiveWindow() == 0; }),
                 qPrintable(QStringLiteral("the other program did not take the keyboard: X sends the keys to %1")
                                .arg(keyboard_->focusText())));
        QFile hold(holdFile());
        QVERIFY(hold.open(QIODevice::WriteOnly));
        hold.close();
        QFile reload(reloadFile());
        QVERIFY(reload.open(QIODevice::WriteOnly));
        reload.close();
        QVERIFY2(program_.waitFor([this] {
                     const std::vector<Window> shown = x_.windowsTitled(kProgressWindow);
                     return !shown.empty() && keyboard_->isViewable(shown.back());
                 }),
                 "the reload showed no Loading Database");
        // The window manager's last word on the new window.
        QVERIFY2(keyboard_->settle(0, program_), "the window manager did not answer");
        QVERIFY2(keyboard_->focus() == other,
                 qPrintable(QStringLiteral("with Loading Database shown X sends the keys to %1, not to the other "
                                           "program")
                                .arg(keyboard_->focusText())));
        // The user types on in the other program.
        keyboard_->otherProgramGotKey();
        QVERIFY(x_.xdotool({"key", "a"}));
        QVERIFY2(program_.waitFor([this] { return keyboard_->otherProgramGotKey(); }, qxtest::Retry::IfSettled),
                 qPrintable(QStringLiteral("a key typed did not reach the other program: X sends the keys to %1")
                                .arg(keyboard_->focusText())));
        const qint64 before = loadsEnded();
        QVERIFY(QFile::remove(holdFile()));
        QVERIFY2(program_.waitFor([&] { return loadsEnded() > before; }), "the reload did not end");
        QVERIFY2(keyboard_->settle(0, program_), "the window manager did not answer");
        QVERIFY2(keyboard_->focus() == other,
                 qPrintable(QStringLiteral("after the reload X sends the keys to %1, not to the other program")
                                .arg(keyboard_->focusText())));
        keyboard_->closeOtherProgram();
        backToSkedMaker();
        quitByKey();
    }
};

int main(int argc, char** argv)
{
    return qxtest::programOrTestMain<KeyFocusOtherProgramXTest>(argc, argv, installProgramSide);
}
#include "tst_keyfocus_otherprogram.moc"
