#include "ReplacementFile.h"

#include <QFile>
#include <QDir>
#include <QRandomGenerator>

#include <fcntl.h>
#include <limits.h>
#include <linux/capability.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Descriptors.h"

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

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

constexpr size_t kCopyBlock = 1 << 20;

// The room for `length` bytes written out as the C library writes it where
// the system cannot reserve it: a zero byte in each block past the old
// length, and in each block before it that reads as zero (a hole) where the
// file may be read. 0, or the error number.
int writeRoomOut(int fd, off_t oldLength, off_t length)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return errno;
    }
    const off_t block = info.st_blksize > 0 ? off_t(info.st_blksize) : off_t(4096);
    const bool readable = (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_WRONLY;
    for (off_t at = readable ? 0 : (oldLength + block - 1) / block * block; at < length; at += block) {
        char byte = 0;
        if (at < oldLength) {
            const ssize_t got = ::pread(fd, &byte, 1, at);
            if (got < 0) {
                return errno;
            }
            if (got == 1 && byte != 0) {
                continue;
            }
        }
        if (::pwrite(fd, "", 1, at) != 1) {
            return errno == 0 ? ENOSPC : errno;
        }
    }
    // The last block, where the steps from a block's start left it out.
    if (length > oldLength && ::pwrite(fd, "", 1, length - 1) != 1) {
        return errno == 0 ? ENOSPC : errno;
    }
    return 0;
}

// Whether the process may rename over any file in a sticky folder, as the
// kernel lets CAP_FOWNER (a user namespace's mapping aside: a rename tried
// on a wrong guess is still refused by the kernel at the commit).
bool mayRenameOverOthers()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    return ::syscall(SYS_capget, &header, data) == 0
           && (data[CAP_FOWNER / 32].effective & (1u << (CAP_FOWNER % 32))) != 0;
}

// Whether the process is in the system's first user namespace, where its
// powers are the kernel's own to grant (the identity mapping of every id).
bool inFirstUserNamespace()
{
    QFile map(QStringLiteral("/proc/self/uid_map"));
    return map.open(QIODevice::ReadOnly) && map.readAll().simplified() == "0 0 4294967295";
}

// Whether the process may keep a file's set-id bits when it writes it: the
// kernel lets CAP_FSETID alone do it, and only in the first user namespace.
bool keepsSetIds()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    return ::syscall(SYS_capget, &header, data) == 0
           && (data[CAP_FSETID / 32].effective & (1u << (CAP_FSETID % 32))) != 0 && inFirstUserNamespace();
}

bool inGroup(gid_t group)
{
    if (::getegid() == group) {
        return true;
    }
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(std::max(count, 0)));
    return count > 0 && ::getgroups(count, groups.data()) == count
           && std::find(groups.begin(), groups.end(), group) != groups.end();
}

// The mode of a file of `group` once the process has written it, as the
// kernel's writer leaves it: without the power to keep them, the set-uid
// bit goes, and the set-group-id bit where the group may execute the file
// or the process is not of its group.
mode_t writtenMode(mode_t mode, gid_t group)
{
    if ((mode & (S_ISUID | S_ISGID)) == 0 || keepsSetIds()) {
        return mode;
    }
    mode &= ~mode_t(S_ISUID);
    if ((mode & S_ISGID) != 0 && ((mode & S_IXGRP) != 0 || !inGroup(group))) {
        mode &= ~mode_t(S_ISGID);
    }
    return mode;
}

// Whether the folder open at `folder` is append-only (chattr +a): names are
// added there, none is removed or renamed over.
bool appendOnlyFolder(int folder)
{
    struct statx attributes {};
    return ::statx(folder, "", AT_EMPTY_PATH, 0, &attributes) == 0
           && (attributes.stx_attributes_mask & STATX_ATTR_APPEND) != 0
           && (attributes.stx_attributes & STATX_ATTR_APPEND) != 0;
}

// Whether the folder open at `folder` was removed (a descriptor's folder
// under /proc): it takes no new file.
bool folderRemoved(int folder)
{
    struct stat info {};
    return ::fstat(folder, &info) == 0 && info.st_nlink == 0;
}

// Whether the file open at `fd` is a mount of its own (a file bound over its
// name), apart from its folder's: the rename over it would be refused
// (EBUSY) after the whole job.
bool mountedOverName(int fd, int folder)
{
    struct statx own {};
    struct statx ofFolder {};
    return ::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &own) == 0
           && ::statx(folder, "", AT_EMPTY_PATH, STATX_MNT_ID, &ofFolder) == 0 && (own.stx_mask & STATX_MNT_ID) != 0
           && (ofFolder.stx_mask & STATX_MNT_ID) != 0 && own.stx_mnt_id != ofFolder.stx_mnt_id;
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

// Finds the folder and the name of the file to replace: links at the chosen
// name are followed to what they lead to, a name not there yet included;
// openOld() then sees what stands there.
bool ReplacementFile::resolve()
{
    close();
    if (!walk_.resolve(QFile::encodeName(target_), folderFd_, name_)) {
        errorNumber_ = walk_.errorNumber();
        return false;
    }
    return true;
}

// Opens the old file, if any, without following a link, checks that it is a
// regular file and opens that very file for writing.
bool ReplacementFile::openOld()
{
    appendOnly_ = appendOnlyFolder(folderFd_);
    const int path = ::openat(folderFd_, name_.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (path < 0) {
        // A new file: the rights its folder gives every new file.
        return (errno == ENOENT && newRights_.readFrom(folderFd_)) || fail();
    }
    struct stat old {};
    if (::fstat(path, &old) != 0) {
        descriptors::closed(path);
        return fail();
    }
    if (!S_ISREG(old.st_mode)) {
        descriptors::closed(path);
        refused_ = true;
        errorNumber_ = EINVAL;
        close();
        return false;
    }
    struct stat folder {};
    if (::fstat(folderFd_, &folder) != 0) {
        descriptors::closed(path);
        return fail();
    }
    sharedFolder_ = isSharedFolder(folder);
    // Another's file in a shared folder is never written, by root neither,
    // as the kernel's fs.protected_regular refuses it to a new file's open.
    if (sharedFolder_ && old.st_uid != ::geteuid() && old.st_uid != folder.st_uid) {
        descriptors::closed(path);
        walk_.refuseShared(SharedRefusal::OthersFile, folderFd_, name_);
        errno = EACCES;
        return fail();
    }
    if ((old.st_mode & 0222) == 0) {
        descriptors::closed(path);
        errno = EACCES;  // write-protected: refused to root as well
        return fail();
    }
    // Read too where the user may (the C library's own reservation reads
    // what it fills); the user's own write-only file is opened for writing.
    oldFd_ = ::open(descriptors::nameOf(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (oldFd_ < 0 && errno == EACCES) {
        oldFd_ = ::open(descriptors::nameOf(path).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    }
    descriptors::closed(path);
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
    // In a sticky folder only the file's owner, the folder's owner and a
    // process with CAP_FOWNER may rename over it.
    renameRefused_ = (folder.st_mode & S_ISVTX) != 0 && old.st_uid != ::geteuid() && folder.st_uid != ::geteuid()
                     && !mayRenameOverOthers();
    mountPoint_ = mountedOverName(oldFd_, folderFd_);
    // An attribute that cannot be read is noted: it cannot be carried.
    return attributes_.readFrom(oldFd_) || fail();
}

bool ReplacementFile::makeNew()
{
    if (oldFd_ >= 0 && (renameRefused_ || mountPoint_ || appendOnly_)) {
        // The rename would fail after the job.
        return writeInPlaceOrRefuse(renameRefused_ || appendOnly_ ? EPERM : EBUSY);
    }
    fd_ = ::openat(folderFd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, kWhileWritten);
    if (fd_ < 0 && folderRemoved(folderFd_)) {
        errno = ENOENT;  // as the kernel's writer says there (a file with no name: "Operation not permitted")
    }
    // A hidden name in an append-only folder could never be removed again.
    if (fd_ < 0 && !appendOnly_ && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        makeNamedNew();
    }
    if (fd_ < 0 && (errno == EACCES || errno == EPERM) && mayWriteInPlace()) {
        return makeElsewhere();  // the folder takes no new file: the old one is overwritten at the end
    }
    if (fd_ >= 0 && oldFd_ >= 0 && !attributes_.giveTo(fd_)) {
        return writeInPlaceOrRefuse(attributes_.failedError());
    }
    // Whatever the umask took away, or an access list carried gave: the
    // owner's alone until the commit.
    if (fd_ < 0 || (::fchmod(fd_, kWhileWritten) != 0 && !modeNotKept(errno))) {
        const int cause = errno;
        discard();
        errorNumber_ = cause;
        return false;
    }
    return true;
}

// Where the old file cannot be replaced by a new one: the job writes it in
// place where it may, or is refused now with `cause`, before any work.
bool ReplacementFile::writeInPlaceOrRefuse(int cause)
{
    dropJobFile();
    if (mayWriteInPlace()) {
        return makeElsewhere();
    }
    if (renameRefused_ && sharedFolder_) {
        walk_.refuseShared(SharedRefusal::FolderOwnersFile, folderFd_, name_);
    } else if (!renameRefused_) {
        notCarried_ = attributes_.failedName();
    }
    errno = cause;
    return fail();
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
    // A file in memory is made open to all (0777): the owner's alone, as any job's file.
    return (fd_ >= 0 && (::fchmod(fd_, kWhileWritten) == 0 || modeNotKept(errno))) || fail();
}

// Only the user's own file is overwritten in a shared folder.
bool ReplacementFile::mayWriteInPlace() const
{
    return oldFd_ >= 0 && (!sharedFolder_ || uid_t(oldOwner_) == ::geteuid());
}

QString ReplacementFile::descriptorPath() const
{
    return QString::fromLatin1(descriptors::nameOf(fd_));
}

bool ReplacementFile::jobFileKept() const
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

// The old file's mode as the kernel's writer would leave it (writtenMode()),
// or what a new file gets in the folder (NewFileRights), where the file
// system keeps modes.
bool ReplacementFile::keepMode()
{
    const bool given = oldMode_ >= 0
                           ? ::fchmod(fd_, writtenMode(mode_t(oldMode_), gid_t(oldGroup_))) == 0 || modeNotKept(errno)
                           : newRights_.giveTo(fd_);
    if (!given) {
        errorNumber_ = errno;
    }
    return given;
}

// The old file's owner and group, as far as the process may give them
// (the owner only root) and the file system keeps them.
void ReplacementFile::keepOwner()
{
    if (oldMode_ >= 0 && ::fchown(fd_, uid_t(oldOwner_), gid_t(oldGroup_)) != 0) {
        ::fchown(fd_, uid_t(-1), gid_t(oldGroup_));
    }
}

// Gives the job's file a hidden name beside the old one, if it has none.
bool ReplacementFile::nameJobFile()
{
    const QByteArray own = descriptors::nameOf(fd_);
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

// Gives the job's file, which has no name, the chosen name itself, where
// nothing stands (an append-only folder, where no name is renamed over).
ReplacementFile::Commit ReplacementFile::nameNewFile()
{
    if (::linkat(AT_FDCWD, descriptors::nameOf(fd_).constData(), folderFd_, name_.constData(), AT_SYMLINK_FOLLOW)
        != 0) {
        errorNumber_ = errno;
        return errorNumber_ == ENOENT ? Commit::Gone : Commit::Failed;
    }
    ::fsync(folderFd_);
    committed_ = true;
    close();
    return Commit::Done;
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

// Reserves the room for `length` bytes on the old file without changing its
// length, so that a full disk refuses before the copy and a cut-off before
// the copy leaves the old file byte for byte. Where the file system has no
// such reservation, the C library's own (which lengthens the file) stands
// in, and what it added is taken back on failure. The library writes the
// room out itself only where the system's call answers "not supported": where
// there is no call at all (ENOSYS: a sandbox that filters it, an old or
// emulated kernel) or the old file may not be read (the library reads what
// it fills: EBADF), the room is written out here the same way.
bool ReplacementFile::reserve(off_t length, off_t oldLength)
{
    if (length == 0 || ::fallocate(oldFd_, FALLOC_FL_KEEP_SIZE, 0, length) == 0) {
        return true;
    }
    int cause = errno;
    if (cause == EOPNOTSUPP || cause == ENOSYS) {
        cause = ::posix_fallocate(oldFd_, 0, length);
        if (cause == ENOSYS || cause == EBADF) {
            cause = writeRoomOut(oldFd_, oldLength, length);
        }
        if (cause == 0) {
            return true;
        }
        takeBackReservation(oldLength);
    }
    errorNumber_ = cause;
    return false;
}

// Cuts the old file back to its length where a reservation lengthened it.
void ReplacementFile::takeBackReservation(off_t oldLength)
{
    struct stat now {};
    if (::fstat(oldFd_, &now) == 0 && now.st_size != oldLength) {
        ::ftruncate(oldFd_, oldLength);
    }
}

// Whether the chosen name, its links walked again, still leads to the old
// file opened at the start: Commit::Done when it does, Commit::Gone when the
// old file was moved away or replaced or its folder went.
ReplacementFile::Commit ReplacementFile::stillLeadsToOld()
{
    int folder = -1;
    QByteArray name;
    if (!walkAgain(QFile::encodeName(target_), folder, name)) {
        return walkGone();
    }
    struct stat standing {};
    struct stat old {};
    const bool same = ::fstatat(folder, name.constData(), &standing, AT_SYMLINK_NOFOLLOW) == 0
                      && ::fstat(oldFd_, &old) == 0 && sameFile(standing, old);
    descriptors::closed(folder);
    return same ? Commit::Done : gone();
}

// Whether the chosen path still leads to the folder held since the start:
// the folder its last name stands in is that folder and the name the same
// (whatever stands at the name now is replaced by the rename, a link put
// there too), or, where the chosen name was a link, it still leads there.
// Commit::Gone when the folder was moved away, removed or replaced.
ReplacementFile::Commit ReplacementFile::stillLeadsToFolder()
{
    const QByteArray path = QFile::encodeName(target_);
    const qsizetype slash = path.lastIndexOf('/');
    if (path.mid(slash + 1) == name_) {
        const QByteArray above = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
        // Where that folder cannot be had by its own path (one named by ".."
        // at its end, a descriptor's name under /proc), the whole path is
        // walked below, which answers for it.
        const int folder = folderNow(above);
        const bool same = folder >= 0 && sameFolder(folder);
        descriptors::closed(folder);
        if (same) {
            errorNumber_ = 0;
            return Commit::Done;
        }
    }
    int folder = -1;
    QByteArray name;
    if (!walkAgain(path, folder, name)) {
        return walkGone();
    }
    const bool same = name == name_ && sameFolder(folder);
    descriptors::closed(folder);
    if (!same) {
        return gone();
    }
    errorNumber_ = 0;
    return Commit::Done;
}

// The folder `path` names now, its links walked again, held by path; -1
// with errorNumber_ set where there is none.
int ReplacementFile::folderNow(const QByteArray& path)
{
    int folder = -1;
    if (path == "/" || path == ".") {
        folder = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    } else {
        int parent = -1;
        QByteArray name;
        if (!walkAgain(path, parent, name)) {
            return -1;
        }
        folder = ::openat(parent, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        descriptors::closed(parent);
    }
    if (folder < 0) {
        errorNumber_ = errno == ELOOP ? ENOTDIR : errno;
    }
    return folder;
}

// The chosen path walked again at the commit, errorNumber_ set on failure.
bool ReplacementFile::walkAgain(const QByteArray& path, int& folder, QByteArray& name)
{
    PathWalk again;
    if (again.walk(path, folder, name)) {
        return true;
    }
    errorNumber_ = again.errorNumber();
    return false;
}

// A walk at the commit that found no way to the file: its folder went
// (Commit::Gone, "No such file or directory") or the system refused.
ReplacementFile::Commit ReplacementFile::walkGone()
{
    return errorNumber_ == ENOENT || errorNumber_ == ENOTDIR ? gone() : Commit::Failed;
}

ReplacementFile::Commit ReplacementFile::gone()
{
    errorNumber_ = ENOENT;
    return Commit::Gone;
}

// Whether `folder` is the folder held since the start.
bool ReplacementFile::sameFolder(int folder) const
{
    struct stat now {};
    struct stat held {};
    return ::fstat(folder, &now) == 0 && ::fstat(folderFd_, &held) == 0 && sameFile(now, held);
}

// Overwrites the old file with the job's contents, once the room is
// reserved and the chosen name is found to lead to it still.
ReplacementFile::Commit ReplacementFile::overwriteOld()
{
    struct stat old {};
    struct stat made {};
    if (::fstat(oldFd_, &old) != 0 || ::fstat(fd_, &made) != 0) {
        errorNumber_ = errno;
        return Commit::Failed;
    }
    const off_t length = made.st_size;
    // The file size limit, as a write past it would meet it (EFBIG) half-way:
    // a reservation that keeps the length is not held to it.
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(length) > limit.rlim_cur) {
        errorNumber_ = EFBIG;
        return Commit::Failed;
    }
    if (!reserve(length, old.st_size)) {
        return Commit::Failed;
    }
    const Commit leads = stillLeadsToOld();
    if (leads != Commit::Done) {
        takeBackReservation(old.st_size);  // the file moved away keeps its length too
        return leads;
    }
    // Read through a descriptor of its own, as a writer that opened the
    // file by name wrote it (some FUSE file systems read back through the
    // first descriptor only what it wrote itself).
    const int source = ::open(descriptors::nameOf(fd_).constData(), O_RDONLY | O_CLOEXEC);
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
            descriptors::closed(source);
            return Commit::Damaged;
        }
        done += put;
    }
    descriptors::closed(source);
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
    if (!jobFileKept()) {
        errorNumber_ = ENOENT;
        return Commit::Gone;
    }
    if (standsRefused()) {
        return Commit::Refused;
    }
    if (inPlace_) {
        return overwriteOld();
    }
    const Commit leads = stillLeadsToFolder();
    if (leads != Commit::Done) {
        return leads;
    }
    // The file's owner and mode before it has a name (a hidden name made
    // where no file without one can be made aside): a fault from here on
    // leaves nothing narrowed at the chosen name. The owner first (a change
    // of owner takes the set-id bits away). An access list carried keeps its
    // entries through the mode changes: the mode sets only its owner's, mask
    // and other entries, which the old file's mode shows as they were.
    keepOwner();
    if (!keepMode()) {
        return Commit::Failed;
    }
    if (::fsync(fd_) != 0) {
        errorNumber_ = errno;
        return Commit::Failed;
    }
    if (appendOnly_) {
        return nameNewFile();
    }
    if (!nameJobFile()) {
        // A folder removed meanwhile takes no name: the file has no place to go.
        return errorNumber_ == ENOENT ? Commit::Gone : Commit::Failed;
    }
    if (putInPlace()) {
        ::fsync(folderFd_);  // the new name on the disk too; a folder opened only by path is not synced
        committed_ = true;
        close();
        return Commit::Done;
    }
    if (errorNumber_ == EPERM && mayWriteInPlace()) {
        errorNumber_ = 0;
        return overwriteOld();  // a sticky folder: another's file is not renamed over, but may be written
    }
    return errorNumber_ == ENOENT ? Commit::Gone : Commit::Failed;
}

void ReplacementFile::discard()
{
    dropJobFile();
    close();
}

// Removes the job's hidden name, if it still leads to the job's file, and
// closes the file.
void ReplacementFile::dropJobFile()
{
    if (!committed_ && !tempName_.isEmpty() && jobFileKept()) {
        ::unlinkat(folderFd_, tempName_.constData(), 0);
    }
    tempName_.clear();
    fd_ = descriptors::closed(fd_);
}

void ReplacementFile::close()
{
    fd_ = descriptors::closed(fd_);
    oldFd_ = descriptors::closed(oldFd_);
    folderFd_ = descriptors::closed(folderFd_);
}

}  // namespace qx
