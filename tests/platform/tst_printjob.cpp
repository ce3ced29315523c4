// A print to a PDF file writes only a file it made itself, or the file a
// link at the chosen name leads to (or is to make): a job of three pages to
// a real file in a temporary folder, with the paths meddled with before the
// job or between its pages (links put at the chosen file, the chosen path or
// the linked file turned into a device or a FIFO of the test's own, a
// read-only folder, a folder written into but not listed, a write-protected
// old file, a full or read-only small file system, a FAT image through FUSE). Whatever happens, a file
// elsewhere is never written, an old file at the chosen path stays whole
// until the job ends, nothing of the job's own is left, and a message names
// the cause. In a shared folder (sticky, writable by all) another user's
// link or file is refused, and the message names it. Also: the replaced file
// keeps its mode and group (a group the user may not give is passed over),
// the umask does not stop the job, and a job cut off by its process ending
// leaves the old file byte for byte, also where it is overwritten in place,
// and under a file size limit the job is refused, the program running on.
// A printout replacing a file with an access list and an attribute keeps
// both, its group not widened.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QApplication>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>

#include "AccessLists.h"
#include "Application.h"
#include "FatImage.h"
#include "OwnNode.h"
#include "PlainUserRights.h"
#include "PrintJob.h"
#include "RefusedCalls.h"
#include "SelfInChild.h"
#include "SmallFileSystem.h"

namespace {

const QByteArray kOldFile = "an old printout, kept whole until the new one is done\n";
constexpr uid_t kOtherUser = 4242;
constexpr uid_t kFolderOwner = 4243;
const QByteArray kVictim = "another file, never to be written\n";
constexpr int kPages = 3;
constexpr uid_t kDropFolderOwner = 4242;

// What is done to the paths, and when.
enum class Meddling {
    None,
    LookBeside,           // between pages: the folder holds no name of the job's own
    LinkAtTarget,         // between pages: the chosen file becomes a link to another file
    DeviceLinkAtTarget,   // between pages: the chosen path becomes a link to the test's device
    LinkToFile,           // before the job: the chosen name is a link to a regular file elsewhere
    LinkToDevice,         // before the job: the chosen name is a link to the test's device
    LinkedFileToDevice,   // as LinkToFile, and between pages the linked file becomes the test's device
    LinkToNothing,        // before the job: the chosen name is a link to a name not there yet
    LinkIntoNothing,      // before the job: the chosen name is a link into a folder not there
    FifoAtTarget,         // between pages: the chosen file becomes a FIFO of the test's own
    ReadOnlyFolder,       // before the job, after the dialog: the folder made read-only
    WriteProtected,       // before the job: the old file made read-only (0444), a user's rights
    WriteProtectedRoot,   // as WriteProtected, the process's own rights (root's in CI)
    FullDisk,             // a small file system with a few kilobytes left
    FullDiskInPlace,      // as FullDisk, and the folder made read-only
    ReadOnlyFileSystem,   // before the job: the small file system remounted read-only
    FatThroughFuse,       // the folder on a FAT image mounted through FUSE: no modes, no file without a name
    WriteOnlyFolder,      // before the job: the user's own folder made 0300, written into but never listed
    DropFolder,           // before the job: the folder another user's, 0733 (a drop folder), a user's rights
    OthersLinkShared,     // before the job: the folder shared (sticky, writable by all), the chosen name another
                          // user's link to a file only root may read
    OthersFileShared,     // before the job: the folder shared, the old file another user's (0666)
    MovedAwayInPlace,     // as ReadOnlyFolder, and between pages the old file moved out of its folder
};

// What stands at the chosen path afterwards.
enum class Left { Nothing, OldFile, NewPdf, DeviceLink, LinkToNewPdf, LinkToOldFile, LinkToNothing, Fifo };

struct Case {
    const char* name;
    Meddling meddling;
    bool oldFile;
    bool starts;          // whether the job begins
    const char* message;  // %1: the chosen file, {node}, {kind}: the test's device; empty: none
    Left left;
};

// Sources: the system's own texts (strerror) for the causes, the program's
// texts for a refused path.
constexpr char kDeviceRefusal[] = "\"%1\" (a link to \"{node}\") cannot be written: it is {kind}, and Quorvane X "
                                  "writes prints and exports only to regular files.";
constexpr Case kCases[] = {
    {"new file", Meddling::None, false, true, "", Left::NewPdf},
    {"old file replaced at the end", Meddling::None, true, true, "", Left::NewPdf},
    {"no name of the job's own beside the target while it runs", Meddling::LookBeside, true, true, "", Left::NewPdf},
    {"link put at the chosen file: the link is replaced, never followed", Meddling::LinkAtTarget, true, true, "",
     Left::NewPdf},
    {"chosen path turned into a link to a device", Meddling::DeviceLinkAtTarget, true, true, kDeviceRefusal,
     Left::DeviceLink},
    {"link to a regular file: written through, the link kept", Meddling::LinkToFile, false, true, "",
     Left::LinkToNewPdf},
    {"link to a device: refused before the job", Meddling::LinkToDevice, false, false, kDeviceRefusal,
     Left::DeviceLink},
    {"link to a name not there: made through it, the link kept", Meddling::LinkToNothing, false, true, "",
     Left::LinkToNewPdf},
    {"link into a folder not there: refused", Meddling::LinkIntoNothing, false, false,
     "The printout \"%1\" could not be written: No such file or directory.", Left::LinkToNothing},
    {"FIFO put at the chosen name during the job: refused, left alone", Meddling::FifoAtTarget, true, true,
     "\"%1\" cannot be written: it is a FIFO, and Quorvane X writes prints and exports only to regular files.",
     Left::Fifo},
    {"linked file turned into a device during the job", Meddling::LinkedFileToDevice, false, true, kDeviceRefusal,
     Left::DeviceLink},
    {"folder taking no new file: the old file written in place", Meddling::ReadOnlyFolder, true, true, "",
     Left::NewPdf},
    {"folder taking no new file, no old file", Meddling::ReadOnlyFolder, false, false,
     "The printout \"%1\" could not be written: Permission denied.", Left::Nothing},
    {"write-protected old file", Meddling::WriteProtected, true, false,
     "The printout \"%1\" could not be written: Permission denied.", Left::OldFile},
    {"write-protected old file, refused to root too", Meddling::WriteProtectedRoot, true, false,
     "The printout \"%1\" could not be written: Permission denied.", Left::OldFile},
    {"full disk", Meddling::FullDisk, true, true, "The printout \"%1\" could not be written: No space left on device.",
     Left::OldFile},
    {"full disk, no old file", Meddling::FullDisk, false, true,
     "The printout \"%1\" could not be written: No space left on device.", Left::Nothing},
    {"full disk, old file written in place: refused with the old file whole", Meddling::FullDiskInPlace, true, true,
     "The printout \"%1\" could not be written: No space left on device.", Left::OldFile},
    {"FAT image through FUSE, new file", Meddling::FatThroughFuse, false, true, "", Left::NewPdf},
    {"FAT image through FUSE, old file replaced", Meddling::FatThroughFuse, true, true, "", Left::NewPdf},
    {"read-only file system", Meddling::ReadOnlyFileSystem, true, false,
     "The printout \"%1\" could not be written: Read-only file system.", Left::OldFile},
    {"folder written into but not listed (0300): the old file replaced", Meddling::WriteOnlyFolder, true, true, "",
     Left::NewPdf},
    {"another user's drop folder (0733): a new file written", Meddling::DropFolder, false, true, "", Left::NewPdf},
    {"another user's link in a shared folder: refused, the link named", Meddling::OthersLinkShared, false, false,
     "The printout \"%1\" could not be written: Permission denied. \"{real}\" is another user's link in a shared "
     "folder: it is not followed.",
     Left::LinkToOldFile},
    {"another user's file in a shared folder: refused, the file named", Meddling::OthersFileShared, true, false,
     "The printout \"%1\" could not be written: Permission denied. \"{real}\" is another user's file in a shared "
     "folder: it is not written.",
     Left::OldFile},
    {"in place, the old file moved away during the job: nothing written, said so", Meddling::MovedAwayInPlace, true,
     true, "The printout \"%1\" could not be written: the file it wrote was moved or removed meanwhile.",
     Left::Nothing},
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not read)");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The names in a folder, hidden ones too, links whether or not they lead anywhere.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct JobEnd {
    bool started = false;
    QString message;
};

// Three pages of text, `between` called after each page but the last.
JobEnd printPages(QPrinter& printer, const std::function<void(int)>& between)
{
    qx::PrintJob job(printer);
    QPainter painter;
    if (!job.begin(painter)) {
        return {false, job.notStartedReason()};
    }
    for (int page = 1; page <= kPages; ++page) {
        if (page > 1) {
            job.newPage();
        }
        for (int line = 1; line <= 40; ++line) {
            painter.drawText(QPointF(100, 100 * line), QStringLiteral("page %1 line %2").arg(page).arg(line));
        }
        if (page < kPages) {
            between(page);
        }
    }
    const std::optional<QString> failure = job.finish(painter);
    return {true, failure.value_or(QString())};
}

}  // namespace

Q_DECLARE_METATYPE(Meddling)
Q_DECLARE_METATYPE(Left)

class PrintJobTest : public QObject {
    Q_OBJECT
private slots:
    void onlyItsOwnFile_data();
    void onlyItsOwnFile();
    void keepsModeAndGroup_data();
    void keepsModeAndGroup();
    void keepsAccessList();
    void inChild_data();
    void inChild();
};

void PrintJobTest::onlyItsOwnFile_data()
{
    QTest::addColumn<Meddling>("meddling");
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Left>("left");
    for (const Case& c : kCases) {
        QTest::newRow(c.name) << c.meddling << c.oldFile << c.starts << QString::fromUtf8(c.message) << c.left;
    }
}

void PrintJobTest::onlyItsOwnFile()
{
    QFETCH(Meddling, meddling);
    QFETCH(bool, oldFile);
    QFETCH(bool, starts);
    QFETCH(QString, message);
    QFETCH(Left, left);

    QTemporaryDir root;
    const QString victim = root.filePath(QStringLiteral("victim.txt"));
    QVERIFY(writeFile(victim, kVictim));
    const qxtest::OwnNode node(root.filePath(QStringLiteral("node")));
    QVERIFY(node.made());
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    const QString linked = QDir(elsewhere).filePath(QStringLiteral("linked.pdf"));
    const QString moved = root.filePath(QStringLiteral("moved.pdf"));
    const bool fullDisk = meddling == Meddling::FullDisk || meddling == Meddling::FullDiskInPlace;
    const bool smallDisk = fullDisk || meddling == Meddling::ReadOnlyFileSystem;
    std::unique_ptr<qxtest::SmallFileSystem> disk;
    QString folder = root.filePath(QStringLiteral("chosen"));
    QByteArray mountPoint;
    QVERIFY(QDir().mkpath(folder));
    if (smallDisk) {
        disk = std::make_unique<qxtest::SmallFileSystem>(64 * 1024);
        if (!disk->mounted()) {
            QSKIP("no small file system can be mounted here (needs root)");
        }
        folder = disk->filePath(QStringLiteral("chosen"));
        QVERIFY(QDir().mkpath(folder));
        mountPoint = QFile::encodeName(QFileInfo(folder).absolutePath());
    }
    std::unique_ptr<qxtest::FatImage> fat;
    if (meddling == Meddling::FatThroughFuse) {
        fat = std::make_unique<qxtest::FatImage>();
        if (!fat->mounted()) {
            QSKIP("no FAT image can be mounted through FUSE here (needs fusefat, mkfs.fat, /dev/fuse)");
        }
        folder = QDir(fat->path()).filePath(QStringLiteral("chosen"));
        QVERIFY(QDir().mkpath(folder));
    }
    const QString target = QDir(folder).filePath(QStringLiteral("print.pdf"));
    if (oldFile) {
        QVERIFY(writeFile(target, kOldFile));
    }
    if (meddling == Meddling::LinkToFile || meddling == Meddling::LinkedFileToDevice) {
        QVERIFY(writeFile(linked, kOldFile));
        QVERIFY(QFile::link(linked, target));
    }
    if (meddling == Meddling::LinkToDevice) {
        QVERIFY(QFile::link(node.path(), target));
    }
    if (meddling == Meddling::LinkToNothing) {
        QVERIFY(QFile::link(linked, target));
    }
    if (meddling == Meddling::LinkIntoNothing) {
        QVERIFY(QFile::link(QDir(elsewhere).filePath(QStringLiteral("missing/linked.pdf")), target));
    }
    const bool shared = meddling == Meddling::OthersLinkShared || meddling == Meddling::OthersFileShared;
    if (shared && ::geteuid() != 0) {
        QSKIP("giving files to other users needs root");
    }
    if (meddling == Meddling::OthersLinkShared) {
        QVERIFY(writeFile(linked, kOldFile));
        QVERIFY(::chmod(QFile::encodeName(linked).constData(), 0600) == 0);
        QVERIFY(QFile::link(linked, target));
        QVERIFY(::lchown(QFile::encodeName(target).constData(), kOtherUser, kOtherUser) == 0);
    }
    if (meddling == Meddling::OthersFileShared) {
        QVERIFY(::chown(QFile::encodeName(target).constData(), kOtherUser, kOtherUser) == 0);
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0666) == 0);
    }
    if (shared) {
        QVERIFY(::chown(QFile::encodeName(folder).constData(), kFolderOwner, kFolderOwner) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 01777) == 0);
    }
    QStringList before = entries(folder);
    if (fullDisk) {
        disk->fill(QStringLiteral("filler"), 4 * 1024);  // a page of room: less than a PDF of three pages
    }
    if (meddling == Meddling::ReadOnlyFileSystem) {
        QVERIFY(::mount(nullptr, mountPoint.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0);
    }
    std::unique_ptr<qxtest::ReadOnlyFolder> readOnly;
    if (meddling == Meddling::ReadOnlyFolder || meddling == Meddling::FullDiskInPlace
        || meddling == Meddling::MovedAwayInPlace) {
        readOnly = std::make_unique<qxtest::ReadOnlyFolder>(folder);
        if (!readOnly->binds()) {
            QSKIP("a read-only folder does not bind this process");
        }
    }
    std::unique_ptr<qxtest::PlainUserRights> plainRights;
    if (meddling == Meddling::WriteProtected || meddling == Meddling::WriteProtectedRoot) {
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    if (meddling == Meddling::WriteProtected) {
        plainRights = std::make_unique<qxtest::PlainUserRights>();
    }
    const QByteArray nativeFolder = QFile::encodeName(folder);
    if (meddling == Meddling::DropFolder) {
        if (::geteuid() != 0) {
            QSKIP("a folder of another user is made by root");
        }
        QVERIFY(::chown(nativeFolder.constData(), kDropFolderOwner, kDropFolderOwner) == 0);
    }
    if (meddling == Meddling::WriteOnlyFolder || meddling == Meddling::DropFolder) {
        QVERIFY(::chmod(nativeFolder.constData(), meddling == Meddling::DropFolder ? 0733 : 0300) == 0);
        plainRights = std::make_unique<qxtest::PlainUserRights>();
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target);
    bool oldFileWholeMeanwhile = true;
    bool targetReplaced = false;  // by the test: no longer the old file
    const JobEnd end = printPages(printer, [&](int page) {
        if (oldFile && !targetReplaced) {
            oldFileWholeMeanwhile = oldFileWholeMeanwhile && contents(target) == kOldFile;
        }
        if (page != 1) {
            return;
        }
        if (meddling == Meddling::FifoAtTarget) {
            targetReplaced = true;
            QVERIFY(QFile::remove(target));
            QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0600) == 0);
        } else if (meddling == Meddling::LinkAtTarget || meddling == Meddling::DeviceLinkAtTarget) {
            targetReplaced = true;
            QFile::remove(target);
            QVERIFY(QFile::link(meddling == Meddling::LinkAtTarget ? victim : node.path(), target));
        } else if (meddling == Meddling::LinkedFileToDevice) {
            QVERIFY(QFile::remove(linked));
            QVERIFY(QFile::rename(node.path(), linked));
        } else if (meddling == Meddling::LookBeside) {
            QCOMPARE(entries(folder), before);
        } else if (meddling == Meddling::MovedAwayInPlace) {
            targetReplaced = true;
            readOnly.reset();
            QVERIFY(QFile::rename(target, moved));
        }
    });
    readOnly.reset();
    plainRights.reset();
    if (meddling == Meddling::WriteOnlyFolder || meddling == Meddling::DropFolder) {
        QVERIFY(::chmod(nativeFolder.constData(), 0700) == 0);
    }
    if (meddling == Meddling::ReadOnlyFileSystem) {
        ::mount(nullptr, mountPoint.constData(), nullptr, MS_REMOUNT, nullptr);
    }
    const QString nodeNow = meddling == Meddling::LinkedFileToDevice ? linked : node.path();

    QCOMPARE(end.started, starts);
    const QString real = QFileInfo(folder).canonicalFilePath() + QStringLiteral("/print.pdf");
    QCOMPARE(end.message, message.isEmpty() ? QString()
                                            : QString(message)
                                                  .replace(QStringLiteral("{node}"), nodeNow)
                                                  .replace(QStringLiteral("{kind}"), node.kindText())
                                                  .replace(QStringLiteral("{real}"), real)
                                                  .arg(target));
    QCOMPARE(printer.outputFileName(), target);  // as the dialog gave it
    QCOMPARE(contents(victim), kVictim);
    QVERIFY(oldFileWholeMeanwhile);
    const QFileInfo standing(target);
    switch (left) {
    case Left::Nothing:
        QVERIFY(!standing.exists() && !standing.isSymLink());
        break;
    case Left::OldFile:
        QVERIFY(!standing.isSymLink());
        QCOMPARE(contents(target), kOldFile);
        break;
    case Left::NewPdf:
        QVERIFY(!standing.isSymLink());
        QVERIFY(qx::isWholePdf(target));
        QVERIFY(contents(target).startsWith("%PDF"));
        break;
    case Left::DeviceLink: {
        QCOMPARE(standing.symLinkTarget(), meddling == Meddling::LinkedFileToDevice ? linked : node.path());
        struct stat info {};
        QVERIFY(::stat(QFile::encodeName(target).constData(), &info) == 0);
        QVERIFY2(!S_ISREG(info.st_mode), "the node was replaced by a regular file");
        if (meddling != Meddling::LinkedFileToDevice) {
            QVERIFY(node.intact());
        }
        break;
    }
    case Left::LinkToNothing:
        QVERIFY(standing.isSymLink() && !standing.exists());
        break;
    case Left::Fifo: {
        struct stat info {};
        QVERIFY(::lstat(QFile::encodeName(target).constData(), &info) == 0);
        QVERIFY2(S_ISFIFO(info.st_mode), "the FIFO was replaced");
        break;
    }
    case Left::LinkToNewPdf:
    case Left::LinkToOldFile:
        QCOMPARE(standing.symLinkTarget(), linked);
        QVERIFY(left == Left::LinkToOldFile || qx::isWholePdf(linked));
        QVERIFY(left == Left::LinkToNewPdf || contents(linked) == kOldFile);
        break;
    }
    // Nothing of the job's own is left, and nothing else was removed.
    QStringList after = before;
    if (meddling == Meddling::MovedAwayInPlace) {
        after.removeAll(QStringLiteral("print.pdf"));
        QCOMPARE(contents(moved), kOldFile);
    }
    if (left == Left::NewPdf && !after.contains(QStringLiteral("print.pdf"))) {
        after << QStringLiteral("print.pdf");
        after.sort();
    }
    if (fat) {
        QVERIFY(qxtest::FatImage::hiddenFilesGone(folder));
    }
    QCOMPARE(entries(folder), after);
    QStringList besideLinked = entries(elsewhere);
    besideLinked.removeAll(QStringLiteral("linked.pdf"));
    QCOMPARE(besideLinked, QStringList());
}

namespace {

// The old file's group.
enum class GroupOf {
    Own,      // the process's own
    Other,    // another the process may give a file
    NotMine,  // one the process may not give (root without its power to): passed over
};

struct ModeCase {
    const char* name;
    int oldMode;  // -1: no old file
    GroupOf group;
    int umask;
    int expectedMode;
};

// The modes: the old file's as it stood; a new file's as the umask makes
// 0666 (0666 & ~0277 = 0400).
constexpr ModeCase kModeCases[] = {
    {"private printout 0600 stays 0600", 0600, GroupOf::Own, 022, 0600},
    {"group-shared printout 0640 keeps mode and group", 0640, GroupOf::Other, 022, 0640},
    {"new printout under umask 0277 is read back", -1, GroupOf::Own, 0277, 0400},
    {"old printout under umask 0277 keeps 0644", 0644, GroupOf::Own, 0277, 0644},
    {"printout of a group the user is not in: the group passed over", 0640, GroupOf::NotMine, 022, 0640},
};

// A group the process may give its files other than its own: root may give
// any, a user one of its supplementary groups; -1 when there is none.
int otherGroup()
{
    if (::geteuid() == 0) {
        return int(::getegid()) + 4242;
    }
    gid_t groups[64];
    const int count = ::getgroups(64, groups);
    for (int i = 0; i < count; ++i) {
        if (groups[i] != ::getegid()) {
            return int(groups[i]);
        }
    }
    return -1;
}

class Umask {
public:
    explicit Umask(int mask) : saved_(::umask(mode_t(mask))) {}
    ~Umask() { ::umask(saved_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t saved_;
};

constexpr char kPrintInChild[] = "--print-in-child";

// What befalls a job run in a child process.
enum class ChildEnd {
    CutOff,         // the process ends after page 1, as a lost display or a kill ends it: no destructor, no finish
    CopyFails,      // the old file is overwritten in place and the system refuses a write (EIO) half-way
    FileSizeLimit,  // RLIMIT_FSIZE of kFileSizeLimit set before the job, the program's own signal handling
};

constexpr rlim_t kFileSizeLimit = 2048;  // less than a PDF of three pages, more than the old file

struct ChildCase {
    const char* name;
    ChildEnd end;
    bool inPlace;         // the folder taking no new file
    int exitCode;
    const char* message;  // %1: the chosen file
    bool oldFileWhole;
};

constexpr ChildCase kChildCases[] = {
    {"cut off after page 1", ChildEnd::CutOff, false, 1, "", true},
    {"in place, cut off after page 1: the old file byte for byte", ChildEnd::CutOff, true, 1, "", true},
    {"in place, a write refused during the copy: says the old file may be damaged", ChildEnd::CopyFails, true, 0,
     "The printout \"%1\" could not be written: Input/output error. The old file was being overwritten when this "
     "happened: it may now be damaged.",
     false},
    {"file size limit: refused, File too large, the old file whole", ChildEnd::FileSizeLimit, false, 0,
     "The printout \"%1\" could not be written: File too large.", true},
    {"in place, file size limit: refused, File too large, the old file whole", ChildEnd::FileSizeLimit, true, 0,
     "The printout \"%1\" could not be written: File too large.", true},
};

// The child's part: the row's job on the file named, its message on
// standard output. The child runs with the program's own application object
// and so its process settings (a file size limit's signal among them).
int printInChild(int argc, char** argv)
{
    qx::QuorvaneApplication application(argc, argv);
    const ChildCase& c = kChildCases[std::atoi(argv[2])];
    const QString target = QString::fromLocal8Bit(argv[3]);
    std::unique_ptr<qxtest::ReadOnlyFolder> readOnly;
    if (c.inPlace) {
        readOnly = std::make_unique<qxtest::ReadOnlyFolder>(QFileInfo(target).absolutePath());
        if (!readOnly->binds()) {
            return qxtest::kChildCannotRun;
        }
    }
    if (c.end == ChildEnd::FileSizeLimit) {
        const rlimit limit{kFileSizeLimit, kFileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target);
    const JobEnd end = printPages(printer, [&c](int page) {
        if (page == 2 && c.end == ChildEnd::CutOff) {
            std::exit(1);
        }
        if (page == 2 && c.end == ChildEnd::CopyFails) {
            qxtest::refuseCalls({{SYS_pwrite64, EIO}});  // the PDF is written with write(), the copy with pwrite()
        }
    });
    std::fputs(end.message.toLocal8Bit().constData(), stdout);
    return 0;
}

}  // namespace

Q_DECLARE_METATYPE(GroupOf)

void PrintJobTest::keepsModeAndGroup_data()
{
    QTest::addColumn<int>("oldMode");
    QTest::addColumn<GroupOf>("groupOf");
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("expectedMode");
    for (const ModeCase& c : kModeCases) {
        QTest::newRow(c.name) << c.oldMode << c.group << c.umask << c.expectedMode;
    }
}

// Under a user's rights (root's would pass by the modes): the print
// succeeds, its file is read back whole and has the old file's mode and
// group, or a new file's mode.
void PrintJobTest::keepsModeAndGroup()
{
    QFETCH(int, oldMode);
    QFETCH(GroupOf, groupOf);
    QFETCH(int, umask);
    QFETCH(int, expectedMode);
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("shared.pdf"));
    const QByteArray native = QFile::encodeName(target);
    if (groupOf == GroupOf::NotMine && ::geteuid() != 0) {
        QSKIP("a file of a group the user is not in is made by root");
    }
    const int group = groupOf == GroupOf::Own ? int(::getegid()) : otherGroup();
    if (group < 0) {
        QSKIP("this user is in no other group");
    }
    if (oldMode >= 0) {
        QVERIFY(writeFile(target, kOldFile));
        QVERIFY(::chown(native.constData(), uid_t(-1), gid_t(group)) == 0);
        QVERIFY(::chmod(native.constData(), mode_t(oldMode)) == 0);
    }
    JobEnd end;
    {
        const Umask mask(umask);
        const qxtest::PlainUserRights rights(groupOf == GroupOf::NotMine ? qxtest::PlainUserRights::Groups::OwnOnly
                                                                         : qxtest::PlainUserRights::Groups::Any);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        end = printPages(printer, [](int) {});
        QVERIFY(qx::isWholePdf(target));  // read back as the user
    }
    QVERIFY(end.started);
    QCOMPARE(end.message, QString());
    struct stat info {};
    QVERIFY(::stat(native.constData(), &info) == 0);
    QCOMPARE(int(info.st_mode & 07777), expectedMode);
    QCOMPARE(int(info.st_gid), groupOf == GroupOf::NotMine ? int(::getegid()) : group);
    QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("shared.pdf")});
}

// A print over a file with an access list (a named user's write, the
// group's read, the mask's write) and a user.* attribute: the new PDF has
// both, and the mode stat() showed, which is the mask's.
void PrintJobTest::keepsAccessList()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("shared.pdf"));
    QVERIFY(writeFile(target, kOldFile));
    if (!qxtest::setAttribute(target, qxtest::kUserAttribute, "printout")
        || !qxtest::setAttribute(target, qxtest::kAccessList, qxtest::namedUserList(4242))) {
        QSKIP("the file system of the test folder refuses access lists or user.* attributes");
    }
    const std::optional<QByteArray> listBefore = qxtest::attribute(target, qxtest::kAccessList);
    QVERIFY(listBefore.has_value());
    const QByteArray native = QFile::encodeName(target);
    struct stat before {};
    QVERIFY(::stat(native.constData(), &before) == 0);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target);
    const JobEnd end = printPages(printer, [](int) {});
    QVERIFY(end.started);
    QCOMPARE(end.message, QString());
    QVERIFY(qx::isWholePdf(target));
    struct stat after {};
    QVERIFY(::stat(native.constData(), &after) == 0);
    QVERIFY(after.st_ino != before.st_ino);  // replaced, not written in place
    QCOMPARE(int(after.st_mode & 07777), 0664);
    QCOMPARE(qxtest::attribute(target, qxtest::kAccessList), listBefore);
    QCOMPARE(qxtest::attribute(target, qxtest::kUserAttribute), std::optional<QByteArray>("printout"));
    QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("shared.pdf")});
}

void PrintJobTest::inChild_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kChildCases)); ++i) {
        QTest::newRow(kChildCases[i].name) << i;
    }
}

// A job whose process ends half-way (exit(1) after the first page) leaves
// the old file whole, byte for byte, and nothing beside it; in place, a
// failure during the final copy says what it may have cost.
void PrintJobTest::inChild()
{
    QFETCH(int, row);
    const ChildCase& c = kChildCases[row];
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath(QStringLiteral("print.pdf"));
    QVERIFY(writeFile(target, kOldFile));
    const qxtest::ChildRun run = qxtest::runSelfInChild({QString::fromLatin1(kPrintInChild), QString::number(row), target});
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (run.exitCode == qxtest::kChildCannotRun) {
        QSKIP("a read-only folder does not bind this process");
    }
    QVERIFY(run.finished);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, c.exitCode);
    QCOMPARE(QString::fromLocal8Bit(run.output), QString::fromUtf8(c.message).arg(target));
    QCOMPARE(entries(folder), QStringList{QStringLiteral("print.pdf")});
    if (c.oldFileWhole) {
        QCOMPARE(contents(target), kOldFile);
    }
}

int main(int argc, char** argv)
{
    if (argc > 3 && std::strcmp(argv[1], kPrintInChild) == 0) {
        return printInChild(argc, argv);
    }
    QApplication application(argc, argv);
    PrintJobTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_printjob.moc"
