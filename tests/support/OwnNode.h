#pragma once
// A node that is not a regular file, made by the test in its own folder, for
// a link to point at instead of a system file: a character device (the
// numbers of /dev/null) where the test may make one (root), a FIFO
// elsewhere. A fault that replaced or wrote it harms only the test's node.
//     const qxtest::OwnNode node(folder.filePath("node"));
//     QVERIFY(node.made());
//     ... QFile::link(node.path(), target) ... node.kindText() ... node.intact()

#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace qxtest {

class OwnNode {
public:
    explicit OwnNode(const QString& path) : path_(path)
    {
        const QByteArray native = QFile::encodeName(path);
        device_ = ::geteuid() == 0 && ::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        made_ = device_ || ::mkfifo(native.constData(), 0666) == 0;
    }
    OwnNode(const OwnNode&) = delete;
    OwnNode& operator=(const OwnNode&) = delete;

    bool made() const { return made_; }
    QString path() const { return path_; }
    // What the program's messages call it.
    QString kindText() const { return device_ ? QStringLiteral("a device") : QStringLiteral("a FIFO"); }
    // Whether it still stands as made.
    bool intact() const
    {
        struct stat info {};
        return ::lstat(QFile::encodeName(path_).constData(), &info) == 0
               && (device_ ? S_ISCHR(info.st_mode) : S_ISFIFO(info.st_mode));
    }

private:
    QString path_;
    bool device_ = false;
    bool made_ = false;
};

}  // namespace qxtest
