#pragma once
// Reading a whole file that the program does not control (the preference
// file, the station list) without being held up or flooded by what stands at
// its path: the file is opened without blocking, so a FIFO or a device cannot
// hang the program, and the opened file itself is checked, so nothing can be
// swapped in between the check and the read. Only a regular file of at most
// the given size is read.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace qx {

enum class FileReadStatus {
    Read,        // bytes holds the whole file
    Missing,     // nothing stands at the path
    NotRegular,  // a folder, FIFO, device or socket
    TooLarge,    // more than the limit
    Unreadable,  // it could not be opened or read
    Stopped,     // the caller stopped a read in steps
};

struct FileRead {
    FileReadStatus status = FileReadStatus::Missing;
    QByteArray bytes;
    qint64 size = 0;      // TooLarge: the file's size in bytes (at least what was read)
    int errorNumber = 0;  // Unreadable: the system's error number, when it gave one
};

FileRead readRegularFile(const QString& path, qint64 maxBytes);
// The same read in steps of at most stepBytes, for a long read during which
// the program answers: `step` runs once the file is open and found a
// regular file of at most maxBytes, before its first byte is read, and
// again after each step; the read ends Stopped when it answers false.
FileRead readRegularFile(const QString& path, qint64 maxBytes, qint64 stepBytes, const std::function<bool()>& step);

// Which file stands at a path: its device and inode (links followed).
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};
// Nothing when nothing can be found at the path.
std::optional<FileIdentity> fileIdentity(const QString& path);

// Prints and exports write only to a regular file or to a new one: a FIFO
// would hold the program until a reader comes, a device would take anything.
// Nothing when the path may be written (nothing stands there, or a regular
// file does); otherwise the message to show, naming what stands there.
// Looks without opening, so it never waits.
std::optional<QString> refuseNonRegularOutput(const QString& path);
// The refusal of an output found not to be a regular file once opened: what
// stands at the path now, should it have changed since.
QString nonRegularOutputText(const QString& path);
// Whether a link stands at the path that leads to nothing yet (a print or
// an export makes the file it leads to, the link kept).
bool isLinkToNothing(const QString& path);
// The same for a file the program reads (the station list): nothing when
// nothing or a regular file stands at the path.
std::optional<QString> refuseNonRegularInput(const QString& path);

// Why a read of path that ended NotRegular or Unreadable failed, for a
// message: what stands there, or the system's reason, naming the file (and
// the file a link leads to): "\"/x/VIZA3.TXT\" (a link to \"/proc/1/pagemap\")
// cannot be read: Invalid argument."
QString readFailureText(const QString& path, const FileRead& read);

}  // namespace qx
