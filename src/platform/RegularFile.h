#pragma once
// Reading a whole file that the program does not control (the preference
// file, the station list) without being held up or flooded by what stands at
// its path: the file is opened without blocking, so a FIFO or a device cannot
// hang the program, and the opened file itself is checked, so nothing can be
// swapped in between the check and the read. Only a regular file of at most
// the given size is read.

#include <QByteArray>
#include <QString>

namespace qx {

enum class FileReadStatus {
    Read,        // bytes holds the whole file
    Missing,     // nothing stands at the path
    NotRegular,  // a folder, FIFO, device or socket
    TooLarge,    // more than the limit
    Unreadable,  // it could not be opened or read
};

struct FileRead {
    FileReadStatus status = FileReadStatus::Missing;
    QByteArray bytes;
};

FileRead readRegularFile(const QString& path, qint64 maxBytes);

}  // namespace qx
