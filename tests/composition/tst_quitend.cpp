// The end after a quit, the program run as main runs it in a process of its
// own: once the quit has closed the windows and written the settings, the
// process ends without taking apart what the windows held (the Sked
// Maker's call lists, millions of rows with the longest station list, kept
// the process for seconds after its windows went when deleted row by row):
// the window closed by the quit is never deleted, the status is 0, the
// settings (with the choices made during the run) are written and the
// tracking socket files removed.
#include <QtTest>

#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdio>

#include "GlobalsModule.h"
#include "Menu.h"
#include "PreferenceRecords.h"
#include "PrefsModule.h"
#include "ProgramInChild.h"
#include "SkedMakerWin.h"
#include "TrackingHooks.h"
#include "WaitFor.h"

namespace {

// A guard against a hang only, inside the test's CTest time-out (120 s).
constexpr int kGuardMs = 90000;

const QString kPreferenceFile = QStringLiteral("Quorvane X Preferences");
// The file the child writes when its Sked Maker is deleted.
const char kDeletedMarkEnv[] = "QX_TEST_DELETED_MARK";

// The child's part: a stored home, the Sked Maker opened at start; a line
// on its standard input is the user choosing another band and Quit, and the
// window's deletion, should it come, leaves a mark.
void beforeProgramRun()
{
    PrefsModule::SetName(kPreferenceFile, QStringLiteral("????"));
    PrefsModule::SetStringValue(QStringLiteral("HomeLocator"), QStringLiteral("IO91wm"), false);
    PrefsModule::SetBooleanValue(QStringLiteral("OpenSkedMaker"), true, false);
    PrefsModule::resetForTesting();
    auto* quitRequest = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(quitRequest, &QSocketNotifier::activated, quitRequest, [quitRequest] {
        quitRequest->setEnabled(false);
        if (SkedMakerWin* window = SkedMakerWin::openInstance()) {
            QObject::connect(window, &QObject::destroyed, [] {
                QFile mark(QString::fromLocal8Bit(qgetenv(kDeletedMarkEnv)));
                mark.open(QIODevice::WriteOnly);
            });
            std::fputs("open\n", stdout);
            std::fflush(stdout);
        }
        GlobalsModule::gBand = 1296;  // as Preferences' OK sets it; the file has it after the quit only
        Menu::instance().doCommand(QStringLiteral("FileQuit"), nullptr);
    });
}

}  // namespace

class QuitEndTest : public QObject {
    Q_OBJECT
private slots:
    void quitEndsWithoutTakingTheWindowsApart()
    {
        const QDeadlineTimer guard(kGuardMs);
        const auto left = [&guard] { return int(guard.remainingTime()); };
        const qxtest::ProgramFolders folders;
        QVERIFY(folders.made());
        const QString mark = folders.path("deleted");
        const QString sockets = folders.path("sockets");
        QProcessEnvironment environment = folders.environment();
        environment.insert(QString::fromLatin1(kDeletedMarkEnv), mark);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(), qxtest::programRunArguments(sockets));
        QVERIFY(program.waitForStarted(left()));
        // Start-up has made its tracking sockets, and opens the Sked Maker after them.
        for (const QString& name : {TrackingHooks::kSock1Name, TrackingHooks::kSock2Name}) {
            QX_TRY_VERIFY2(QFileInfo::exists(QDir(sockets).filePath(name)), qPrintable(name), left());
        }
        QX_TRY_VERIFY(QFileInfo(folders.path("config/") + kPreferenceFile).isFile(), left());
        program.write("quit\n");
        QX_TRY_VERIFY2(program.state() == QProcess::NotRunning, "the program never ended after Quit", left());
        const QByteArray output = program.readAllStandardOutput();
        const QByteArray log = program.readAllStandardError();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, log.constData());
        QVERIFY2(output.contains("open"), "the Sked Maker was not open at the quit");
        QVERIFY2(!QFileInfo::exists(mark), "the Sked Maker closed by the quit was taken apart before the end");
        for (const QString& name : {TrackingHooks::kSock1Name, TrackingHooks::kSock2Name}) {
            QVERIFY2(!QFileInfo::exists(QDir(sockets).filePath(name)), qPrintable(name));
        }
        QFile preferences(folders.path("config/") + kPreferenceFile);
        QVERIFY(preferences.open(QIODevice::ReadOnly));
        const QByteArray stored = preferences.readAll();
        QVERIFY2(stored.contains(qxtest::wholeRecord("Band", "00000510")),
                 "the band chosen during the run was not kept");
        QVERIFY2(stored.contains(qxtest::textRecord("HomeLocator", "IO91wm")), "the stored home was not kept");
    }
};

int main(int argc, char** argv)
{
    return qxtest::programOrTestMain<QuitEndTest>(argc, argv, beforeProgramRun);
}

#include "tst_quitend.moc"
