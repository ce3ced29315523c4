#pragma once
// The steps of the key-focus tests of a box the program shows by itself
// while the user works in another program (tst_keyfocus_box*.cpp), one
// test for each group of window managers, so that each runs in its time.
#include "KeyFocusOnX.h"  // last: Xlib's macros

namespace keyfocus {

// The window managers of a group of rows: openbox (also killed while the
// box stands), metacity, fluxbox or icewm, or none running when the box
// comes.
enum class BoxGroup { Openbox, OtherManagers, NoManager };

inline BoxGroup groupOf(Manager manager)
{
    switch (manager) {
    case Manager::Metacity:
    case Manager::Fluxbox:
    case Manager::Icewm:
        return BoxGroup::OtherManagers;
    case Manager::Ended:
    case Manager::KilledRangeTaken:
        return BoxGroup::NoManager;
    case Manager::Openbox:
    case Manager::Killed:
        break;
    }
    return BoxGroup::Openbox;
}

// A box the program shows by itself while another program has the
// keys ("Folder selection cancelled" after the folder chooser was
// closed from outside, "Print aborted by user" after the print dialog
// was, the update check's question) is drawn at once: the screen shows
// it as it painted itself. The keys stay with the other program, and
// Return, Space, Esc and the keypad's Enter typed there answer nothing;
// where the window manager gives the box the keys anyway (fluxbox), those
// typed at once answer nothing either. A click into the box, or on the
// Sked Maker it blocks, gives the box the keys; Return then answers it
// and the keys go back to the window it came from, whose shortcuts
// work (Ctrl+F opens the Call Finder). So with openbox, metacity and
// fluxbox, with no window manager, with one killed while the box
// stands, and after a window manager was killed and the other program
// took over its range of X numbers and its check window's number (a
// window that does not name itself as the window manager's check).
// The box activated and closed by the window manager (its window list,
// its close button) gives the keys back as well. A box with no window
// of ours under it, answered after a click into it, gives the keys back to our window all the same, though fluxbox
// hands them to the window used before the box (the other program) as
// it goes, before the program looks (QuickWindowManager).
class BoxDrawnXTestBase : public KeyFocusXTestBase {
protected:
    // The rows of the group, with openbox, with metacity or fluxbox, or
    // with no window manager running when the box comes.
    static void addBoxRows(BoxGroup group)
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
            {"New version available! with metacity, activated and closed by the window manager",
             Closing::Question, Manager::Metacity, ClickBack::ByWindowManager},
            {"Folder selection cancelled with icewm, a click into the box", Closing::Folder, Manager::Icewm,
             ClickBack::IntoBox},
            {"New version available! with icewm, a click into the box", Closing::Question, Manager::Icewm,
             ClickBack::IntoBox},
            {"New version available! with icewm, a click on its title bar, closed by the window manager",
             Closing::Question, Manager::Icewm, ClickBack::OnTitleBar},
            {"Folder selection cancelled, the window manager killed, a click into the box", Closing::Folder,
             Manager::Killed, ClickBack::IntoBox},
            {"New version available!, the window manager killed, a click on the Sked Maker", Closing::Question,
             Manager::Killed, ClickBack::OnBlockedWindow},
        };
        for (const auto& c : cases) {
            if (groupOf(c.manager) == group) {
                QTest::newRow(c.name) << int(c.shown) << int(c.manager) << int(c.clickBack);
            }
        }
    }
    // One row's steps.
    void boxDrawnKeysElsewhere()
    {
        QFETCH(int, shown);
        QFETCH(int, manager);
        QFETCH(int, clickBack);
        const Closing how = Closing(shown);
        const Manager wm = Manager(manager);
        const QString managerProgram = wm == Manager::Metacity  ? QStringLiteral("metacity")
                                       : wm == Manager::Fluxbox ? QStringLiteral("fluxbox")
                                       : wm == Manager::Icewm   ? QStringLiteral("icewm")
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
            // fluxbox gives the new box the keys: Return, Space, Esc and
            // the keypad's Enter, typed at once in what was the other
            // program a moment ago, reach it.
            QVERIFY2(program_.waitFor([&] { return keyboard_->focus() == box; }),
                     qPrintable(QStringLiteral("fluxbox did not give the box the keys: X sends them to %1")
                                    .arg(keyboard_->focusText())));
            QVERIFY(x_.xdotool({"key", "Return", "space", "Escape", "KP_Enter"}));
            QVERIFY2(!program_.waitFor([&] { return boxesTitled(title).empty(); }, qxtest::Retry::IfSettled),
                     "Return, Space, Esc or the keypad's Enter typed as the box came answered it");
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
            QVERIFY(x_.xdotool({"key", "Return", "space", "Escape", "KP_Enter"}));
            QVERIFY2(!program_.waitFor([&] { return boxesTitled(title).empty(); }, qxtest::Retry::IfSettled),
                     "Return, Space, Esc or the keypad's Enter typed in the other program answered the box");
            QVERIFY2(keyboard_->focus() == other,
                     qPrintable(QStringLiteral("after those keys X sends the keys to %1, not to the other program")
                                    .arg(keyboard_->focusText())));
        }
        if (ClickBack(clickBack) == ClickBack::Nowhere) {
            return;
        }
        if (wm == Manager::Killed) {
            x_.endWindowManager(true);
        }
        // Back in the program by a click (or the window manager's
        // activation): the box takes the keys.
        const ClickBack where = ClickBack(clickBack);
        if (where == ClickBack::ByWindowManager) {
            QVERIFY(x_.xdotool({"windowactivate", QString::number(box)}));
        } else if (where == ClickBack::OnTitleBar) {
            program_.click(x_.titleBarPoint(box));
        } else {
            program_.click(where == ClickBack::IntoBox ? x_.clientRect(box).topLeft() + QPoint(6, 6)  // its margin
                                                       : skedOrigin() + QPoint(600, 20));  // right of "Interval"
        }
        keyboardAt(title, 1, "after the click");
        if (QTest::currentTestFailed()) {
            return;
        }
        answerBoxKeysBackTo(box, cameFrom, how == Closing::Folder,
                            where == ClickBack::ByWindowManager || where == ClickBack::OnTitleBar);
    }

    // Return in the box that has the keys answers it (or, byWindowManager,
    // the window manager closes it); then the window given has the keys
    // (whatever the other program or the window manager does meanwhile)
    // and takes its shortcuts: Ctrl+F opens the Call Finder. With
    // loadFollows (the folder chooser cancelled: the list is loaded
    // again), the load's end is waited for first, where it shows
    // "Loading Database" (a key pressed while it runs is lost with it).
    void answerBoxKeysBackTo(Window box, Window cameFrom, bool loadFollows, bool byWindowManager = false)
    {
        const qint64 loadsBefore = loadsEnded();
        if (byWindowManager) {
            x_.closeByWindowManager(box);
        } else {
            QVERIFY(x_.xdotool({"key", "Return"}));
        }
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
};

}  // namespace keyfocus
