#pragma once
// Access lists (ACL) and extended attributes set and read with the system's
// own calls, for tests of what a replaced file keeps:
//     qxtest::setAttribute(path, qxtest::kAccessList, qxtest::namedUserList(4242));
//     QCOMPARE(qxtest::attribute(path, qxtest::kUserAttribute), before);

#include <QByteArray>
#include <QFile>
#include <QString>

#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/types.h>
#include <sys/xattr.h>

#include <initializer_list>
#include <optional>

namespace qxtest {

inline constexpr char kAccessList[] = "system.posix_acl_access";
inline constexpr char kDefaultList[] = "system.posix_acl_default";
inline constexpr char kUserAttribute[] = "user.qx.origin";
inline constexpr char kSecurityAttribute[] = "security.qxtest";

// An access list as the kernel takes it (linux/posix_acl_xattr.h): a
// version, then entries sorted by tag, each a tag, its permissions and an id.
struct AclEntry {
    quint16 tag;
    quint16 permissions;
    quint32 id;
};

inline QByteArray accessList(std::initializer_list<AclEntry> entries)
{
    QByteArray bytes;
    const auto put = [&bytes](quint32 value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes += char((value >> (8 * i)) & 0xff);  // little-endian
        }
    };
    put(POSIX_ACL_XATTR_VERSION, 4);
    for (const AclEntry& entry : entries) {
        put(entry.tag, 2);
        put(entry.permissions, 2);
        put(entry.id, 4);
    }
    return bytes;
}

inline constexpr quint32 kNoId = quint32(ACL_UNDEFINED_ID);
inline constexpr quint16 kReadWrite = ACL_READ | ACL_WRITE;

// user::rw-, user:<named>:rw-, group::r--, mask::rw-, other::r--: the
// mode stat() shows is then 0664, the group's own entry read only.
inline QByteArray namedUserList(uid_t named)
{
    return accessList({{ACL_USER_OBJ, kReadWrite, kNoId},
                       {ACL_USER, kReadWrite, quint32(named)},
                       {ACL_GROUP_OBJ, ACL_READ, kNoId},
                       {ACL_MASK, kReadWrite, kNoId},
                       {ACL_OTHER, ACL_READ, kNoId}});
}

inline std::optional<QByteArray> attribute(const QString& path, const char* name)
{
    QByteArray value(4096, '\0');
    const ssize_t size = ::lgetxattr(QFile::encodeName(path).constData(), name, value.data(), size_t(value.size()));
    if (size < 0) {
        return std::nullopt;
    }
    value.resize(size);
    return value;
}

inline bool setAttribute(const QString& path, const char* name, const QByteArray& value)
{
    return ::lsetxattr(QFile::encodeName(path).constData(), name, value.constData(), size_t(value.size()), 0) == 0;
}

}  // namespace qxtest
