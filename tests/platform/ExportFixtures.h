#pragma once
// What the tests of the path walk and of the replacement share: real files
// in a temporary folder, an export driven as the program drives one (made,
// written in pieces, committed), the other users the rows give files and
// links to, and one table row a case.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <functional>

#include "ReplacementFile.h"

namespace qxtest {

using Commit = qx::ReplacementFile::Commit;

constexpr char kName[] = "file.txt";
constexpr int kPieceBytes = 4096;

inline QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not read)");
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Lines of text of about that many bytes, each line different.
inline QByteArray lines(const char* word, int bytes)
{
    QByteArray text;
    for (int i = 0; text.size() < bytes; ++i) {
        text += QByteArray(word) + ' ' + QByteArray::number(i) + '\n';
    }
    return text.left(bytes);
}

inline QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct Outcome {
    bool created = false;
    Commit commit = Commit::Failed;
    int errorNumber = 0;
    bool refused = false;
    bool inPlace = false;  // the job wrote over the old file's own bytes
};

// An export of `bytes` in pieces, as the program writes one; `beforeCommit`
// runs once all is written (false: the job ends there, uncommitted).
inline Outcome exportBytes(const QString& target, const QByteArray& bytes,
                    const std::function<bool(qx::ReplacementFile&)>& beforeCommit = {})
{
    Outcome outcome;
    qx::ReplacementFile file(target);
    outcome.created = file.create();
    if (outcome.created) {
        for (int done = 0; done < bytes.size() && outcome.created; done += kPieceBytes) {
            outcome.created = file.write(bytes.mid(done, kPieceBytes));
        }
        outcome.inPlace = outcome.created && file.writesInPlace();
        if (outcome.created && (!beforeCommit || beforeCommit(file))) {
            outcome.commit = file.commit();
        }
    }
    outcome.errorNumber = file.errorNumber();
    outcome.refused = file.isRefused();
    return outcome;
}

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    int mode = 0;
};

inline Identity identity(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return {};
    }
    return {info.st_dev, info.st_ino, info.st_uid, info.st_gid, int(info.st_mode & 07777)};
}

constexpr uid_t kOtherUser = 4242;
constexpr uid_t kThirdUser = 4243;
constexpr gid_t kOtherGroup = 4244;
constexpr uid_t kMember = 4245;  // a user of its own group 4245, a member of kOtherGroup too

// Whose a link or a file in the shared folder is.
enum class Owner {
    User,         // the process's own (effective) user
    FolderOwner,  // the shared folder's owner
    Other,        // another user
};

// One row a case, named as the case, holding its index.
template <typename Case, std::size_t count>
inline void addRows(const Case (&cases)[count])
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < count; ++i) {
        QTest::newRow(cases[i].name) << int(i);
    }
}

// The folder made shared: the given owner's, with the given mode.
inline bool shareFolder(const QString& folder, uid_t owner, int mode)
{
    const QByteArray native = QFile::encodeName(folder);
    return ::chown(native.constData(), owner, owner) == 0 && ::chmod(native.constData(), mode_t(mode)) == 0;
}

inline uid_t ownerId(Owner owner, uid_t folderOwner, uid_t other)
{
    return owner == Owner::User ? ::geteuid() : owner == Owner::FolderOwner ? folderOwner : other;
}

struct SharedOutcome {
    Outcome outcome;
    qx::ReplacementFile::SharedRefusal refusal = qx::ReplacementFile::SharedRefusal::None;
    QString refusedPath;
};

// An export in one piece, with what the job says of a refusal in a shared folder.
inline SharedOutcome exportToShared(const QString& target, const QByteArray& bytes)
{
    SharedOutcome seen;
    qx::ReplacementFile file(target);
    seen.outcome.created = file.create() && file.write(bytes);
    if (seen.outcome.created) {
        seen.outcome.commit = file.commit();
    }
    seen.outcome.errorNumber = file.errorNumber();
    seen.refusal = file.sharedRefusal();
    seen.refusedPath = file.sharedRefusalPath();
    return seen;
}

}  // namespace qxtest
