#pragma once
// A GUI test's own HOME and XDG folders, set before the QApplication
// exists, so no test ever touches a user's real folders.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace qxtest {

class IsolatedHome {
public:
    IsolatedHome()
    {
        const QString root = dir_.path();
        const struct {
            const char* variable;
            const char* folder;
        } folders[] = {
            {"HOME", "home"},           {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
            {"XDG_CACHE_HOME", "cache"}, {"XDG_RUNTIME_DIR", "runtime"},
        };
        for (const auto& f : folders) {
            const QString path = root + QLatin1Char('/') + QLatin1String(f.folder);
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv(f.variable, path.toLocal8Bit());
        }
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

}  // namespace qxtest

// QTEST_MAIN with the isolated folders in place first.
#define QXTEST_ISOLATED_MAIN(TestClass)                  \
    int main(int argc, char** argv)                      \
    {                                                    \
        qxtest::IsolatedHome home;                       \
        QApplication app(argc, argv);                    \
        TestClass test;                                  \
        return QTest::qExec(&test, argc, argv);          \
    }
