#pragma once
// A file's extended attributes, its access list (ACL) among them, read from
// one open file and given to another through their descriptors, with the C
// library's own calls: what a replacement carries over from the file it
// replaces. The access list is carried whole (setting it sets the new
// file's mode bits from its owner, mask and other entries). Attributes the
// system's own list (/etc/xattr.conf, read by libattr) marks to skip
// (security.evm, trusted.SGI_*, xfsroot.* ...) are neither read nor given,
// as the system's copying tools leave them.
//     FileAttributes attributes;
//     if (!attributes.readFrom(oldFd)) { ... errno ... }
//     if (!attributes.giveTo(newFd)) { ... attributes.failedName(), attributes.failedError() ... }
//
// NewFileRights: what the kernel's writer (open(O_CREAT), mode 0666) gives a
// file it makes in a folder, given to a file made otherwise (with no name,
// owner's alone while it is written). Where the folder has a default access
// list, the new file's list is that list with its owner's, mask's (without a
// mask: group's) and others' entries cut to the mode asked, the umask not
// applied (acl(5), "Object creation and default ACLs"); else the mode less
// the umask.
//     NewFileRights rights;
//     if (!rights.readFrom(folderFd)) { ... errno ... }
//     if (!rights.giveTo(newFd)) { ... errno ... }

#include <QByteArray>

#include <sys/types.h>

#include <memory>
#include <vector>

namespace qx {

class FileAttributes {
public:
    // Reads every attribute of the file open at `fd` that the process may
    // read; one it may not read is noted (failedName()), as it cannot be
    // given. A file system that keeps none gives none. False, with errno
    // set, where the attributes cannot be listed.
    bool readFrom(int fd);
    // Gives them to the file open at `fd`, and takes away an access list it
    // took from its folder's default where the old file had none. False at
    // the first that cannot be given (or was not read).
    bool giveTo(int fd);
    // The attribute that could not be read or given, and the system's cause.
    QByteArray failedName() const { return failed_; }
    int failedError() const { return failedError_; }

private:
    struct Attribute {
        QByteArray name;
        QByteArray value;
    };
    bool fails(const QByteArray& name, int cause);

    std::vector<Attribute> attributes_;
    QByteArray failed_;
    int failedError_ = 0;
};

class NewFileRights {
public:
    // Reads the default access list of the folder open at `folder` (by path
    // too). False with errno set where the folder's list cannot be read; a
    // file system that keeps none has none.
    bool readFrom(int folder);
    // Gives the file open at `fd` the list, or the mode, a new file gets.
    // False with errno set where the system refuses it (a file system that
    // keeps no modes does not).
    bool giveTo(int fd) const;
    // Whether the folder gives new files an access list.
    bool hasList() const { return list_ != nullptr; }

private:
    std::shared_ptr<void> list_;  // acl_t: the new file's access list, from the folder's default
};

// The process's umask, read without changing it where the system tells it.
mode_t currentUmask();

// Whether a failed mode change only says that the file system keeps no
// modes (FAT through FUSE, some network shares): the file is written all
// the same.
bool modeNotKept(int errorNumber);

}  // namespace qx
