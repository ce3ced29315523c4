#pragma once
// Where a print's or an export's path leads: the folder that holds the file
// to write (held open) and the file's name in it, or why the path is
// refused, answered as the kernel's own open for writing would answer
// (open(O_WRONLY | O_CREAT | O_TRUNC)) unless said otherwise below. The
// path is walked here, name by name through each folder's descriptor, so
// that the folder found is the one the job then writes in, whatever is
// renamed meanwhile, and so that the links of shared folders can be judged.
// What the kernel's walk did unasked, and where each is kept:
// - each name looked up in the folder it stands in, that folder's search
//   permission asked (fstatat/openat on its descriptor, in walk());
// - `..` the parent of the folder reached, not of the text before it, the
//   root's its own (openat ".." in walk());
// - a link read in its own folder and walked on from there, an absolute
//   one from the root (readlinkat in walk()); names stay bytes;
// - at most 40 links in one walk, the 41st "Too many levels of symbolic
//   links" (kMaxLinks);
// - a name before a `/` that is not a folder: "Not a directory"; a missing
//   one: "No such file or directory" (walk());
// - a last name a `/` ends is a folder, whatever stands there: "Is a
//   directory"; before a last `.` the name is walked into as a folder, the
//   path then naming a folder: "Is a directory" (namesOf() marks both, in
//   the typed path and at the end of the last link's text);
// - links on a nosymfollow mount never followed: "Too many levels of
//   symbolic links" (followsNoLinks());
// - the links of /proc lead to what a process holds, not to their text:
//   followed by the kernel itself from their folder; one at the end of the
//   path leaves no folder and name to replace a file in and is refused,
//   "Operation not supported" (linksAreTheKernels());
// - fs.protected_symlinks: a link in a shared folder followed only when it
//   is the user's or the folder owner's, "Permission denied" (mayFollow()),
//   here whatever the machine's setting, for links used as folders too,
//   and in folders writable by their group too (isSharedFolder());
// - fs.protected_regular = 2: another's file in a shared folder not opened
//   to be written, "Permission denied" (ReplacementFile::openOld(), on the
//   same isSharedFolder()), root included.
// A job needs /proc (a descriptor's name, to open the very file it holds):
// where it is missing, resolve() refuses the job for that cause
// (processFilesMissing()) before anything is written.
// What the kernel still does for the walk: the permissions of each lookup,
// the crossing of mount points, and the open of the file found.
//     PathWalk walk;
//     int folder = -1;
//     QByteArray name;
//     if (!walk.resolve(QFile::encodeName(path), folder, name)) { ... walk.errorNumber() ... }

#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

namespace qx {

// Whether the end of a path makes its last name a folder, as the kernel
// reads it: a trailing `/`, or a last name `.` or `..` ("all.txt/.",
// "all.txt/", "all.txt/.."). No file can be written at such a path.
bool endsAsFolder(const QByteArray& path);

// A shared folder: sticky, and writable by all (/tmp) or by its group (a
// group's drop folder): a name in it may have been put there by anyone who
// may write there, and only the folder's owner and the name's own may be
// trusted with it.
bool isSharedFolder(const struct stat& folder);

class PathWalk {
public:
    // Why a job was refused in a shared folder ("Permission denied"; the
    // folder owner's file, which the replacement may not rename over:
    // "Operation not permitted").
    enum class SharedRefusal { None, OthersLink, OthersFile, FolderOwnersFile };

    // The folder of the file `path` names, a link at its end followed,
    // held open for reading where the user may (so that it can be synced),
    // else by path, and the file's name in it (not there yet, or anything
    // that stands there: the caller looks). False with errorNumber() set
    // otherwise; the folder is then -1.
    bool resolve(const QByteArray& path, int& folder, QByteArray& name);
    // As resolve(), the folder held by path only.
    bool walk(const QByteArray& path, int& folder, QByteArray& name);

    int errorNumber() const { return errorNumber_; }
    SharedRefusal sharedRefusal() const { return sharedRefusal_; }
    // The path of the link or file that caused a shared-folder refusal.
    QString sharedRefusalPath() const { return sharedRefusalPath_; }
    // Whether resolve() refused the job because the system's files of
    // processes (/proc) are not there: a descriptor has no name to be
    // opened by ("Operation not supported").
    bool processFilesMissing() const { return processFilesMissing_; }
    // Notes a refusal in a shared folder, of the name in `folder`.
    void refuseShared(SharedRefusal cause, int folder, const QByteArray& name);

private:
    bool mayFollow(int folder, const QByteArray& name, uid_t owner);
    static bool descriptorsHaveNames();

    int errorNumber_ = 0;
    SharedRefusal sharedRefusal_ = SharedRefusal::None;
    QString sharedRefusalPath_;
    bool processFilesMissing_ = false;
};

}  // namespace qx
