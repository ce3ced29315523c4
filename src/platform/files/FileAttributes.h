#pragma once
// A file's extended attributes, its access list (ACL) among them, read from
// one open file and given to another through their descriptors, with the C
// library's own calls: what a replacement carries over from the file it
// replaces. The access list is carried whole (setting it sets the new
// file's mode bits from its owner, mask and other entries).
//     FileAttributes attributes;
//     if (!attributes.readFrom(oldFd)) { ... errno ... }
//     if (!attributes.giveTo(newFd)) { ... attributes.failedName(), attributes.failedError() ... }

#include <QByteArray>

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

}  // namespace qx
