// What a print's or an export's replacement keeps of the file it replaces,
// and where it writes the old file in place instead, on real files in a
// temporary folder:
// - the access list (ACL) and the extended attributes, set with the
//   system's own calls, checked through the kernel as the users they name
//   (the named user may still write, a member of the file's group may not);
//   an attribute the user may not give (security.*): written in place;
//   a file system that takes no attribute (refused in a child): written in
//   place, or refused before the job where it may not be, the attribute named;
// - the user's own write-only file (0200), replaced and in place;
// - a file bound over the chosen name (a mount point): written in place;
// - the chosen folder moved away and another put at its name mid-job;
// - the folder owner's file in a shared folder: refused before the job with
//   the sentence that names the cause.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

constexpr char kNoAttributesInChild[] = "--no-attributes-in-child";

struct RefusedAttributeCase {
    const char* name;
    bool sharedFolderOwners;  // the shared folder owner's file, the job root's: not written in place
    bool created;
    Commit commit;
    int errorNumber;
};

constexpr RefusedAttributeCase kRefusedAttributeCases[] = {
    {"no attribute taken: the user's own file written in place, the attribute kept", false, true, Commit::Done, 0},
    {"no attribute taken, the shared folder owner's file: refused before the job, the attribute named", true, false,
     Commit::Failed, EOPNOTSUPP},
};

// The child's part: attributes refused as a file system that keeps none
// refuses them, then the export; "created commit errno" and the refusal's
// sentence on standard output.
int noAttributesInChild(const QString& target)
{
    if (!refuseCalls({{SYS_fsetxattr, EOPNOTSUPP}})) {
        return kChildCannotRun;
    }
    qx::ReplacementFile file(target);
    Outcome outcome;
    outcome.created = file.create() && file.write(lines("new", 10000));
    if (outcome.created) {
        outcome.commit = file.commit();
    }
    std::printf("%d %d %d\n%s", int(outcome.created), int(outcome.commit), file.errorNumber(),
                qx::withRefusalCause(QStringLiteral("Not written."), file).toUtf8().constData());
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
    void securityAttributeInPlace();
    void attributesRefused_data();
    void attributesRefused();
    void writeOnly_data();
    void writeOnly();
    void mountPoint();
    void folderSwapped_data();
    void folderSwapped();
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
    QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0711) == 0);
    const QString folder = root.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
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
    bool inPlace = false;
    const Outcome outcome = exportBytes(target, newBytes, [&](qx::ReplacementFile& file) {
        inPlace = file.writesInPlace();
        return true;
    });
    rights.reset();
    readOnly.reset();
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);  // searched by the users again

    QVERIFY(outcome.created);
    QCOMPARE(int(outcome.commit), int(Commit::Done));
    QCOMPARE(outcome.errorNumber, 0);
    QCOMPARE(inPlace, c.job == Job::InPlace);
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
    QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0711) == 0);
    const QString folder = root.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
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
    const ChildRun run = runSelfInChild({QString::fromLatin1(kNoAttributesInChild), target});
    if (run.exitCode == kChildCannotRun) {
        QSKIP("a seccomp filter does not bind this process");
    }
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    const qsizetype lineEnd = run.output.indexOf('\n');
    const QList<QByteArray> report = run.output.left(lineEnd).split(' ');
    QCOMPARE(report.size(), 3);
    QCOMPARE(report[0].toInt(), int(c.created));
    QCOMPARE(report[1].toInt(), int(c.commit));
    QCOMPARE(report[2].toInt(), c.errorNumber);
    const QString text = QString::fromUtf8(run.output.mid(lineEnd + 1));
    QCOMPARE(text, c.created ? QStringLiteral("Not written.")
                             : QStringLiteral("Not written. The file's attribute \"user.qx.origin\" cannot be given "
                                              "to a new file, and the file may not be written in place: it is not "
                                              "replaced."));
    QCOMPARE(contents(target), c.created ? lines("new", 10000) : oldBytes);
    QCOMPARE(identity(target).inode, before.inode);
    QCOMPARE(attribute(target, kUserAttribute), std::optional<QByteArray>("kept"));
    QCOMPARE(entries(folder), QStringList{QString::fromLatin1(kName)});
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

    bool inPlace = false;
    const Outcome outcome = exportBytes(target, newBytes, [&](qx::ReplacementFile& file) {
        inPlace = file.writesInPlace();
        return true;
    });

    QVERIFY(outcome.created);
    QCOMPARE(int(outcome.commit), int(Commit::Done));
    QCOMPARE(outcome.errorNumber, 0);
    QVERIFY(inPlace);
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

// In a shared folder (1777) a plain user may not rename over the folder
// owner's file, nor is another's file written in place there: refused at
// once, before anything is written, with the sentence that says why.
void ReplacementKeptTest::folderOwnersFileRefusedFirst()
{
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

    bool created = true;
    QString text;
    {
        const PlainUserRights rights;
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
    QCOMPARE(entries(shared), QStringList{QString::fromLatin1(kName)});
}

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], kNoAttributesInChild) == 0) {
        return noAttributesInChild(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication application(argc, argv);
    ReplacementKeptTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_replacementkept.moc"
