// Where a print's or an export's path leads, driven as an export drives the
// replacement, on real files in a temporary folder:
// - the one link rule, a chain of links through two folders included;
// - links in shared folders (sticky, writable by all): other users' links
//   (owners given with lchown by root, then root's powers dropped where a
//   row says so);
// - paths walked as the system walks them: `..` through a linked folder,
//   names that are not UTF-8;
// - compared with the kernel's own open for writing on a tree made alike:
//   paths that end in `/` or `/.` (typed, or at the end of a link's text),
//   chains of links as long as the kernel follows and one longer, links on
//   a nosymfollow mount (a tmpfs in the test's own mount namespace);
// - group drop folders (sticky, writable by the group): another member's
//   file or link, as a member (acting as a second user) and as root;
// - the links of /proc, which lead to what a process holds, and a job
//   where /proc is not mounted (an empty file system over it, in the test's
//   own mount namespace).
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include "FileFailure.h"
#include "OtherUser.h"
#include "PathWalk.h"
#include "PlainUserRights.h"
#include "ReplacementFile.h"
#include "SmallFileSystem.h"

#include "ExportFixtures.h"
#include "KernelWalk.h"

using namespace qxtest;

namespace {

// ---- links -------------------------------------------------------------------

enum class LinkTo {
    RegularFile,     // elsewhere/linked.txt, an old file
    NameNotThere,    // elsewhere/linked.txt, not there yet
    RelativeName,    // ../elsewhere/linked.txt, not there yet
    LinkToNothing,   // a link to a link to elsewhere/linked.txt, not there yet
    MissingFolder,   // elsewhere/missing/linked.txt
    Fifo,            // elsewhere/linked.txt, the test's FIFO
    Loop,            // a link to itself
    RelativeSecond,  // a link to elsewhere/between, a link to "linked.txt" there, an old file
};

struct LinkCase {
    const char* name;
    LinkTo to;
    bool created;
    bool refused;
    int errorNumber;
};

// Sources: the system's texts for the causes (strerror).
constexpr LinkCase kLinkCases[] = {
    {"link to a regular file: written through, the link kept", LinkTo::RegularFile, true, false, 0},
    {"link to a name not there: made through it, the link kept", LinkTo::NameNotThere, true, false, 0},
    {"relative link to a name not there", LinkTo::RelativeName, true, false, 0},
    {"link to a link to a name not there", LinkTo::LinkToNothing, true, false, 0},
    {"link into a missing folder: refused, No such file or directory", LinkTo::MissingFolder, false, false, ENOENT},
    {"link to a FIFO: refused", LinkTo::Fifo, false, true, EINVAL},
    {"link to itself: refused, Too many levels of symbolic links", LinkTo::Loop, false, false, ELOOP},
    {"link to a link in another folder leading on relatively: the file it leads to written", LinkTo::RelativeSecond,
     true, false, 0},
};


// Where the row's link stands.
enum class LinkAt {
    ChosenName,    // shared/file.txt -> private/secret.txt (or private/new.txt)
    HopOfChain,    // chosen/file.txt (the user's) -> shared/hop -> private/secret.txt
    FolderOnWay,   // shared/dir -> private, the chosen file shared/dir/secret.txt
};

struct SharedLinkCase {
    const char* name;
    LinkAt at;
    Owner owner;
    int folderMode;
    bool toNothing;    // the link leads to a name not there yet (private/new.txt)
    bool userRights;   // root's powers dropped for the job
    bool followed;
};

constexpr SharedLinkCase kSharedLinkCases[] = {
    {"another user's link to a root-only file: refused, to root too", LinkAt::ChosenName, Owner::Other, 01777, false,
     false, false},
    {"another user's link to a name not there: nothing made", LinkAt::ChosenName, Owner::Other, 01777, true, false,
     false},
    {"another user's link, a user's rights: refused", LinkAt::ChosenName, Owner::Other, 01777, false, true, false},
    {"another user's link one hop on: refused, that link named", LinkAt::HopOfChain, Owner::Other, 01777, false,
     false, false},
    {"another user's link as a folder on the way: refused", LinkAt::FolderOnWay, Owner::Other, 01777, false, false,
     false},
    {"the folder owner's link: followed", LinkAt::ChosenName, Owner::FolderOwner, 01777, false, true, true},
    {"the user's own link to a name not there: followed", LinkAt::ChosenName, Owner::User, 01777, true, true, true},
    {"another user's link in a sticky folder writable by its group: refused, to root too", LinkAt::ChosenName,
     Owner::Other, 01775, false, false, false},
    {"another user's link in a sticky folder writable by its owner only: followed", LinkAt::ChosenName, Owner::Other,
     01755, false, false, true},
    {"another user's link in a folder writable by all, not sticky: followed", LinkAt::ChosenName, Owner::Other, 0777,
     false, false, true},
};

// ---- walked as the system walks -------------------------------------------------

enum class Walk {
    UpThroughLinkedFolder,  // docs -> disk/real; docs/all.txt -> ../shared/all.txt
    NameNotUtf8,            // chosen/file.txt -> ../elsewhere/<bytes not UTF-8>
};

// The names in a folder as the system gives them, bytes that are not UTF-8 too.
std::set<QByteArray> namesInFolder(const QByteArray& folder)
{
    std::set<QByteArray> names;
    if (DIR* listing = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(listing)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") {
                names.insert(name);
            }
        }
        ::closedir(listing);
    }
    return names;
}

struct WalkCase {
    const char* name;
    Walk walk;
};

constexpr WalkCase kWalkCases[] = {
    {"../ in a folder reached through a link: the file beside the real folder", Walk::UpThroughLinkedFolder},
    {"a link to a name that is not UTF-8: made under those very bytes", Walk::NameNotUtf8},
};

// ---- compared with the kernel's own open ------------------------------------------

struct PathEndCase {
    const char* name;
    const char* path;  // in the tree of makeEndsTree()
    int errorNumber;   // 0: written
};

// Sources: open(O_WRONLY | O_CREAT | O_TRUNC) on Linux 6.1 and 6.18 in the
// same tree (the row checks the kernel of the machine it runs on too): a
// last name a `/` ends is a folder whatever stands there ("Is a
// directory"), the name before a last `.` is walked into as a folder.
constexpr PathEndCase kPathEndCases[] = {
    {"a file's name ending in /.: Not a directory", "all.txt/.", ENOTDIR},
    {"a file's name ending in /: Is a directory", "all.txt/", EISDIR},
    {"a new name ending in /.: No such file or directory", "fresh.txt/.", ENOENT},
    {"a new name ending in /: Is a directory, nothing made", "fresh.txt/", EISDIR},
    {"a new name ending in //: Is a directory", "fresh.txt//", EISDIR},
    {"a folder's name ending in /.: Is a directory", "dir/.", EISDIR},
    {"a folder's .. at the end: Is a directory", "dir/..", EISDIR},
    {"a link to a file typed with /: Is a directory", "l/", EISDIR},
    {"a link to a file typed with /.: Not a directory", "l/.", ENOTDIR},
    {"a link to nothing typed with /: Is a directory", "ln/", EISDIR},
    {"a link to nothing typed with /.: No such file or directory", "ln/.", ENOENT},
    {"a link whose text ends in / to a file: Is a directory", "lslash", EISDIR},
    {"a link whose text ends in / to nothing: Is a directory, nothing made", "lnslash", EISDIR},
    {"a link whose text ends in /. to a file: Not a directory", "ldot", ENOTDIR},
    {"a link whose text ends in /. to nothing: No such file or directory", "lndot", ENOENT},
    {"a link whose text ends in / used as a folder: written in it", "ldslash/new.txt", 0},
    {"a link to a file: written through", "l", 0},
    {"a new name: made", "fresh.txt", 0},
};

struct ChainCase {
    const char* name;
    int links;           // in a chain, each leading to the next
    bool asFolder;       // the chain ends at a folder and the path goes on into it
    int errorNumber;     // 0: written
};

// Sources: the kernel follows at most 40 links in one walk (MAXSYMLINKS,
// include/linux/namei.h); the 41st gives ELOOP, "Too many levels of
// symbolic links". Checked against the kernel's own open too.
constexpr ChainCase kChainCases[] = {
    {"40 links to the file: written", 40, false, 0},
    {"41 links to the file: Too many levels of symbolic links", 41, false, ELOOP},
    {"40 links to the folder on the way: written", 40, true, 0},
    {"41 links to the folder on the way: Too many levels of symbolic links", 41, true, ELOOP},
};

// ---- group drop folders ------------------------------------------------------------

enum class Actor {
    Root,    // root, with its powers
    Member,  // kMember, a member of the folder's group kOtherGroup
};

enum class Standing {
    OthersFile,  // kOtherUser's 0666 file, group kOtherGroup
    OwnFile,     // the acting user's own 0666 file
    OthersLink,  // kOtherUser's link to a 0666 file of kOtherUser in a folder beside
};

struct DropCase {
    const char* name;
    int folderMode;  // the folder is kThirdUser's, group kOtherGroup
    Actor actor;
    Standing standing;
    bool written;
};

// Sources: the kernel at fs.protected_regular = 2 (Debian 12's setting)
// refuses to open another's file in a sticky folder writable by its group
// as it does in one writable by all, root included (fs/namei.c,
// may_create_in_sticky). Links there are refused too, as in a folder
// writable by all: the kernel's fs.protected_symlinks covers only folders
// writable by all, and a member of the group may put a link there as
// anyone may in /tmp.
constexpr DropCase kDropCases[] = {
    {"1770, another member's file, a member: refused", 01770, Actor::Member, Standing::OthersFile, false},
    {"1775, another member's file, a member: refused", 01775, Actor::Member, Standing::OthersFile, false},
    {"1730, another member's file, a member: refused", 01730, Actor::Member, Standing::OthersFile, false},
    {"1770, another member's file, root: refused", 01770, Actor::Root, Standing::OthersFile, false},
    {"1770, the member's own file: written", 01770, Actor::Member, Standing::OwnFile, true},
    {"1770, another member's link: refused", 01770, Actor::Member, Standing::OthersLink, false},
    {"1755, not writable by the group, another's file, root: written", 01755, Actor::Root, Standing::OthersFile,
     true},
    {"0770, not sticky, another member's file, a member: written", 0770, Actor::Member, Standing::OthersFile, true},
};

// ---- links the kernel itself would not follow -------------------------------------------

struct NoFollowCase {
    const char* name;
    const char* path;  // in a tree on a nosymfollow mount; "out" is a link outside it
    int errorNumber;   // 0: written
};

// Sources: mount(8), nosymfollow: links on the file system are not followed
// (ELOOP, "Too many levels of symbolic links"), wherever they stand in the
// path; a link elsewhere that leads onto it is followed. Checked against
// the kernel's own open too.
constexpr NoFollowCase kNoFollowCases[] = {
    {"a link to a file: Too many levels of symbolic links", "l", ELOOP},
    {"a link to nothing: Too many levels of symbolic links, nothing made", "ln", ELOOP},
    {"a link to a folder on the way: Too many levels of symbolic links", "ld/new.txt", ELOOP},
    {"a file: written", "all.txt", 0},
    {"a file in a folder: made", "dir/new.txt", 0},
    {"a link elsewhere leading onto the mount: written", "out", 0},
};

enum class ProcLink {
    DeletedFile,  // /proc/self/fd/N of a file removed from its folder
    OpenFile,     // /proc/self/fd/N of a file in its folder
    MovedFolder,  // /proc/self/fd/N/new.txt of a folder moved, another made at its old name
    DeletedFolder,  // /proc/self/fd/N/new.txt of a folder removed
    Root,         // /proc/self/root/<the test's folder>/all.txt
    NotMounted,   // the test's folder/all.txt, an empty file system over /proc meanwhile
};

struct ProcCase {
    const char* name;
    ProcLink link;
    int errorNumber;  // 0: written
};

// The links of /proc lead to what a process holds, which their text need
// not name: a removed file's text ends in " (deleted)", a moved folder's
// names its old place.
constexpr ProcCase kProcCases[] = {
    {"a removed file's descriptor: refused, Operation not supported, nothing made", ProcLink::DeletedFile, EOPNOTSUPP},
    {"an open file's descriptor: refused, Operation not supported, the file whole", ProcLink::OpenFile, EOPNOTSUPP},
    {"a moved folder's descriptor: the file made in the folder held", ProcLink::MovedFolder, 0},
    // Source: open(O_WRONLY | O_CREAT | O_TRUNC) there, tried on this machine's kernel.
    {"a removed folder's descriptor: No such file or directory, as the kernel's writer says", ProcLink::DeletedFolder,
     ENOENT},
    {"the process's root: the file written", ProcLink::Root, 0},
    {"no /proc: refused before the job, the cause said, the file whole", ProcLink::NotMounted, EOPNOTSUPP},
};

}  // namespace

Q_DECLARE_METATYPE(LinkTo)

class PathWalkTest : public QObject {
    Q_OBJECT
private slots:
    void links_data();
    void links();
    void sharedLinks_data();
    void sharedLinks();
    void walkedLinks_data();
    void walkedLinks();
    void pathEnds_data();
    void pathEnds();
    void linkChains_data();
    void linkChains();
    void groupDropFolders_data();
    void groupDropFolders();
    void noSymFollow_data();
    void noSymFollow();
    void procLinks_data();
    void procLinks();
};

void PathWalkTest::links_data()
{
    QTest::addColumn<LinkTo>("to");
    QTest::addColumn<bool>("created");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("errorNumber");
    for (const LinkCase& c : kLinkCases) {
        QTest::newRow(c.name) << c.to << c.created << c.refused << c.errorNumber;
    }
}

// A link at the chosen name stays a link, leading where it led; the file it
// leads to is replaced or made whole, or nothing is made.
void PathWalkTest::links()
{
    QFETCH(LinkTo, to);
    QFETCH(bool, created);
    QFETCH(bool, refused);
    QFETCH(int, errorNumber);
    QTemporaryDir root;
    const QString chosenFolder = root.filePath(QStringLiteral("chosen"));
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(chosenFolder) && QDir().mkpath(elsewhere));
    const QString chosen = QDir(chosenFolder).filePath(QString::fromLatin1(kName));
    QString linked = QDir(elsewhere).filePath(QStringLiteral("linked.txt"));
    QString linkText = linked;
    switch (to) {
    case LinkTo::RegularFile:
        QVERIFY(writeFile(linked, lines("old", 100)));
        break;
    case LinkTo::RelativeName:
        linkText = QStringLiteral("../elsewhere/linked.txt");
        break;
    case LinkTo::LinkToNothing:
        linkText = QDir(elsewhere).filePath(QStringLiteral("between"));
        QVERIFY(QFile::link(linked, linkText));
        break;
    case LinkTo::MissingFolder:
        linked = QDir(elsewhere).filePath(QStringLiteral("missing/linked.txt"));
        linkText = linked;
        break;
    case LinkTo::Fifo:
        QVERIFY(::mkfifo(QFile::encodeName(linked).constData(), 0600) == 0);
        break;
    case LinkTo::Loop:
        linkText = chosen;
        break;
    case LinkTo::NameNotThere:
        break;
    case LinkTo::RelativeSecond:
        QVERIFY(writeFile(linked, lines("old", 100)));
        linkText = QDir(elsewhere).filePath(QStringLiteral("between"));
        QVERIFY(QFile::link(QStringLiteral("linked.txt"), linkText));
        break;
    }
    QVERIFY(::symlink(QFile::encodeName(linkText).constData(), QFile::encodeName(chosen).constData()) == 0);
    const QStringList elsewhereBefore = entries(elsewhere);
    const QByteArray newBytes = lines("new", 10000);

    const Outcome outcome = exportBytes(chosen, newBytes);

    QCOMPARE(outcome.created, created);
    QCOMPARE(outcome.refused, refused);
    QCOMPARE(outcome.errorNumber, errorNumber);
    if (created) {
        QCOMPARE(int(outcome.commit), int(Commit::Done));
    }
    QCOMPARE(QFile::symLinkTarget(chosen), QDir::cleanPath(QDir(chosenFolder).filePath(linkText)));
    QCOMPARE(entries(chosenFolder), QStringList{QString::fromLatin1(kName)});
    QStringList elsewhereAfter = elsewhereBefore;
    if (created && !elsewhereAfter.contains(QStringLiteral("linked.txt"))) {
        elsewhereAfter << QStringLiteral("linked.txt");
        elsewhereAfter.sort();
    }
    QCOMPARE(entries(elsewhere), elsewhereAfter);
    if (created) {
        QCOMPARE(contents(linked), newBytes);
    }
}

void PathWalkTest::sharedLinks_data()
{
    addRows(kSharedLinkCases);
}

// A link in a shared folder is followed only when it is the user's or the
// folder owner's; otherwise nothing is written or made where it leads, and
// the refusal names the link.
void PathWalkTest::sharedLinks()
{
    QFETCH(int, row);
    const SharedLinkCase& c = kSharedLinkCases[row];
    if (::geteuid() != 0) {
        QSKIP("giving links to other users needs root");
    }
    QTemporaryDir root;
    const QString privateFolder = root.filePath(QStringLiteral("private"));
    const QString shared = root.filePath(QStringLiteral("shared"));
    const QString chosenFolder = root.filePath(QStringLiteral("chosen"));
    QVERIFY(QDir().mkpath(privateFolder) && QDir().mkpath(shared) && QDir().mkpath(chosenFolder));
    QVERIFY(::chmod(QFile::encodeName(privateFolder).constData(), 0700) == 0);
    const QString secret = QDir(privateFolder).filePath(QStringLiteral("secret.txt"));
    const QByteArray secretBytes = lines("secret", 700);
    QVERIFY(writeFile(secret, secretBytes));
    QVERIFY(::chmod(QFile::encodeName(secret).constData(), 0600) == 0);
    const QString led = c.toNothing ? QDir(privateFolder).filePath(QStringLiteral("new.txt")) : secret;

    QString target;
    QString link;  // the row's link, given to the row's owner
    switch (c.at) {
    case LinkAt::ChosenName:
        target = link = QDir(shared).filePath(QString::fromLatin1(kName));
        QVERIFY(QFile::link(led, link));
        break;
    case LinkAt::HopOfChain:
        target = QDir(chosenFolder).filePath(QString::fromLatin1(kName));
        link = QDir(shared).filePath(QStringLiteral("hop"));
        QVERIFY(QFile::link(led, link));
        QVERIFY(QFile::link(link, target));
        break;
    case LinkAt::FolderOnWay:
        link = QDir(shared).filePath(QStringLiteral("dir"));
        QVERIFY(QFile::link(privateFolder, link));
        target = QDir(link).filePath(QFileInfo(led).fileName());
        break;
    }
    QVERIFY(::lchown(QFile::encodeName(link).constData(), ownerId(c.owner, kThirdUser, kOtherUser), uid_t(-1)) == 0);
    QVERIFY(shareFolder(shared, kThirdUser, c.folderMode));
    const QStringList sharedBefore = entries(shared);
    const QStringList privateBefore = entries(privateFolder);
    const QByteArray newBytes = lines("new", 9000);

    std::unique_ptr<qxtest::PlainUserRights> rights;
    if (c.userRights) {
        rights = std::make_unique<qxtest::PlainUserRights>();
    }
    const SharedOutcome seen = exportToShared(target, newBytes);
    const Outcome& outcome = seen.outcome;
    rights.reset();

    QCOMPARE(entries(shared), sharedBefore);
    if (c.followed) {
        QVERIFY(outcome.created);
        QCOMPARE(int(outcome.commit), int(Commit::Done));
        QCOMPARE(contents(led), newBytes);
        QCOMPARE(int(seen.refusal), int(qx::ReplacementFile::SharedRefusal::None));
        return;
    }
    QVERIFY(!outcome.created);
    QCOMPARE(outcome.errorNumber, EACCES);
    QCOMPARE(int(seen.refusal), int(qx::ReplacementFile::SharedRefusal::OthersLink));
    QCOMPARE(seen.refusedPath, QDir(QFileInfo(shared).canonicalFilePath()).filePath(QFileInfo(link).fileName()));
    QCOMPARE(contents(secret), secretBytes);
    QCOMPARE(entries(privateFolder), privateBefore);
}

void PathWalkTest::walkedLinks_data()
{
    addRows(kWalkCases);
}

// The file written is the one the system's own walk of the path reaches;
// the one a walk of the path as text would reach stays as it was.
void PathWalkTest::walkedLinks()
{
    QFETCH(int, row);
    const Walk walk = kWalkCases[row].walk;
    QTemporaryDir root;
    const QByteArray top = QFile::encodeName(root.path());
    const QByteArray newBytes = lines("new", 12000);
    const QByteArray decoyBytes = lines("unrelated", 800);
    QByteArray target;
    QByteArray reached;  // what the system reaches
    QByteArray decoy;    // what a walk of the text would reach
    switch (walk) {
    case Walk::UpThroughLinkedFolder:
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("disk/real")))
                && QDir().mkpath(root.filePath(QStringLiteral("disk/shared")))
                && QDir().mkpath(root.filePath(QStringLiteral("shared"))));
        QVERIFY(::symlink("disk/real", (top + "/docs").constData()) == 0);
        QVERIFY(::symlink("../shared/all.txt", (top + "/disk/real/all.txt").constData()) == 0);
        target = top + "/docs/all.txt";
        reached = top + "/disk/shared/all.txt";
        decoy = top + "/shared/all.txt";
        QVERIFY(writeFile(QFile::decodeName(reached), lines("real", 900)));
        break;
    case Walk::NameNotUtf8:
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("chosen")))
                && QDir().mkpath(root.filePath(QStringLiteral("elsewhere"))));
        QVERIFY(::symlink("../elsewhere/\xff\xfe-linked.txt", (top + "/chosen/file.txt").constData()) == 0);
        target = top + "/chosen/file.txt";
        reached = top + "/elsewhere/\xff\xfe-linked.txt";
        decoy = top + "/elsewhere/decoy.txt";
        break;
    }
    QVERIFY(writeFile(QFile::decodeName(decoy), decoyBytes));

    const Outcome outcome = exportBytes(QFile::decodeName(target), newBytes);

    QVERIFY(outcome.created);
    QCOMPARE(int(outcome.commit), int(Commit::Done));
    QCOMPARE(contents(QFile::decodeName(decoy)), decoyBytes);
    const int fd = ::open(reached.constData(), O_RDONLY | O_CLOEXEC);  // by its very bytes
    QVERIFY2(fd >= 0, "the file the link leads to was not made");
    QFile file;
    QVERIFY(file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(file.readAll(), newBytes);
    if (walk == Walk::NameNotUtf8) {
        // Nothing under another name; the name removed by its bytes, which
        // Qt's removal of the folder cannot name.
        QCOMPARE(namesInFolder(top + "/elsewhere"), (std::set<QByteArray>{"\xff\xfe-linked.txt", "decoy.txt"}));
        QVERIFY(::unlink(reached.constData()) == 0);
    }
}

void PathWalkTest::pathEnds_data()
{
    addRows(kPathEndCases);
}

// A path ends as the kernel ends it: a `/` or a `.` at its end, typed or at
// the end of the last link's text, makes the last name a folder, refused
// with the kernel's own error. The job and the kernel's open each get a
// tree of their own, made alike, and leave them alike.
void PathWalkTest::pathEnds()
{
    QFETCH(int, row);
    const PathEndCase& c = kPathEndCases[row];
    QTemporaryDir root;
    const QByteArray top = QFile::encodeName(root.path());
    const QByteArray oldBytes = lines("old", 3000);
    QVERIFY(makeEndsTree(top + "/job", oldBytes) && makeEndsTree(top + "/kernel", oldBytes));

    walkAsTheKernel({top + "/job/" + c.path, top + "/kernel/" + c.path, root.filePath(QStringLiteral("job")),
                     root.filePath(QStringLiteral("kernel"))},
                    c.errorNumber, lines("new", 9000));
    if (c.errorNumber != 0 && !QTest::currentTestFailed()) {
        QCOMPARE(contents(root.filePath(QStringLiteral("job/all.txt"))), oldBytes);
    }
}

void PathWalkTest::linkChains_data()
{
    addRows(kChainCases);
}

// As many links as the kernel follows, and not one more.
void PathWalkTest::linkChains()
{
    QFETCH(int, row);
    const ChainCase& c = kChainCases[row];
    QTemporaryDir root;
    const QByteArray top = QFile::encodeName(root.path());
    const QByteArray end = c.asFolder ? "dir" : "file.txt";
    const QByteArray path = c.asFolder ? "/c1/file.txt" : "/c1";
    QVERIFY(makeChain(top + "/job", c.links, end) && makeChain(top + "/kernel", c.links, end));

    const QByteArray newBytes = lines("new", 5000);
    walkAsTheKernel({top + "/job" + path, top + "/kernel" + path, root.filePath(QStringLiteral("job")),
                     root.filePath(QStringLiteral("kernel"))},
                    c.errorNumber, newBytes);
    if (c.errorNumber == 0 && !QTest::currentTestFailed()) {
        QCOMPARE(contents(QFile::decodeName(top + "/job/" + end + (c.asFolder ? "/file.txt" : ""))), newBytes);
    }
}

void PathWalkTest::groupDropFolders_data()
{
    addRows(kDropCases);
}

// A sticky folder writable by its group is a shared folder as one writable
// by all: another's file there is not written and another's link not
// followed, root included, and the refusal names them.
void PathWalkTest::groupDropFolders()
{
    QFETCH(int, row);
    const DropCase& c = kDropCases[row];
    if (::geteuid() != 0) {
        QSKIP("giving files to other users and acting as a member needs root");
    }
    QTemporaryDir root;
    QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0711) == 0);
    const QString drop = root.filePath(QStringLiteral("drop"));
    const QString beside = root.filePath(QStringLiteral("beside"));
    QVERIFY(QDir().mkpath(drop) && QDir().mkpath(beside));
    const QString target = QDir(drop).filePath(QString::fromLatin1(kName));
    const QString linked = QDir(beside).filePath(QStringLiteral("linked.txt"));
    const QByteArray oldBytes = lines("old", 4000);
    const uid_t actor = c.actor == Actor::Member ? kMember : 0;
    QString written = target;  // the file the row's job would write
    switch (c.standing) {
    case Standing::OthersFile:
    case Standing::OwnFile: {
        QVERIFY(writeFile(target, oldBytes));
        const uid_t owner = c.standing == Standing::OwnFile ? actor : kOtherUser;
        QVERIFY(::chown(QFile::encodeName(target).constData(), owner, kOtherGroup) == 0);
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0666) == 0);
        break;
    }
    case Standing::OthersLink:
        QVERIFY(writeFile(linked, oldBytes));
        QVERIFY(::chown(QFile::encodeName(linked).constData(), kOtherUser, kOtherGroup) == 0);
        QVERIFY(::chmod(QFile::encodeName(linked).constData(), 0666) == 0);
        QVERIFY(QFile::link(linked, target));
        QVERIFY(::lchown(QFile::encodeName(target).constData(), kOtherUser, kOtherGroup) == 0);
        written = linked;
        break;
    }
    QVERIFY(::chown(QFile::encodeName(beside).constData(), kOtherUser, kOtherGroup) == 0);
    QVERIFY(::chmod(QFile::encodeName(beside).constData(), 0777) == 0);
    QVERIFY(::chown(QFile::encodeName(drop).constData(), kThirdUser, kOtherGroup) == 0);
    QVERIFY(::chmod(QFile::encodeName(drop).constData(), mode_t(c.folderMode)) == 0);
    const Identity before = identity(written);
    const QStringList dropBefore = entries(drop);
    const QByteArray newBytes = lines("new", 12000);

    std::unique_ptr<qxtest::OtherUser> member;
    if (c.actor == Actor::Member) {
        member = std::make_unique<qxtest::OtherUser>(kMember, gid_t(kMember), std::vector<gid_t>{kOtherGroup});
        QVERIFY(member->acts());
    }
    const SharedOutcome seen = exportToShared(target, newBytes);
    member.reset();

    QCOMPARE(entries(drop), dropBefore);
    if (c.written) {
        QVERIFY(seen.outcome.created);
        QCOMPARE(int(seen.outcome.commit), int(Commit::Done));
        QCOMPARE(contents(written), newBytes);
        if (c.actor == Actor::Root) {
            QCOMPARE(identity(written).owner, before.owner);  // a member's replacement is theirs
        }
        QCOMPARE(int(seen.refusal), int(qx::PathWalk::SharedRefusal::None));
        return;
    }
    QVERIFY(!seen.outcome.created);
    QCOMPARE(seen.outcome.errorNumber, EACCES);
    QCOMPARE(int(seen.refusal), int(c.standing == Standing::OthersLink ? qx::PathWalk::SharedRefusal::OthersLink
                                                                      : qx::PathWalk::SharedRefusal::OthersFile));
    QCOMPARE(seen.refusedPath, QDir(QFileInfo(drop).canonicalFilePath()).filePath(QString::fromLatin1(kName)));
    QCOMPARE(contents(written), oldBytes);
    QCOMPARE(identity(written).inode, before.inode);
}

void PathWalkTest::noSymFollow_data()
{
    addRows(kNoFollowCases);
}

// On a file system mounted with nosymfollow no link is followed, as the
// kernel follows none there; the job and the kernel's open each get a
// tree of their own on the mount.
void PathWalkTest::noSymFollow()
{
    QFETCH(int, row);
    const NoFollowCase& c = kNoFollowCases[row];
    const qxtest::SmallFileSystem mount(1024 * 1024, MS_NOSYMFOLLOW);
    if (!mount.mounted()) {
        QSKIP("no nosymfollow file system can be mounted here (needs root and a mount namespace of the test's own)");
    }
    QTemporaryDir root;
    const QByteArray outside = QFile::encodeName(root.path());
    const QByteArray oldBytes = lines("old", 3000);
    for (const char* tree : {"job", "kernel"}) {
        const QByteArray top = QFile::encodeName(mount.filePath(QString::fromLatin1(tree)));
        QVERIFY(makeEndsTree(top, oldBytes));
        QVERIFY(::symlink((top + "/all.txt").constData(), (outside + '/' + tree + "out").constData()) == 0);
    }
    const auto at = [&](const char* tree) {
        return std::strcmp(c.path, "out") == 0 ? outside + '/' + tree + "out"
                                               : QFile::encodeName(mount.filePath(QString::fromLatin1(tree))) + '/' + c.path;
    };

    walkAsTheKernel({at("job"), at("kernel"), mount.filePath(QStringLiteral("job")),
                     mount.filePath(QStringLiteral("kernel"))},
                    c.errorNumber, lines("new", 9000));
    if (c.errorNumber != 0 && !QTest::currentTestFailed()) {
        QCOMPARE(contents(mount.filePath(QStringLiteral("job/all.txt"))), oldBytes);
    }
}

void PathWalkTest::procLinks_data()
{
    addRows(kProcCases);
}

// A link of /proc is followed by the kernel, from its own folder, to what
// the process holds; where that leaves no folder and name to replace a
// file in, the job is refused for that cause, and nothing is made by the
// link's text.
void PathWalkTest::procLinks()
{
    QFETCH(int, row);
    const ProcCase& c = kProcCases[row];
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("folder"));
    const QString moved = root.filePath(QStringLiteral("moved"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("all.txt"));
    const QByteArray oldBytes = lines("old", 3000);
    QVERIFY(writeFile(file, oldBytes));
    int held = -1;
    const auto closeHeld = qScopeGuard([&held] {
        if (held >= 0) {
            ::close(held);
        }
    });
    QString target;
    switch (c.link) {
    case ProcLink::DeletedFile:
    case ProcLink::OpenFile:
        held = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        if (c.link == ProcLink::DeletedFile) {
            QVERIFY(QFile::remove(file));
        }
        target = QStringLiteral("/proc/self/fd/%1").arg(held);
        break;
    case ProcLink::MovedFolder:
        held = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(held >= 0);
        QVERIFY(QFile::rename(folder, moved) && QDir().mkpath(folder));
        target = QStringLiteral("/proc/self/fd/%1/new.txt").arg(held);
        break;
    case ProcLink::DeletedFolder:
        QVERIFY(QDir().mkpath(moved));
        held = ::open(QFile::encodeName(moved).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(held >= 0);
        QVERIFY(QDir().rmdir(moved));
        target = QStringLiteral("/proc/self/fd/%1/new.txt").arg(held);
        break;
    case ProcLink::Root:
        target = QStringLiteral("/proc/self/root") + file;
        break;
    case ProcLink::NotMounted:
        target = file;
        break;
    }
    const QStringList folderBefore = entries(folder);
    const QByteArray newBytes = lines("new", 7000);

    Outcome outcome;
    QString cause;  // what the message adds to the system's reason
    if (c.link == ProcLink::NotMounted) {
        if (!qxtest::kPrivateMountNamespace || ::mount("tmpfs", "/proc", "tmpfs", 0, "size=4k") != 0) {
            QSKIP("nothing can be mounted over /proc here (needs root and a mount namespace of the test's own)");
        }
        qx::ReplacementFile job(target);
        outcome.created = job.create();
        outcome.errorNumber = job.errorNumber();
        cause = qx::withRefusalCause(QString(), job);
        QVERIFY(::umount2("/proc", MNT_DETACH) == 0);
    } else {
        outcome = exportBytes(target, newBytes);
    }

    QCOMPARE(outcome.errorNumber, c.errorNumber);
    QCOMPARE(outcome.created, c.errorNumber == 0);
    switch (c.link) {
    case ProcLink::DeletedFile:
        QCOMPARE(entries(folder), folderBefore);
        QCOMPARE(entries(root.path()), QStringList{QStringLiteral("folder")});
        break;
    case ProcLink::OpenFile:
        QCOMPARE(contents(file), oldBytes);
        QCOMPARE(entries(folder), folderBefore);
        break;
    case ProcLink::MovedFolder:
        QCOMPARE(int(outcome.commit), int(Commit::Done));
        QCOMPARE(contents(QDir(moved).filePath(QStringLiteral("new.txt"))), newBytes);
        QCOMPARE(entries(folder), QStringList());
        break;
    case ProcLink::Root:
        QCOMPARE(int(outcome.commit), int(Commit::Done));
        QCOMPARE(contents(file), newBytes);
        break;
    case ProcLink::DeletedFolder:
        QCOMPARE(entries(root.path()), QStringList{QStringLiteral("folder")});
        QCOMPARE(entries(folder), folderBefore);
        break;
    case ProcLink::NotMounted:
        QCOMPARE(contents(file), oldBytes);
        QCOMPARE(entries(folder), folderBefore);
        QVERIFY2(cause.contains(QStringLiteral("/proc, which is not mounted here")), qPrintable(cause));
        break;
    }
}

QTEST_GUILESS_MAIN(PathWalkTest)

#include "tst_pathwalk.moc"
