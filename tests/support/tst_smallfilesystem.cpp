// The small file system of the full-disk tests leaves no mount behind when
// its test is killed (as a test timeout kills it): a child process of this
// test mounts one and is killed with SIGKILL while it holds it. A child
// that mounted into the table it was started with would leave the mount in
// this test's table; the test's table then holds nothing of it.
#include <QtTest>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "SmallFileSystem.h"

namespace {

// Set in the child's environment: mount, say where, and wait to be killed.
constexpr char kHoldVariable[] = "QX_SMALL_FILE_SYSTEM_HOLD";
constexpr char kNotMounted[] = "not mounted";
constexpr int kChildTimeoutMs = 20000;

int holdMount()
{
    qxtest::SmallFileSystem disk(16 * 1024);
    const QByteArray line = disk.mounted() ? QFile::encodeName(disk.filePath(QString())) : QByteArray(kNotMounted);
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
    for (;;) {
        ::pause();
    }
}

// True when the mount table at `mountInfo` lists a mount point at `folder`.
bool listsMountAt(const QString& mountInfo, const QString& folder)
{
    QFile table(mountInfo);
    if (!table.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray where = QFile::encodeName(QDir::cleanPath(folder));
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 4 && fields.at(4) == where) {  // field 5: the mount point
            return true;
        }
    }
    return false;
}

}  // namespace

class SmallFileSystemTest : public QObject {
    Q_OBJECT
private slots:
    void killedHolderLeavesNoMount()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kHoldVariable), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted(kChildTimeoutMs));
        while (!child.canReadLine() && child.waitForReadyRead(kChildTimeoutMs)) {
        }
        const QString folder = QFile::decodeName(child.readLine().trimmed());
        if (folder == QLatin1String(kNotMounted) || folder.isEmpty()) {
            child.kill();
            child.waitForFinished(kChildTimeoutMs);
            QSKIP("no small file system can be mounted here");
        }
        const QString childTable = QStringLiteral("/proc/%1/mountinfo").arg(child.processId());
        QVERIFY2(listsMountAt(childTable, folder), qPrintable(folder));

        child.kill();  // SIGKILL: no destructor runs
        QVERIFY(child.waitForFinished(kChildTimeoutMs));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const bool leftBehind = listsMountAt(QStringLiteral("/proc/self/mountinfo"), folder);
        if (leftBehind) {
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        }
        QDir().rmdir(folder);  // the killed child's temporary folder
        QVERIFY2(!leftBehind, qPrintable(folder + QStringLiteral(" stayed mounted")));
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kHoldVariable)) {
        return holdMount();
    }
    QCoreApplication app(argc, argv);
    SmallFileSystemTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smallfilesystem.moc"
