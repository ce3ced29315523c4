/*
 * Gives the folders the program uses. Each one comes from a root injected by tests when that root
 * is set, and otherwise from Qt's standard locations. All getters share one static Roots.
 * setRootsForTesting replaces all three roots at once, and resetForTesting empties them so that
 * every getter falls back to the real location.
 */
#include "Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qx::Folders {

namespace {

struct Roots {
    QString preferences;
    QString program;
    QString desktop;
};

Roots& testRoots()
{
    // This function-local static is built on first use and then shared by every getter.
    static Roots roots;
    return roots;
}

}  // namespace

QString preferences()
{
    QString folder = testRoots().preferences;
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    }
    // Runs on every call, and its result is ignored, so the folder returned may still be missing.
    QDir().mkpath(folder);
    return folder;
}

QString program()
{
    const QString& injected = testRoots().program;
    return injected.isEmpty() ? QCoreApplication::applicationDirPath() : injected;
}

QString resources()
{
    return program() + QStringLiteral("/resources");
}

QString desktop()
{
    QString folder = testRoots().desktop;
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    }
    // An injected desktop root is also checked, and it falls back to home when it is not an
    // existing folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return QDir::homePath();
    }
    return folder;
}

void setRootsForTesting(const QString& preferencesRoot, const QString& programRoot, const QString& desktopRoot)
{
    testRoots() = {preferencesRoot, programRoot, desktopRoot};
}

void resetForTesting()
{
    testRoots() = Roots();
}

}  // namespace qx::Folders
