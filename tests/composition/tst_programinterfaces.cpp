// The program started as a user starts it (main's own path, in a process of
// its own): the fields and text boxes a screen reader reads are read through
// the program's own interfaces (Qt's own for a field never answers a word
// asked at its end, and stops the whole program), not only where a test
// installs them.
#include <QtTest>

#include <QAccessible>
#include <QLineEdit>
#include <QProcess>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>

#include "AppHooks.h"
#include "CallFinderWin.h"
#include "LineEditAccessible.h"
#include "LongTextArea.h"
#include "LongTextAreaAccessible.h"
#include "Menu.h"
#include "ProgramInChild.h"
#include "TrackingHooks.h"
#include "WaitFor.h"

namespace {

// A guard against a hang only, inside the test's CTest time-out (120 s).
constexpr int kGuardMs = 90000;

void say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The child's part: a line on its standard input opens the Call Finder as
// its menu item does; the child tells whose interface reads its "Partial
// Call" field and its boxes, and quits.
void beforeProgramRun()
{
    auto* request = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(request, &QSocketNotifier::activated, request, [request] {
        request->setEnabled(false);
        AppHooks::call(AppHooks::hooks().showCallFinder);
        CallFinderWin* window = CallFinderWin::openInstance();
        if (window == nullptr) {
            say("no Call Finder");
        } else {
            const bool fieldOurs = dynamic_cast<qx::LineEditAccessible*>(
                                       QAccessible::queryAccessibleInterface(window->PartialField()))
                                   != nullptr;
            say(fieldOurs ? "field: ours" : "field: Qt's");
            for (qx::LongTextArea* box : {window->ResultField(), window->HasMoon()}) {
                const bool boxOurs =
                    dynamic_cast<qx::LongTextAreaAccessible*>(QAccessible::queryAccessibleInterface(box)) != nullptr;
                say(boxOurs ? "box: ours" : "box: Qt's");
            }
        }
        Menu::instance().doCommand(QStringLiteral("FileQuit"), nullptr);
    });
}

}  // namespace

class ProgramInterfacesTest : public QObject {
    Q_OBJECT
private slots:
    void fieldsAndBoxesReadThroughOurs()
    {
        const QDeadlineTimer guard(kGuardMs);
        const auto left = [&guard] { return int(guard.remainingTime()); };
        const qxtest::ProgramFolders folders;
        QVERIFY(folders.made());
        const QString sockets = folders.path("sockets");
        QProcess program;
        program.setProcessEnvironment(folders.environment());
        program.start(QCoreApplication::applicationFilePath(), qxtest::programRunArguments(sockets));
        QVERIFY(program.waitForStarted(left()));
        // Start-up has made its tracking sockets: the program runs.
        for (const QString& name : {TrackingHooks::kSock1Name, TrackingHooks::kSock2Name}) {
            QX_TRY_VERIFY2(QFileInfo::exists(QDir(sockets).filePath(name)), qPrintable(name), left());
        }
        program.write("read\n");
        QX_TRY_VERIFY2(program.state() == QProcess::NotRunning, "the program never ended after Quit", left());
        const QByteArray told = program.readAllStandardOutput();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 program.readAllStandardError().constData());
        QCOMPARE(told, QByteArray("field: ours\nbox: ours\nbox: ours\n"));
    }
};

int main(int argc, char** argv)
{
    return qxtest::programOrTestMain<ProgramInterfacesTest>(argc, argv, beforeProgramRun);
}

#include "tst_programinterfaces.moc"
