// What a print's or an export's replacement keeps of the file it replaces,
// and where it writes the old file in place instead, on real files in a
// temporary folder:
// - the access list (ACL) and the extended attributes, set with the
//   system's own calls, checked through the kernel as the users they name
//   (the named user may still write, a member of the file's group may not);
//   an attribute the user may not give (security.*): written in place;
//   a file system that takes no attribute (refused in a child): written in
//   place, or refused before the job where it may not be, the attribute named;
//   one that keeps no access list and refuses its removal, and a system with
//   no call to list attributes: replaced all the same; attributes the
//   system's own list marks not to copy: left behind;
// - a new file in a folder with a default access list: what the kernel's
//   writer gives it, the umask not applied, the named user's rights read back;
// - set-id bits as the kernel's writer leaves them, for a plain user and root;
// - the user's own write-only file (0200), replaced and in place, and in
//   place on a file system with no reservation call of its own;
// - a file bound over the chosen name (a mount point): written in place;
// - the chosen folder moved away and another put at its name mid-job;
// - the folder owner's file in a shared folder: refused before the job with
//   the sentence that names the cause, for root's rights dropped and for a
//   real other user.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <linux/posix_acl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "AccessLists.h"
#include "ExportFixtures.h"
#include "FileFailure.h"
#include "OtherUser.h"
#include "PlainUserRights.h"
#include "RefusedCalls.h"
#include "ReplacementFile.h"
#include "SelfInChild.h"

using namespace qxtest;

namespace {

// The folder "folder" in `root`, which other users may pass through (0711)
// to reach it; empty where it could not be made.
QString reachableFolder(const QTemporaryDir& root)
{
    const QString folder = root.filePath(QStringLiteral("folder"));
    const bool made = ::chmod(QFile::encodeName(root.path()).constData(), 0711) == 0 && QDir().mkpath(folder);
    return made ? folder : QString();
}

// Whether `user` (with `groups`) may open the file for writing, as the
// kernel answers it.
bool writableBy(const QString& path, uid_t user, gid_t group, const std::vector<gid_t>& groups)
{
    const OtherUser as(user, group, groups);
    if (!as.acts()) {
        return false;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
    }
    return fd >= 0;
}

// A folder of the test's own in a temporary folder, and the chosen file's
// path in it.
struct ChosenFolder {
    QTemporaryDir root;
    QString folder = root.filePath(QStringLiteral("folder"));
    QString target = QDir(folder).filePath(QString::fromLatin1(kName));
    bool made = QDir().mkpath(folder);
};

// ---- access lists and attributes -------------------------------------------------

enum class Job {
    Root,        // root, the folder takes new files
    UserRights,  // root's powers dropped: the user's own file
    InPlace,     // the folder takes no new file
};

struct CarriedCase {
    const char* name;
    Job job;
};

constexpr CarriedCase kCarriedCases[] = {
    {"root: the access list and the attribute carried, the group not widened", Job::Root},
    {"a user's rights: the access list and the attribute carried", Job::UserRights},
    {"in place: the access list and the attribute kept", Job::InPlace},
};

// ---- attributes the file system refuses, in a child -----------------------------------

constexpr char kRefusedInChild[] = "--refused-in-child";

struct RefusedAttributeCase {
    const char* name;
    bool sharedFolderOwners;  // the shared folder owner's file, the job root's: not written in place
    int call;                 // refused in the child ...
    int callError;            // ... with this error number
    bool created;
    Commit commit;
    int errorNumber;
    bool inPlace;        // the old file written in place (else replaced by a new one, or left)
    bool attributeKept;  // the old file's user.* attribute on the file at the name
};

// Sources: fusefat answers the removal of an access list, which FAT never
// keeps, with "Operation not permitted" (EPERM) for a plain user; a system
// call missing altogether answers ENOSYS (seccomp(2)).
constexpr RefusedAttributeCase kRefusedAttributeCases[] = {
    {"no attribute taken: the user's own file written in place, the attribute kept", false, SYS_fsetxattr,
     EOPNOTSUPP, true, Commit::Done, 0, true, true},
    {"no attribute taken, the shared folder owner's file: refused before the job, the attribute named", true,
     SYS_fsetxattr, EOPNOTSUPP, false, Commit::Failed, EOPNOTSUPP, false, true},
    {"a list the new file never had, its removal refused (EPERM): replaced by the new file", false,
     SYS_fremovexattr, EPERM, true, Commit::Done, 0, false, true},
    {"no call to list attributes (ENOSYS): replaced, nothing refused", false, SYS_flistxattr, ENOSYS, true,
     Commit::Done, 0, false, false},
};

// The child's part: the row's call refused as a file system or a system
// that lacks it refuses it, then the export; "created commit errno
// inPlace" and the refusal's sentence on standard output.
int refusedInChild(int row, const QString& target)
{
    const RefusedAttributeCase& c = kRefusedAttributeCases[row];
    if (!refuseCalls({{c.call, c.callError}})) {
        return kChildCannotRun;
    }
    qx::ReplacementFile file(target);
    Outcome outcome;
    outcome.created = file.create() && file.write(lines("new", 10000));
    const bool inPlace = file.writesInPlace();
    if (outcome.created) {
        outcome.commit = file.commit();
    }
    std::printf("%d %d %d %d\n%s", int(outcome.created), int(outcome.commit), file.errorNumber(), int(inPlace),
                qx::withRefusalCause(QStringLiteral("Not written."), file).toUtf8().constData());
    return 0;
}

// ---- rights of a new file and set-id bits --------------------------------------------

// A folder's default list with execute bits everywhere: the kernel's writer
// (mode 0666) cuts the owner's, the mask's and the others' entries to read
// and write and leaves the named user's and the group's as they are.
QByteArray executableDefaultList(uid_t named)
{
    return accessList({{ACL_USER_OBJ, ACL_READ | ACL_WRITE | ACL_EXECUTE, kNoId},
                       {ACL_USER, ACL_READ | ACL_WRITE | ACL_EXECUTE, quint32(named)},
                       {ACL_GROUP_OBJ, ACL_READ | ACL_EXECUTE, kNoId},
                       {ACL_MASK, ACL_READ | ACL_WRITE | ACL_EXECUTE, kNoId},
                       {ACL_OTHER, ACL_READ | ACL_EXECUTE, kNoId}});
}

// Worked out by hand from acl(5), "Object creation and default ACLs".
QByteArray newFileListFrom(uid_t named)
{
    return accessList({{ACL_USER_OBJ, ACL_READ | ACL_WRITE, kNoId},
                       {ACL_USER, ACL_READ | ACL_WRITE | ACL_EXECUTE, quint32(named)},
                       {ACL_GROUP_OBJ, ACL_READ | ACL_EXECUTE, kNoId},
                       {ACL_MASK, ACL_READ | ACL_WRITE, kNoId},
                       {ACL_OTHER, ACL_READ, kNoId}});
}

struct NewFileCase {
    const char* name;
    bool defaultList;
    mode_t umask;
    int mode;                 // what stat() shows
    bool namedUserWrites;     // the list's named user may open the file for writing
};

constexpr NewFileCase kNewFileCases[] = {
    {"default list, umask 022: the list's entries, the mask read and write", true, 022, 0664, true},
    {"default list, umask 077: the umask not applied", true, 077, 0664, true},
    {"no default list, umask 022: 0644", false, 022, 0644, false},
    {"no default list, umask 077: 0600", false, 077, 0600, false},
};

struct SetIdCase {
    const char* name;
    bool plainUser;  // the job a plain user's (else root's)
    bool ownFile;    // the writer's own file (else a third user's)
    int mode;
    int expected;    // -1: as the kernel's own writer leaves the twin file (root)
};

// Source: the kernel's writer (open(O_WRONLY | O_TRUNC), write) as a plain
// user, tried on this machine's kernel: the set-uid bit goes, the
// set-group-id bit with the group's execute bit; root (CAP_FSETID) keeps
// both.
constexpr SetIdCase kSetIdCases[] = {
    {"a user's own 4755 file: 0755", true, true, 04755, 0755},
    {"a user's own 2755 file: 0755", true, true, 02755, 0755},
    {"a user's own 6755 file: 0755", true, true, 06755, 0755},
    {"a user's own 2745 file (no group execute): 2745 kept", true, true, 02745, 02745},
    {"another user's 4777 file: 0777, no set-uid file of the writer", true, false, 04777, 0777},
    {"root over a user's 6755 file: as the kernel's writer leaves it", false, false, 06755, -1},
};

// The mode the kernel's own writer leaves on the file at `path`, written
// as `user` (0: root as it is).
int writtenByKernel(const QString& path, uid_t user)
{
    std::unique_ptr<OtherUser> as;
    if (user != 0) {
        as = std::make_unique<OtherUser>(user, user, std::vector<gid_t>{});
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    const bool written = fd >= 0 && ::write(fd, "x", 1) == 1;
    if (fd >= 0) {
        ::close(fd);
    }
    as.reset();
    return written ? identity(path).mode : -1;
}

// ---- the user's own write-only file with no reservation call, in a child -------------

constexpr char kNoReservationInChild[] = "--no-reservation-in-child";
// The old length not a whole number of 4096-byte blocks, and the new one
// such that the C library's stand-in for the reservation looks first at a
// byte inside the old length ((18000 - 1) % 4096 = 1615 < 3000), which it
// reads: on a write-only file, "Bad file descriptor".
constexpr int kUnevenOldLength = 3000;
constexpr int kNoReservationNewLength = 18000;

// The child's part: the folder read-only and root's powers dropped (the old
// file may be written, not read), the system's reservation call answering
// "not supported" as on many FUSE file systems; "commit errno inPlace" on
// standard output.
int noReservationInChild(const QString& folder)
{
    const QString target = QDir(folder).filePath(QString::fromLatin1(kName));
    const PlainUserRights rights;
    const ReadOnlyFolder readOnly(folder);
    if (!readOnly.binds() || !refuseCalls({{SYS_fallocate, EOPNOTSUPP}})) {
        return kChildCannotRun;
    }
    const Outcome outcome = exportBytes(target, lines("new", kNoReservationNewLength));
    std::printf("%d %d %d\n", int(outcome.commit), outcome.errorNumber, int(outcome.inPlace));
    return 0;
}

// ---- the user's own write-only file ------------------------------------------------

struct WriteOnlyCase {
    const char* name;
    bool inPlace;
};

// Source: open(2): O_WRONLY asks the write permission only; the kernel's
// own writer (O_WRONLY | O_TRUNC) writes such a file.
constexpr WriteOnlyCase kWriteOnlyCases[] = {
    {"the user's own 0200 file: replaced", false},
    {"the user's own 0200 file, the folder takes no new file: written in place", true},
};

// ---- the chosen folder replaced mid-job ------------------------------------------

enum class FolderSwap {
    RenamedAway,    // chosen/ renamed to moved/, a new chosen/ made
    LinkRepointed,  // linked -> first/ made to lead to second/
};

struct FolderSwapCase {
    const char* name;
    FolderSwap swap;
    bool oldFile;
};

constexpr FolderSwapCase kFolderSwapCases[] = {
    {"folder renamed away, a new one at its name, an old file: gone, both folders as they were",
     FolderSwap::RenamedAway, true},
    {"folder renamed away, a new one at its name, a new file: gone, nothing made", FolderSwap::RenamedAway, false},
    {"the linked folder on the path now leads to another: gone, both folders as they were",
     FolderSwap::LinkRepointed, true},
};

}  // namespace

class ReplacementKeptTest : public QObject {
    Q_OBJECT
private slots:
    void carried_data();
    void carried();
    void defaultListNotAdded();
    void newFileRights_data();
    void newFileRights();
    void setIdBits_data();
    void setIdBits();
    void skippedBySystem();
    void securityAttributeInPlace();
    void attributesRefused_data();
    void attributesRefused();
    void writeOnly_data();
    void writeOnly();
    void writeOnlyWithoutReservation();
    void mountPoint();
    void folderSwapped_data();
    void folderSwapped();
    void folderOwnersFileRefusedFirst_data();
    void folderOwnersFileRefusedFirst();
};

void ReplacementKeptTest::carried_data()
{
    addRows(kCarriedCases);
}

// The replacement carries the old file's access list and attributes whole:
// the named user may still write it, a member of its group still may not,
// and stat() shows the mode it showed.
void ReplacementKeptTest::carried()
{
    QFETCH(int, row);
    const CarriedCase& c = kCarriedCases[row];
    if (::geteuid() != 0) {
        QSKIP("giving the file to another group and acting as its users needs root");
    }
    QTemporaryDir root;
    const QString folder = reachableFolder(root);
    QVERIFY(!folder.isEmpty());
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    const QString target = QDir(folder).filePath(QString::fromLatin1(kName));
    const QByteArray oldBytes = lines("old", 4000);
    const QByteArray newBytes = lines("new", 30000);
    QVERIFY(writeFile(target, oldBytes));
    QVERIFY(::chown(QFile::encodeName(target).constData(), ::geteuid(), kOtherGroup) == 0);
    if (!setAttribute(target, kUserAttribute, "sked export")) {
        QSKIP("the file system of the test folder refuses user.* attributes");
    }
    if (!setAttribute(target, kAccessList, namedUserList(kOtherUser))) {
        QSKIP("the file system of the test folder refuses access lists");
    }
    const std::optional<QByteArray> listBefore = attribute(target, kAccessList);
    QVERIFY(listBefore.has_value());
    const Identity before = identity(target);
    QCOMPARE(before.mode, 0664);  // the mask shows as the group's bits
    QVERIFY2(writableBy(target, kOtherUser, kOtherUser, {}), "the named user could not write the old file");
    QVERIFY2(!writableBy(target, kMember, gid_t(kMember), {kOtherGroup}), "the group could write the old file");

    std::unique_ptr<PlainUserRights> rights;
    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (c.job == Job::UserRights) {
        rights = std::make_unique<PlainUserRights>();
    } else if (c.job == Job::InPlace) {
        readOnly = std::make_unique<ReadOnlyFolder>(folder);
        if (!readOnly->binds()) {
            QSKIP("a read-only folder does not bind this process");
        }
    }
    const Outcome outcome = exportBytes(target, newBytes);
    rights.reset();
    readOnly.reset();
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);  // searched by the users again

    QVERIFY(outcome.created);
    QCOMPARE(int(outcome.commit), int(Commit::Done));
    QCOMPARE(outcome.errorNumber, 0);
    QCOMPARE(outcome.inPlace, c.job == Job::InPlace);
    QCOMPARE(contents(target), newBytes);
    const Identity after = identity(target);
    QCOMPARE(after.inode == before.inode, c.job == Job::InPlace);
    QCOMPARE(after.mode, 0664);
    QCOMPARE(after.group, kOtherGroup);
    QVERIFY2(writableBy(target, kOtherUser, kOtherUser, {}), "the named user lost the write");
    QVERIFY2(!writableBy(target, kMember, gid_t(kMember), {kOtherGroup}), "the file's group gained the write");
    QCOMPARE(attribute(target, kAccessList), listBefore);
    QCOMPARE(attribute(target, kUserAttribute), std::optional<QByteArray>("sked export"));
    QCOMPARE(entries(folder), QStringList{QString::fromLatin1(kName)});
}

// A folder's default access list gives a new file one; the replacement of
// a file that had none has none either, as the old file written in place
// would not.
void ReplacementKeptTest::defaultListNotAdded()
{
    const ChosenFolder place;
    QVERIFY(place.made);
    const QString& folder = place.folder;
    const QString& target = place.target;
    QVERIFY(writeFile(target, lines("old", 2000)));
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
    if (!setAttribute(folder, kDefaultList, namedUserList(kOtherUser))) {
        QSKIP("the file system of the test folder refuses access lists");
    }
    QVERIFY(!attribute(target, kAccessList).has_value());

    const Outcome outcome = exportBytes(target, lines("new", 9000));

    QCOMPARE(int(outcome.commit), int(Commit::Done));
    QVERIFY2(!attribute(target, kAccessList).has_value(), "the new file took the folder's default access list");
    QCOMPARE(identity(target).mode, 0640);
}

// An attribute the user may read but not give (security.*, set by root):
// the user's own file is written in place, the attribute kept.
void ReplacementKeptTest::securityAttributeInPlace()
{
    if (::geteuid() != 0) {
        QSKIP("setting a security.* attribute and acting as another user needs root");
    }
    QTemporaryDir root;
    const QString folder = reachableFolder(root);
    QVERIFY(!folder.isEmpty());
    QVERIFY(::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUser) == 0);
    const QString target = QDir(folder).filePath(QString::fromLatin1(kName));
    QVERIFY(writeFile(target, lines("old", 2000)));
    QVERIFY(::chown(QFile::encodeName(target).constData(), kOtherUser, kOtherUser) == 0);
    if (!setAttribute(target, kSecurityAttribute, "label") || !setAttribute(target, kUserAttribute, "kept")) {
        QSKIP("the file system of the test folder refuses security.* or user.* attributes");
    }
    const Identity before = identity(target);
    const QByteArray newBytes = lines("new", 12000);
    Outcome outcome;
    {
        const OtherUser user(kOtherUser, kOtherUser, {});
        QVERIFY(user.acts());
        outcome = exportBytes(target, newBytes);
    }
    QVERIFY(outcome.created);
    QCOMPARE(int(outcome.commit), int(Commit::Done));
    QCOMPARE(contents(target), newBytes);
    QCOMPARE(identity(target).inode, before.inode);
    QCOMPARE(attribute(target, kSecurityAttribute), std::optional<QByteArray>("label"));
    QCOMPARE(attribute(target, kUserAttribute), std::optional<QByteArray>("kept"));
    QCOMPARE(entries(folder), QStringList{QString::fromLatin1(kName)});
}

void ReplacementKeptTest::attributesRefused_data()
{
    addRows(kRefusedAttributeCases);
}

// Where the new file takes no attribute, the old file is written in place,
// or, where it may not be, the job is refused at once and says which
// attribute it could not keep.
void ReplacementKeptTest::attributesRefused()
{
    QFETCH(int, row);
    const RefusedAttributeCase& c = kRefusedAttributeCases[row];
    if (c.sharedFolderOwners && ::geteuid() != 0) {
        QSKIP("giving a shared folder to another user needs root");
    }
    const ChosenFolder place;
    QVERIFY(place.made);
    const QString& folder = place.folder;
    const QString& target = place.target;
    const QByteArray oldBytes = lines("old", 2500);
    QVERIFY(writeFile(target, oldBytes));
    if (!setAttribute(target, kUserAttribute, "kept")) {
        QSKIP("the file system of the test folder refuses user.* attributes");
    }
    if (c.sharedFolderOwners) {
        QVERIFY(::chown(QFile::encodeName(target).constData(), kThirdUser, kThirdUser) == 0);
        QVERIFY(shareFolder(folder, kThirdUser, 01777));
    }
    const Identity before = identity(target);
    const ChildRun run = runSelfInChild({QString::fromLatin1(kRefusedInChild), QString::number(row), target});
    if (run.exitCode == kChildCannotRun) {
        QSKIP("a seccomp filter does not bind this process");
    }
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    const qsizetype lineEnd = run.output.indexOf('\n');
    const QList<QByteArray> report = run.output.left(lineEnd).split(' ');
    QCOMPARE(report.size(), 4);
    QCOMPARE(report[0].toInt(), int(c.created));
    QCOMPARE(report[1].toInt(), int(c.commit));
    QCOMPARE(report[2].toInt(), c.errorNumber);
    QCOMPARE(report[3].toInt(), int(c.inPlace));
    const QString text = QString::fromUtf8(run.output.mid(lineEnd + 1));
    QCOMPARE(text, c.created ? QStringLiteral("Not written.")
                             : QStringLiteral("Not written. The file's attribute \"user.qx.origin\" cannot be given "
                                              "to a new file, and the file may not be written in place: it is not "
                                              "replaced."));
    QCOMPARE(contents(target), c.created ? lines("new", 10000) : oldBytes);
    QCOMPARE(identity(target).inode == before.inode, c.inPlace || !c.created);
    QCOMPARE(attribute(target, kUserAttribute),
             c.attributeKept ? std::optional<QByteArray>("kept") : std::optional<QByteArray>());
    QCOMPARE(entries(folder), QStringList{QString::fromLatin1(kName)});
}

void ReplacementKeptTest::newFileRights_data()
{
    addRows(kNewFileCases);
}

// A new print or export gets what the kernel's own writer gives a new file
// in its folder: the folder's default list (its named user may write the
// file), the umask not applied there; else 0666 less the umask. The file
// the kernel's writer makes beside it is the same.
void ReplacementKeptTest::newFileRights()
{
    QFETCH(int, row);
    const NewFileCase& c = kNewFileCases[row];
    if (::geteuid() != 0) {
        QSKIP("acting as the list's named user needs root");
    }
    QTemporaryDir root;
    const QString folder = reachableFolder(root);
    QVERIFY(!folder.isEmpty());
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    if (c.defaultList && !setAttribute(folder, kDefaultList, executableDefaultList(kOtherUser))) {
        QSKIP("the file system of the test folder refuses access lists");
    }
    const QString target = QDir(folder).filePath(QString::fromLatin1(kName));
    const QString twin = QDir(folder).filePath(QStringLiteral("twin.txt"));
    const QByteArray newBytes = lines("new", 9000);
    const mode_t umaskBefore = ::umask(c.umask);
    const Outcome outcome = exportBytes(target, newBytes);
    const int twinFd = ::open(QFile::encodeName(twin).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    ::umask(umaskBefore);
    QVERIFY(twinFd >= 0);
    ::close(twinFd);

    QVERIFY(outcome.created);
    QCOMPARE(int(outcome.commit), int(Commit::Done));
    QCOMPARE(contents(target), newBytes);
    QCOMPARE(identity(target).mode, c.mode);
    QCOMPARE(attribute(target, kAccessList),
             c.defaultList ? std::optional<QByteArray>(newFileListFrom(kOtherUser)) : std::optional<QByteArray>());
    QCOMPARE(attribute(target, kAccessList), attribute(twin, kAccessList));
    QCOMPARE(identity(target).mode, identity(twin).mode);
    QCOMPARE(writableBy(target, kOtherUser, kOtherUser, {}), c.namedUserWrites);
    QCOMPARE(entries(folder), (QStringList{QString::fromLatin1(kName), QStringLiteral("twin.txt")}));
}

void ReplacementKeptTest::setIdBits_data()
{
    addRows(kSetIdCases);
}

// A print or export over a set-id file leaves its set-id bits as the
// kernel's own writer leaves them: a plain user's job takes them away, as
// the kernel takes them from a writer without CAP_FSETID.
void ReplacementKeptTest::setIdBits()
{
    QFETCH(int, row);
    const SetIdCase& c = kSetIdCases[row];
    if (::geteuid() != 0) {
        QSKIP("giving files to other users and acting as them needs root");
    }
    QTemporaryDir root;
    const QString folder = reachableFolder(root);
    QVERIFY(!folder.isEmpty());
    QVERIFY(::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUser) == 0);
    const QString target = QDir(folder).filePath(QString::fromLatin1(kName));
    const QString twin = QDir(folder).filePath(QStringLiteral("twin.txt"));
    const uid_t owner = c.ownFile ? kOtherUser : kThirdUser;
    for (const QString& path : {target, twin}) {
        QVERIFY(writeFile(path, lines("old", 3000)));
        QVERIFY(::chown(QFile::encodeName(path).constData(), owner, owner) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(c.mode)) == 0);
    }
    const QByteArray newBytes = lines("new", 7000);
    Outcome outcome;
    {
        std::unique_ptr<OtherUser> user;
        if (c.plainUser) {
            user = std::make_unique<OtherUser>(kOtherUser, kOtherUser, std::vector<gid_t>{});
            QVERIFY(user->acts());
        }
        outcome = exportBytes(target, newBytes);
    }
    const int byKernel = writtenByKernel(twin, c.plainUser ? kOtherUser : 0);
    QVERIFY(outcome.created);
    QCOMPARE(int(outcome.commit), int(Commit::Done));
    QCOMPARE(contents(target), newBytes);
    QCOMPARE(identity(target).mode, byKernel);
    if (c.expected >= 0) {
        QCOMPARE(identity(target).mode, c.expected);
    }
}

// Attributes the system's own list (/etc/xattr.conf) marks to skip are not
// carried, and do not send the job in place: the user.* attribute beside
// them is.
void ReplacementKeptTest::skippedBySystem()
{
    if (::geteuid() != 0) {
        QSKIP("setting trusted.* attributes needs root");
    }
    QFile conf(QStringLiteral("/etc/xattr.conf"));
    if (!conf.open(QIODevice::ReadOnly) || !conf.readAll().contains("trusted.SGI_ACL_FILE")) {
        QSKIP("the system's list of attributes not to copy does not name trusted.SGI_ACL_FILE here");
    }
    const ChosenFolder place;
    QVERIFY(place.made);
    QVERIFY(writeFile(place.target, lines("old", 2000)));
    if (!setAttribute(place.target, "trusted.SGI_ACL_FILE", "xfs list") || !setAttribute(place.target, kUserAttribute, "kept")) {
        QSKIP("the file system of the test folder refuses trusted.* or user.* attributes");
    }
    const Identity before = identity(place.target);
    const Outcome outcome = exportBytes(place.target, lines("new", 6000));
    QCOMPARE(int(outcome.commit), int(Commit::Done));
    QVERIFY(!outcome.inPlace);
    QVERIFY(identity(place.target).inode != before.inode);
    QCOMPARE(attribute(place.target, "trusted.SGI_ACL_FILE"), std::optional<QByteArray>());
    QCOMPARE(attribute(place.target, kUserAttribute), std::optional<QByteArray>("kept"));
}

void ReplacementKeptTest::writeOnly_data()
{
    addRows(kWriteOnlyCases);
}

void ReplacementKeptTest::writeOnly()
{
    QFETCH(int, row);
    const WriteOnlyCase& c = kWriteOnlyCases[row];
    const ChosenFolder place;
    QVERIFY(place.made);
    const QString& folder = place.folder;
    const QString& target = place.target;
    QVERIFY(writeFile(target, lines("old", 3000)));
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0200) == 0);
    const Identity before = identity(target);
    const QByteArray newBytes = lines("new", 20000);
    Outcome outcome;
    {
        const PlainUserRights rights;
        std::unique_ptr<ReadOnlyFolder> readOnly;
        if (c.inPlace) {
            readOnly = std::make_unique<ReadOnlyFolder>(folder);
            if (!readOnly->binds()) {
                QSKIP("a read-only folder does not bind this process");
            }
        }
        const int reader = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC);
        if (reader >= 0) {
            ::close(reader);
            QSKIP("the user's rights still read a 0200 file here");
        }
        outcome = exportBytes(target, newBytes);
    }
    QVERIFY(outcome.created);
    QCOMPARE(int(outcome.commit), int(Commit::Done));
    QCOMPARE(outcome.errorNumber, 0);
    QCOMPARE(contents(target), newBytes);
    QCOMPARE(identity(target).mode, 0200);
    QCOMPARE(identity(target).inode == before.inode, c.inPlace);
    QCOMPARE(entries(folder), QStringList{QString::fromLatin1(kName)});
}

// On a file system with no reservation call of its own (fallocate answers
// "not supported"), the user's own write-only file is written in place
// whole, its old length not a whole number of blocks.
void ReplacementKeptTest::writeOnlyWithoutReservation()
{
    const ChosenFolder place;
    QVERIFY(place.made);
    QVERIFY(writeFile(place.target, lines("old", kUnevenOldLength)));
    QVERIFY(::chmod(QFile::encodeName(place.target).constData(), 0200) == 0);
    const Identity before = identity(place.target);
    const ChildRun run = runSelfInChild({QString::fromLatin1(kNoReservationInChild), place.folder});
    QFile::setPermissions(place.folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (run.exitCode == kChildCannotRun) {
        QSKIP("a read-only folder or a seccomp filter does not bind this process");
    }
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output, QByteArray(QByteArray::number(int(Commit::Done)) + " 0 1\n"));
    QCOMPARE(contents(place.target), lines("new", kNoReservationNewLength));
    QCOMPARE(identity(place.target).inode, before.inode);
    QCOMPARE(identity(place.target).mode, 0200);
    QCOMPARE(entries(place.folder), QStringList{QString::fromLatin1(kName)});
}

// A file bound over the chosen name cannot be renamed over (EBUSY): it is
// written in place, the file bound there holding the new contents.
void ReplacementKeptTest::mountPoint()
{
    const ChosenFolder place;
    QVERIFY(place.made);
    const QString& folder = place.folder;
    const QString& target = place.target;
    const QString bound = place.root.filePath(QStringLiteral("bound.txt"));
    const QByteArray newBytes = lines("new", 25000);
    QVERIFY(writeFile(target, lines("under", 1000)));
    QVERIFY(writeFile(bound, lines("bound", 3000)));
    const QByteArray nativeTarget = QFile::encodeName(target);
    if (::mount(QFile::encodeName(bound).constData(), nativeTarget.constData(), nullptr, MS_BIND, nullptr) != 0) {
        QSKIP("no file can be bound over another here (needs root and mounts)");
    }
    auto unbind = qScopeGuard([&] { ::umount2(nativeTarget.constData(), MNT_DETACH); });

    const Outcome outcome = exportBytes(target, newBytes);

    QVERIFY(outcome.created);
    QCOMPARE(int(outcome.commit), int(Commit::Done));
    QCOMPARE(outcome.errorNumber, 0);
    QVERIFY(outcome.inPlace);
    QCOMPARE(contents(target), newBytes);
    unbind.dismiss();
    QVERIFY(::umount2(nativeTarget.constData(), MNT_DETACH) == 0);
    QCOMPARE(contents(bound), newBytes);
    QCOMPARE(contents(target), lines("under", 1000));
    QCOMPARE(entries(folder), QStringList{QString::fromLatin1(kName)});
}

void ReplacementKeptTest::folderSwapped_data()
{
    addRows(kFolderSwapCases);
}

// A new file's commit checks that the chosen path still leads to the folder
// the job was made in: another folder put at its place meanwhile ends the
// job as gone, and nothing lands in either.
void ReplacementKeptTest::folderSwapped()
{
    QFETCH(int, row);
    const FolderSwapCase& c = kFolderSwapCases[row];
    QTemporaryDir root;
    const QString first = root.filePath(c.swap == FolderSwap::RenamedAway ? QStringLiteral("chosen")
                                                                          : QStringLiteral("first"));
    const QString second = root.filePath(QStringLiteral("second"));
    const QString moved = root.filePath(QStringLiteral("moved"));
    const QString linked = root.filePath(QStringLiteral("linked"));
    QVERIFY(QDir().mkpath(first) && QDir().mkpath(second));
    QString chosenFolder = first;
    if (c.swap == FolderSwap::LinkRepointed) {
        QVERIFY(QFile::link(QStringLiteral("first"), linked));
        chosenFolder = linked;
    }
    const QString target = QDir(chosenFolder).filePath(QString::fromLatin1(kName));
    const QByteArray oldBytes = lines("old", 3000);
    if (c.oldFile) {
        QVERIFY(writeFile(target, oldBytes));
    }
    const Outcome outcome = exportBytes(target, lines("new", 15000), [&](qx::ReplacementFile&) {
        switch (c.swap) {
        case FolderSwap::RenamedAway:
            return QFile::rename(first, moved) && QDir().mkpath(first);
        case FolderSwap::LinkRepointed:
            return QFile::remove(linked) && QFile::link(QStringLiteral("second"), linked);
        }
        return false;
    });

    QVERIFY(outcome.created);
    QCOMPARE(int(outcome.commit), int(Commit::Gone));
    QCOMPARE(outcome.errorNumber, ENOENT);
    const QString heldFolder = c.swap == FolderSwap::RenamedAway ? moved : first;
    const QString nowFolder = c.swap == FolderSwap::RenamedAway ? first : second;
    QCOMPARE(entries(nowFolder), QStringList());
    if (c.oldFile) {
        QCOMPARE(entries(heldFolder), QStringList{QString::fromLatin1(kName)});
        QCOMPARE(contents(QDir(heldFolder).filePath(QString::fromLatin1(kName))), oldBytes);
    } else {
        QCOMPARE(entries(heldFolder), QStringList());
    }
}

void ReplacementKeptTest::folderOwnersFileRefusedFirst_data()
{
    QTest::addColumn<bool>("otherUser");
    QTest::newRow("root's powers dropped") << false;
    QTest::newRow("another user of the machine") << true;
}

// In a shared folder (1777) a plain user may not rename over the folder
// owner's file, nor is another's file written in place there: refused at
// once, before anything is written, with the sentence that says why.
void ReplacementKeptTest::folderOwnersFileRefusedFirst()
{
    QFETCH(bool, otherUser);
    if (::geteuid() != 0) {
        QSKIP("giving the folder to another user needs root");
    }
    const ChosenFolder place;
    QVERIFY(place.made);
    const QString& shared = place.folder;
    const QString& target = place.target;
    const QByteArray oldBytes = lines("old", 2000);
    QVERIFY(writeFile(target, oldBytes));
    QVERIFY(::chown(QFile::encodeName(target).constData(), kThirdUser, kThirdUser) == 0);
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0666) == 0);
    QVERIFY(shareFolder(shared, kThirdUser, 01777));
    QVERIFY(::chmod(QFile::encodeName(place.root.path()).constData(), 0711) == 0);
    const Identity before = identity(target);

    bool created = true;
    QString text;
    {
        std::unique_ptr<PlainUserRights> rights;
        std::unique_ptr<OtherUser> user;
        if (otherUser) {
            user = std::make_unique<OtherUser>(kOtherUser, kOtherUser, std::vector<gid_t>{});
            QVERIFY(user->acts());
        } else {
            rights = std::make_unique<PlainUserRights>();
        }
        qx::ReplacementFile file(target);
        created = file.create();
        QCOMPARE(file.errorNumber(), EPERM);
        text = qx::withRefusalCause(QStringLiteral("Not written."), file);
    }
    QVERIFY(!created);
    const QString path = QDir(QFileInfo(shared).canonicalFilePath()).filePath(QString::fromLatin1(kName));
    QCOMPARE(text, QStringLiteral("Not written. \"%1\" is the shared folder's owner's file: only its owner may "
                                  "replace it.")
                       .arg(path));
    QCOMPARE(contents(target), oldBytes);
    QCOMPARE(identity(target).inode, before.inode);
    QCOMPARE(identity(target).owner, kThirdUser);
    QCOMPARE(entries(shared), QStringList{QString::fromLatin1(kName)});
}

int main(int argc, char** argv)
{
    if (argc > 3 && std::strcmp(argv[1], kRefusedInChild) == 0) {
        return refusedInChild(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc > 2 && std::strcmp(argv[1], kNoReservationInChild) == 0) {
        return noReservationInChild(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication application(argc, argv);
    ReplacementKeptTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_replacementkept.moc"
