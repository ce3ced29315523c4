// Where a print's or an export's path leads, driven as an export drives the
// replacement, on real files in a temporary folder:
// - the one link rule, a chain of links through two folders included;
// - links in shared folders (sticky, writable by all): other users' links
//   (owners given with lchown by root, then root's powers dropped where a
//   row says so);
// - paths walked as the system walks them: `..` through a linked folder,
//   names that are not UTF-8.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <set>

#include "PlainUserRights.h"
#include "ReplacementFile.h"

#include "ExportFixtures.h"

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
    {"another user's link in a sticky folder not writable by all: followed", LinkAt::ChosenName, Owner::Other, 01775,
     false, false, true},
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

QTEST_GUILESS_MAIN(PathWalkTest)

#include "tst_pathwalk.moc"
