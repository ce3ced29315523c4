// What was copied outlives the program: on its own Xvfb display with
// openbox and a clipboard manager of the test's own (ClipboardManagerOnX),
// the program copies a field's text or the sked's rows (Edit > Select All,
// Edit > Copy) and is quit with Ctrl+Q. Before it ends it hands the copy
// to the manager, which then keeps it: a paste after the end gives the
// copied text.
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

class QuitClipboardXTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QXTEST_SKIP_WITHOUT_X_TOOLS();
        QVERIFY(qxtest::writeProgramPreferencesWithListInHome());
    }

    void cleanup() { program_.endAfterTestFunction(); }

    void copyKeptAfterTheQuit_data()
    {
        QTest::addColumn<Copy>("copy");
        QTest::newRow("Station B's call, Ctrl+A Ctrl+C in its field") << Copy::FieldText;
        QTest::newRow("every sked row, Edit > Select All and Edit > Copy") << Copy::SkedRows;
    }
    void copyKeptAfterTheQuit()
    {
        QFETCH(Copy, copy);
        const QString error = program_.startShowing({kSkedMaker});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        qxtest::ClipboardManagerOnX manager(x_.displayName());
        QVERIFY2(manager.waitUntilManaging(qxtest::msToDeadline()), "the test's clipboard manager did not start");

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
        const QString copied = x_.clipboardText();
        if (copy == Copy::FieldText) {
            QCOMPARE(copied, QStringLiteral("Q9CLIP"));
        } else {
            QVERIFY2(copied.count(QLatin1Char('\n')) > 2, qPrintable(QStringLiteral("copied: ") + copied.left(200)));
        }

        QVERIFY(x_.xdotool({"key", "ctrl+q"}));
        QProcess& program = program_.process();
        const bool ended = program_.waitFor([&] { return program.state() == QProcess::NotRunning; },
                                            qxtest::Retry::IfSettled)
                           || program.state() == QProcess::NotRunning;
        QVERIFY2(ended, "the program stayed after Ctrl+Q");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // The hand-over is answered before the program ends: what the
        // manager has by now is all it gets.
        QCOMPARE(QString::fromUtf8(manager.kept()), copied);
        QVERIFY2(QTest::qWaitFor([&] { return manager.holdsClipboard(); }, qxtest::msToDeadline()),
                 "the clipboard manager never took the clipboard after the program's end");
        QCOMPARE(x_.clipboardText(), copied);
    }

private:
    qxtest::XvfbSession x_;
    qxtest::ProgramOnX program_{x_};
};

int main(int argc, char** argv)
{
    return qxtest::programOrTestMain<QuitClipboardXTest>(argc, argv, [] {});
}
#include "tst_quitclipboard.moc"
