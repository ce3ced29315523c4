// What was copied outlives the program: on its own Xvfb display with
// openbox and a clipboard manager of the test's own (ClipboardManagerOnX),
// the program copies a field's text or the sked's rows (Edit > Select All,
// Edit > Copy) and is quit with Ctrl+Q. Before it ends it hands the copy
// to the manager, which then keeps it: a paste after the end gives the
// copied text. A manager that goes away without an answer, at the request
// or while the program waits for the answer, ends the program's wait for it.
//
// Offscreen has no clipboard to hand over.
#include <QtTest>

#include <QProcess>

#include "ProgramOnXPreferences.h"
#include "SkedMakerLayout.h"
#include "ProgramOnX.h"
#include "ClipboardManagerOnX.h"  // last: Xlib's macros

namespace {

const QString& kSkedMaker = qxtest::kSkedMakerTitle;

enum class Copy { FieldText, SkedRows };

}  // namespace

Q_DECLARE_METATYPE(Copy)
Q_DECLARE_METATYPE(qxtest::ClipboardManagerOnX::OnSave)

class QuitClipboardXTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QXTEST_SKIP_WITHOUT_X_TOOLS();
        QVERIFY(qxtest::writeProgramPreferencesWithListInHome());
    }

    void cleanup() { program_.endAfterTestFunction(); }

    void quitHandsTheCopyToTheManager_data()
    {
        using Manager = qxtest::ClipboardManagerOnX;
        QTest::addColumn<Copy>("copy");
        QTest::addColumn<Manager::OnSave>("onSave");
        QTest::newRow("Station B's call, Ctrl+A Ctrl+C in its field") << Copy::FieldText << Manager::OnSave::Keeps;
        QTest::newRow("every sked row, Edit > Select All and Edit > Copy")
            << Copy::SkedRows << Manager::OnSave::Keeps;
        QTest::newRow("Station B's call, the manager goes away unanswered")
            << Copy::FieldText << Manager::OnSave::GoesAway;
    }
    void quitHandsTheCopyToTheManager()
    {
        using Manager = qxtest::ClipboardManagerOnX;
        QFETCH(Copy, copy);
        QFETCH(Manager::OnSave, onSave);
        const QString error = program_.startShowing({kSkedMaker});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        Manager manager(x_.displayName(), onSave);
        QVERIFY2(manager.waitUntilManaging(qxtest::msToDeadline()), "the test's clipboard manager did not start");

        QString copied;
        copyInProgram(copy, &copied);
        if (QTest::currentTestFailed()) {
            return;
        }

        QVERIFY(x_.xdotool({"key", "ctrl+q"}));
        QProcess& program = program_.process();
        const bool goesAway = onSave == Manager::OnSave::GoesAway;
        // A program still waiting for a manager that has gone sleeps: the
        // wait then ends once it has settled.
        const bool ended = program_.waitFor([&] { return program.state() == QProcess::NotRunning; },
                                            goesAway ? qxtest::Retry::IfSettled : qxtest::Retry::No)
                           || program.state() == QProcess::NotRunning;
        QVERIFY2(ended, goesAway ? "the program waited on for the clipboard manager gone"
                                 : "the program stayed after Ctrl+Q");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(manager.askedToSave(), 1);
        if (goesAway) {
            return;
        }
        // The hand-over is answered before the program ends: what the
        // manager has by now is all it gets.
        QCOMPARE(QString::fromUtf8(manager.kept()), copied);
        QVERIFY2(QTest::qWaitFor([&] { return manager.holdsClipboard(); }, qxtest::msToDeadline()),
                 "the clipboard manager never took the clipboard after the program's end");
        QCOMPARE(x_.clipboardText(), copied);
    }

    // A manager that dies in the middle of the hand-over: it holds the
    // save unanswered until the program sits waiting for its answer, then
    // goes. Its going is the event that ends the program's wait: once the
    // X server has taken the going in, the program ends without sitting
    // still again. (A program that missed the going would sleep on until
    // Qt's time-out, with nothing left on its way to it.)
    void quitEndsAsTheManagerGoes()
    {
        using Manager = qxtest::ClipboardManagerOnX;
        // A program whose wait ran to Qt's time-out before the test saw it
        // waiting (a starved test) shows nothing of the going: it is
        // started anew.
        for (int attempt = 1; qxtest::msToDeadline() > 0; ++attempt) {
            const QString error = program_.startShowing({kSkedMaker});
            QVERIFY2(error.isEmpty(), qPrintable(error));
            Manager manager(x_.displayName(), Manager::OnSave::StaysSilent);
            QVERIFY2(manager.waitUntilManaging(qxtest::msToDeadline()), "the test's clipboard manager did not start");
            QString copied;
            copyInProgram(Copy::FieldText, &copied);
            if (QTest::currentTestFailed()) {
                return;
            }

            QVERIFY(x_.xdotool({"key", "ctrl+q"}));
            QProcess& program = program_.process();
            QVERIFY2(program_.waitFor([&] { return manager.askedToSave() > 0; }),
                     "the program never asked the clipboard manager to save");
            // The program waits for the answer: it, its server and its
            // window manager settle with it still running.
            const bool endedUnanswered = program_.waitFor([&] { return !program_.running(); },
                                                          qxtest::Retry::IfSettled)
                                         || !program_.running();
            if (endedUnanswered) {
                QCOMPARE(program.exitCode(), 0);
                qInfo("try %d: the program's wait ran out before the test saw it waiting", attempt);
                continue;
            }
            QCOMPARE(manager.saved(), 0);

            manager.goAway();
            QVERIFY2(QTest::qWaitFor([&] { return manager.goneFromServer(); }, qxtest::msToDeadline()),
                     "the X server kept the clipboard manager after its connection ended");
            const bool ended = program_.waitFor([&] { return !program_.running(); }, qxtest::Retry::IfSettled)
                               || !program_.running();
            QVERIFY2(ended, "the program sat waiting for the clipboard manager that had gone");
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
            QCOMPARE(manager.askedToSave(), 1);
            return;
        }
        QFAIL("the program's wait never lasted until the test saw it");
    }

private:
    // Copies a field's text or the sked's rows in the Sked Maker (the
    // program showing it) and reads the copy off the clipboard.
    void copyInProgram(Copy copy, QString* copied)
    {
        const QPoint origin = program_.contentOrigin(kSkedMaker, skedmaker::kLayoutSize.height());
        x_.clearClipboard();
        if (copy == Copy::FieldText) {
            program_.click(origin + qxtest::inside(qxtest::placeIn(skedmaker::kControls, "DxCallsign")));
            QVERIFY(x_.xdotool({"key", "ctrl+a", "BackSpace"}));
            QVERIFY(x_.xdotool({"type", "Q9CLIP"}));
            QVERIFY(x_.xdotool({"key", "ctrl+a", "ctrl+c"}));
        } else {
            program_.calculateSked(origin);
            const QRect list = qxtest::placeIn(skedmaker::kControls, "ResultList");
            program_.click(origin + list.topLeft() + QPoint(80, 32));
            QVERIFY(x_.xdotool({"key", "ctrl+a", "ctrl+c"}));
        }
        *copied = program_.copiedText();
        if (copy == Copy::FieldText) {
            QCOMPARE(*copied, QStringLiteral("Q9CLIP"));
        } else {
            QVERIFY2(copied->count(QLatin1Char('\n')) > 2, qPrintable(QStringLiteral("copied: ") + copied->left(200)));
        }
    }

    qxtest::XvfbSession x_;
    qxtest::ProgramOnX program_{x_};
};

int main(int argc, char** argv)
{
    return qxtest::programOrTestMain<QuitClipboardXTest>(argc, argv, [] {});
}
#include "tst_quitclipboard.moc"
