#pragma once
// The one way prints and exports replace a file: the new contents take the
// chosen file's place whole, at the end, and a job cut off on the way (a
// failure, a kill, a lost display) leaves the old file as it was and nothing
// beside it; only a file written in place (below) can be left damaged.
// - Links, one rule: a link at the chosen name that leads to a regular file,
//   or to a name not there yet in a folder that exists, is written through
//   (the link stays; the file it leads to is replaced, or made, whole). A
//   link to anything else, and anything but a regular file, is refused.
//   The path is walked as the system walks it (PathWalk.h). In a shared
//   folder (sticky and writable by all, as /tmp, or by its group) a file
//   of anyone but the user and the folder's owner is not written, as a
//   link there of anyone else is not followed: both refused with
//   "Permission denied" (sharedRefusal()), root included, whatever the
//   machine's own setting for such folders.
// - What is replaced is checked on what is actually opened: the folder that
//   holds it is held open from the start, the old file is opened without
//   following a link and must be a regular file that may be written (a file
//   whose mode grants no one a write is refused, root included: "Permission
//   denied"); it is opened for writing alone where the user may not read it
//   (the user's own 0200 file is written, as the system writes it).
// - The new file is made with no name in that folder (O_TMPFILE), written
//   through its own descriptor (descriptorPath() names the very file for a
//   writer that opens by name) and given a name only by commit(), which
//   then renames it over the old one and syncs the folder. Where the file
//   system cannot make a file with no name, a hidden one is made and removed
//   on failure.
// - In place: where the folder takes no new file but the old file may be
//   written (writesInPlace()), where the folder will refuse the rename (a
//   sticky folder, a file neither the user's nor the folder's), where the
//   old file is itself a mount point (a file bound over the name), or where
//   its access list or another extended attribute cannot be given to a new
//   file, the new contents are made elsewhere first (a file with no name in
//   memory) and only commit() touches the old file: it reserves the room for
//   the new contents without changing the file's length (a full disk or a
//   file size limit refuses with the old file whole), checks that the chosen
//   name still leads to the old file (else Commit::Gone), then overwrites
//   it, cuts it to the new length and syncs it. Only a failure during that
//   copy can leave the old file damaged (Commit::Damaged). The reservation
//   holds on a file system that overwrites blocks where they are (ext4, XFS,
//   tmpfs); one that copies on write (btrfs) needs new room for the copy
//   itself, so a full disk there can still stop it half-way (Damaged). In a
//   shared folder only the user's own file is written in place; a file
//   there whose rename would be refused is refused before the job
//   (sharedRefusal()). Every name of a file with more than one (hard links)
//   then leads to the new contents.
// - The replacement keeps the old file's mode, its group where the user may
//   set it, its owner where the process may (root), and every extended
//   attribute the process may read, its access list (ACL) among them: with
//   an access list the group bits stat() shows are its mask, so the list is
//   carried whole and the mode set after it, which widens no entry. An
//   attribute that cannot be given to the new file (not permitted, not
//   supported) sends the job in place, or refuses it before it starts where
//   it may not be written in place (notCarriedAttribute()). Attributes the
//   system marks not to copy (/etc/xattr.conf) are left (FileAttributes.h).
//   The set-id bits go as the kernel's writer takes them away (the set-uid
//   bit; the set-group-id bit where the group may execute the file or the
//   user is not of its group) unless the process may keep them (CAP_FSETID).
//   A new file gets what the kernel's writer gives it (NewFileRights: the
//   folder's default access list, else the mode the umask leaves). A file
//   system that keeps no modes or owners (FAT through FUSE, some network
//   shares) does not stop the job. While it is written the job's file is the
//   owner's alone (0600), whatever the old file's mode; it gets its owner,
//   mode and list before it has a name, so a fault at any step leaves the
//   old file, or no file, at the chosen name.
// - An append-only folder (chattr +a) renames over no name and removes none:
//   an old file there is written in place (or the job refused before it
//   starts), and a new one gets the chosen name directly, never a hidden one.
// Errors keep the system's error number.
//     ReplacementFile file(target);
//     if (!file.create()) { ... file.isRefused() or std::strerror(file.errorNumber()) ... }
//     ... file.write(bytes) or write through file.descriptorPath() ...
//     if (file.commit() != ReplacementFile::Commit::Done) { ... } // discarded by the destructor

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include "FileAttributes.h"
#include "PathWalk.h"

namespace qx {

class ReplacementFile {
public:
    explicit ReplacementFile(const QString& target);
    ~ReplacementFile();  // discards what was not committed
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Makes the new file; false when the target is refused or the folder
    // cannot take it (errorNumber() says why; isRefused() when what stands
    // there is not a regular file).
    bool create();
    bool isRefused() const { return refused_; }
    // The new file's descriptor (read and write), -1 before create().
    int descriptor() const { return fd_; }
    // A name that opens this very file, whatever stands at its own name.
    QString descriptorPath() const;
    int errorNumber() const { return errorNumber_; }
    // The path chosen, as given.
    QString target() const { return target_; }
    // Why a job was refused in a shared folder ("Permission denied" for a
    // link or a file of another user, "Operation not permitted" for the
    // folder owner's file, which the folder lets no one else rename over),
    // and the path of the link or file that caused it.
    using SharedRefusal = PathWalk::SharedRefusal;
    SharedRefusal sharedRefusal() const { return walk_.sharedRefusal(); }
    QString sharedRefusalPath() const { return walk_.sharedRefusalPath(); }
    // Whether the job was refused because /proc is not mounted (PathWalk.h).
    bool processFilesMissing() const { return walk_.processFilesMissing(); }
    // The old file's extended attribute that could be neither read nor given
    // to a new file, when the job was refused for it; empty otherwise.
    QByteArray notCarriedAttribute() const { return notCarried_; }
    // Whether the old file itself is to be overwritten (the folder takes no
    // new file): the new contents wait elsewhere until commit().
    bool writesInPlace() const { return inPlace_; }
    // Whether the job's file is still there to be committed (a hidden name,
    // made where no file without a name can be made, may be meddled with).
    bool jobFileKept() const;

    // Appends bytes to the new contents.
    bool write(const QByteArray& bytes);

    enum class Commit {
        Done,     // the target now holds the file
        Gone,     // the job's file lost its hidden name, the chosen name no longer leads to its
                  // folder (moved, removed, another put in its place) or, in place, to the old
                  // file: nothing was replaced
        Refused,  // something else than a regular file or a link stands there now: nothing was replaced
        Failed,   // the system refused (errorNumber() says why): nothing was replaced
        Damaged,  // overwriting the old file in place failed half-way (errorNumber() says why)
    };
    // Gives the file the old file's mode, group, owner and attributes,
    // writes it to the disk and puts it in the old file's place, once the
    // chosen name still leads to the folder it was made in.
    Commit commit();
    // Lets the new file go, leaving nothing of it behind.
    void discard();

private:
    bool resolve();
    bool openOld();
    bool mayWriteInPlace() const;
    bool writeInPlaceOrRefuse(int cause);
    bool reserve(off_t length, off_t oldLength);
    void takeBackReservation(off_t oldLength);
    Commit stillLeadsToOld();
    Commit stillLeadsToFolder();
    int folderNow(const QByteArray& path);
    bool walkAgain(const QByteArray& path, int& folder, QByteArray& name);
    Commit walkGone();
    Commit gone();
    bool sameFolder(int folder) const;
    bool makeNew();
    void makeNamedNew();
    bool makeElsewhere();
    bool standsRefused();
    bool keepMode();
    void keepOwner();
    bool nameJobFile();
    Commit nameNewFile();
    bool putInPlace();
    Commit overwriteOld();
    bool writeAll(const QByteArray& bytes);
    bool fail();
    void dropJobFile();
    void close();

    QString target_;
    QByteArray name_;      // the name of the file replaced, in its folder
    QByteArray tempName_;  // a hidden name of the job's file, while it has one
    int folderFd_ = -1;
    int oldFd_ = -1;  // the old file, checked and open for writing; -1: none
    int fd_ = -1;
    int oldMode_ = -1;  // the old file's permissions, -1: none
    int oldOwner_ = -1;
    int oldGroup_ = -1;
    FileAttributes attributes_;  // the old file's extended attributes, its access list among them
    NewFileRights newRights_;    // what the folder gives a new file, where there is no old one
    bool appendOnly_ = false;    // the folder is append-only: no name there is removed or renamed over
    QByteArray notCarried_;      // the attribute the job was refused for
    bool renameRefused_ = false;  // the old file's sticky folder lets no one but its owners rename over it
    bool mountPoint_ = false;     // the old file is mounted over its name
    int errorNumber_ = 0;
    bool refused_ = false;
    PathWalk walk_;  // where the chosen path leads, and why it is refused
    bool sharedFolder_ = false;  // the old file's folder is shared (isSharedFolder())
    bool inPlace_ = false;
    bool committed_ = false;
};

}  // namespace qx
