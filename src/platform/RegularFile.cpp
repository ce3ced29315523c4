/*
 * Inspects what stands at a path and reads whole files. readRegularFile opens the path once
 * without blocking, then checks and reads that same descriptor, which Descriptor closes on every
 * return. fileIdentity and refuseNonRegularOutput stat the path itself, following links: one gives
 * a device and inode pair to compare later, the other a message when something other than a
 * regular file stands there.
 */
#include "RegularFile.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qx {

namespace {

// Owns one descriptor and closes it when it goes out of scope; a failed open's -1 is never closed,
// and copies are deleted so no two objects close the same number.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// What stands at a path, for a message: "a folder", "a FIFO" ...
QString kindText(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return QStringLiteral("a folder");
    }
    if (S_ISFIFO(mode)) {
        return QStringLiteral("a FIFO");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return QStringLiteral("a device");
    }
    if (S_ISSOCK(mode)) {
        return QStringLiteral("a socket");
    }
    return QStringLiteral("not a regular file");
}

bool statPath(const QString& path, struct stat& info)
{
    const QByteArray native = QFile::encodeName(path);
    // An empty path counts as a failure without asking the system.
    return !path.isEmpty() && ::stat(native.constData(), &info) == 0;
}

}  // namespace

std::optional<FileIdentity> fileIdentity(const QString& path)
{
    struct stat info {};
    if (!statPath(path, info)) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
}

std::optional<QString> refuseNonRegularOutput(const QString& path)
{
    struct stat info {};
    // Because stat follows links, a link to a regular file passes as regular.
    if (!statPath(path, info) || S_ISREG(info.st_mode)) {
        return std::nullopt;  // a new file, or one whose writing says what fails
    }
    return QStringLiteral("\"%1\" cannot be written: it is %2, and Quorvane X writes prints and exports only to "
                          "regular files.")
        .arg(QDir::toNativeSeparators(path), kindText(info.st_mode));
}

FileRead readRegularFile(const QString& path, qint64 maxBytes)
{
    FileRead result;
    const QByteArray native = QFile::encodeName(path);
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait for one.
    const Descriptor file(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        // errno is read right after the open. A missing file or folder is Missing; any other
        // failure, such as a permission error, is Unreadable.
        result.status = errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Unreadable;
        return result;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        result.status = FileReadStatus::Unreadable;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = FileReadStatus::NotRegular;
        return result;
    }
    if (info.st_size > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        return result;
    }
    // The file may grow while it is read: never more than the limit and a byte.
    QByteArray bytes(static_cast<qsizetype>(info.st_size) + 1, Qt::Uninitialized);
    // The buffer is the file's size plus one spare byte; filling that byte shows the file grew.
    // For example, a 10-byte file with a limit of 100 gets 11 bytes, and its 10 are read before
    // end of file.
    qint64 total = 0;
    for (;;) {
        if (total == bytes.size()) {
            if (total > maxBytes) {
                result.status = FileReadStatus::TooLarge;
                return result;
            }
            // If that file grew to 11 bytes, the full buffer becomes min(101, 11*2+4096) = 101
            // bytes.
            bytes.resize(static_cast<qsizetype>(qMin(maxBytes + 1, total * 2 + 4096)));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + total, static_cast<size_t>(bytes.size() - total));
        // A read interrupted by a signal is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            result.status = FileReadStatus::Unreadable;
            return result;
        }
        if (got == 0) {
            break;
        }
        total += got;
    }
    // The last read can fill the maxBytes+1 buffer exactly and then meet end of file.
    if (total > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        return result;
    }
    // Drops the spare bytes that were never filled.
    bytes.truncate(static_cast<qsizetype>(total));
    result.status = FileReadStatus::Read;
    result.bytes = bytes;
    return result;
}

}  // namespace qx
