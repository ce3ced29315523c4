#pragma once
// Gives a GUI test its own HOME and XDG folders, set before the application
// object exists, so nothing reads or writes the user's real ones.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

namespace qxtest {

class TestEnvironment {
public:
    TestEnvironment()
    {
        const QString root = dir_.path();
        for (const char* sub : {"home", "config", "data", "cache", "runtime"}) {
            QDir(root).mkpath(QString::fromLatin1(sub));
        }
        qputenv("HOME", QFile::encodeName(root + "/home"));
        // The configuration folder is not created here: the program must
        // create it when it is missing.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config/new"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(root + "/cache"));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + "/runtime"));
        QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(root + "/config"));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(root + "/data"));
    }

    QString root() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// QTEST_MAIN with the test's own folders in place before the application.
// The pooled threads Qt's image scaling started are ended before the
// process ends: a thread that exits while LeakSanitizer stops the others
// for its leak check at exit can crash the checker. A main that runs a
// child's job as well calls it after looking at its arguments.
template <typename TestClass>
int isolatedMain(int argc, char** argv)
{
    TestEnvironment environment;
    QApplication app(argc, argv);
    TestClass test;
    const int failures = QTest::qExec(&test, argc, argv);
    QThreadPool::globalInstance()->waitForDone();
    return failures;
}

}  // namespace qxtest

#define QXTEST_ISOLATED_MAIN(TestClass)                       \
    int main(int argc, char** argv)                           \
    {                                                         \
        return qxtest::isolatedMain<TestClass>(argc, argv);   \
    }
