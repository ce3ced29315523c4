#include "FileAttributes.h"

#include <QList>

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>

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
        return errno == ENOTSUP || errno == ENOSYS;  // a file system that keeps none
    }
    for (const QByteArray& name : names.split('\0')) {
        QByteArray value;
        if (name.isEmpty()) {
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
    if (!hasList && ::fremovexattr(fd, kAccessList) != 0 && errno != ENODATA && errno != ENOTSUP) {
        return fails(kAccessList, errno);
    }
    for (const Attribute& attribute : attributes_) {
        if (::fsetxattr(fd, attribute.name.constData(), attribute.value.constData(), size_t(attribute.value.size()), 0)
            != 0) {
            return fails(attribute.name, errno);
        }
    }
    return true;
}

}  // namespace qx
