// Quit right after a sound, while the sound server holds the audio system
// (it takes the connection and never answers): the program, run as main runs
// it, in processes of its own with their own folders, ends without waiting
// for the server, and says so in its debug log; it ends with status 0, its
// settings written and its tracking socket files removed. A quit that waited
// for the server would end only once the audio system gave up (half a
// minute), and without that line: the test tells the two apart by what the
// program reports, not by a deadline that a busy machine could pass.
#include <QtTest>

#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Guard.h"
#include "Menu.h"
#include "PrefsModule.h"
#include "ProgramInChild.h"
#include "SilentSoundServer.h"
#include "SocketTestSupport.h"
#include "Sound.h"
#include "TrackingHooks.h"
#include "WaitFor.h"

namespace {

// Programs quit in one run of the test, side by side (each with a server of
// its own). The same check made 20 times in a row is a matter for the hand.
constexpr int kPrograms = 4;
// Every wait of the case together (the programs' starts, the sound threads
// reaching their servers, the sockets, each program's end after Quit): a
// guard against a hang only, inside the test's CTest time-out (120 s), so
// that a hang fails with the test's own message. Each wait ends as soon as
// what it waits for happens; a slow machine is no fault, and a quit that
// waits for the server shows by what the program reports.
constexpr int kCaseGuardMs = 105000;

const QString kPreferenceFile = QStringLiteral("Quorvane X Preferences");

// The child's part, before the program runs as main runs it (its tracking
// sockets in its own folder): on the test platform with its sound forced on
// (the offscreen platform would keep it silent). It beeps once at start; a
// line on its standard input is the user choosing Quit.
void beforeProgramRun()
{
    // A home locator stored, as after the first start: no Preferences dialog waits.
    PrefsModule::SetName(kPreferenceFile, QStringLiteral("????"));
    PrefsModule::SetStringValue(QStringLiteral("HomeLocator"), QStringLiteral("IO91wm"), false);
    PrefsModule::resetForTesting();
    qx::Sound::setSilentForTesting(false);
    QTimer::singleShot(0, [] { qx::Sound::beep(); });
    auto* quitRequest = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(quitRequest, &QSocketNotifier::activated, quitRequest, [quitRequest] {
        quitRequest->setEnabled(false);
        Menu::instance().doCommand(QStringLiteral("FileQuit"), nullptr);
    });
}

// One program with its folders and its silent server.
struct Program {
    explicit Program(const QString& root)
        : server(withFolders(root) + QStringLiteral("/runtime/pulse")), config(root + QStringLiteral("/config")),
          sockets(root + QStringLiteral("/sockets"))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
        environment.insert(QStringLiteral("PULSE_SERVER"), QString::fromLocal8Bit(server.address()));
        process.setProcessEnvironment(environment);
        // Its debug log is read by the test.
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        process.start(QCoreApplication::applicationFilePath(), qxtest::programRunArguments(sockets));
    }

    QString socketFile(const QString& name) const { return QDir(sockets).filePath(name); }

    static QString withFolders(const QString& root)
    {
        for (const char* sub : {"home", "config", "runtime", "sockets"}) {
            QDir(root).mkpath(QString::fromLatin1(sub));
        }
        QFile::setPermissions(root + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return root;
    }

    qxtest::SilentSoundServer server;
    QString config;
    QString sockets;
    QProcess process;
};

}  // namespace

class QuitAfterSoundTest : public QObject {
    Q_OBJECT
private slots:
    void quitEndsWhileTheServerHoldsTheSound()
    {
        const QDeadlineTimer guard(kCaseGuardMs);
        const auto left = [&guard] { return int(guard.remainingTime()); };
        QTemporaryDir root;
        std::vector<std::unique_ptr<Program>> programs;
        for (int i = 0; i < kPrograms; ++i) {
            programs.push_back(std::make_unique<Program>(root.filePath(QString::number(i))));
            QVERIFY(programs.back()->server.listening());
        }
        for (const auto& p : programs) {
            QVERIFY(p->process.waitForStarted(left()));
            // The sound thread is inside the audio system, waiting on the server.
            QX_TRY_VERIFY(p->server.connections() > 0, left());
            // Its tracking sockets listen (start-up makes them after the first sound).
            for (const QString& name : {TrackingHooks::kSock1Name, TrackingHooks::kSock2Name}) {
                QX_TRY_VERIFY2(sockettest::isSocketFile(p->socketFile(name)), qPrintable(name), left());
            }
            // Quit comes at once, while the server still holds the sound.
            QCOMPARE(p->server.givenUp(), 0);
            p->process.write("quit\n");
        }
        for (const auto& p : programs) {
            // (It may have ended while the test waited for the others.)
            QX_TRY_VERIFY2(p->process.state() == QProcess::NotRunning, "the program never ended after Quit",
                           left());
            const QByteArray log = p->process.readAllStandardError();
            QVERIFY2(p->process.exitStatus() == QProcess::NormalExit && p->process.exitCode() == 0, log.constData());
            // It ended without waiting for the server, and says so.
            QVERIFY2(log.contains(qx::Sound::kThreadLeftText), log.constData());
            // Quitting wrote the settings and removed the socket files before the process ended.
            QVERIFY(QFileInfo(p->config + u'/' + kPreferenceFile).isFile());
            for (const QString& name : {TrackingHooks::kSock1Name, TrackingHooks::kSock2Name}) {
                QVERIFY2(!QFileInfo::exists(p->socketFile(name)), qPrintable(name));
            }
        }
    }
};

int main(int argc, char** argv)
{
    return qxtest::programOrTestMain<QuitAfterSoundTest>(argc, argv, beforeProgramRun);
}

#include "tst_quitaftersound.moc"
