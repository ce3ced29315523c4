/*
 * Carries out the temporary-file-then-rename sequence, naming every file relative to the folder
 * descriptor held since create(). create() must come first. commit() and discard() both check
 * through isInPlace() that the temporary name still holds the open file. close() sets both
 * descriptors to -1, so a later discard, including the destructor's, does nothing.
 */
#include "ReplacementFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qx {

namespace {

// A name nobody can foresee; on the rare clash create() takes another.
QByteArray randomTemporaryName()
{
    // sizeof counts the terminating null, hence the -1: the index runs over the 36 letters only.
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = ".qx-";
    for (int i = 0; i < 12; ++i) {
        name += kLetters[QRandomGenerator::system()->bounded(int(sizeof(kLetters) - 1))];
    }
    return name + ".tmp";
}
// After this many name clashes in a row, create() fails with EEXIST.
constexpr int kNameTries = 100;

}  // namespace

ReplacementFile::ReplacementFile(const QString& target) : target_(target) {}

ReplacementFile::~ReplacementFile()
{
    discard();
}

bool ReplacementFile::create()
{
    const QFileInfo info(target_);
    name_ = QFile::encodeName(info.fileName());
    // A target ending in a slash, ".", or ".." names no file, so it is reported as EISDIR.
    if (name_.isEmpty() || name_ == "." || name_ == "..") {
        errorNumber_ = EISDIR;
        return false;
    }
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    // O_PATH opens the folder only as an anchor for names, not for reading its entries.
    folderFd_ = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0) {
        errorNumber_ = errno;
        return false;
    }
    struct stat old {};
    if (::fstatat(folderFd_, name_.constData(), &old, 0) == 0) {
        // An old file that may not be written is not replaced either.
        if (::faccessat(folderFd_, name_.constData(), W_OK, AT_EACCESS) != 0) {
            errorNumber_ = errno;
            close();
            return false;
        }
        // Only a regular old file passes on its bits, setuid/setgid/sticky included. Otherwise the
        // new file keeps 0666 less the umask.
        if (S_ISREG(old.st_mode)) {
            oldMode_ = int(old.st_mode & 07777);
        }
    }
    for (int i = 0; i < kNameTries; ++i) {
        tempName_ = randomTemporaryName();
        // O_CREAT|O_EXCL fails on anything standing at the name, even a dangling link. Only that
        // clash, EEXIST, is retried.
        fd_ = ::openat(folderFd_, tempName_.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                       0666);
        if (fd_ >= 0) {
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    errorNumber_ = errno;
    close();
    return false;
}

QString ReplacementFile::descriptorPath() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(fd_);
}

bool ReplacementFile::isInPlace() const
{
    if (fd_ < 0) {
        return false;
    }
    struct stat own {};
    struct stat named {};
    // AT_SYMLINK_NOFOLLOW compares a link put at the name as itself, never as its target.
    return ::fstat(fd_, &own) == 0 && ::fstatat(folderFd_, tempName_.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
           && own.st_dev == named.st_dev && own.st_ino == named.st_ino;
}

ReplacementFile::Commit ReplacementFile::commit()
{
    if (fd_ < 0) {
        errorNumber_ = EBADF;
        return Commit::Failed;
    }
    if (!isInPlace()) {
        return Commit::Gone;
    }
    // fsync comes before the rename, so the data is on the disk before it takes the target's name.
    // After a failure the temporary file stays for discard().
    if ((oldMode_ >= 0 && ::fchmod(fd_, mode_t(oldMode_)) != 0) || ::fsync(fd_) != 0
        || ::renameat(folderFd_, tempName_.constData(), folderFd_, name_.constData()) != 0) {
        errorNumber_ = errno;
        return Commit::Failed;
    }
    // Marks the file as committed so no later discard() removes anything.
    committed_ = true;
    close();
    return Commit::Done;
}

void ReplacementFile::discard()
{
    if (!committed_ && isInPlace()) {
        ::unlinkat(folderFd_, tempName_.constData(), 0);
    }
    close();
}

void ReplacementFile::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (folderFd_ >= 0) {
        ::close(folderFd_);
        folderFd_ = -1;
    }
}

}  // namespace qx
