// The tracking endpoint against real clients on temporary paths.
#include "MyIPCSocket.h"
#include "SocketTestSupport.h"
#include "WaitFor.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using namespace sockettest;

namespace {

// What sits at the socket path before Listen. Each value drives one row of existingPath.
enum class Occupant { Nothing, StaleSocket, SecondCopy, OtherProgram, RegularFile, SymbolicLink, Directory,
                      OtherUsersSocket };

}  // namespace

// Registers the enum so it can be a QTest data column and be fetched.
Q_DECLARE_METATYPE(Occupant)

class TestTrackingSocket : public QObject
{
    Q_OBJECT

private slots:
    // Each slot gets a fresh folder and the path "Sock1" inside it.
    void init();
    void clientIsServedOwnerOnly();
    void secondClientWaitsForRearm();
    void socatReadsTheStream();
    void existingPath_data();
    void existingPath();
    void clientThatStopsReadingIsDropped();
    void clientInputIsDiscarded();
    void clientGoneDuringWrite();
    void waitingClientInputIsDiscarded();
    void onlyAFewClientsWait();

private:
    // A socket listening at the test path.
    std::unique_ptr<MyIPCSocket> listeningSocket();
    // A raw client that never reads, once the socket serves it; -1 when it cannot.
    int servedRawClient(MyIPCSocket& socket);
    // Connects the client and waits until the socket serves it.
    void connectServed(MyIPCSocket& socket, QLocalSocket& client);
    // The served client leaves; the re-armed socket serves the next waiting
    // one, which receives the text.
    void handOver(MyIPCSocket& socket, QLocalSocket& leaving, QLocalSocket& next, const QByteArray& text);

    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

void TestTrackingSocket::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    path_ = dir_->filePath(QStringLiteral("Sock1"));
}

std::unique_ptr<MyIPCSocket> TestTrackingSocket::listeningSocket()
{
    auto socket = std::make_unique<MyIPCSocket>();
    socket->setPath(path_);
    socket->Listen();
    return socket;
}

// connectRaw gives a descriptor, negative on failure, in which case the loop does not wait.
// Otherwise it polls every 10 ms until the socket serves the client or kPeerTimeoutMs passes.
int TestTrackingSocket::servedRawClient(MyIPCSocket& socket)
{
    const int fd = connectRaw(path_);
    QDeadlineTimer deadline(kPeerTimeoutMs);
    while (fd >= 0 && !socket.IsConnected() && !deadline.hasExpired())
        QTest::qWait(10);
    return socket.IsConnected() ? fd : -1;
}

void TestTrackingSocket::clientIsServedOwnerOnly()
{
    auto served = listeningSocket();
    MyIPCSocket& socket = *served;
    QVERIFY(socket.isListening());
    QVERIFY(isSocketFile(path_));
    // No group or other permission bits: only the owner may connect.
    QCOMPARE(modeOf(path_) & 0077, mode_t(0));
    // Before any client the send flag is off and nothing is connected.
    QVERIFY(!socket.gSendIPCDataNow);
    QVERIFY(!socket.IsConnected());

    QLocalSocket client;
    client.connectToServer(path_);
    QX_TRY_VERIFY(socket.IsConnected(), kPeerTimeoutMs);
    QVERIFY(socket.gSendIPCDataNow);
    QCOMPARE(socket.LastErrorCode(), 0);

    // The bytes go out as given, with nothing added, so exactly 8 bytes arrive.
    socket.Write("line one");
    QCOMPARE(sockettest::take(client, 8), QByteArray("line one"));
}

void TestTrackingSocket::secondClientWaitsForRearm()
{
    auto served = listeningSocket();
    MyIPCSocket& socket = *served;

    QLocalSocket first;
    first.connectToServer(path_);
    QX_TRY_VERIFY(socket.IsConnected(), kPeerTimeoutMs);
    // The flag is cleared by hand; the checks below show Listen setting it again.
    socket.gSendIPCDataNow = false;

    QLocalSocket second;
    second.connectToServer(path_);
    // The second client's connect completes while the first is still served; it waits unserved.
    QVERIFY(second.waitForConnected(kPeerTimeoutMs));
    socket.Write("A");
    QCOMPARE(sockettest::take(first, 1), QByteArray("A"));

    // The first client leaves: reported as 102, the second still waits.
    first.disconnectFromServer();
    QX_TRY_COMPARE(socket.LastErrorCode(), MyIPCSocket::kClientGoneError, kPeerTimeoutMs);
    QVERIFY(!socket.IsConnected());
    QVERIFY(!socket.gSendIPCDataNow);
    // A write while no client is served reaches nobody. The second client gets nothing within 100
    // ms.
    socket.Write("B");
    QTest::qWait(100);
    QCOMPARE(second.bytesAvailable(), qint64(0));

    // Re-armed: the waiting client is taken from the event loop, not at once.
    socket.Listen();
    // Listen clears the gone-client code at once but does not yet serve the waiting client.
    QCOMPARE(socket.LastErrorCode(), 0);
    QVERIFY(!socket.IsConnected());
    QX_TRY_VERIFY(socket.IsConnected(), kPeerTimeoutMs);
    QVERIFY(socket.gSendIPCDataNow);
    socket.Write("C");
    QCOMPARE(sockettest::take(second, 1), QByteArray("C"));
}

void TestTrackingSocket::socatReadsTheStream()
{
    auto served = listeningSocket();
    MyIPCSocket& socket = *served;

    QProcess tracker;
    startSocatReader(tracker, path_);
    QVERIFY2(tracker.waitForStarted(kPeerTimeoutMs), "socat is needed (scripts/install-deps.sh)");
    QX_TRY_VERIFY(socket.IsConnected(), kPeerTimeoutMs);

    socket.Write("21:07:30,123.45,12.34,Moon,*11");
    socket.Write("21:07:35,123.47,12.36,Moon,*1D");
    // One after the other, with nothing between them.
    QCOMPARE(takeLine(tracker), QByteArray("21:07:30,123.45,12.34,Moon,*11"));
    QCOMPARE(takeLine(tracker), QByteArray("21:07:35,123.47,12.36,Moon,*1D"));
    // Nothing beyond the two lines arrives.
    QCOMPARE(takeRest(tracker), QByteArray());

    tracker.kill();
    QVERIFY(tracker.waitForFinished(kPeerTimeoutMs));
    // Killing the reader is seen by the socket as the client leaving.
    QX_TRY_COMPARE(socket.LastErrorCode(), MyIPCSocket::kClientGoneError, kPeerTimeoutMs);
}

void TestTrackingSocket::existingPath_data()
{
    QTest::addColumn<Occupant>("occupant");
    QTest::addColumn<bool>("listens");

    struct Case
    {
        const char* row;
        Occupant occupant;
        bool listens;
    };
    // Only a free path and this program's own stale socket lead to listening. In every other row
    // the path is left as it was.
    static constexpr Case cases[] = {
        {"free path", Occupant::Nothing, true},
        {"stale socket of ours is replaced", Occupant::StaleSocket, true},
        {"second copy on one path", Occupant::SecondCopy, false},
        {"another program listening", Occupant::OtherProgram, false},
        {"regular file left alone", Occupant::RegularFile, false},
        {"symbolic link left alone", Occupant::SymbolicLink, false},
        {"directory left alone", Occupant::Directory, false},
        {"another user's stale socket left alone", Occupant::OtherUsersSocket, false},
    };
    for (const Case& c : cases)
        QTest::newRow(c.row) << c.occupant << c.listens;
}

void TestTrackingSocket::existingPath()
{
    QFETCH(Occupant, occupant);
    QFETCH(bool, listens);

    const QString target = dir_->filePath(QStringLiteral("target"));
    // Declared outside the switch, so the first copy and socat live until the checks at the end.
    MyIPCSocket firstCopy;
    QProcess otherProgram;
    switch (occupant) {
    case Occupant::Nothing:
        break;
    case Occupant::StaleSocket:
        // A socket file with no listener, as a crashed run of this program would leave.
        QVERIFY(makeStaleSocket(path_));
        break;
    case Occupant::SecondCopy:
        firstCopy.setPath(path_);
        firstCopy.Listen();
        QVERIFY(firstCopy.isListening());
        break;
    case Occupant::OtherProgram:
        startSocatListener(otherProgram, path_);
        QVERIFY(otherProgram.waitForStarted(kPeerTimeoutMs));
        // The file appears at bind, before socat listens: wait until it answers.
        QX_TRY_VERIFY(socketAnswers(path_), kPeerTimeoutMs);
        break;
    // Braces give the QFile its own scope; it closes when the case ends.
    case Occupant::RegularFile: {
        QFile file(path_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
        break;
    }
    case Occupant::SymbolicLink: {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
        file.close();
        // Creates a symbolic link at the socket path pointing at a regular file, so the file's
        // content can be checked afterwards.
        QVERIFY(QFile::link(target, path_));
        break;
    }
    case Occupant::Directory:
        QVERIFY(QDir().mkdir(path_));
        break;
    case Occupant::OtherUsersSocket: {
        // A socket that no one answers on, owned by another user (nobody).
        QVERIFY(makeStaleSocket(path_));
        // Picks a user id different from the one running the test.
        const uid_t otherUser = ::getuid() == 65534 ? 65533 : 65534;
        // lchown changes the socket file itself. Without the privilege to do so, the row is
        // skipped.
        if (::lchown(QFile::encodeName(path_).constData(), otherUser, static_cast<gid_t>(-1)) != 0)
            QSKIP("giving a file to another user needs privileges this run lacks");
        break;
    }
    }
    // The mode, inode and owner are recorded before Listen. Afterwards they show that nothing was
    // removed or replaced.
    const mode_t modeBefore = modeOf(path_);
    struct stat before {};
    ::lstat(QFile::encodeName(path_).constData(), &before);

    auto served = listeningSocket();
    MyIPCSocket& socket = *served;
    QCOMPARE(socket.isListening(), listens);
    // A reason is given exactly when the socket does not listen.
    QCOMPARE(socket.unavailableReason().isEmpty(), listens);
    if (listens) {
        QVERIFY(isSocketFile(path_));
        return;
    }

    // Left alone: the same kind of thing at the path, the file and the link target intact.
    QCOMPARE(modeOf(path_), modeBefore);
    struct stat after {};
    ::lstat(QFile::encodeName(path_).constData(), &after);
    // The same inode means the entry was not deleted and recreated.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    if (occupant == Occupant::RegularFile || occupant == Occupant::SymbolicLink) {
        // For the link, the target's content is checked; modeOf and lstat already covered the link
        // itself.
        QFile kept(occupant == Occupant::RegularFile ? path_ : target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep me"));
    }
    // Listen's probe connects to the first copy and leaves, which that copy sees as a gone client.
    // Re-arming it then shows it still owns the path.
    if (occupant == Occupant::SecondCopy) {
        // The running copy still serves a client; its probe has come and gone.
        QX_TRY_COMPARE(firstCopy.LastErrorCode(), MyIPCSocket::kClientGoneError, kPeerTimeoutMs);
        firstCopy.Listen();
        QLocalSocket client;
        client.connectToServer(path_);
        QX_TRY_VERIFY(firstCopy.IsConnected(), kPeerTimeoutMs);
    }
    if (occupant == Occupant::OtherProgram) {
        otherProgram.kill();
        otherProgram.waitForFinished(kPeerTimeoutMs);
    }
}

// The raw descriptor never reads. Writing goes on until the socket drops the client or 200000
// lines, about 6 MB at 30 bytes each, have been written.
void TestTrackingSocket::clientThatStopsReadingIsDropped()
{
    auto served = listeningSocket();
    MyIPCSocket& socket = *served;
    const int fd = servedRawClient(socket);
    QVERIFY(fd >= 0);

    // Far more than the kernel buffers and the limit together.
    constexpr int kMaxLines = 200000;
    const QByteArray line = "21:07:30,123.45,12.34,Moon,*11";
    int written = 0;
    while (socket.IsConnected() && written < kMaxLines) {
        socket.Write(line);
        ++written;
    }
    ::close(fd);
    // Reaching the limit would mean the client was never dropped.
    QVERIFY2(written < kMaxLines, "a client that does not read is never dropped");
    QCOMPARE(socket.LastErrorCode(), MyIPCSocket::kClientGoneError);
}

void TestTrackingSocket::clientInputIsDiscarded()
{
    auto served = listeningSocket();
    MyIPCSocket& socket = *served;
    QLocalSocket client;
    client.connectToServer(path_);
    QX_TRY_VERIFY(socket.IsConnected(), kPeerTimeoutMs);

    // 256 KiB of input. bytesToWrite reaching 0 shows the socket took it all without the client
    // being dropped.
    client.write(QByteArray(256 * 1024, 'x'));
    QX_TRY_COMPARE(client.bytesToWrite(), qint64(0), kPeerTimeoutMs);
    socket.Write("still served");
    QCOMPARE(sockettest::take(client, 12), QByteArray("still served"));
    QVERIFY(socket.IsConnected());
}

void TestTrackingSocket::clientGoneDuringWrite()
{
    auto served = listeningSocket();
    MyIPCSocket& socket = *served;
    const int fd = servedRawClient(socket);
    QVERIFY(fd >= 0);

    // The client leaves; the socket learns it only while writing.
    ::close(fd);
    for (int line = 0; line < 100 && socket.IsConnected(); ++line)
        socket.Write(QByteArray(1024, 'x'));
    QX_TRY_COMPARE(socket.LastErrorCode(), MyIPCSocket::kClientGoneError, kPeerTimeoutMs);
    QVERIFY(!socket.IsConnected());
}

void TestTrackingSocket::connectServed(MyIPCSocket& socket, QLocalSocket& client)
{
    client.connectToServer(path_);
    QX_TRY_VERIFY(socket.IsConnected(), kPeerTimeoutMs);
}

// The leaving client's departure must be seen before Listen re-arms; then the next waiting client
// is served.
void TestTrackingSocket::handOver(MyIPCSocket& socket, QLocalSocket& leaving, QLocalSocket& next,
                                  const QByteArray& text)
{
    leaving.disconnectFromServer();
    QX_TRY_COMPARE(socket.LastErrorCode(), MyIPCSocket::kClientGoneError, kPeerTimeoutMs);
    socket.Listen();
    QX_TRY_VERIFY(socket.IsConnected(), kPeerTimeoutMs);
    socket.Write(text);
    QCOMPARE(sockettest::take(next, text.size()), text);
}

void TestTrackingSocket::waitingClientInputIsDiscarded()
{
    auto served = listeningSocket();
    MyIPCSocket& socket = *served;
    QLocalSocket first;
    connectServed(socket, first);

    // A client queued behind the served one sends megabytes: all of it is
    // taken from it and thrown away, never held.
    QLocalSocket second;
    second.connectToServer(path_);
    QVERIFY(second.waitForConnected(kPeerTimeoutMs));
    // 8 MiB from a client that is only waiting. The socket's held input is sampled every 2 ms
    // while it is being sent.
    constexpr qint64 kSent = 8 * 1024 * 1024;
    second.write(QByteArray(kSent, 'w'));
    qint64 mostHeld = 0;
    QDeadlineTimer deadline(kPeerTimeoutMs);
    while (second.bytesToWrite() > 0 && !deadline.hasExpired()) {
        QTest::qWait(2);
        mostHeld = qMax(mostHeld, socket.heldClientBytes());
    }
    // One last sample after 50 ms catches bytes read after the sender emptied its buffer.
    QTest::qWait(50);
    mostHeld = qMax(mostHeld, socket.heldClientBytes());
    QCOMPARE(second.bytesToWrite(), qint64(0));
    QVERIFY2(mostHeld <= MyIPCSocket::kClientReadBufferBytes, qPrintable(QString::number(mostHeld)));
    // Sending does not cost the client its place in the queue.
    QCOMPARE(socket.waitingClients(), 1);

    // It is still served in its turn.
    handOver(socket, first, second, "next");
}

void TestTrackingSocket::onlyAFewClientsWait()
{
    auto served = listeningSocket();
    MyIPCSocket& socket = *served;
    QLocalSocket first;
    connectServed(socket, first);

    constexpr int kCrowd = 12;
    std::vector<std::unique_ptr<QLocalSocket>> crowd;
    for (int i = 0; i < kCrowd; ++i) {
        crowd.push_back(std::make_unique<QLocalSocket>());
        crowd.back()->connectToServer(path_);
        QVERIFY(crowd.back()->waitForConnected(kPeerTimeoutMs));
        // A short pause between connects keeps the clients in the order they arrive.
        QTest::qWait(5);
    }
    // The first few wait; everyone after them is closed at once.
    for (int i = MyIPCSocket::kMaxWaitingClients; i < kCrowd; ++i)
        QX_TRY_COMPARE(crowd[i]->state(), QLocalSocket::UnconnectedState, kPeerTimeoutMs);
    QCOMPARE(socket.waitingClients(), MyIPCSocket::kMaxWaitingClients);
    for (int i = 0; i < MyIPCSocket::kMaxWaitingClients; ++i)
        QCOMPARE(crowd[i]->state(), QLocalSocket::ConnectedState);

    // One that leaves while waiting frees its place for a newcomer.
    crowd[0]->disconnectFromServer();
    QX_TRY_COMPARE(socket.waitingClients(), MyIPCSocket::kMaxWaitingClients - 1, kPeerTimeoutMs);
    QLocalSocket newcomer;
    newcomer.connectToServer(path_);
    QVERIFY(newcomer.waitForConnected(kPeerTimeoutMs));
    QX_TRY_COMPARE(socket.waitingClients(), MyIPCSocket::kMaxWaitingClients, kPeerTimeoutMs);
    // After 50 ms the newcomer is still connected, so it was not closed as being over the limit.
    QTest::qWait(50);
    QCOMPARE(newcomer.state(), QLocalSocket::ConnectedState);

    // The first waiting client is the next one served.
    handOver(socket, first, *crowd[1], "turn");
}

// A QCoreApplication-based main with no GUI; these tests need only the event loop.
QTEST_GUILESS_MAIN(TestTrackingSocket)
#include "tst_trackingsocket.moc"
