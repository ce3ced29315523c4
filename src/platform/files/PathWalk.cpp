#include "PathWalk.h"

#include <QFile>

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "Descriptors.h"

namespace qx {

namespace {

// How many links are followed from the chosen name, as the system's own limit.
constexpr int kMaxLinks = 40;

// The names of a path, last first, "." and empty ones left out ("a//b/."
// gives b, a).
std::vector<QByteArray> namesOf(const QByteArray& path)
{
    std::vector<QByteArray> names;
    for (const QByteArray& name : path.split('/')) {
        if (!name.isEmpty() && name != ".") {
            names.push_back(name);
        }
    }
    std::reverse(names.begin(), names.end());
    return names;
}

}  // namespace

bool isSharedFolder(const struct stat& folder)
{
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

// Walks `path` as the system does and gives back the folder of the last name
// (held open) and that name, a link there followed to its end; false with
// errorNumber_ set otherwise. What the system's own walk did and this one
// keeps: each name looked up in the folder it stands in (search permission
// needed), `..` the parent of the folder reached (the root's its own), a
// link read in its own folder and walked on from there (an absolute one
// from the root), at most kMaxLinks links (ELOOP), a name that is not a
// folder before a `/` refused (ENOTDIR), a missing one (ENOENT), and in a
// shared folder a link followed only when it belongs to the user or the
// folder's owner (EACCES) — here whatever the machine's setting.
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
    std::vector<QByteArray> rest = namesOf(path);
    bool lastIsFolder = path.endsWith('/');  // "x/" names a folder, never a file to write
    int links = 0;
    while (!rest.empty()) {
        const QByteArray next = rest.back();
        rest.pop_back();
        const bool last = rest.empty();
        if (next == "..") {
            if (last) {
                return failed(EISDIR);
            }
            const int parent = ::openat(folder, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (parent < 0) {
                return failed(errno);
            }
            descriptors::replace(folder, parent);
            continue;
        }
        struct stat standing {};
        if (::fstatat(folder, next.constData(), &standing, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && last && !lastIsFolder) {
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
            char led[PATH_MAX];
            const ssize_t length = ::readlinkat(folder, next.constData(), led, sizeof led);
            if (length < 0) {
                return failed(errno);
            }
            if (length == 0 || size_t(length) == sizeof led) {
                return failed(length == 0 ? ENOENT : ENAMETOOLONG);
            }
            const QByteArray text(led, qsizetype(length));
            if (text.startsWith('/')) {
                const int top = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
                if (top < 0) {
                    return failed(errno);
                }
                descriptors::replace(folder, top);
            }
            if (last) {
                lastIsFolder = text.endsWith('/');
            }
            const std::vector<QByteArray> more = namesOf(text);
            if (more.empty() && last) {
                return failed(EISDIR);  // a link to "/" or "."
            }
            rest.insert(rest.end(), more.begin(), more.end());
            continue;
        }
        if (last) {
            if (lastIsFolder) {
                return failed(S_ISDIR(standing.st_mode) ? EISDIR : ENOTDIR);
            }
            name = next;
            return true;
        }
        const int inner = ::openat(folder, next.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0) {
            return failed(errno == ELOOP ? ENOTDIR : errno);
        }
        descriptors::replace(folder, inner);
    }
    return failed(EISDIR);  // the path names a folder ("/", ".")
}

// The kernel's rule for links in shared folders (fs.protected_symlinks).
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

bool PathWalk::resolve(const QByteArray& path, int& folder, QByteArray& name)
{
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
