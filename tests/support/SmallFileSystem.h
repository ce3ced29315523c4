#pragma once
// A real file system of a few kilobytes, so a test can fill it and see a
// write fail as it does on a full disk ("No space left on device"): a tmpfs
// mounted over a temporary folder. Mounting needs root; elsewhere mounted()
// is false and the test skips.
//     SmallFileSystem disk(64 * 1024);
//     if (!disk.mounted()) QSKIP("no small file system can be mounted here");
//     SmallFileSystem noLinks(64 * 1024, MS_NOSYMFOLLOW);  // with the mount's own flags
//
// The tmpfs goes into a mount namespace of the test process's own, never
// into the machine's mount table: a test killed by its timeout leaves no
// mount behind, as the namespace ends with the process. A process enters it
// while it loads, before main starts a thread (the kernel refuses a new
// mount namespace to a process with threads); where that fails nothing is
// mounted and the test skips.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sched.h>
#include <sys/mount.h>

namespace qxtest {

// Moves the process into a new mount namespace whose mounts, from "/" down,
// are private (none passes back to the machine's table); true when done.
inline bool enterPrivateMountNamespace()
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Taken while the process loads, still single-threaded.
inline const bool kPrivateMountNamespace = enterPrivateMountNamespace();

class SmallFileSystem {
public:
    explicit SmallFileSystem(qint64 bytes, unsigned long flags = 0)
    {
        if (!kPrivateMountNamespace) {
            return;
        }
        const QByteArray where = QFile::encodeName(folder_.path());
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
        mounted_ = ::mount("tmpfs", where.constData(), "tmpfs", flags, options.constData()) == 0;
    }
    ~SmallFileSystem()
    {
        if (mounted_) {
            ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    QString filePath(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    // The names in the file system (a temporary left behind shows here).
    QStringList entries() const { return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    // Fills what room is left with one file of that name, less `spare` bytes.
    void fill(const QString& name, qint64 spare = 0) const
    {
        QFile filler(filePath(name));
        if (!filler.open(QIODevice::WriteOnly)) {
            return;
        }
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        if (spare > 0) {
            filler.resize(std::max<qint64>(0, filler.size() - spare));
        }
    }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};

}  // namespace qxtest
