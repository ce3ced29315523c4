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
// Offscreen windows have no window manager and no X focus: the gap cannot
// show there.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

#include "Dialogs.h"
#include "MultiColumnCopyBox.h"
#include "PrefsModule.h"
#include "ProgramOnXPreferences.h"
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

// The program's side, in the program's process: F12 on the Sked Maker
// fills its list and chooses Export All (the save dialog answered with
// exportPath()), Esc coming at the export's first yield. When the stop
// message shows, before its window is mapped, Ctrl+Q is pressed by
// xdotool: X sends it to the Sked Maker. The message's text is written to
// messageFile() as it closes.
class GapDriver : public QObject {
public:
    explicit GapDriver(QObject* parent) : QObject(parent)
    {
        dialogs_.queueSaveFileAnswer(exportPath());
        dialogs_.showMessageBoxes();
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
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box != nullptr && event->type() == QEvent::Show && !keyed_) {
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
};

}  // namespace

class QuitKeyGapXTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QXTEST_SKIP_WITHOUT_X_TOOLS();
        QVERIFY(qxtest::writeProgramPreferencesWithListInHome());
    }

    void cleanup() { program_.endAfterTestFunction(); }

    void quitKeyInTheGapBeforeTheStopMessageQuits()
    {
        const QString error = program_.startShowing({kSkedMaker});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        qxtest::XKeyboard keyboard(x_.displayName());
        QVERIFY(keyboard.isOpen());
        QVERIFY2(program_.waitFor([&] {
                     const std::vector<Window> sked = x_.windowsTitled(kSkedMaker);
                     return !sked.empty() && keyboard.focus() == sked.back();
                 }),
                 qPrintable(QStringLiteral("X sends the keys to %1, not the Sked Maker").arg(keyboard.focusText())));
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

private:
    qxtest::XvfbSession x_;
    qxtest::ProgramOnX program_{x_};
};

int main(int argc, char** argv)
{
    return qxtest::programOrTestMain<QuitKeyGapXTest>(argc, argv, [] {
        qApp->installEventFilter(new GapDriver(qApp));
    });
}
#include "tst_quitkeygap.moc"
