// The one replacement piece, driven as an export drives it (made, written in
// pieces, committed), on real files in a temporary folder:
// - in place (a folder that takes no new file): the old file is touched only
//   by the commit, cut to the new length, and a full disk refuses with the
//   old file whole (also where the C library wrote part of the room out);
// - in a child process, what this machine's file systems hide: no file
//   without a name (the named temporary file), modes not kept, a cut-off
//   mid-job, a file size limit, a copy that fails half-way;
// - durable and faithful: the folder synced, the new file synced before it
//   takes the name, the old file synced when written in place, the owner
//   kept by root, a write-protected file refused to root, a FIFO put at the
//   name before the commit, a group the user is not in, a sticky folder of
//   another user refused, another member's file in a folder shared by a
//   group;
// - a FAT image through FUSE;
// - shared folders (sticky, writable by all): other users' files (owners
//   given with chown by root, then root's powers dropped where a row says
//   so);
// - in place, the old file moved away or its folder removed between the
//   start and the commit;
// - a child killed at a chosen call (right after the room is reserved, at
//   the rename, at the mode step), and the mode (or access list) step
//   failing: nothing narrowed is left at the chosen name;
// - an append-only folder: nothing left behind.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "AccessLists.h"
#include "Application.h"
#include "FatImage.h"
#include "OtherUser.h"
#include "PlainUserRights.h"
#include "RefusedCalls.h"
#include "SelfInChild.h"
#include "ReplacementFile.h"
#include "SmallFileSystem.h"

#include "ExportFixtures.h"

using namespace qxtest;

namespace {

// Every folder the code under test synced, by device and inode: the test's
// own fsync stands before the C library's for the whole executable.
std::vector<std::pair<dev_t, ino_t>> syncedFolders;

// While a row watches a name, every regular file synced: what it held then
// and whether the name led to it already (fdatasync is noted as fsync is).
struct FileSync {
    dev_t device;
    ino_t inode;
    bool atName;
    QByteArray held;
};
std::vector<FileSync> syncedFiles;
QByteArray watchedName;

constexpr off_t kMostHeldNoted = 4 << 20;

void noteSync(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        syncedFolders.emplace_back(info.st_dev, info.st_ino);
        return;
    }
    if (watchedName.isEmpty() || !S_ISREG(info.st_mode)) {
        return;
    }
    struct stat named {};
    const bool atName = ::stat(watchedName.constData(), &named) == 0 && named.st_dev == info.st_dev
                        && named.st_ino == info.st_ino;
    QByteArray held(qsizetype(std::min(info.st_size, kMostHeldNoted)), '\0');
    qsizetype got = 0;
    while (got < held.size()) {
        const ssize_t n = ::pread(fd, held.data() + got, size_t(held.size() - got), off_t(got));
        if (n <= 0) {
            held = "(not read back)";
            break;
        }
        got += n;
    }
    syncedFiles.push_back({info.st_dev, info.st_ino, atName, held});
}

// Whether the file at `name` was synced holding `bytes`, and where it stood then.
bool syncedHolding(const QString& name, const QByteArray& bytes, bool atName)
{
    struct stat info {};
    if (::stat(QFile::encodeName(name).constData(), &info) != 0) {
        return false;
    }
    return std::any_of(syncedFiles.begin(), syncedFiles.end(), [&](const FileSync& sync) {
        return sync.device == info.st_dev && sync.inode == info.st_ino && sync.atName == atName && sync.held == bytes;
    });
}

// While set, the room asked for is refused as the C library refuses it where
// it writes the reservation out itself (FAT through FUSE, some network
// shares): the system's call is not supported, the library's own writes
// zeros up to the room there is, and then answers ENOSPC with the file grown.
bool reservationWrittenOut = false;
// While set, only the reservation that keeps the length is refused (not
// supported): the C library's own stands in, and lengthens the file.
bool keepSizeRefused = false;
constexpr off_t kBlock = 4096;

int reserveAsWrittenOut(int fd, off_t offset, off_t length)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return errno;
    }
    const off_t roomEnds = info.st_size + (offset + length - info.st_size) / 2;
    for (off_t at = info.st_size; at < roomEnds; at = (at / kBlock + 1) * kBlock) {
        if (::pwrite(fd, "", 1, at) != 1) {
            return errno;
        }
    }
    return ENOSPC;
}

template <typename Call>
Call libraryCall(const char* name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

int testFallocate(int fd, int mode, off_t offset, off_t length, const char* name)
{
    if (reservationWrittenOut || keepSizeRefused) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return libraryCall<int (*)(int, int, off_t, off_t)>(name)(fd, mode, offset, length);
}

int testPosixFallocate(int fd, off_t offset, off_t length, const char* name)
{
    if (reservationWrittenOut) {
        return reserveAsWrittenOut(fd, offset, length);
    }
    return libraryCall<int (*)(int, off_t, off_t)>(name)(fd, offset, length);
}

}  // namespace

// A sync is noted only once the system did it: a folder held by path only
// (O_PATH) cannot be synced (EBADF), and a failed sync is no sync.
extern "C" int fsync(int fd)
{
    const int done = int(::syscall(SYS_fsync, fd));
    if (done == 0) {
        noteSync(fd);
    }
    return done;
}

extern "C" int fdatasync(int fd)
{
    const int done = int(::syscall(SYS_fdatasync, fd));
    if (done == 0) {
        noteSync(fd);
    }
    return done;
}

// The reservation calls under both of the C library's names.
extern "C" int testFallocateCall(int fd, int mode, off_t offset, off_t length) __asm__("fallocate");
extern "C" int testFallocate64Call(int fd, int mode, off_t offset, off_t length) __asm__("fallocate64");
extern "C" int testPosixFallocateCall(int fd, off_t offset, off_t length) __asm__("posix_fallocate");
extern "C" int testPosixFallocate64Call(int fd, off_t offset, off_t length) __asm__("posix_fallocate64");

int testFallocateCall(int fd, int mode, off_t offset, off_t length)
{
    return testFallocate(fd, mode, offset, length, "fallocate");
}

int testFallocate64Call(int fd, int mode, off_t offset, off_t length)
{
    return testFallocate(fd, mode, offset, length, "fallocate64");
}

int testPosixFallocateCall(int fd, off_t offset, off_t length)
{
    return testPosixFallocate(fd, offset, length, "posix_fallocate");
}

int testPosixFallocate64Call(int fd, off_t offset, off_t length)
{
    return testPosixFallocate(fd, offset, length, "posix_fallocate64");
}

namespace {


// ---- in place --------------------------------------------------------------

struct InPlaceCase {
    const char* name;
    int oldBytes;
    int newBytes;
    bool fullDisk;  // a small file system with no room left
    Commit commit;
    int errorNumber;
    bool reservationWrittenOut = false;  // the C library writes the reservation out, then refuses it
};

constexpr InPlaceCase kInPlaceCases[] = {
    {"longer old file cut to the new length", 30000, 40, false, Commit::Done, 0},
    {"shorter old file grows to the new length", 40, 300000, false, Commit::Done, 0},
    {"no new contents empty the old file", 3000, 0, false, Commit::Done, 0},
    {"full disk: the room refused, the old file whole", 4096, 128 * 1024, true, Commit::Failed, ENOSPC},
    {"room refused after the C library wrote part of it: the old file keeps its length", 3000, 200000, false,
     Commit::Failed, ENOSPC, true},
};

// ---- in a child --------------------------------------------------------------

constexpr char kJobInChild[] = "--job-in-child";

enum class Trouble {
    NoFileWithoutName,  // openat with O_TMPFILE refused, as many network shares and FUSE do
    ModeNotKept,        // fchmod refused with the row's error number
    CutOff,             // the process ends before the commit
    FileSizeLimit,      // RLIMIT_FSIZE below the new length, set before the commit
    CopyFails,          // pwrite refused with EIO
    NoReservation,      // fallocate refused with the row's error number, set before the commit
    FileSizeLimitFirst, // RLIMIT_FSIZE below the new length, set before the job writes
    FileSizeLimitAt,    // RLIMIT_FSIZE the new length and the row's limitPastNew, set before the commit
};

enum class Left { NewBytes, OldBytes, Unknown };

struct ChildCase {
    const char* name;
    Trouble trouble;
    int troubleError;
    bool inPlace;  // the folder made read-only in the child
    bool oldFile;
    bool ends;  // the child reports a commit (else it exits 1 before it)
    bool created;
    Commit commit;
    int errorNumber;
    Left left;
    int limitPastNew = 0;  // FileSizeLimitAt: bytes the limit stands past the new length
};

// Sources: a write that ends exactly at the file size limit is written, one
// past it refused with EFBIG (setrlimit(2), write(2)); the C library's
// posix_fallocate writes the room out itself only where the system's call
// answers EOPNOTSUPP, and passes ENOSYS on.
constexpr ChildCase kChildCases[] = {
    {"no file without a name: a named temporary file", Trouble::NoFileWithoutName, EOPNOTSUPP, false, true, true,
     true, Commit::Done, 0, Left::NewBytes},
    {"no file without a name, no old file", Trouble::NoFileWithoutName, EOPNOTSUPP, false, false, true, true,
     Commit::Done, 0, Left::NewBytes},
    {"modes not kept: Function not implemented", Trouble::ModeNotKept, ENOSYS, false, true, true, true, Commit::Done,
     0, Left::NewBytes},
    {"modes not kept: Operation not supported", Trouble::ModeNotKept, EOPNOTSUPP, false, true, true, true,
     Commit::Done, 0, Left::NewBytes},
    {"modes not kept: Operation not permitted", Trouble::ModeNotKept, EPERM, false, false, true, true, Commit::Done,
     0, Left::NewBytes},
    {"a mode change failing otherwise still refuses", Trouble::ModeNotKept, EIO, false, true, true, false,
     Commit::Failed, EIO, Left::OldBytes},
    {"cut off before the commit", Trouble::CutOff, 0, false, true, false, true, Commit::Failed, 0, Left::OldBytes},
    {"in place, cut off before the commit: old file byte for byte", Trouble::CutOff, 0, true, true, false, true,
     Commit::Failed, 0, Left::OldBytes},
    {"in place, file size limit: refused with the old file whole", Trouble::FileSizeLimit, 0, true, true, true, true,
     Commit::Failed, EFBIG, Left::OldBytes},
    {"in place, the copy fails half-way: may be damaged", Trouble::CopyFails, EIO, true, true, true, true,
     Commit::Damaged, EIO, Left::Unknown},
    {"in place, no reservation that keeps the length: the system's own stands in", Trouble::NoReservation,
     EOPNOTSUPP, true, true, true, true, Commit::Done, 0, Left::NewBytes},
    {"in place, no reservation call at all (Function not implemented): the room written out", Trouble::NoReservation,
     ENOSYS, true, true, true, true, Commit::Done, 0, Left::NewBytes},
    {"in place, file size limit exactly the new length: written", Trouble::FileSizeLimitAt, 0, true, true, true, true,
     Commit::Done, 0, Left::NewBytes, 0},
    {"in place, file size limit one byte short of the new length: refused with the old file whole",
     Trouble::FileSizeLimitAt, 0, true, true, true, true, Commit::Failed, EFBIG, Left::OldBytes, -1},
    {"file size limit while written: refused with the old file whole", Trouble::FileSizeLimitFirst, 0, false, true,
     true, false, Commit::Failed, EFBIG, Left::OldBytes},
};

const QByteArray kChildOld = lines("old", 3000);
const QByteArray kChildNew = lines("new", 200000);
constexpr rlim_t kFileSizeLimit = 16 * 1024;

// The child's part: the row's trouble, then the export; the outcome on
// standard output ("created commit errno named") or exit code 1 for a cut-off.
// The child runs with the program's own process settings (its application
// object is made first), the signal a file size limit sends among them.
int jobInChild(int row, const QString& folder)
{
    const ChildCase& c = kChildCases[row];
    const QString target = QDir(folder).filePath(QString::fromLatin1(kName));
    std::unique_ptr<qxtest::ReadOnlyFolder> readOnly;
    if (c.inPlace) {
        readOnly = std::make_unique<qxtest::ReadOnlyFolder>(folder);
        if (!readOnly->binds()) {
            return qxtest::kChildCannotRun;
        }
    }
    if (c.trouble == Trouble::NoFileWithoutName) {
        qxtest::refuseCalls({{SYS_openat, c.troubleError, 2, unsigned(O_TMPFILE & ~O_DIRECTORY)}});
    } else if (c.trouble == Trouble::ModeNotKept) {
        qxtest::refuseCalls({{SYS_fchmod, c.troubleError}});
    }
    if (c.trouble == Trouble::FileSizeLimitFirst) {
        const rlimit limit{kFileSizeLimit, kFileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    bool named = false;  // a hidden name of the job's own was seen beside the target
    const Outcome outcome = exportBytes(target, kChildNew, [&](qx::ReplacementFile&) {
        named = entries(folder).size() > (c.oldFile ? 1 : 0);
        if (c.trouble == Trouble::CutOff) {
            std::exit(1);
        }
        if (c.trouble == Trouble::FileSizeLimit) {
            const rlimit limit{kFileSizeLimit, kFileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        } else if (c.trouble == Trouble::CopyFails) {
            qxtest::refuseCalls({{SYS_pwrite64, c.troubleError}});
        } else if (c.trouble == Trouble::NoReservation) {
            qxtest::refuseCalls({{SYS_fallocate, c.troubleError}});
        } else if (c.trouble == Trouble::FileSizeLimitAt) {
            const rlim_t at = rlim_t(kChildNew.size() + c.limitPastNew);
            const rlimit limit{at, at};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        return true;
    });
    std::printf("%d %d %d %d\n", int(outcome.created), int(outcome.commit), outcome.errorNumber, int(named));
    return 0;
}

// ---- durable and faithful ------------------------------------------------------

enum class Faith {
    FolderSynced,       // the folder is synced once the new name is in it
    OwnerKept,          // root over another user's file: the user stays its owner
    WriteProtected,     // root over a 0444 file: refused
    FifoBeforeCommit,   // a FIFO put at the name after the writing
    GroupNotMine,       // a group the process may not give: passed over
    StickyFolder,       // another user's file in another user's sticky folder
    OtherMembersFile,   // another member's 0660 file in a folder shared by a group (0770), replaced by a member
    SyncedBeforeName,   // the new file synced before the old one's name leads to it
    SyncedInPlace,      // in place: the old file synced once it holds the new contents
};

struct FaithCase {
    const char* name;
    Faith faith;
    bool needsRoot;  // to give files to other users and groups
    bool created;
    Commit commit;
    int errorNumber;
};


constexpr FaithCase kFaithCases[] = {
    {"folder synced after the rename", Faith::FolderSynced, false, true, Commit::Done, 0},
    {"root keeps another user's file theirs", Faith::OwnerKept, true, true, Commit::Done, 0},
    {"write-protected file refused, to root too", Faith::WriteProtected, false, false, Commit::Failed, EACCES},
    {"FIFO put at the name before the commit: refused", Faith::FifoBeforeCommit, false, true, Commit::Refused,
     EINVAL},
    {"group the user is not in: passed over", Faith::GroupNotMine, true, true, Commit::Done, 0},
    {"another user's file in a group's sticky folder: refused", Faith::StickyFolder, true, false, Commit::Failed,
     EACCES},
    {"another member's file in a group's folder keeps the group", Faith::OtherMembersFile, true, true, Commit::Done,
     0},
    {"new file synced before it takes the name", Faith::SyncedBeforeName, false, true, Commit::Done, 0},
    {"in place: the old file synced with the new contents", Faith::SyncedInPlace, false, true, Commit::Done, 0},
};


// ---- shared folders ------------------------------------------------------------

struct SharedFileCase {
    const char* name;
    Owner owner;
    bool userRights;
    bool created;
    Commit commit;
    int errorNumber;
    qx::ReplacementFile::SharedRefusal refusal;  // the cause named, with the file's path
};

using Refusal = qx::ReplacementFile::SharedRefusal;

// Sources: the system's texts for the causes (strerror); root may rename
// over any file in a sticky folder, a user only over their own or the
// folder's owner over any (rename(2), EPERM).
constexpr SharedFileCase kSharedFileCases[] = {
    {"another user's 0666 file: refused, to root too", Owner::Other, false, false, Commit::Failed, EACCES,
     Refusal::OthersFile},
    {"another user's 0666 file, a user's rights: refused", Owner::Other, true, false, Commit::Failed, EACCES,
     Refusal::OthersFile},
    {"the folder owner's 0666 file, a user's rights: refused before the job, the cause named", Owner::FolderOwner,
     true, false, Commit::Failed, EPERM, Refusal::FolderOwnersFile},
    {"the folder owner's file, root: replaced, the owner kept", Owner::FolderOwner, false, true, Commit::Done, 0,
     Refusal::None},
    {"the user's own 0666 file, a user's rights: replaced", Owner::User, true, true, Commit::Done, 0, Refusal::None},
};


// ---- in place, meddled with before the commit -------------------------------------

enum class Meanwhile {
    MovedAway,       // the old file renamed out of its folder
    Replaced,        // moved away, and another file put at its name
    FolderRemoved,   // moved away, and its folder removed
    LinkRepointed,   // the chosen name a link to the old file; made to lead to another file
    FolderToFile,    // the old file's folder moved away, a regular file put at its name
};

struct MeanwhileCase {
    const char* name;
    Meanwhile meanwhile;
    bool keepSizeRefused = false;  // the room reserved by the C library's call, which lengthens the file
};

constexpr MeanwhileCase kMeanwhileCases[] = {
    {"old file moved away: gone, the moved file whole", Meanwhile::MovedAway},
    {"old file moved away, another at its name: gone, both whole", Meanwhile::Replaced},
    {"old file's folder removed: gone, the moved file whole", Meanwhile::FolderRemoved},
    {"the chosen link now leads to another file: gone, both whole", Meanwhile::LinkRepointed},
    {"old file moved away, the room reserved by lengthening it: gone, the moved file whole", Meanwhile::MovedAway,
     true},
    {"old file's folder moved away, a file at its name: gone, both whole", Meanwhile::FolderToFile},
};

// ---- killed at a chosen call ------------------------------------------------------

constexpr char kCutInChild[] = "--cut-in-child";

struct CutCase {
    const char* name;
    bool inPlace;      // the folder made read-only in the child
    int call;          // the process is killed at the first of these calls
    int alsoCall;      // -1: none
    bool jobFileLeft;  // a hidden name of the job's own is left, to be looked at
};

// In place, the first read of the job's contents comes right after the
// reservation; the rename comes once the job's file has its hidden name,
// which it gets with its final mode (the old file's), the mode step (the
// first fchmod after the writing) before that.
constexpr CutCase kCutCases[] = {
    {"in place, killed right after the room is reserved: the old file byte for byte", true, SYS_pread64, -1, false},
    {"killed at the rename: the job's file under its hidden name has the old file's mode", false, SYS_renameat,
     SYS_renameat2, true},
    {"killed at the mode step: the old file byte for byte, nothing beside", false, SYS_fchmod, SYS_fchmodat, false},
};

// ---- the mode step failing, in a child -------------------------------------------

constexpr char kModeStepInChild[] = "--mode-step-in-child";

struct ModeStepCase {
    const char* name;
    bool oldFile;
    bool defaultList;  // the folder gives new files an access list (the step sets it, not the mode)
    int call;          // refused with EIO once all is written
};

constexpr ModeStepCase kModeStepCases[] = {
    {"EIO at the mode step over an old file: refused, the old file whole", true, false, SYS_fchmod},
    {"EIO at the mode step, a new name: refused, nothing made", false, false, SYS_fchmod},
    {"EIO at the access list step, a new name in a folder with a default list: refused, nothing made", false, true,
     SYS_fsetxattr},
};

// The child's part: the export, the row's call failing with EIO once all
// is written; "commit errno" on standard output.
int modeStepInChild(int row, const QString& folder)
{
    const ModeStepCase& c = kModeStepCases[row];
    const Outcome outcome = exportBytes(QDir(folder).filePath(QString::fromLatin1(kName)), lines("new", 30000), [&](qx::ReplacementFile&) {
        if (!qxtest::refuseCalls({{c.call, EIO}, {SYS_fchmodat, EIO}})) {
            std::exit(qxtest::kChildCannotRun);
        }
        return true;
    });
    std::printf("%d %d\n", int(outcome.commit), outcome.errorNumber);
    return 0;
}

// ---- an append-only folder -------------------------------------------------------

struct AppendOnlyCase {
    const char* name;
    bool oldFile;
    bool inPlace;  // the old file written in place (a new name: made at its name)
};

// Source: chattr(1), "a": a file in such a folder is made and written, none
// is removed or renamed over (rename(2) and unlink(2): EPERM).
constexpr AppendOnlyCase kAppendOnlyCases[] = {
    {"append-only folder, a new name: written at its name, nothing beside", false, false},
    {"append-only folder, the user's own old file: written in place, nothing beside", true, true},
};

// Sets or clears the folder's append-only flag; false where the file
// system or the process may not.
bool setAppendOnly(const QString& folder, bool on)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    const bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
                      && (flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0) {
        ::close(fd);
    }
    return done;
}

const QByteArray kCutOld = lines("old", 2500);
const QByteArray kCutNew = lines("new", 300000);

// The child's part: the export, killed at the row's call once all is
// written; exit code 0 if it ever ends.
int cutInChild(int row, const QString& folder)
{
    const CutCase& c = kCutCases[row];
    const QString target = QDir(folder).filePath(QString::fromLatin1(kName));
    std::unique_ptr<qxtest::ReadOnlyFolder> readOnly;
    if (c.inPlace) {
        readOnly = std::make_unique<qxtest::ReadOnlyFolder>(folder);
        if (!readOnly->binds()) {
            return qxtest::kChildCannotRun;
        }
    }
    exportBytes(target, kCutNew, [&](qx::ReplacementFile&) {
        std::vector<qxtest::RefusedCall> kills{{c.call, qxtest::kKillProcess}};
        if (c.alsoCall >= 0) {
            kills.push_back({c.alsoCall, qxtest::kKillProcess});
        }
        if (!qxtest::refuseCalls(kills)) {
            std::exit(qxtest::kChildCannotRun);
        }
        return true;
    });
    return 0;
}
}  // namespace

Q_DECLARE_METATYPE(Commit)
Q_DECLARE_METATYPE(Faith)

class ReplacementFileTest : public QObject {
    Q_OBJECT
private slots:
    void inPlace_data();
    void inPlace();
    void inChild_data();
    void inChild();
    void faithful_data();
    void faithful();
    void fatThroughFuse();
    void sharedFiles_data();
    void sharedFiles();
    void inPlaceMeanwhile_data();
    void inPlaceMeanwhile();
    void cutAtCall_data();
    void cutAtCall();
    void modeStepFails_data();
    void modeStepFails();
    void appendOnlyFolder_data();
    void appendOnlyFolder();
};

void ReplacementFileTest::inPlace_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kInPlaceCases)); ++i) {
        QTest::newRow(kInPlaceCases[i].name) << i;
    }
}

// In a folder that takes no new file: the old file stays byte for byte until
// the commit, then holds the new contents and no more; nothing is left beside.
void ReplacementFileTest::inPlace()
{
    QFETCH(int, row);
    const InPlaceCase& c = kInPlaceCases[row];
    QTemporaryDir root;
    std::unique_ptr<qxtest::SmallFileSystem> disk;
    QString folder = root.filePath(QStringLiteral("shared"));
    if (c.fullDisk) {
        disk = std::make_unique<qxtest::SmallFileSystem>(64 * 1024);
        if (!disk->mounted()) {
            QSKIP("no small file system can be mounted here (needs root)");
        }
        folder = disk->filePath(QStringLiteral("shared"));
    }
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath(QString::fromLatin1(kName));
    const QByteArray oldBytes = lines("old", c.oldBytes);
    const QByteArray newBytes = lines("new", c.newBytes);
    QVERIFY(writeFile(target, oldBytes));
    if (c.fullDisk) {
        disk->fill(QStringLiteral("filler"));
    }
    const Identity before = identity(target);
    Outcome outcome;
    bool oldWholeMeanwhile = false;
    {
        qxtest::ReadOnlyFolder readOnly(folder);
        if (!readOnly.binds()) {
            QSKIP("a read-only folder does not bind this process");
        }
        reservationWrittenOut = c.reservationWrittenOut;
        outcome = exportBytes(target, newBytes, [&](qx::ReplacementFile& file) {
            oldWholeMeanwhile = file.writesInPlace() && contents(target) == oldBytes;
            return true;
        });
        reservationWrittenOut = false;
    }
    QVERIFY(outcome.created);
    QVERIFY2(oldWholeMeanwhile, "the old file was touched before the commit");
    QCOMPARE(int(outcome.commit), int(c.commit));
    QCOMPARE(outcome.errorNumber, c.errorNumber);
    const QByteArray expected = c.commit == Commit::Done ? newBytes : oldBytes;
    QCOMPARE(contents(target).size(), expected.size());
    QCOMPARE(contents(target), expected);
    QCOMPARE(identity(target).inode, before.inode);
    QCOMPARE(entries(folder), QStringList{QString::fromLatin1(kName)});
}

void ReplacementFileTest::inChild_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kChildCases)); ++i) {
        QTest::newRow(kChildCases[i].name) << i;
    }
}

void ReplacementFileTest::inChild()
{
    QFETCH(int, row);
    const ChildCase& c = kChildCases[row];
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath(QString::fromLatin1(kName));
    if (c.oldFile) {
        QVERIFY(writeFile(target, kChildOld));
    }
    const qxtest::ChildRun run = qxtest::runSelfInChild({QString::fromLatin1(kJobInChild), QString::number(row), folder});
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (run.exitCode == qxtest::kChildCannotRun) {
        QSKIP("a read-only folder does not bind this process");
    }
    QVERIFY(run.finished);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, c.ends ? 0 : 1);
    if (c.ends) {
        const QList<QByteArray> report = run.output.trimmed().split(' ');
        QCOMPARE(report.size(), 4);
        QCOMPARE(report[0].toInt(), int(c.created));
        QCOMPARE(report[1].toInt(), int(c.commit));
        QCOMPARE(report[2].toInt(), c.errorNumber);
        if (c.trouble == Trouble::NoFileWithoutName) {
            QVERIFY2(report[3] == "1", "no named temporary file was made");
        }
    }
    if (c.left == Left::NewBytes) {
        QCOMPARE(contents(target), kChildNew);
    } else if (c.left == Left::OldBytes) {
        QCOMPARE(contents(target), kChildOld);
    }
    QCOMPARE(entries(folder), QStringList{QString::fromLatin1(kName)});
}

void ReplacementFileTest::faithful_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kFaithCases)); ++i) {
        QTest::newRow(kFaithCases[i].name) << i;
    }
}

void ReplacementFileTest::faithful()
{
    QFETCH(int, row);
    const FaithCase& c = kFaithCases[row];
    if (c.needsRoot && ::geteuid() != 0) {
        QSKIP("giving files to other users and groups needs root");
    }
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath(QString::fromLatin1(kName));
    const QByteArray native = QFile::encodeName(target);
    const QByteArray oldBytes = lines("old", 5000);
    const QByteArray newBytes = lines("new", 20000);
    QVERIFY(writeFile(target, oldBytes));
    std::unique_ptr<qxtest::PlainUserRights> rights;
    std::unique_ptr<qxtest::OtherUser> member;
    std::unique_ptr<qxtest::ReadOnlyFolder> readOnly;
    switch (c.faith) {
    case Faith::OwnerKept:
        QVERIFY(::chown(native.constData(), kOtherUser, kOtherGroup) == 0 && ::chmod(native.constData(), 0640) == 0);
        break;
    case Faith::WriteProtected:
        QVERIFY(::chmod(native.constData(), 0444) == 0);
        break;
    case Faith::GroupNotMine:
        QVERIFY(::chown(native.constData(), ::geteuid(), kOtherGroup) == 0 && ::chmod(native.constData(), 0640) == 0);
        rights = std::make_unique<qxtest::PlainUserRights>(qxtest::PlainUserRights::Groups::OwnOnly);
        break;
    case Faith::StickyFolder:
        // A group's sticky folder, not one writable by all: shared all the same.
        QVERIFY(::chown(QFile::encodeName(folder).constData(), kThirdUser, ::getegid()) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 01770) == 0);
        QVERIFY(::chown(native.constData(), kOtherUser, kOtherUser) == 0 && ::chmod(native.constData(), 0666) == 0);
        rights = std::make_unique<qxtest::PlainUserRights>();
        break;
    case Faith::OtherMembersFile:
        // Not setgid: a new file there takes its maker's own group.
        QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0711) == 0);
        QVERIFY(::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherGroup) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0770) == 0);
        QVERIFY(::chown(native.constData(), kOtherUser, kOtherGroup) == 0 && ::chmod(native.constData(), 0660) == 0);
        member = std::make_unique<qxtest::OtherUser>(kMember, gid_t(kMember), std::vector<gid_t>{kOtherGroup});
        QVERIFY(member->acts());
        break;
    case Faith::SyncedInPlace:
        readOnly = std::make_unique<qxtest::ReadOnlyFolder>(folder);
        if (!readOnly->binds()) {
            QSKIP("a read-only folder does not bind this process");
        }
        break;
    case Faith::FolderSynced:
    case Faith::FifoBeforeCommit:
    case Faith::SyncedBeforeName:
        break;
    }
    const Identity before = identity(target);
    syncedFolders.clear();
    syncedFiles.clear();
    watchedName = native;
    const Outcome outcome = exportBytes(target, newBytes, [&](qx::ReplacementFile&) {
        if (c.faith == Faith::FifoBeforeCommit) {
            return QFile::remove(target) && ::mkfifo(native.constData(), 0600) == 0;
        }
        return true;
    });
    watchedName.clear();
    rights.reset();
    member.reset();
    readOnly.reset();
    QCOMPARE(outcome.created, c.created);
    QCOMPARE(int(outcome.commit), int(c.commit));
    QCOMPARE(outcome.errorNumber, c.errorNumber);
    const Identity after = identity(target);
    const QByteArray expected = c.commit == Commit::Done ? newBytes : oldBytes;
    switch (c.faith) {
    case Faith::FolderSynced: {
        const Identity ofFolder = identity(folder);
        QCOMPARE(contents(target), expected);
        QVERIFY2(std::find(syncedFolders.begin(), syncedFolders.end(), std::make_pair(ofFolder.device, ofFolder.inode))
                     != syncedFolders.end(),
                 "the folder was not synced");
        break;
    }
    case Faith::OwnerKept:
        QCOMPARE(contents(target), expected);
        QCOMPARE(after.owner, kOtherUser);
        QCOMPARE(after.group, kOtherGroup);
        QCOMPARE(after.mode, 0640);
        break;
    case Faith::WriteProtected:
        QCOMPARE(contents(target), expected);
        QCOMPARE(after.mode, 0444);
        break;
    case Faith::FifoBeforeCommit: {
        struct stat info {};
        QVERIFY(::lstat(native.constData(), &info) == 0);
        QVERIFY2(S_ISFIFO(info.st_mode), "the FIFO was replaced");
        break;
    }
    case Faith::GroupNotMine:
        QCOMPARE(contents(target), expected);
        QCOMPARE(after.group, ::getegid());
        QCOMPARE(after.mode, 0640);
        break;
    case Faith::StickyFolder:
        QCOMPARE(contents(target), expected);
        QCOMPARE(after.inode, before.inode);  // neither overwritten nor renamed over
        QCOMPARE(after.owner, kOtherUser);
        break;
    case Faith::OtherMembersFile:
        QCOMPARE(contents(target), expected);
        QCOMPARE(after.group, kOtherGroup);
        QCOMPARE(after.mode, 0660);
        break;
    case Faith::SyncedBeforeName:
        QCOMPARE(contents(target), expected);
        QVERIFY2(syncedHolding(target, newBytes, false), "the new file was not synced before it took the name");
        break;
    case Faith::SyncedInPlace:
        QCOMPARE(contents(target), expected);
        QCOMPARE(after.inode, before.inode);
        QVERIFY2(syncedHolding(target, newBytes, true), "the old file was not synced holding the new contents");
        break;
    }
    QCOMPARE(entries(folder), QStringList{QString::fromLatin1(kName)});
}

// A FAT image through FUSE keeps no modes and makes no file without a name:
// a new file and its replacement land whole all the same.
void ReplacementFileTest::fatThroughFuse()
{
    const qxtest::FatImage fat;
    if (!fat.mounted()) {
        QSKIP("no FAT image can be mounted through FUSE here (needs fusefat, mkfs.fat, /dev/fuse)");
    }
    const QString target = QDir(fat.path()).filePath(QString::fromLatin1(kName));
    for (const QByteArray& bytes : {lines("first", 30000), lines("second", 20000)}) {
        const Outcome outcome = exportBytes(target, bytes);
        QVERIFY(outcome.created);
        QCOMPARE(outcome.errorNumber, 0);
        QCOMPARE(int(outcome.commit), int(Commit::Done));
        QCOMPARE(contents(target), bytes);
        QVERIFY(qxtest::FatImage::hiddenFilesGone(fat.path()));
        QCOMPARE(entries(fat.path()), QStringList{QString::fromLatin1(kName)});
    }
}

void ReplacementFileTest::sharedFiles_data()
{
    addRows(kSharedFileCases);
}

// A regular file in a shared folder is written only when it is the user's
// or (replaced, not overwritten) the folder owner's; nothing of the job's
// own is left beside it.
void ReplacementFileTest::sharedFiles()
{
    QFETCH(int, row);
    const SharedFileCase& c = kSharedFileCases[row];
    if (::geteuid() != 0) {
        QSKIP("giving files to other users needs root");
    }
    QTemporaryDir root;
    const QString shared = root.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(shared));
    const QString target = QDir(shared).filePath(QString::fromLatin1(kName));
    const QByteArray native = QFile::encodeName(target);
    const QByteArray oldBytes = lines("old", 5000);
    const QByteArray newBytes = lines("new", 20000);
    QVERIFY(writeFile(target, oldBytes));
    const uid_t owner = ownerId(c.owner, kThirdUser, kOtherUser);
    QVERIFY(::chown(native.constData(), owner, uid_t(-1)) == 0 && ::chmod(native.constData(), 0666) == 0);
    QVERIFY(shareFolder(shared, kThirdUser, 01777));
    const Identity before = identity(target);

    std::unique_ptr<qxtest::PlainUserRights> rights;
    if (c.userRights) {
        rights = std::make_unique<qxtest::PlainUserRights>();
    }
    const SharedOutcome seen = exportToShared(target, newBytes);
    rights.reset();

    QCOMPARE(seen.outcome.created, c.created);
    QCOMPARE(int(seen.outcome.commit), int(c.commit));
    QCOMPARE(seen.outcome.errorNumber, c.errorNumber);
    QCOMPARE(int(seen.refusal), int(c.refusal));
    if (c.refusal != Refusal::None) {
        QCOMPARE(seen.refusedPath, QDir(QFileInfo(shared).canonicalFilePath()).filePath(QString::fromLatin1(kName)));
    }
    const Identity after = identity(target);
    if (c.commit == Commit::Done) {
        QCOMPARE(contents(target), newBytes);
        QCOMPARE(after.owner, owner);
        QCOMPARE(after.mode, 0666);
    } else {
        QCOMPARE(contents(target), oldBytes);
        QCOMPARE(after.inode, before.inode);
        QCOMPARE(after.owner, owner);
    }
    QCOMPARE(entries(shared), QStringList{QString::fromLatin1(kName)});
}

void ReplacementFileTest::inPlaceMeanwhile_data()
{
    addRows(kMeanwhileCases);
}

// In place, the job held between its start and its commit while the old
// file goes from the chosen name: nothing is written, the job ends as a
// file gone, and every file stays as it was.
void ReplacementFileTest::inPlaceMeanwhile()
{
    QFETCH(int, row);
    const Meanwhile meanwhile = kMeanwhileCases[row].meanwhile;
    keepSizeRefused = kMeanwhileCases[row].keepSizeRefused;
    const auto keepSizeBack = qScopeGuard([] { keepSizeRefused = false; });
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("shared"));
    const QString chosenFolder = root.filePath(QStringLiteral("chosen"));
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(chosenFolder));
    const QString old = QDir(folder).filePath(QString::fromLatin1(kName));
    const QString other = QDir(folder).filePath(QStringLiteral("other.txt"));
    const QString moved = root.filePath(QStringLiteral("moved.txt"));
    const QString movedFolder = root.filePath(QStringLiteral("moved"));
    const QByteArray oldBytes = lines("old", 3000);
    const QByteArray otherBytes = lines("other", 2000);
    QVERIFY(writeFile(old, oldBytes));
    QVERIFY(writeFile(other, otherBytes));
    QString target = old;
    if (meanwhile == Meanwhile::LinkRepointed) {
        target = QDir(chosenFolder).filePath(QString::fromLatin1(kName));
        QVERIFY(QFile::link(QStringLiteral("../shared/file.txt"), target));
    }
    auto readOnly = std::make_unique<qxtest::ReadOnlyFolder>(folder);
    if (!readOnly->binds()) {
        QSKIP("a read-only folder does not bind this process");
    }
    bool inPlace = false;
    int jobFileMode = -1;
    const Outcome outcome = exportBytes(target, lines("new", 50000), [&](qx::ReplacementFile& file) {
        inPlace = file.writesInPlace();
        struct stat job {};
        jobFileMode = ::fstat(file.descriptor(), &job) == 0 ? int(job.st_mode & 07777) : -1;
        readOnly.reset();
        switch (meanwhile) {
        case Meanwhile::MovedAway:
            return QFile::rename(old, moved);
        case Meanwhile::Replaced:
            return QFile::rename(old, moved) && writeFile(old, otherBytes);
        case Meanwhile::FolderRemoved:
            return QFile::rename(old, moved) && QFile::remove(other) && QDir().rmdir(folder);
        case Meanwhile::LinkRepointed:
            return QFile::remove(target) && QFile::link(QStringLiteral("../shared/other.txt"), target);
        case Meanwhile::FolderToFile:
            return QFile::rename(folder, movedFolder) && writeFile(folder, otherBytes);
        }
        return false;
    });
    readOnly.reset();
    QVERIFY(inPlace);
    QCOMPARE(jobFileMode, 0600);  // the new contents, waiting, are the owner's alone
    QVERIFY(outcome.created);
    QCOMPARE(int(outcome.commit), int(Commit::Gone));
    QCOMPARE(outcome.errorNumber, ENOENT);
    switch (meanwhile) {
    case Meanwhile::MovedAway:
    case Meanwhile::FolderRemoved:
        QCOMPARE(contents(moved).size(), oldBytes.size());
        QCOMPARE(contents(moved), oldBytes);
        break;
    case Meanwhile::Replaced:
        QCOMPARE(contents(moved), oldBytes);
        QCOMPARE(contents(old), otherBytes);
        break;
    case Meanwhile::LinkRepointed:
        QCOMPARE(contents(old), oldBytes);
        QCOMPARE(contents(other), otherBytes);
        break;
    case Meanwhile::FolderToFile:
        QCOMPARE(contents(QDir(movedFolder).filePath(QString::fromLatin1(kName))), oldBytes);
        QCOMPARE(contents(folder), otherBytes);
        break;
    }
}

void ReplacementFileTest::cutAtCall_data()
{
    addRows(kCutCases);
}

// A job killed at a chosen call: the old file byte for byte (its length
// too), and what the job leaves under a hidden name no one else may read.
void ReplacementFileTest::cutAtCall()
{
    QFETCH(int, row);
    const CutCase& c = kCutCases[row];
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath(QString::fromLatin1(kName));
    QVERIFY(writeFile(target, kCutOld));
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0666) == 0);
    const qxtest::ChildRun run =
        qxtest::runSelfInChild({QString::fromLatin1(kCutInChild), QString::number(row), folder});
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (run.exitCode == qxtest::kChildCannotRun) {
        QSKIP("a read-only folder or a seccomp filter does not bind this process");
    }
    QVERIFY(run.finished);
    QCOMPARE(run.status, QProcess::CrashExit);
    QCOMPARE(contents(target), kCutOld);
    QStringList left = entries(folder);
    left.removeAll(QString::fromLatin1(kName));
    if (!c.jobFileLeft) {
        QCOMPARE(left, QStringList());
        return;
    }
    QCOMPARE(left.size(), 1);
    QVERIFY(left[0].startsWith(QStringLiteral(".qx-")));
    QCOMPARE(identity(QDir(folder).filePath(left[0])).mode, 0666);
}

void ReplacementFileTest::modeStepFails_data()
{
    addRows(kModeStepCases);
}

// The job's file gets its mode (or its access list) before it has a name:
// where that step fails the job says so, and the chosen name keeps the old
// file, whole and with its mode, or nothing.
void ReplacementFileTest::modeStepFails()
{
    QFETCH(int, row);
    const ModeStepCase& c = kModeStepCases[row];
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath(QString::fromLatin1(kName));
    if (c.oldFile) {
        QVERIFY(writeFile(target, kCutOld));
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0644) == 0);
    }
    if (c.defaultList
        && !qxtest::setAttribute(folder, qxtest::kDefaultList, qxtest::namedUserList(kOtherUser))) {
        QSKIP("the file system of the test folder refuses access lists");
    }
    const qxtest::ChildRun run =
        qxtest::runSelfInChild({QString::fromLatin1(kModeStepInChild), QString::number(row), folder});
    if (run.exitCode == qxtest::kChildCannotRun) {
        QSKIP("a seccomp filter does not bind this process");
    }
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output, QByteArray::number(int(Commit::Failed)) + ' ' + QByteArray::number(EIO) + '\n');
    if (c.oldFile) {
        QCOMPARE(contents(target), kCutOld);
        QCOMPARE(identity(target).mode, 0644);
        QCOMPARE(entries(folder), QStringList{QString::fromLatin1(kName)});
    } else {
        QCOMPARE(entries(folder), QStringList());
    }
}

void ReplacementFileTest::appendOnlyFolder_data()
{
    addRows(kAppendOnlyCases);
}

// An append-only folder: nothing of the job is left behind, a new name is
// written there as the kernel's writer writes it, and the user's own old
// file is written in place, chosen before the job.
void ReplacementFileTest::appendOnlyFolder()
{
    QFETCH(int, row);
    const AppendOnlyCase& c = kAppendOnlyCases[row];
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath(QString::fromLatin1(kName));
    if (c.oldFile) {
        QVERIFY(writeFile(target, kCutOld));
    }
    const Identity before = identity(target);
    if (!setAppendOnly(folder, true)) {
        QSKIP("no append-only folder can be made here (needs root and a file system such as ext4)");
    }
    auto clear = qScopeGuard([&] { setAppendOnly(folder, false); });
    const QByteArray newBytes = lines("new", 40000);
    const Outcome outcome = exportBytes(target, newBytes);
    QVERIFY(outcome.created);
    QCOMPARE(int(outcome.commit), int(Commit::Done));
    QCOMPARE(outcome.errorNumber, 0);
    QCOMPARE(outcome.inPlace, c.inPlace);
    QCOMPARE(contents(target), newBytes);
    if (c.oldFile) {
        QCOMPARE(identity(target).inode, before.inode);
    } else {
        QCOMPARE(identity(target).mode, int(0666 & ~qx::currentUmask()));
    }
    QCOMPARE(entries(folder), QStringList{QString::fromLatin1(kName)});
}

int main(int argc, char** argv)
{
    if (argc > 3 && std::strcmp(argv[1], kJobInChild) == 0) {
        const qx::QuorvaneApplication program(argc, argv);
        return jobInChild(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc > 3 && std::strcmp(argv[1], kModeStepInChild) == 0) {
        return modeStepInChild(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc > 3 && std::strcmp(argv[1], kCutInChild) == 0) {
        return cutInChild(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication application(argc, argv);
    ReplacementFileTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_replacementfile.moc"
