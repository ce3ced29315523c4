// How the program ends after a sound, run as main runs it in a process of its
// own, with its own folders and sound server:
// - its X display lost (the X server killed) while the sound server holds the
//   sound (it takes the connection and never answers): the process ends with
//   status 1 without waiting for the server, says so in its debug log, and
//   leaves its settings file as it was. An end that waited would come only
//   once the audio system gave up (half a minute), at times with a crash, and
//   without that line: the test tells the two apart by what the program
//   reports, not by a deadline that a busy machine could pass.
// - a quit while no sound plays, after a sound the audio system refused at
//   once (no sound server runs): status 0 and no word of a held sound thread,
//   also under a clock set by faketime with the steady clock left real (a
//   timed wait there ends at once).
#include <QtTest>

#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

#include "Menu.h"
#include "PrefsModule.h"
#include "ProgramInChild.h"
#include "SilentSoundServer.h"
#include "Sound.h"
#include "TrackingHooks.h"
#include "WaitFor.h"
#include "XvfbSession.h"  // last: Xlib's macros

namespace {

// Waits for an effect (the program's start, its window, its end), against a
// hang only; each ends as soon as it is met, at the latest at the test's
// deadline (LoadProofWait.h), kept inside its CTest time-out. A program that
// waited for the server would end after about 30 s, inside this wait, and
// fail by its log.
int effectWaitMs()
{
    return qxtest::msToDeadline();
}

const QString kPreferenceFile = QStringLiteral("Quorvane X Preferences");
const QString kSkedMaker = QStringLiteral("Sked Maker");

// The clock of the trial that showed the fault: set back by faketime, the
// steady clock left as it is.
const QStringList kFakedClock = {QStringLiteral("-f"), QStringLiteral("@2026-03-15 12:00:00")};

// Set in the child's environment: the child beeps when a line comes on its
// standard input, not at its start.
constexpr char kBeepOnWord[] = "QXTEST_BEEP_ON_WORD";

// The child's part, before the program runs as main runs it: a home locator
// stored (as after the first start: no Preferences dialog waits). It beeps
// once: at start, or with kBeepOnWord on the first line on its standard
// input; else that line is the user choosing Quit. On the offscreen platform
// sounds are forced on (it would keep them silent).
void beforeProgramRun()
{
    PrefsModule::SetName(kPreferenceFile, QStringLiteral("????"));
    PrefsModule::SetStringValue(QStringLiteral("HomeLocator"), QStringLiteral("IO91wm"), false);
    PrefsModule::resetForTesting();
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        qx::Sound::setSilentForTesting(false);
    }
    const bool beepOnWord = qEnvironmentVariableIsSet(kBeepOnWord);
    if (!beepOnWord) {
        QTimer::singleShot(0, [] { qx::Sound::beep(); });
    }
    auto* word = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(word, &QSocketNotifier::activated, word, [word, beepOnWord] {
        word->setEnabled(false);
        if (beepOnWord) {
            qx::Sound::beep();
        } else {
            Menu::instance().doCommand(QStringLiteral("FileQuit"), nullptr);
        }
    });
}

QString preferencePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + kPreferenceFile;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The environment with the sound server named and no leak report: a program
// ended without its held thread leaves what that thread holds, by design.
QProcessEnvironment withSoundServer(QProcessEnvironment environment, const QByteArray& address)
{
    environment.insert(QStringLiteral("PULSE_SERVER"), QString::fromLocal8Bit(address));
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    return environment;
}

}  // namespace

class EndWithSoundTest : public QObject {
    Q_OBJECT
private slots:
    void lostDisplayEndsAtOnce()
    {
        QXTEST_SKIP_WITHOUT_X_TOOLS();
        qxtest::XvfbSession x;
        QString error;
        QVERIFY2(x.start(&error), qPrintable(error));
        QTemporaryDir folder;
        qxtest::SilentSoundServer server(folder.filePath(QStringLiteral("pulse")));
        QVERIFY(server.listening());

        QProcess program;
        qxtest::endsWithTheTest(program);
        QProcessEnvironment environment = withSoundServer(x.environment(), server.address());
        environment.insert(QString::fromLatin1(kBeepOnWord), QStringLiteral("1"));
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(),
                      qxtest::programRunArguments(folder.filePath(QStringLiteral("sockets"))));
        QVERIFY(program.waitForStarted(effectWaitMs()));
        // The Sked Maker shows at start.
        QX_TRY_VERIFY(!x.windowsTitled(kSkedMaker).empty() || program.state() == QProcess::NotRunning,
                      effectWaitMs());
        QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());
        // Start-up's one rewrite of the settings (every missing key's default)
        // may come after the window shows: the file is taken once it holds them.
        QX_TRY_VERIFY(contents(preferencePath()).contains("OpenSkedMaker"), effectWaitMs());
        const QByteArray settings = contents(preferencePath());
        // Only then the beep, which waits on the server until the audio system
        // gives up (half a minute): a start slower than that on a busy machine
        // would find the sound no longer held.
        QCOMPARE(server.connections(), 0);
        program.write("beep\n");
        QX_TRY_VERIFY(server.connections() > 0 || program.state() == QProcess::NotRunning, effectWaitMs());
        QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());

        x.killServer();
        QVERIFY2(program.waitForFinished(effectWaitMs()), "the program never ended after its display was lost");
        const QByteArray log = program.readAllStandardError();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 1, log.constData());
        // It ended without waiting for the server, and says so.
        QVERIFY2(log.contains(qx::Sound::kThreadLeftText), log.constData());
        QCOMPARE(contents(preferencePath()), settings);
    }

    void quitWithNoSoundPlayingIsQuiet_data()
    {
        QTest::addColumn<bool>("fakedClock");
        QTest::newRow("the system's clock") << false;
        QTest::newRow("a clock set back by faketime") << true;
    }
    void quitWithNoSoundPlayingIsQuiet()
    {
        QFETCH(bool, fakedClock);
        if (fakedClock && QStandardPaths::findExecutable(QStringLiteral("faketime")).isEmpty()) {
            QSKIP("needs faketime on the PATH (scripts/install-deps.sh installs it)");
        }
        // No sound server runs: the name leads nowhere.
        QTemporaryDir folder;
        QProcessEnvironment environment = withSoundServer(QProcessEnvironment::systemEnvironment(),
                                                          "unix:" + QFile::encodeName(folder.filePath("none")));
        QStringList arguments = qxtest::programRunArguments(folder.filePath(QStringLiteral("sockets")));
        QString command = QCoreApplication::applicationFilePath();
        if (fakedClock) {
            environment.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
            // Files keep their real times: with them set back too, fontconfig
            // takes every font cache for stale and builds them all anew (the
            // system's, as root), a start that a busy machine stretches past
            // a minute.
            environment.insert(QStringLiteral("NO_FAKE_STAT"), QStringLiteral("1"));
            // faketime's library comes before the sanitizer's, which would refuse to start.
            environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS"))
                                                                   + QStringLiteral(":verify_asan_link_order=0"));
            arguments = kFakedClock + QStringList{command} + arguments;
            command = QStringLiteral("faketime");
        }
        QProcess program;
        qxtest::endsWithTheTest(program);
        program.setProcessEnvironment(environment);
        program.start(command, arguments);
        QVERIFY(program.waitForStarted(effectWaitMs()));
        // Start-up is over (it makes the tracking sockets after the beep).
        const QString socket = QDir(folder.filePath(QStringLiteral("sockets"))).filePath(TrackingHooks::kSock2Name);
        QX_TRY_VERIFY(QFileInfo::exists(socket) || program.state() == QProcess::NotRunning, effectWaitMs());
        program.write("quit\n");
        QVERIFY2(program.waitForFinished(effectWaitMs()), "the program never ended after Quit");
        const QByteArray log = program.readAllStandardError();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, log.constData());
        QVERIFY2(!log.contains(qx::Sound::kThreadLeftText), log.constData());
    }
};

int main(int argc, char** argv)
{
    return qxtest::programOrTestMain<EndWithSoundTest>(argc, argv, beforeProgramRun);
}

#include "tst_endwithsound.moc"
