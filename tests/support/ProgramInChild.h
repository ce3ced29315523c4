#pragma once
// The whole program, as main runs it, in a child process of a test: the
// test starts its own executable again with kProgramRun and a folder, and
// the child runs the program with its tracking sockets in that folder, not
// at the real /tmp paths a tracker (or a user's running copy) may hold.
//
//   int main(int argc, char** argv)
//   {
//       return qxtest::programOrTestMain<MyTest>(argc, argv, [] { /* before the run */ });
//   }
//   process.start(QCoreApplication::applicationFilePath(), qxtest::programRunArguments(socketFolder));

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#include "Application.h"
#include "Program.h"
#include "TestEnvironment.h"
#include "TrackingHooks.h"

namespace qxtest {

inline constexpr char kProgramRun[] = "--program-run";

inline bool isProgramRun(int argc, char** argv)
{
    return argc > 2 && std::strcmp(argv[1], kProgramRun) == 0;
}

// The folders of a program run in a child, in a temporary folder of their
// own: "home", "config", "runtime" (owner-only, as the system makes it) and
// "sockets"; environment() gives the child the first three.
class ProgramFolders {
public:
    ProgramFolders()
    {
        for (const char* sub : {"home", "config", "runtime", "sockets"}) {
            made_ = QDir(root_.path()).mkpath(QString::fromLatin1(sub)) && made_;
        }
        made_ = QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) && made_;
    }
    bool made() const { return root_.isValid() && made_; }
    QString path(const char* sub) const { return root_.filePath(QString::fromLatin1(sub)); }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), path("home"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        return environment;
    }

private:
    QTemporaryDir root_;
    bool made_ = true;
};

inline QStringList programRunArguments(const QString& socketFolder)
{
    QDir().mkpath(socketFolder);
    return {QString::fromLatin1(kProgramRun), socketFolder};
}

// Runs the program; `beforeRun` runs once the application object stands
// (objects it makes live on when parented to qApp).
template <typename BeforeRun>
int runProgramInChild(int argc, char** argv, BeforeRun beforeRun)
{
    qx::QuorvaneApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane X"));
    TrackingHooks::setSocketFolderForTesting(QString::fromLocal8Bit(argv[2]));
    beforeRun();
    return runProgram();
}

// The main of a test that starts the program as its child: the program (with
// `beforeRun`, as runProgramInChild) when started so, else the test in its
// own HOME and XDG folders.
template <typename Test, typename BeforeRun>
int programOrTestMain(int argc, char** argv, BeforeRun beforeRun)
{
    if (isProgramRun(argc, argv)) {
        return runProgramInChild(argc, argv, beforeRun);
    }
    TestEnvironment environment;
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

template <typename Test>
int programOrTestMain(int argc, char** argv)
{
    return programOrTestMain<Test>(argc, argv, [] {});
}

}  // namespace qxtest
