// The keyboard after a dialog, with real X input (the session in
// KeyFocusOnX.h); xdotool presses keys as a person does and never clicks
// after a dialog. After each dialog, box or progress window has closed,
// the window the command came from must hold X's keyboard and take its
// shortcuts:
//
// - Edit > Viza3 File Location... (Ctrl+Shift+L), the folder holding
//   VIZA3.TXT chosen with Return, the list loaded under its progress window;
//   then Ctrl+Shift+L again opens the folder dialog again, and at the end
//   Ctrl+Q quits;
// - Export All over an old file, the replace question answered Yes, the
//   export run at once; then Ctrl+F opens the Call Finder;
// - a load whose end finds the keys nowhere, or with the Sked Maker unknown
//   to the program;
// - the quit key X sends to the Sked Maker a load blocks.
//
// The keyboard once went nowhere after such a close only now and then, so
// each path is gone through several times in one run. QX_FOCUS_ROUNDS asks
// for that many rounds of each path instead, for a longer run by hand.
#include <QtTest>

#include "KeyFocusOnX.h"  // last: Xlib's macros

using namespace keyfocus;

using qxtest::placeIn;

class KeyFocusXTest : public KeyFocusXTestBase {
    Q_OBJECT
private slots:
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
        startProgramUnderHeldLoad();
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

    // Ctrl+Q that X sends to the Sked Maker the load blocks, right behind
    // X's move of the keys to that window (the window manager held here
    // so that it cannot move them on), both come while the program reads
    // no input, and the load goes on at once: Qt reads the move, hands the
    // keys back to Loading Database, and reads the key before X has told
    // it that Loading Database has them again, its focus window still
    // Loading Database meanwhile. Qt drops the key (its window is
    // blocked), but the key is the user's: the program stops the load and
    // quits.
    void quitKeyToBlockedWindowDuringLoad()
    {
        startProgramUnderHeldLoad();
        if (QTest::currentTestFailed()) {
            return;
        }
        const Window sked = x_.windowsTitled(kSkedMaker).back();
        QVERIFY(x_.pauseWindowManager());
        struct Resume {
            const qxtest::XvfbSession& x;
            ~Resume() { x.resumeWindowManager(); }
        } resume{x_};
        QFile still(stillFile());
        QVERIFY(still.open(QIODevice::WriteOnly));
        still.close();
        QVERIFY2(program_.waitFor([] { return QFile::exists(heldStillFile()); }), "the load was not held still");
        keyboard_->giveKeyboardTo(sked);
        QVERIFY(x_.xdotool({"key", "ctrl+q"}));
        // (xdotool has ended: X has made the key's events, behind the move.)
        QVERIFY(QFile::remove(holdFile()));
        QVERIFY(QFile::remove(stillFile()));
        const bool ended = program_.waitFor([this] { return program_.process().state() == QProcess::NotRunning; },
                                            qxtest::Retry::IfSettled);
        QVERIFY2(ended, qPrintable(QStringLiteral("Ctrl+Q sent to the Sked Maker under the load did not quit; "
                                                  "windows: %1")
                                       .arg(x_.titles().join(QStringLiteral(", ")))));
        QCOMPARE(program_.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_.process().exitCode(), 0);
    }

private:
    // The program started and a load held under its "Loading Database",
    // once X sends that window the keys (the window manager has done its
    // part for the new window first).
    void startProgramUnderHeldLoad()
    {
        startProgram();
        if (QTest::currentTestFailed()) {
            return;
        }
        startHeldLoad();
        if (QTest::currentTestFailed()) {
            return;
        }
        keyboardAt(kProgressWindow, 1, "under the load");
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
};

int main(int argc, char** argv)
{
    return qxtest::programOrTestMain<KeyFocusXTest>(argc, argv, installProgramSide);
}
#include "tst_keyfocus.moc"
