#include "FileAttributes.h"

#include <QList>

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "Descriptors.h"

namespace qx {

namespace {

// The access list's attribute.
constexpr char kAccessList[] = "system.posix_acl_access";

// The names of the extended attributes of the file open at `fd`, each ended
// by a zero byte; false with errno set when they cannot be listed.
bool attributeNames(int fd, QByteArray& names)
{
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size <= 0) {
            names.clear();
            return size == 0;
        }
        names.resize(size);
        const ssize_t got = ::flistxattr(fd, names.data(), size_t(size));
        if (got >= 0) {
            names.resize(got);
            return true;
        }
        if (errno != ERANGE) {  // grown meanwhile: asked again
            return false;
        }
    }
}

// Whether the system's own list (/etc/xattr.conf) says an attribute of
// that name is never copied to another file.
bool skippedBySystem(const QByteArray& name)
{
    return (::attr_copy_action(name.constData(), nullptr) & ATTR_ACTION_SKIP) != 0;
}

// Whether the file open at `fd` holds an access list; false also where its
// file system keeps none.
bool holdsAccessList(int fd)
{
    return ::fgetxattr(fd, kAccessList, nullptr, 0) >= 0
           || (errno != ENODATA && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS);
}

// The mode a writer asks for a new file, as the C library's and Qt's own
// writers ask it.
constexpr mode_t kNewFileMode = 0666;

// Cuts the entry's permissions to the three bits given (read 4, write 2,
// execute 1: the values of ACL_READ, ACL_WRITE, ACL_EXECUTE).
bool cutTo(acl_entry_t entry, mode_t bits)
{
    acl_permset_t permissions = nullptr;
    if (::acl_get_permset(entry, &permissions) != 0) {
        return false;
    }
    for (const acl_perm_t permission : {ACL_READ, ACL_WRITE, ACL_EXECUTE}) {
        if ((bits & mode_t(permission)) == 0 && ::acl_delete_perm(permissions, permission) != 0) {
            return false;
        }
    }
    return ::acl_set_permset(entry, permissions) == 0;
}

// The folder's default list made a new file's, as the kernel makes it for a
// file made with `mode`: the owner's and the others' entries cut to their
// bits of the mode, the mask's (where there is none, the group's) to the
// group's; the named entries stay as they are (the mask bounds them).
bool cutToMode(acl_t list, mode_t mode)
{
    acl_entry_t entry = nullptr;
    acl_entry_t mask = nullptr;
    acl_entry_t group = nullptr;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(list, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (::acl_get_tag_type(entry, &tag) != 0) {
            return false;
        }
        if ((tag == ACL_USER_OBJ && !cutTo(entry, (mode >> 6) & 7)) || (tag == ACL_OTHER && !cutTo(entry, mode & 7))) {
            return false;
        }
        mask = tag == ACL_MASK ? entry : mask;
        group = tag == ACL_GROUP_OBJ ? entry : group;
    }
    acl_entry_t groups = mask != nullptr ? mask : group;
    return groups != nullptr && cutTo(groups, (mode >> 3) & 7);
}

// One attribute's value; false with errno set (ENODATA: gone meanwhile).
bool attributeValue(int fd, const char* name, QByteArray& value)
{
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0) {
            return false;
        }
        value.resize(size);
        const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name, value.data(), size_t(size));
        if (got >= 0) {
            value.resize(got);
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
}

}  // namespace

bool FileAttributes::fails(const QByteArray& name, int cause)
{
    if (failed_.isEmpty()) {
        failed_ = name;
        failedError_ = cause;
    }
    return false;
}

bool FileAttributes::readFrom(int fd)
{
    attributes_.clear();
    failed_.clear();
    failedError_ = 0;
    QByteArray names;
    if (!attributeNames(fd, names)) {
        // A file system that keeps none, or a system that lists none (no
        // such call: a sandbox's filter, a stripped-down kernel).
        return errno == ENOTSUP || errno == ENOSYS;
    }
    for (const QByteArray& name : names.split('\0')) {
        QByteArray value;
        if (name.isEmpty() || skippedBySystem(name)) {
            continue;
        }
        if (attributeValue(fd, name.constData(), value)) {
            attributes_.push_back({name, value});
        } else if (errno != ENODATA) {
            fails(name, errno);
        }
    }
    return true;
}

bool FileAttributes::giveTo(int fd)
{
    if (!failed_.isEmpty()) {
        return false;
    }
    const bool hasList = std::any_of(attributes_.begin(), attributes_.end(),
                                     [](const Attribute& attribute) { return attribute.name == kAccessList; });
    // A list the new file took from its folder's default is taken away; one
    // it never had is no list to take away, whatever the file system answers
    // the removal (fusefat: "Operation not permitted").
    if (!hasList && ::fremovexattr(fd, kAccessList) != 0 && errno != ENODATA && errno != ENOTSUP) {
        const int cause = errno;
        if (holdsAccessList(fd)) {
            return fails(kAccessList, cause);
        }
    }
    for (const Attribute& attribute : attributes_) {
        if (::fsetxattr(fd, attribute.name.constData(), attribute.value.constData(), size_t(attribute.value.size()), 0)
            != 0) {
            return fails(attribute.name, errno);
        }
    }
    return true;
}

bool NewFileRights::readFrom(int folder)
{
    list_.reset();
    acl_t list = ::acl_get_file(descriptors::nameOf(folder).constData(), ACL_TYPE_DEFAULT);
    if (list == nullptr) {
        return errno == ENOTSUP || errno == ENOSYS || errno == ENODATA;  // a file system that keeps none
    }
    std::shared_ptr<void> held(list, ::acl_free);
    if (::acl_entries(list) <= 0) {
        return true;  // no default list: the umask rules
    }
    if (!cutToMode(list, kNewFileMode)) {
        return false;
    }
    list_ = held;
    return true;
}

bool NewFileRights::giveTo(int fd) const
{
    if (list_ != nullptr) {
        return ::acl_set_fd(fd, static_cast<acl_t>(list_.get())) == 0;
    }
    return ::fchmod(fd, kNewFileMode & ~currentUmask()) == 0 || modeNotKept(errno);
}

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

bool modeNotKept(int errorNumber)
{
    return errorNumber == ENOSYS || errorNumber == EOPNOTSUPP || errorNumber == EPERM;
}

}  // namespace qx
