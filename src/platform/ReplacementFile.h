#pragma once
// A file written beside a target under a name of its own and put in the
// target's place only at the end, so nothing else is ever opened, written
// or removed on the way, whatever is done to the paths meanwhile:
// - the temporary file is made new (exclusively, never through a link) in
//   the target's folder, which is held open from the start: a folder
//   removed, renamed or swapped for a link later does not redirect it;
// - it is written through its own descriptor (descriptorPath() names the
//   very file for a writer that opens by name), so a link or another file
//   put at its name is never written;
// - commit() renames it over the target's name, replacing whatever stands
//   there (a link is replaced, never followed); until then an old file at
//   the target stays whole;
// - discard() removes the temporary name only while it still holds this
//   very file.
// Errors keep the system's error number.
//     ReplacementFile file(target);
//     if (!file.create()) { ... std::strerror(file.errorNumber()) ... }
//     ... write through file.descriptor() ...
//     if (file.commit() != ReplacementFile::Commit::Done) { ... } // discarded by the destructor

#include <QByteArray>
#include <QString>

namespace qx {

class ReplacementFile {
public:
    explicit ReplacementFile(const QString& target);
    ~ReplacementFile();  // discards what was not committed
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Makes the temporary file; false when the folder cannot take it, or
    // the old file at the target may not be written (errorNumber() says why).
    bool create();
    // The temporary file's descriptor (read and write), -1 before create().
    int descriptor() const { return fd_; }
    // A name that opens this very file, whatever stands at its own name.
    QString descriptorPath() const;
    int errorNumber() const { return errorNumber_; }
    // Whether the temporary name still holds this file.
    bool isInPlace() const;

    enum class Commit {
        Done,    // the target now holds the file
        Gone,    // the temporary name no longer holds this file: nothing was replaced
        Failed,  // the system refused (errorNumber() says why): nothing was replaced
    };
    // Gives the file the old target's permissions, writes it to the disk
    // and renames it over the target.
    Commit commit();
    // Removes the temporary file (only while its name holds it) and lets go.
    void discard();

private:
    void close();

    QString target_;
    QByteArray name_;      // the target's name in its folder
    QByteArray tempName_;  // the temporary file's name there
    int folderFd_ = -1;
    int fd_ = -1;
    int oldMode_ = -1;  // the permissions of the regular file at the target, -1: none
    int errorNumber_ = 0;
    bool committed_ = false;
};

}  // namespace qx
