#pragma once
// Real peers for the tracking-socket tests: raw POSIX clients and socket
// files, socat run as a tracker in another process, and the one way every
// test reads a tracking stream (take what is expected off its front).

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QIODevice>
#include <QList>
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

// The one wait for a peer: ample for a local connection to be taken, a
// local socat to start or bytes a test expects to arrive, however busy the
// machine. Each wait ends as soon as what it waits for happens, so only a
// fault uses it up; a wait this long stays inside the test's CTest time-out
// (120 s) when it is measured by the clock (WaitFor.h).
constexpr int kPeerTimeoutMs = 60000;

// What a tracker reads is one stream with nothing between its parts: the
// program may have written the next line before a test reads, so a read
// marks no boundary. A test takes what it expects off the front of the
// client's own buffer (a QLocalSocket, or socat's output in a QProcess) and
// leaves whatever came after it there for the next expectation.

// After what a test expects, the time in which one part too many would show.
constexpr int kQuietMs = 100;

// The length of the tracking line at the front of bytes: through the "*"
// and its two hexadecimal digits. 0 while no whole line is there.
inline qsizetype frontLineLength(const QByteArray& bytes)
{
    const qsizetype star = bytes.indexOf('*');
    return star >= 0 && bytes.size() >= star + 3 ? star + 3 : 0;
}

// The number of whole tracking lines in bytes.
inline int wholeLines(QByteArray bytes)
{
    int count = 0;
    for (qsizetype length = frontLineLength(bytes); length > 0; length = frontLineLength(bytes)) {
        bytes.remove(0, length);
        ++count;
    }
    return count;
}

// Polls the event loop until done() holds or the peer wait is up.
template <class Done>
bool waitUntil(Done done)
{
    QDeadlineTimer deadline(kPeerTimeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

inline QByteArray buffered(QIODevice& stream)
{
    return stream.peek(stream.bytesAvailable());
}

// The next count bytes (waited for), taken off the front; fewer only when
// they never came.
inline QByteArray take(QIODevice& stream, qint64 count)
{
    waitUntil([&stream, count] { return stream.bytesAvailable() >= count; });
    return stream.read(count);
}

// The next tracking line (waited for), taken off the front; whatever
// arrived when it never became whole.
inline QByteArray takeLine(QIODevice& stream)
{
    waitUntil([&stream] { return frontLineLength(buffered(stream)) > 0; });
    const qsizetype length = frontLineLength(buffered(stream));
    return length > 0 ? stream.read(length) : stream.readAll();
}

// At least atLeast whole lines (waited for), then every other whole line
// that arrives within the quiet time, all taken off the front. An
// unfinished line stays for the next expectation.
inline QList<QByteArray> takeLinesTillQuiet(QIODevice& stream, int atLeast)
{
    waitUntil([&stream, atLeast] { return wholeLines(buffered(stream)) >= atLeast; });
    QTest::qWait(kQuietMs);
    QList<QByteArray> lines;
    for (qsizetype length = frontLineLength(buffered(stream)); length > 0;
         length = frontLineLength(buffered(stream))) {
        lines << stream.read(length);
    }
    return lines;
}

// Whatever arrives within the quiet time, taken: empty when nothing came.
inline QByteArray takeRest(QIODevice& stream)
{
    QTest::qWait(kQuietMs);
    return stream.readAll();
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
