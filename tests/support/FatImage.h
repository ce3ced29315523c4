#pragma once
// A small FAT file system image mounted through FUSE (fusefat), as a user's
// USB stick or a share may come: it keeps no modes or owners (a mode change
// fails with "Function not implemented") and makes no file without a name.
// Needs fusefat and mkfs.fat (dosfstools) and /dev/fuse; elsewhere
// mounted() is false and the test skips.
//     qxtest::FatImage fat;
//     if (!fat.mounted()) QSKIP("no FAT image can be mounted through FUSE here");
//     ... fat.path() ...
// The mount ends with the object (fusermount -u), and with the process's
// own mount namespace where the test runs in one (SmallFileSystem.h).
//
// A file replaced while still open is not removed at once: FUSE's library
// renames it ".fuse_hidden..." and removes it when the daemon handles the
// file's release, which the kernel sends after close() returns. A folder's
// listing is therefore compared once those names are gone:
//     QVERIFY(qxtest::FatImage::hiddenFilesGone(folder));

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace qxtest {

class FatImage {
public:
    FatImage()
    {
        const QString fusefat = QStandardPaths::findExecutable(QStringLiteral("fusefat"));
        QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.fat"));
        if (mkfs.isEmpty()) {
            mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.fat"),
                                                  {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        }
        if (fusefat.isEmpty() || mkfs.isEmpty() || ::access("/dev/fuse", R_OK | W_OK) != 0) {
            return;
        }
        const QString image = QDir(folder_.path()).filePath(QStringLiteral("fat.img"));
        mountPoint_ = QDir(folder_.path()).filePath(QStringLiteral("mounted"));
        QDir().mkpath(mountPoint_);
        if (quietly(mkfs, {QStringLiteral("-C"), image, QStringLiteral("8192")}) != 0
            || quietly(fusefat, {QStringLiteral("-o"), QStringLiteral("rw+"), image, mountPoint_}) != 0) {
            return;
        }
        struct statfs info {};
        const QByteArray native = QFile::encodeName(mountPoint_);
        mounted_ = ::statfs(native.constData(), &info) == 0 && info.f_type == kFuseMagic;
    }
    ~FatImage()
    {
        if (mounted_) {
            quietly(QStringLiteral("fusermount"), {QStringLiteral("-u"), mountPoint_});
        }
    }
    FatImage(const FatImage&) = delete;
    FatImage& operator=(const FatImage&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return mountPoint_; }

    // Waits until no ".fuse_hidden..." name stands in `folder`; false when
    // one is still there after a limit far beyond any release's delay.
    static bool hiddenFilesGone(const QString& folder)
    {
        const QStringList hidden{QStringLiteral(".fuse_hidden*")};
        for (int tries = 0; tries < 600; ++tries) {
            if (QDir(folder).entryList(hidden, QDir::AllEntries | QDir::Hidden | QDir::System).isEmpty()) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

private:
    // Runs a tool to its end, its chatter dropped; its exit code, -1 when it did not run.
    static int quietly(const QString& program, const QStringList& arguments)
    {
        QProcess tool;
        tool.setStandardOutputFile(QProcess::nullDevice());
        tool.setStandardErrorFile(QProcess::nullDevice());
        tool.start(program, arguments);
        return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }

    static constexpr long kFuseMagic = 0x65735546;  // FUSE_SUPER_MAGIC
    QTemporaryDir folder_;
    QString mountPoint_;
    bool mounted_ = false;
};

}  // namespace qxtest
