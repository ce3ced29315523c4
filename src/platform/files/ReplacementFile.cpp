#include "ReplacementFile.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// How many links are followed from the chosen name, as the system's own limit.
constexpr int kMaxLinks = 40;
constexpr size_t kCopyBlock = 1 << 20;

// Whether a failed mode change only says that the file
// system keeps no modes (FAT through FUSE, some network shares): the file
// is written all the same.
bool modeNotKept(int errorNumber)
{
    return errorNumber == ENOSYS || errorNumber == EOPNOTSUPP || errorNumber == EPERM;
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

// Opened to be read too where the user may, so that it can be synced.
bool ReplacementFile::openFolder(const QString& folder)
{
    folderFd_ = closed(folderFd_);
    const QByteArray native = QFile::encodeName(folder);
    folderFd_ = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0 && errno == EACCES) {
        folderFd_ = ::open(native.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    return folderFd_ >= 0 || fail();
}

// Finds the folder and the name of the file to replace: links at the chosen
// name are followed to what they lead to, a name not there yet included;
// openOld() then sees what stands there.
bool ReplacementFile::resolve()
{
    QString path = QFileInfo(target_).absoluteFilePath();
    for (int hop = 0;; ++hop) {
        const QFileInfo chosen(path);
        name_ = QFile::encodeName(chosen.fileName());
        if (name_.isEmpty() || name_ == "." || name_ == "..") {
            errorNumber_ = EISDIR;
            close();
            return false;
        }
        if (!openFolder(chosen.absolutePath())) {
            return false;
        }
        struct stat standing {};
        if (::fstatat(folderFd_, name_.constData(), &standing, AT_SYMLINK_NOFOLLOW) != 0) {
            return errno == ENOENT || fail();  // nothing there: a new file
        }
        if (!S_ISLNK(standing.st_mode)) {
            return true;
        }
        if (hop == kMaxLinks) {
            errno = ELOOP;
            return fail();
        }
        char led[4096];
        const ssize_t length = ::readlinkat(folderFd_, name_.constData(), led, sizeof led);
        if (length < 0) {
            return fail();
        }
        if (length == 0 || size_t(length) == sizeof led) {
            errno = length == 0 ? ENOENT : ENAMETOOLONG;
            return fail();
        }
        const QString next = QFile::decodeName(QByteArray(led, int(length)));
        path = QFileInfo(next).isAbsolute() ? next : QDir(chosen.absolutePath()).filePath(next);
    }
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
    if ((old.st_mode & 0222) == 0) {
        closed(path);
        errno = EACCES;  // write-protected: refused to root as well
        return fail();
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
    oldOwner_ = int(old.st_uid);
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
        return makeElsewhere();  // the folder takes no new file: the old one is overwritten at the end
    }
    if (fd_ < 0 || (::fchmod(fd_, kWhileWritten) != 0 && !modeNotKept(errno))) {  // whatever the umask took away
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

// The new contents wait in a file with no name in memory, else in the
// temporary folder, until commit() copies them over the old file.
bool ReplacementFile::makeElsewhere()
{
    inPlace_ = true;
    fd_ = ::memfd_create("quorvane-replacement", MFD_CLOEXEC);
    if (fd_ < 0) {
        fd_ = ::open(QFile::encodeName(QDir::tempPath()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, kWhileWritten);
    }
    return fd_ >= 0 || fail();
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
    return writeAll(bytes);
}

// Whether something other than a regular file, or a link to one or to
// nothing, stands at the name now (a link is never followed to be written
// here: it is replaced).
bool ReplacementFile::standsRefused()
{
    struct stat standing {};
    if (::fstatat(folderFd_, name_.constData(), &standing, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    struct stat led {};
    const bool refused = S_ISLNK(standing.st_mode)
                             ? ::fstatat(folderFd_, name_.constData(), &led, 0) == 0 && !S_ISREG(led.st_mode)
                             : !S_ISREG(standing.st_mode);
    if (refused) {
        refused_ = true;
        errorNumber_ = EINVAL;
    }
    return refused;
}

// The old file's mode, or a new file's as the umask makes it, where the
// file system keeps modes.
bool ReplacementFile::keepMode()
{
    const mode_t mode = oldMode_ >= 0 ? mode_t(oldMode_) : mode_t(0666 & ~currentUmask());
    if (::fchmod(fd_, mode) != 0 && !modeNotKept(errno)) {
        errorNumber_ = errno;
        return false;
    }
    return true;
}

// The old file's owner and group, as far as the process may give them
// (the owner only root) and the file system keeps them. Given once the file
// has its place: a file given away may no longer be renamed in a sticky
// folder.
void ReplacementFile::keepOwner()
{
    if (oldMode_ >= 0 && ::fchown(fd_, uid_t(oldOwner_), gid_t(oldGroup_)) != 0) {
        ::fchown(fd_, uid_t(-1), gid_t(oldGroup_));
    }
}

// Gives the job's file a hidden name beside the old one, if it has none.
bool ReplacementFile::nameJobFile()
{
    const QByteArray own = descriptorName(fd_);
    for (int i = 0; i < kNameTries && tempName_.isEmpty(); ++i) {
        const QByteArray name = randomTemporaryName();
        if (::linkat(AT_FDCWD, own.constData(), folderFd_, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            tempName_ = name;
        } else if (errno != EEXIST) {
            errorNumber_ = errno;
            return false;
        }
    }
    if (tempName_.isEmpty()) {
        errorNumber_ = EEXIST;
        return false;
    }
    return true;
}

// Renames the job's file over the old one.
bool ReplacementFile::putInPlace()
{
    if (::renameat(folderFd_, tempName_.constData(), folderFd_, name_.constData()) != 0) {
        errorNumber_ = errno;
        return false;
    }
    tempName_.clear();
    return true;
}

// Overwrites the old file with the job's contents: the room is reserved
// first, so that a full disk refuses with the old file whole.
ReplacementFile::Commit ReplacementFile::overwriteOld()
{
    struct stat old {};
    struct stat made {};
    if (::fstat(oldFd_, &old) != 0 || ::fstat(fd_, &made) != 0) {
        errorNumber_ = errno;
        return Commit::Failed;
    }
    const off_t length = made.st_size;
    const int reserved = length > 0 ? ::posix_fallocate(oldFd_, 0, length) : 0;
    if (reserved != 0) {
        struct stat now {};
        if (::fstat(oldFd_, &now) == 0 && now.st_size != old.st_size) {
            ::ftruncate(oldFd_, old.st_size);  // what the reservation added, if it added any
        }
        errorNumber_ = reserved;
        return Commit::Failed;
    }
    // Read through a descriptor of its own, as a writer that opened the
    // file by name wrote it (some FUSE file systems read back through the
    // first descriptor only what it wrote itself).
    const int source = ::open(descriptorName(fd_).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        errorNumber_ = errno;
        return Commit::Failed;
    }
    QByteArray block(qsizetype(kCopyBlock), Qt::Uninitialized);
    for (off_t done = 0; done < length;) {
        const ssize_t got = ::pread(source, block.data(), size_t(std::min<off_t>(off_t(kCopyBlock), length - done)), done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        ssize_t put = got > 0 ? ::pwrite(oldFd_, block.constData(), size_t(got), done) : -1;
        while (put < 0 && errno == EINTR) {
            put = ::pwrite(oldFd_, block.constData(), size_t(got), done);
        }
        if (got <= 0 || put <= 0) {
            errorNumber_ = got == 0 || put == 0 ? EIO : errno;
            closed(source);
            return Commit::Damaged;
        }
        done += put;
    }
    closed(source);
    if (::ftruncate(oldFd_, length) != 0 || ::fsync(oldFd_) != 0) {
        errorNumber_ = errno;
        return Commit::Damaged;
    }
    committed_ = true;
    if (!tempName_.isEmpty()) {
        ::unlinkat(folderFd_, tempName_.constData(), 0);
    }
    close();
    return Commit::Done;
}

ReplacementFile::Commit ReplacementFile::commit()
{
    if (fd_ < 0) {
        errorNumber_ = EBADF;
        return Commit::Failed;
    }
    if (!isInPlace()) {
        errorNumber_ = ENOENT;
        return Commit::Gone;
    }
    if (standsRefused()) {
        return Commit::Refused;
    }
    if (inPlace_) {
        return overwriteOld();
    }
    if (!nameJobFile()) {
        // A folder removed meanwhile takes no name: the file has no place to go.
        return errorNumber_ == ENOENT ? Commit::Gone : Commit::Failed;
    }
    if (!keepMode()) {
        return Commit::Failed;
    }
    if (::fsync(fd_) != 0) {
        errorNumber_ = errno;
        return Commit::Failed;
    }
    if (putInPlace()) {
        keepOwner();
        ::fsync(fd_);
        ::fsync(folderFd_);  // the new name on the disk too; a folder opened only by path is not synced
        committed_ = true;
        close();
        return Commit::Done;
    }
    if (errorNumber_ == EPERM && oldFd_ >= 0) {
        errorNumber_ = 0;
        return overwriteOld();  // a sticky folder: another's file is not renamed over, but may be written
    }
    return errorNumber_ == ENOENT ? Commit::Gone : Commit::Failed;
}

void ReplacementFile::discard()
{
    if (!committed_ && !tempName_.isEmpty() && isInPlace()) {
        ::unlinkat(folderFd_, tempName_.constData(), 0);
    }
    tempName_.clear();
    close();
}

void ReplacementFile::close()
{
    fd_ = closed(fd_);
    oldFd_ = closed(oldFd_);
    folderFd_ = closed(folderFd_);
}

}  // namespace qx
