/*
 * Checks and reads regular files for prints, exports and inputs, and builds the messages shown
 * when a path holds something else or cannot be read. The message helpers look at a path with
 * stat, following links, without opening it. readRegularFile instead opens the file once and
 * judges the open descriptor. It reads into a buffer capped at maxBytes plus one byte, so a file
 * that grows past the limit is caught. An optional step callback may stop the read between chunks.
 */
#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qx {

namespace {

// Closes the descriptor at scope exit, so every early return in readRegularFile releases it.
// Copying is deleted so that only one owner closes it.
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
    // An empty path counts as nothing being there.
    return !path.isEmpty() && ::stat(native.constData(), &info) == 0;
}

// The path as a message names it, with the file it leads to when it is a link.
QString namedFile(const QString& path)
{
    const QString named = QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
    const QFileInfo info(path);
    // canonicalFilePath is empty for a link that leads nowhere, so a dangling link is named by its
    // own path alone.
    const QString target = info.isSymLink() ? info.canonicalFilePath() : QString();
    return target.isEmpty() ? named
                            : named + QStringLiteral(" (a link to \"%1\")").arg(QDir::toNativeSeparators(target));
}

// What stands at the path when it is not a regular file, looked at without
// opening it; nothing when nothing or a regular file does.
std::optional<QString> nonRegularKind(const QString& path)
{
    struct stat info {};
    if (!statPath(path, info) || S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return kindText(info.st_mode);
}

enum class Use { Write, Read };

// The size of a file that grew while it was read: as it stands now, and at
// least what was read.
qint64 grownSize(int fd, qint64 read)
{
    struct stat info {};
    // When fstat fails, the count already read is reported. For example, with 1001 bytes read and
    // the file now 5000 bytes, the result is 5000.
    return ::fstat(fd, &info) == 0 ? std::max(read, qint64(info.st_size)) : read;
}

// One wording for prints, exports and the files the program reads.
QString notRegularText(const QString& path, const QString& kind, Use use)
{
    return QStringLiteral("%1 cannot be %2: it is %3, and Quorvane X %4.")
        .arg(namedFile(path), use == Use::Write ? QStringLiteral("written") : QStringLiteral("read"), kind,
             use == Use::Write ? QStringLiteral("writes prints and exports only to regular files")
                               : QStringLiteral("reads only regular files"));
}

std::optional<QString> refuseNonRegular(const QString& path, Use use)
{
    const std::optional<QString> kind = nonRegularKind(path);
    return kind.has_value() ? std::optional<QString>(notRegularText(path, *kind, use)) : std::nullopt;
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
    return refuseNonRegular(path, Use::Write);  // nothing: a new file, or one whose writing says what fails
}

QString nonRegularOutputText(const QString& path)
{
    // When the path now holds a regular file or nothing, the general "not a regular file" wording
    // stands in.
    return refuseNonRegularOutput(path).value_or(notRegularText(path, QStringLiteral("not a regular file"), Use::Write));
}

bool isLinkToNothing(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // lstat sees the link itself, and stat then follows it. Only ENOENT counts as leading nowhere,
    // so a link through a non-folder (ENOTDIR) does not count.
    return !path.isEmpty() && ::lstat(native.constData(), &info) == 0 && S_ISLNK(info.st_mode)
           && ::stat(native.constData(), &info) != 0 && errno == ENOENT;
}

std::optional<QString> refuseNonRegularInput(const QString& path)
{
    return refuseNonRegular(path, Use::Read);
}

QString readFailureText(const QString& path, const FileRead& read)
{
    if (read.status == FileReadStatus::NotRegular) {
        // What stood there when it was opened, should it have changed since.
        return refuseNonRegularInput(path).value_or(
            notRegularText(path, QStringLiteral("not a regular file"), Use::Read));
    }
    const QString reason = read.errorNumber != 0 ? QString::fromLocal8Bit(std::strerror(read.errorNumber))
                                                 : QStringLiteral("it could not be read whole");
    return QStringLiteral("%1 cannot be read: %2.").arg(namedFile(path), reason);
}

FileRead readRegularFile(const QString& path, qint64 maxBytes)
{
    // A stepBytes of maxBytes + 1 lets each read ask for all the buffer's free room. With no
    // callback, nothing can stop the read.
    return readRegularFile(path, maxBytes, maxBytes + 1, {});
}

FileRead readRegularFile(const QString& path, qint64 maxBytes, qint64 stepBytes, const std::function<bool()>& step)
{
    FileRead result;
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK keeps the open of a FIFO with no writer from hanging. O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const Descriptor file(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        // ENOENT and ENOTDIR mean the file is missing. Any other failure means it is unreadable.
        result.status = errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Unreadable;
        result.errorNumber = errno;
        return result;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        result.status = FileReadStatus::Unreadable;
        result.errorNumber = errno;
        return result;
    }
    // The type is judged on the opened descriptor, so what is read is the very file that was
    // checked.
    if (!S_ISREG(info.st_mode)) {
        result.status = FileReadStatus::NotRegular;
        return result;
    }
    // A file already over the limit is refused before anything is read, and its size is reported.
    if (info.st_size > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        result.size = qint64(info.st_size);
        return result;
    }
    const auto stopped = [&step, &result] {
        if (step && !step()) {
            result.status = FileReadStatus::Stopped;
            return true;
        }
        return false;
    };
    // The callback is asked once before the first read, so it can cancel the read before any data
    // comes in.
    if (stopped()) {
        return result;
    }
    // The file may grow while it is read: never more than the limit and a byte.
    QByteArray bytes(static_cast<qsizetype>(info.st_size) + 1, Qt::Uninitialized);
    qint64 total = 0;
    // When the buffer fills, a total over maxBytes is too large; otherwise the buffer grows to
    // min(maxBytes + 1, 2 × total + 4096). For example, with st_size 100 and maxBytes 1000, the
    // buffer starts at 101 bytes. If all 101 fill, it grows to 1001. If those fill too, 1001 >
    // 1000 gives TooLarge.
    for (;;) {
        if (total == bytes.size()) {
            if (total > maxBytes) {
                result.status = FileReadStatus::TooLarge;
                result.size = grownSize(file.get(), total);
                return result;
            }
            bytes.resize(static_cast<qsizetype>(qMin(maxBytes + 1, total * 2 + 4096)));
        }
        const ssize_t got =
            ::read(file.get(), bytes.data() + total, static_cast<size_t>(std::min(bytes.size() - total, stepBytes)));
        // A read cut short by a signal is retried, not reported.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            result.status = FileReadStatus::Unreadable;
            result.errorNumber = errno;
            return result;
        }
        if (got == 0) {
            break;
        }
        total += got;
        // A stop leaves bytes empty and drops what was read.
        if (stopped()) {
            return result;
        }
    }
    // Catches a file that filled the final buffer of maxBytes + 1 and then reached its end.
    if (total > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        result.size = grownSize(file.get(), total);
        return result;
    }
    // Drops the unused tail of the buffer.
    bytes.truncate(static_cast<qsizetype>(total));
    result.status = FileReadStatus::Read;
    result.bytes = bytes;
    return result;
}

}  // namespace qx
