#pragma once
// Where a print's or an export's path leads: the folder that holds the file
// to write (held open) and the file's name in it, or why the path is
// refused. The path is walked as the system walks it: each name is looked
// up in the folder it stands in, through that folder's descriptor, `..` is
// that folder's own parent, a link is read in its own folder and walked on
// from there, and names stay bytes. In a shared folder (sticky and writable
// by all, as /tmp) a link is followed only when it belongs to the user or to
// the folder's owner: refused otherwise with "Permission denied"
// (sharedRefusal()), root included, whatever the machine's own setting.
//     PathWalk walk;
//     int folder = -1;
//     QByteArray name;
//     if (!walk.resolve(QFile::encodeName(path), folder, name)) { ... walk.errorNumber() ... }

#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

namespace qx {

// A sticky folder that everyone may write to (/tmp, a drop folder): a name
// in it may have been put there by anyone.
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
    // Notes a refusal in a shared folder, of the name in `folder`.
    void refuseShared(SharedRefusal cause, int folder, const QByteArray& name);

private:
    bool mayFollow(int folder, const QByteArray& name, uid_t owner);

    int errorNumber_ = 0;
    SharedRefusal sharedRefusal_ = SharedRefusal::None;
    QString sharedRefusalPath_;
};

}  // namespace qx
