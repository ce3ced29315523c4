// Quit right after a sound, while the sound server holds the audio system
// (it takes the connection and never answers): the program, run as main runs
// it, in processes of its own with their own folders, ends at once with
// status 0 and its settings written; it neither lingers until the server
// gives up nor crashes in the libraries' cleanup at exit.
#include <QtTest>

#include <QDeadlineTimer>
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
#include "Sound.h"
#include "TestEnvironment.h"
#include "TrackingHooks.h"

namespace {

// Programs quit in one run of the test, side by side (each with a server of
// its own). The same check made 20 times in a row is a matter for the hand.
constexpr int kPrograms = 4;
// Until the sound thread reaches its server: a wait for an effect.
constexpr int kReachServerMs = 60000;
// From Quit to the end of the process. The audio system holds the sound
// thread about half a minute, and a quit that waits for it lingers 15 s and
// more: this bound lies well below that and far above a quit's own work on
// a busy machine.
constexpr int kQuitEndsMs = 10000;

const QString kPreferenceFile = QStringLiteral("Quorvane X Preferences");

// The child's part: the program as main runs it (its tracking sockets in
// its own folder), on the test platform with its sound forced on (the
// offscreen platform would keep it silent). It beeps once at start; a line
// on its standard input is the user choosing Quit.
int programRun(int argc, char** argv)
{
    return qxtest::runProgramInChild(argc, argv, [] {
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
    });
}

// One program with its folders and its silent server.
struct Program {
    explicit Program(const QString& root)
        : server(withFolders(root) + QStringLiteral("/runtime/pulse")), config(root + QStringLiteral("/config"))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
        environment.insert(QStringLiteral("PULSE_SERVER"), QString::fromLocal8Bit(server.address()));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QCoreApplication::applicationFilePath(),
                      qxtest::programRunArguments(root + QStringLiteral("/sockets")));
    }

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
    QProcess process;
};

}  // namespace

class QuitAfterSoundTest : public QObject {
    Q_OBJECT
private slots:
    void quitEndsWhileTheServerHoldsTheSound()
    {
        QTemporaryDir root;
        std::vector<std::unique_ptr<Program>> programs;
        for (int i = 0; i < kPrograms; ++i) {
            programs.push_back(std::make_unique<Program>(root.filePath(QString::number(i))));
            QVERIFY(programs.back()->server.listening());
        }
        for (const auto& p : programs) {
            QVERIFY(p->process.waitForStarted());
            // The sound thread is inside the audio system, waiting on the server.
            QTRY_VERIFY_WITH_TIMEOUT(p->server.connections() > 0, kReachServerMs);
        }
        for (const auto& p : programs) {
            QCOMPARE(p->server.givenUp(), 0);  // still waiting as Quit comes
            p->process.write("quit\n");
        }
        const QDeadlineTimer quitEnds(kQuitEndsMs);
        for (const auto& p : programs) {
            QVERIFY2(p->process.waitForFinished(int(std::max<qint64>(quitEnds.remainingTime(), 0))),
                     "the program lingered after Quit");
            QCOMPARE(p->process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->process.exitCode(), 0);
            // Quitting wrote the settings before the process ended.
            QVERIFY(QFileInfo(p->config + u'/' + kPreferenceFile).isFile());
        }
    }
};

int main(int argc, char** argv)
{
    if (qxtest::isProgramRun(argc, argv)) {
        return programRun(argc, argv);
    }
    qxtest::TestEnvironment environment;
    QApplication app(argc, argv);
    QuitAfterSoundTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quitaftersound.moc"
