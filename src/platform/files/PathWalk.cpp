#include "PathWalk.h"

#include <QFile>

#include <fcntl.h>
#include <limits.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "Descriptors.h"

namespace qx {

namespace {

// How many links are followed from the chosen name, as the system's own limit.
constexpr int kMaxLinks = 40;
// The kernel's marks in a file system's flags, not yet named by every C
// library: the flags are given (ST_VALID), a nosymfollow mount
// (ST_NOSYMFOLLOW, Linux 5.10).
constexpr unsigned long kFlagsGiven = 0x0020;
constexpr unsigned long kNoSymFollow = 0x2000;

// Stands after a name that a `/` ends ("x/"): that name is a folder.
const QByteArray kFolderMark("/");
// A last "." ("x/."): the name before it is walked into as a folder, and
// the path then names a folder.
const QByteArray kDot(".");

// The names of a path, last first, "." and empty ones left out except at
// the end: "a//b/." gives ".", b, a; "a/b/" gives kFolderMark, b, a.
std::vector<QByteArray> namesOf(const QByteArray& path)
{
    std::vector<QByteArray> names;
    const QList<QByteArray> parts = path.split('/');
    for (const QByteArray& name : parts) {
        if (!name.isEmpty() && name != kDot) {
            names.push_back(name);
        }
    }
    const qsizetype lastPart = path.endsWith('/') ? parts.size() - 2 : parts.size() - 1;
    const bool endsInDot = lastPart >= 0 && parts[lastPart] == kDot;
    if (endsInDot) {
        names.push_back(kDot);
    } else if (path.endsWith('/') && !names.empty() && names.back() != "..") {
        names.push_back(kFolderMark);
    }
    std::reverse(names.begin(), names.end());
    return names;
}

// Where the kernel itself follows the links of a folder: the links of
// /proc (a process's open files, its folders, its root) lead to the very
// file the process holds, which their text does not name.
bool linksAreTheKernels(const struct statfs& system)
{
    return system.f_type == PROC_SUPER_MAGIC;
}

// A file system mounted with nosymfollow: its links are read, never followed.
bool followsNoLinks(const struct statfs& system)
{
    return (system.f_flags & kFlagsGiven) != 0 && (system.f_flags & kNoSymFollow) != 0;
}

}  // namespace

bool endsAsFolder(const QByteArray& path)
{
    const std::vector<QByteArray> names = namesOf(path);  // the last first
    return !names.empty() && (names.front() == kDot || names.front() == kFolderMark || names.front() == "..");
}

bool isSharedFolder(const struct stat& folder)
{
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & (S_IWOTH | S_IWGRP)) != 0;
}

// Walks `path` as the system does (PathWalk.h) and gives back the folder of
// the last name (held open by path) and that name, a link there followed to
// its end; false with errorNumber_ set otherwise.
bool PathWalk::walk(const QByteArray& path, int& folder, QByteArray& name)
{
    folder = ::open(path.startsWith('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        errorNumber_ = errno;
        return false;
    }
    const auto failed = [&folder, this](int cause) {
        folder = descriptors::closed(folder);
        errorNumber_ = cause;
        return false;
    };
    const auto enter = [&folder, &failed](int inner) {
        if (inner < 0) {
            return failed(errno);
        }
        descriptors::replace(folder, inner);
        return true;
    };
    std::vector<QByteArray> rest = namesOf(path);
    int links = 0;
    while (!rest.empty()) {
        const QByteArray next = rest.back();
        rest.pop_back();
        if (next == kDot) {
            if (rest.empty()) {
                return failed(EISDIR);  // "x/.": x was walked into as a folder
            }
            continue;
        }
        if (!rest.empty() && rest.back() == kFolderMark) {
            rest.pop_back();
            if (rest.empty()) {
                return failed(EISDIR);  // "x/" is never a file to write, whatever x is
            }
        }
        const bool last = rest.empty();
        if (next == "..") {
            if (!enter(::openat(folder, "..", O_PATH | O_DIRECTORY | O_CLOEXEC))) {
                return false;
            }
            if (last) {
                return failed(EISDIR);
            }
            continue;
        }
        struct stat standing {};
        if (::fstatat(folder, next.constData(), &standing, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && last) {
                name = next;  // nothing there: a new file
                return true;
            }
            return failed(errno);
        }
        if (S_ISLNK(standing.st_mode)) {
            if (++links > kMaxLinks) {
                return failed(ELOOP);
            }
            if (!mayFollow(folder, next, standing.st_uid)) {
                return failed(EACCES);
            }
            struct statfs system {};
            if (::fstatfs(folder, &system) != 0) {
                return failed(errno);
            }
            if (followsNoLinks(system)) {
                return failed(ELOOP);
            }
            if (linksAreTheKernels(system)) {
                if (last) {
                    return failed(EOPNOTSUPP);  // the file it leads to has no folder or name to be replaced in
                }
                if (!enter(::openat(folder, next.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC))) {
                    return false;
                }
                continue;
            }
            char led[PATH_MAX];
            const ssize_t length = ::readlinkat(folder, next.constData(), led, sizeof led);
            if (length < 0) {
                return failed(errno);
            }
            if (length == 0 || size_t(length) == sizeof led) {
                return failed(length == 0 ? ENOENT : ENAMETOOLONG);
            }
            const QByteArray text(led, qsizetype(length));
            if (text.startsWith('/') && !enter(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC))) {
                return false;
            }
            const std::vector<QByteArray> more = namesOf(text);
            if (more.empty() && last) {
                return failed(EISDIR);  // a link to "/"
            }
            rest.insert(rest.end(), more.begin(), more.end());
            continue;
        }
        if (last) {
            name = next;
            return true;
        }
        const int inner = ::openat(folder, next.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0) {
            return failed(errno == ELOOP ? ENOTDIR : errno);
        }
        descriptors::replace(folder, inner);
    }
    return failed(EISDIR);  // the path names a folder ("/")
}

// Whether the link `name` in `folder`, of the user `owner`, may be followed.
// The kernel's rule (fs.protected_symlinks) is asked only of the last link
// of a path, the one the open itself follows, and only in folders sticky
// and writable by all; this one is asked of every link, those used as
// folders on the way too, and in folders writable by their group too: on
// purpose, as such a link leads the job anywhere just the same.
bool PathWalk::mayFollow(int folder, const QByteArray& name, uid_t owner)
{
    struct stat holder {};
    if (::fstat(folder, &holder) != 0) {
        return false;
    }
    if (!isSharedFolder(holder) || owner == ::geteuid() || owner == holder.st_uid) {
        return true;
    }
    refuseShared(SharedRefusal::OthersLink, folder, name);
    return false;
}

void PathWalk::refuseShared(SharedRefusal cause, int folder, const QByteArray& name)
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink(descriptors::nameOf(folder).constData(), path, sizeof path);
    QByteArray full = length > 0 && size_t(length) < sizeof path ? QByteArray(path, qsizetype(length)) : QByteArray();
    if (!full.endsWith('/')) {
        full += '/';
    }
    sharedRefusal_ = cause;
    sharedRefusalPath_ = QFile::decodeName(full + name);
}

// Whether a descriptor's name in /proc leads to the very file it holds, as
// the job's writing needs (a container or a chroot without /proc mounted
// has none).
bool PathWalk::descriptorsHaveNames()
{
    const int top = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat held {};
    struct stat named {};
    const bool same = top >= 0 && ::fstat(top, &held) == 0
                        && ::stat(descriptors::nameOf(top).constData(), &named) == 0 && held.st_dev == named.st_dev
                        && held.st_ino == named.st_ino;
    descriptors::closed(top);
    return same;
}

bool PathWalk::resolve(const QByteArray& path, int& folder, QByteArray& name)
{
    processFilesMissing_ = !descriptorsHaveNames();
    if (processFilesMissing_) {
        folder = -1;
        errorNumber_ = EOPNOTSUPP;
        return false;
    }
    if (!walk(path, folder, name)) {
        return false;
    }
    const int readable = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable >= 0) {
        descriptors::replace(folder, readable);
    }
    return true;
}

}  // namespace qx
