#pragma once
// Real peers for the tracking-socket tests: raw POSIX clients and socket
// files, and socat run as a tracker in another process.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace sockettest {

// Ample for a local connection to be taken or a local socat to start.
constexpr int kPeerTimeoutMs = 5000;

// Waits until the client holds count bytes (or the time is up) and reads them all.
inline QByteArray readBytes(QLocalSocket& client, qsizetype count)
{
    QDeadlineTimer deadline(kPeerTimeoutMs);
    while (client.bytesAvailable() < count && !deadline.hasExpired())
        QTest::qWait(10);
    return client.readAll();
}

inline sockaddr_un address(const QString& path)
{
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::strncpy(addr.sun_path, native.constData(), sizeof(addr.sun_path) - 1);
    return addr;
}

// A client that connects and then never reads; -1 when it cannot connect.
inline int connectRaw(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un addr = address(path);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// True when something listens at the path and takes a connection.
inline bool socketAnswers(const QString& path)
{
    const int fd = connectRaw(path);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Leaves a socket file that nobody listens on, as a crashed copy would.
inline bool makeStaleSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un addr = address(path);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

inline mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

inline bool isSocketFile(const QString& path)
{
    return S_ISSOCK(modeOf(path));
}

// socat as a tracker: connects to the path and copies what it reads to its output.
inline void startSocatReader(QProcess& process, const QString& path)
{
    process.start(QStringLiteral("socat"), {QStringLiteral("-u"), QStringLiteral("UNIX-CONNECT:") + path,
                                            QStringLiteral("STDOUT")});
}

// Another program listening on the path. "fork" keeps it listening after the
// first connection (our liveness probe), so its socket file stays in place.
inline void startSocatListener(QProcess& process, const QString& path)
{
    process.start(QStringLiteral("socat"), {QStringLiteral("-u"), QStringLiteral("UNIX-LISTEN:") + path
                                                + QStringLiteral(",fork"),
                                            QStringLiteral("STDOUT")});
}

}  // namespace sockettest
