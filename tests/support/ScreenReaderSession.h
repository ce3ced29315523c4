#pragma once
// A real screen reader beside the program on a test's own X display
// (XvfbSession): a session bus of the test's own, the accessibility bus
// (at-spi-bus-launcher, which starts its bus and at-spi2-registryd) and
// Debian's Orca with its debug output, speaking to no sound device: its
// settings (in the test's HOME) name no speech server, so Orca logs each
// thing it would speak ("SPEECH OUTPUT: '...'") and sends it nowhere. The
// program started after it (ProgramOnX) finds the buses in the environment
// this sets, and Qt switches its accessibility on as Orca runs.
//
// Orca is started as /usr/bin/orca starts it, without its check for other
// Orcas of the same user anywhere on the machine (a developer's own, another
// test's on another display): this one has a desktop and buses of its own.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "LoadProofWait.h"
#include "XvfbSession.h"

namespace qxtest {

class ScreenReaderSession {
public:
    static constexpr char kBusLauncher[] = "/usr/libexec/at-spi-bus-launcher";

    // What the session needs that is not installed, empty when nothing.
    static QStringList missingTools()
    {
        QStringList missing;
        for (const char* tool : {"orca", "dbus-daemon", "gdbus"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                missing << QString::fromLatin1(tool);
            }
        }
        if (!QFile::exists(orcaInterpreter())) {
            missing << QStringLiteral("Orca's Python");
        }
        if (!QFile::exists(QString::fromLatin1(kBusLauncher))) {
            missing << QString::fromLatin1(kBusLauncher);
        }
        return missing;
    }

    explicit ScreenReaderSession(const XvfbSession& x) : x_(x) {}
    ScreenReaderSession(const ScreenReaderSession&) = delete;
    ScreenReaderSession& operator=(const ScreenReaderSession&) = delete;
    ~ScreenReaderSession() { stop(); }

    // Starts the buses and Orca on the display, and waits until Orca
    // listens; false with what was seen. The session bus's address goes
    // into this process's environment, for the program started after.
    bool start(QString* error)
    {
        folder_ = QDir::homePath() + QStringLiteral("/screen-reader");
        QDir().mkpath(folder_ + QStringLiteral("/orca"));
        QDir().mkpath(folder_ + QStringLiteral("/runtime"));
        QFile::setPermissions(folder_ + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!writeOrcaSettings()) {
            *error = QStringLiteral("cannot write Orca's settings in ") + folder_;
            return false;
        }

        endsWithTheTest(sessionBus_);
        sessionBus_.setProcessEnvironment(environment());
        sessionBus_.start(QStringLiteral("dbus-daemon"),
                          {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QByteArray address;
        const bool addressed = sessionBus_.waitForStarted(XvfbSession::startWaitMs())
                               && waitOnProgram(sessionBus_.processId(), {}, [&] {
                                      sessionBus_.waitForReadyRead(20);
                                      address += sessionBus_.readAllStandardOutput();
                                      return address.contains('\n') || sessionBus_.state() == QProcess::NotRunning;
                                  });
        if (!addressed || !address.contains('\n')) {
            *error = QStringLiteral("the session bus gave no address: ")
                     + QString::fromLocal8Bit(sessionBus_.readAllStandardError());
            return false;
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.trimmed());
        // The program's own runtime folder stays; the buses' sockets go here.
        busAddress_ = QString::fromLatin1(address.trimmed());

        endsWithTheTest(busLauncher_);
        busLauncher_.setProcessEnvironment(environment());
        busLauncher_.setStandardOutputFile(folder_ + QStringLiteral("/bus-launcher.txt"));
        busLauncher_.setStandardErrorFile(folder_ + QStringLiteral("/bus-launcher.txt"), QIODevice::Append);
        busLauncher_.start(QString::fromLatin1(kBusLauncher), {QStringLiteral("--launch-immediately")});
        if (!busLauncher_.waitForStarted(XvfbSession::startWaitMs())) {
            *error = QStringLiteral("at-spi-bus-launcher did not start: ") + busLauncher_.errorString();
            return false;
        }

        endsWithTheTest(orca_);
        orca_.setProcessEnvironment(environment());
        orca_.setStandardOutputFile(folder_ + QStringLiteral("/orca-output.txt"));
        orca_.setStandardErrorFile(folder_ + QStringLiteral("/orca-output.txt"), QIODevice::Append);
        // Its debug output at the level that holds what it speaks (the
        // finer levels slow it down to seconds a key), written a line at a
        // time (Python buffers a file by default), so that the test reads
        // each utterance as it comes.
        const QString launch = QStringLiteral(
            "import sys\n"
            "log = sys.argv[1]\n"
            "sys.argv = ['orca'] + sys.argv[2:]\n"
            "from orca import debug\n"
            "debug.debugLevel = debug.LEVEL_INFO\n"
            "debug.debugFile = open(log, 'w', 1)\n"
            "launcher = {'__name__': 'orca_launcher', '__file__': '/usr/bin/orca'}\n"
            "exec(compile(open('/usr/bin/orca').read(), '/usr/bin/orca', 'exec'), launcher)\n"
            "launcher['otherOrcas'] = lambda: []\n"
            "sys.exit(launcher['main']())\n");
        orca_.start(orcaInterpreter(), {QStringLiteral("-c"), launch, logFile(), QStringLiteral("--user-prefs"),
                                        folder_ + QStringLiteral("/orca")});
        if (!orca_.waitForStarted(XvfbSession::startWaitMs())) {
            *error = QStringLiteral("Orca did not start: ") + orca_.errorString();
            return false;
        }
        // Orca listens once it has started its registry's event loop.
        const bool listening = waitOnProgram(orca_.processId(), {busLauncher_.processId(), sessionBus_.processId()},
                                             [this] {
                                                 return orca_.state() == QProcess::NotRunning
                                                        || log().contains("ORCA: Starting ATSPI registry.");
                                             });
        if (!listening || orca_.state() == QProcess::NotRunning) {
            *error = QStringLiteral("Orca did not start listening: %1; its output: %2; its log ends: %3")
                         .arg(orca_.state() == QProcess::NotRunning ? QStringLiteral("it ended")
                                                                    : QStringLiteral("still running"),
                              QString::fromLocal8Bit(fileText(folder_ + QStringLiteral("/orca-output.txt"))),
                              QString::fromLocal8Bit(log().right(3000)));
            return false;
        }
        return true;
    }

    void stop()
    {
        for (QProcess* process : {&orca_, &busLauncher_, &sessionBus_}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000)) {
                    process->kill();
                    process->waitForFinished(5000);
                }
            }
        }
    }

    bool running() const { return orca_.state() == QProcess::Running; }
    // Orca's and its buses' processes and those they started, for the waits
    // that look at how much they have run. The accessibility registry,
    // which the bus starts when first asked and which then leaves its
    // parent, is found by the display it works on.
    QList<qint64> processes() const
    {
        QList<qint64> all =
            qxtest::withDescendants({orca_.processId(), busLauncher_.processId(), sessionBus_.processId()});
        const QByteArray display = "DISPLAY=" + x_.displayName().toLatin1();
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool isNumber = false;
            const qint64 pid = entry.toLongLong(&isNumber);
            if (!isNumber || all.contains(pid)) {
                continue;
            }
            QFile command(QStringLiteral("/proc/%1/comm").arg(pid));
            if (!command.open(QIODevice::ReadOnly) || command.readAll().trimmed() != "at-spi2-registr") {
                continue;
            }
            QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
            if (environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(display)) {
                all << pid;
            }
        }
        return all;
    }

    // Whether the accessibility registry lists an application: the program,
    // once its accessibility has registered on the bus (Orca's own toolkit
    // stays off it). Asked with gdbus on the buses' own addresses.
    bool applicationRegistered()
    {
        if (accessibilityBus_.isEmpty()) {
            const QByteArray answer = gdbus({QStringLiteral("--address"), busAddress_, QStringLiteral("--dest"),
                                             QStringLiteral("org.a11y.Bus"), QStringLiteral("--object-path"),
                                             QStringLiteral("/org/a11y/bus"), QStringLiteral("--method"),
                                             QStringLiteral("org.a11y.Bus.GetAddress")});
            // ('unix:path=/...,guid=...',)
            const qsizetype start = answer.indexOf('\'');
            const qsizetype end = answer.lastIndexOf('\'');
            if (start < 0 || end <= start) {
                return false;
            }
            accessibilityBus_ = QString::fromLatin1(answer.mid(start + 1, end - start - 1));
        }
        // ([(':1.2', objectpath '/org/a11y/atspi/accessible/root')],) once
        // an application is there, (@a(so) [],) before.
        return gdbus({QStringLiteral("--address"), accessibilityBus_, QStringLiteral("--dest"),
                      QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("--object-path"),
                      QStringLiteral("/org/a11y/atspi/accessible/root"), QStringLiteral("--method"),
                      QStringLiteral("org.a11y.atspi.Accessible.GetChildren")})
            .contains("objectpath");
    }

    // Everything Orca would have spoken so far, one utterance an entry.
    QStringList spoken() const
    {
        static const QRegularExpression utterance(QStringLiteral("SPEECH OUTPUT: '(.*)'(?: voice=\\w+)?(?:\\{.*\\}|None)?\\s*$"));
        QStringList said;
        for (const QByteArray& line : log().split('\n')) {
            const QRegularExpressionMatch match = utterance.match(QString::fromUtf8(line));
            if (match.hasMatch()) {
                said << match.captured(1);
            }
        }
        return said;
    }

    QString logFile() const { return folder_ + QStringLiteral("/orca-debug.txt"); }

private:
    // The Python /usr/bin/orca names on its first line (the system's, with
    // Orca's modules; not another one first on the PATH).
    static QString orcaInterpreter()
    {
        const QByteArray first = fileText(QStringLiteral("/usr/bin/orca")).split('\n').value(0);
        return first.startsWith("#!") ? QString::fromLocal8Bit(first.mid(2).trimmed()) : QStringLiteral("/usr/bin/python3");
    }
    static QByteArray fileText(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray log() const { return fileText(logFile()); }

    // What a gdbus call answered, empty when it failed.
    QByteArray gdbus(const QStringList& arguments) const
    {
        QProcess call;
        call.setProcessEnvironment(environment());
        call.start(QStringLiteral("gdbus"), QStringList{QStringLiteral("call")} + arguments);
        const bool finished = call.waitForFinished(XvfbSession::answerWaitMs());
        if (!finished) {
            call.kill();
            call.waitForFinished(5000);
        }
        return finished && call.exitCode() == 0 ? call.readAllStandardOutput() : QByteArray();
    }

    // The display's environment, the system's data folders (GSettings'
    // schemas, the buses' service files), the session bus once it runs.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = x_.environment();
        env.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/local/share:/usr/share"));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("/etc/xdg"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_ + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));  // Orca's own GTK stays off the bus
        if (!busAddress_.isEmpty()) {
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress_);
        }
        return env;
    }

    // Orca's settings: no speech server (nothing is sent to a sound
    // device; what it would say is still logged), no braille, no first-run
    // questions.
    bool writeOrcaSettings() const
    {
        const QByteArray quiet = R"("speechServerFactory": "none", "speechFactoryModules": [], "enableSpeech": true,
                 "enableBraille": false, "enableBrailleMonitor": false, "enableSpeechMonitor": false)";
        QFile settings(folder_ + QStringLiteral("/orca/user-settings.conf"));
        return settings.open(QIODevice::WriteOnly)
               && settings.write(R"({"general": {)" + quiet
                                 + R"(, "startingProfile": ["Default", "default"], "activeProfile": ["Default", "default"]},
 "profiles": {"default": {"profile": ["Default", "default"], )" + quiet + R"(}},
 "pronunciations": {}, "keybindings": {}})")
                      > 0;
    }

    const XvfbSession& x_;
    QString folder_;
    QString busAddress_;
    QString accessibilityBus_;
    QProcess sessionBus_;
    QProcess busLauncher_;
    QProcess orca_;
};

}  // namespace qxtest
