#include "ReplacementFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qx {

namespace {

// A name nobody can foresee; on the rare clash another is taken.
QByteArray randomTemporaryName()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = ".qx-";
    for (int i = 0; i < 12; ++i) {
        name += kLetters[QRandomGenerator::system()->bounded(int(sizeof(kLetters) - 1))];
    }
    return name + ".tmp";
}
constexpr int kNameTries = 100;
constexpr mode_t kWhileWritten = 0600;  // the owner reads and writes the file while the job runs

QByteArray descriptorName(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// The process's umask, read without changing it where the system tells it.
mode_t currentUmask()
{
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned int mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
        if (found) {
            return mode_t(mask);
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int closed(int fd)
{
    if (fd >= 0) {
        ::close(fd);
    }
    return -1;
}

}  // namespace

ReplacementFile::ReplacementFile(const QString& target) : target_(target) {}

ReplacementFile::~ReplacementFile()
{
    discard();
}

bool ReplacementFile::fail()
{
    errorNumber_ = errno;
    close();
    return false;
}

bool ReplacementFile::create()
{
    return resolve() && openOld() && makeNew();
}

// Finds the folder and the name of the file to replace: a link at the
// chosen name is followed to the regular file it leads to.
bool ReplacementFile::resolve()
{
    const QFileInfo chosen(target_);
    const QByteArray chosenName = QFile::encodeName(chosen.fileName());
    if (chosenName.isEmpty() || chosenName == "." || chosenName == "..") {
        errorNumber_ = EISDIR;
        return false;
    }
    folderFd_ = ::open(QFile::encodeName(chosen.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0) {
        return fail();
    }
    name_ = chosenName;
    struct stat standing {};
    if (::fstatat(folderFd_, name_.constData(), &standing, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT || fail();  // nothing there: a new file
    }
    if (!S_ISLNK(standing.st_mode)) {
        return true;
    }
    const int linked = ::openat(folderFd_, name_.constData(), O_PATH | O_CLOEXEC);
    if (linked < 0) {
        return fail();  // a link that leads nowhere
    }
    struct stat info {};
    char real[4096];
    const ssize_t length = ::fstat(linked, &info) == 0 && S_ISREG(info.st_mode)
                               ? ::readlink(descriptorName(linked).constData(), real, sizeof real - 1)
                               : -1;
    closed(linked);
    if (!S_ISREG(info.st_mode)) {
        refused_ = true;
        errorNumber_ = EINVAL;
        close();
        return false;
    }
    if (length <= 0 || real[0] != '/') {
        return fail();
    }
    const QFileInfo resolved(QFile::decodeName(QByteArray(real, int(length))));
    closed(folderFd_);
    folderFd_ = ::open(QFile::encodeName(resolved.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0) {
        return fail();
    }
    name_ = QFile::encodeName(resolved.fileName());
    struct stat there {};
    if (::fstatat(folderFd_, name_.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(there, info)) {
        errno = ESTALE;  // the path changed while it was followed
        return fail();
    }
    return true;
}

// Opens the old file, if any, without following a link, checks that it is a
// regular file and opens that very file for writing.
bool ReplacementFile::openOld()
{
    const int path = ::openat(folderFd_, name_.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (path < 0) {
        return errno == ENOENT || fail();
    }
    struct stat old {};
    if (::fstat(path, &old) != 0) {
        closed(path);
        return fail();
    }
    if (!S_ISREG(old.st_mode)) {
        closed(path);
        refused_ = true;
        errorNumber_ = EINVAL;
        close();
        return false;
    }
    oldFd_ = ::open(descriptorName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    closed(path);
    struct stat opened {};
    if (oldFd_ < 0 || ::fstat(oldFd_, &opened) != 0) {
        return fail();  // an old file that may not be written is not replaced either
    }
    if (!sameFile(opened, old)) {
        errno = ESTALE;
        return fail();
    }
    oldMode_ = int(old.st_mode & 07777);
    oldGroup_ = int(old.st_gid);
    return true;
}

bool ReplacementFile::makeNew()
{
    fd_ = ::openat(folderFd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, kWhileWritten);
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        makeNamedNew();
    }
    if (fd_ < 0 && (errno == EACCES || errno == EPERM) && oldFd_ >= 0) {
        // The folder takes no new file: the old one is written in place.
        inPlace_ = true;
        fd_ = oldFd_;
        oldFd_ = -1;
        return true;
    }
    if (fd_ < 0 || ::fchmod(fd_, kWhileWritten) != 0) {  // whatever the umask took away
        const int cause = errno;
        discard();
        errorNumber_ = cause;
        return false;
    }
    return true;
}

void ReplacementFile::makeNamedNew()
{
    for (int i = 0; i < kNameTries; ++i) {
        tempName_ = randomTemporaryName();
        fd_ = ::openat(folderFd_, tempName_.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                       kWhileWritten);
        if (fd_ >= 0 || errno != EEXIST) {
            break;
        }
    }
    if (fd_ < 0) {
        tempName_.clear();
    }
}

QString ReplacementFile::descriptorPath() const
{
    return QString::fromLatin1(descriptorName(fd_));
}

bool ReplacementFile::isInPlace() const
{
    if (fd_ < 0) {
        return false;
    }
    if (tempName_.isEmpty()) {
        return true;
    }
    struct stat own {};
    struct stat named {};
    return ::fstat(fd_, &own) == 0 && ::fstatat(folderFd_, tempName_.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
           && sameFile(own, named);
}

bool ReplacementFile::writeAll(const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            errorNumber_ = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

bool ReplacementFile::write(const QByteArray& bytes)
{
    if (fd_ < 0) {
        errorNumber_ = EBADF;
        return false;
    }
    if (inPlace_) {
        buffered_ = true;
        pending_ += bytes;
        return true;
    }
    return writeAll(bytes);
}

// Gives the job's file a name beside the old one and renames it over it.
bool ReplacementFile::putInPlace()
{
    if (tempName_.isEmpty()) {
        const QByteArray own = descriptorName(fd_);
        for (int i = 0; i < kNameTries && tempName_.isEmpty(); ++i) {
            const QByteArray name = randomTemporaryName();
            if (::linkat(AT_FDCWD, own.constData(), folderFd_, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
                tempName_ = name;
            } else if (errno != EEXIST) {
                break;
            }
        }
        if (tempName_.isEmpty()) {
            errorNumber_ = errno;
            return false;
        }
    }
    if (::renameat(folderFd_, tempName_.constData(), folderFd_, name_.constData()) != 0) {
        errorNumber_ = errno;
        return false;
    }
    tempName_.clear();
    return true;
}

ReplacementFile::Commit ReplacementFile::commit()
{
    if (fd_ < 0) {
        errorNumber_ = EBADF;
        return Commit::Failed;
    }
    if (inPlace_) {
        if (buffered_ && (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)) {
            errorNumber_ = errno;
            return Commit::Failed;
        }
        if ((buffered_ && !writeAll(pending_)) || ::fsync(fd_) != 0) {
            if (errorNumber_ == 0) {
                errorNumber_ = errno;
            }
            return Commit::Failed;
        }
        committed_ = true;
        close();
        return Commit::Done;
    }
    if (!isInPlace()) {
        errorNumber_ = ENOENT;
        return Commit::Gone;
    }
    // What stands at the name now: a regular file or a link is replaced (a
    // link is never followed here), anything else is left alone.
    struct stat standing {};
    if (::fstatat(folderFd_, name_.constData(), &standing, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(standing.st_mode)
        && !S_ISLNK(standing.st_mode)) {
        refused_ = true;
        return Commit::Refused;
    }
    const mode_t mode = oldMode_ >= 0 ? mode_t(oldMode_) : mode_t(0666 & ~currentUmask());
    if (oldGroup_ >= 0 && ::fchown(fd_, uid_t(-1), gid_t(oldGroup_)) != 0 && errno != EPERM) {
        errorNumber_ = errno;
        return Commit::Failed;
    }
    if (::fchmod(fd_, mode) != 0 || ::fsync(fd_) != 0) {
        errorNumber_ = errno;
        return Commit::Failed;
    }
    if (!putInPlace()) {
        // A folder removed meanwhile takes no name: the file has no place to go.
        return errorNumber_ == ENOENT ? Commit::Gone : Commit::Failed;
    }
    committed_ = true;
    close();
    return Commit::Done;
}

void ReplacementFile::discard()
{
    if (!committed_ && !tempName_.isEmpty() && isInPlace()) {
        ::unlinkat(folderFd_, tempName_.constData(), 0);
    }
    tempName_.clear();
    pending_.clear();
    close();
}

void ReplacementFile::close()
{
    fd_ = closed(fd_);
    oldFd_ = closed(oldFd_);
    folderFd_ = closed(folderFd_);
}

}  // namespace qx
