#pragma once
// The test executable run again as a child process, for a job that must end
// its process half-way (as a kill or a lost display ends it) or be bound in
// ways that cannot be lifted again (a seccomp filter, a file size limit).
// The child's main sees its own first argument and runs the job; it exits
// with kChildCannotRun when the binding it needs does not hold here.
//     const qxtest::ChildRun run = qxtest::runSelfInChild({"--job", QString::number(row), folder});
//     if (run.exitCode == qxtest::kChildCannotRun) QSKIP("...");
//     QVERIFY(run.finished);

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

namespace qxtest {

inline constexpr int kChildCannotRun = 3;

struct ChildRun {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray output;  // standard output; standard error goes to the test's
};

inline ChildRun runSelfInChild(const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));  // it may end mid-job
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    ChildRun run;
    run.finished = child.waitForFinished(60000);
    run.status = child.exitStatus();
    run.exitCode = child.exitCode();
    run.output = child.readAllStandardOutput();
    return run;
}

}  // namespace qxtest
