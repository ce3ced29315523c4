#include "MyIPCSocket.h"

#include <QByteArray>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// How long the check of an existing socket waits for another copy to answer.
constexpr int kProbeTimeoutMs = 500;

enum class PathState { Free, OurStaleSocket, LiveSocket, NotOurs, Unreadable };

bool socketAnswers(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool answered = probe.waitForConnected(kProbeTimeoutMs);
    probe.abort();
    return answered;
}

// Looks at what is at the path without following a link.
PathState inspectPath(const QString& path)
{
    struct stat info {};
    const QByteArray nativePath = QFile::encodeName(path);
    if (::lstat(nativePath.constData(), &info) != 0)
        return errno == ENOENT ? PathState::Free : PathState::Unreadable;
    if (!S_ISSOCK(info.st_mode) || info.st_uid != ::getuid())
        return PathState::NotOurs;
    return socketAnswers(path) ? PathState::LiveSocket : PathState::OurStaleSocket;
}

}  // namespace

MyIPCSocket::MyIPCSocket(QObject* parent) : QObject(parent) {}

MyIPCSocket::~MyIPCSocket()
{
    if (client_)
        client_->disconnect(this);
    for (const QPointer<QLocalSocket>& client : waiting_) {
        if (client)
            client->disconnect(this);
    }
}

void MyIPCSocket::setPath(const QString& path)
{
    path_ = path;
}

QString MyIPCSocket::path() const
{
    return path_;
}

void MyIPCSocket::Listen()
{
    if (server_ != nullptr) {
        // Re-arm after the client has gone; a client being served stays.
        if (IsConnected())
            return;
        armed_ = true;
        lastErrorCode_ = 0;
        // A client that connected meanwhile is taken from the event loop, so the
        // line that re-arms goes only to clients connected before it.
        QMetaObject::invokeMethod(this, &MyIPCSocket::takeWaitingClient, Qt::QueuedConnection);
        return;
    }

    switch (inspectPath(path_)) {
    case PathState::Free:
        break;
    case PathState::OurStaleSocket:
        if (::unlink(QFile::encodeName(path_).constData()) != 0 && errno != ENOENT) {
            unavailableReason_ = QStringLiteral("the old socket %1 could not be removed").arg(path_);
            return;
        }
        break;
    case PathState::LiveSocket:
        unavailableReason_ = QStringLiteral("%1 is in use by another running copy").arg(path_);
        return;
    case PathState::NotOurs:
        unavailableReason_ = QStringLiteral("%1 is taken by something that is not our socket").arg(path_);
        return;
    case PathState::Unreadable:
        unavailableReason_ = QStringLiteral("%1 cannot be checked").arg(path_);
        return;
    }

    // Bound right at the path, owner-only through the file-creation mask: a
    // file that appeared there since the check makes the listen fail instead
    // of being replaced (Qt's access options would rename over it).
    auto* server = new QLocalServer(this);
    const mode_t previousMask = ::umask(S_IRWXG | S_IRWXO);
    const bool listening = server->listen(path_);
    ::umask(previousMask);
    if (!listening) {
        unavailableReason_ = QStringLiteral("%1 cannot listen: %2").arg(path_, server->errorString());
        delete server;
        return;
    }
    server_ = server;
    unavailableReason_.clear();
    armed_ = true;
    connect(server_, &QLocalServer::newConnection, this, &MyIPCSocket::acceptClients);
}

// Every new client is taken from the server's queue at once, so that what it
// sends is discarded from the start; it then waits in our own short queue.
void MyIPCSocket::acceptClients()
{
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        waiting_.removeAll(nullptr);
        if (waiting_.size() >= kMaxWaitingClients) {
            client->abort();
            client->deleteLater();
            continue;
        }
        client->setReadBufferSize(kClientReadBufferBytes);
        connect(client, &QLocalSocket::readyRead, client, [client] { client->skip(client->bytesAvailable()); });
        // One that leaves while it waits frees its place.
        connect(client, &QLocalSocket::disconnected, this, [this, client] {
            if (waiting_.removeAll(client) > 0)
                client->deleteLater();
        });
        client->skip(client->bytesAvailable());
        waiting_.append(client);
    }
    takeWaitingClient();
}

void MyIPCSocket::takeWaitingClient()
{
    waiting_.removeAll(nullptr);
    if (!armed_ || server_ == nullptr || client_ || waiting_.isEmpty())
        return;
    QLocalSocket* client = waiting_.takeFirst();
    armed_ = false;
    client_ = client;
    connect(client, &QLocalSocket::disconnected, this, &MyIPCSocket::clientLeft);
    Event_Connected();
    emit clientConnected();
    // A client that left while it waited in the queue is gone at once.
    if (client_ == client && client->state() != QLocalSocket::ConnectedState)
        clientLeft();
}

void MyIPCSocket::clientLeft()
{
    if (!client_)
        return;
    QLocalSocket* client = client_;
    client_ = nullptr;
    client->disconnect(this);
    client->deleteLater();
    lastErrorCode_ = kClientGoneError;
    Event_Error();
    emit clientGone();
}

void MyIPCSocket::dropClient()
{
    if (!client_)
        return;
    QLocalSocket* client = client_;
    client->disconnect(this);
    client->abort();
    clientLeft();
}

bool MyIPCSocket::IsConnected() const
{
    return client_ && client_->state() == QLocalSocket::ConnectedState;
}

int MyIPCSocket::LastErrorCode() const
{
    return lastErrorCode_;
}

void MyIPCSocket::Flush()
{
    if (IsConnected())
        client_->flush();
}

void MyIPCSocket::Write(const QByteArray& data)
{
    if (!IsConnected())
        return;
    client_->write(data);
    client_->flush();
    // A client that has gone during the write is already reported.
    if (client_ && client_->bytesToWrite() > kMaxUnreadBytes)
        dropClient();
}

bool MyIPCSocket::isListening() const
{
    return server_ != nullptr;
}

QString MyIPCSocket::unavailableReason() const
{
    return unavailableReason_;
}

int MyIPCSocket::waitingClients() const
{
    int count = 0;
    for (const QPointer<QLocalSocket>& client : waiting_)
        count += client && client->state() == QLocalSocket::ConnectedState ? 1 : 0;
    return count;
}

qint64 MyIPCSocket::heldClientBytes() const
{
    qint64 held = 0;
    if (server_ != nullptr) {
        // Every client socket, also one still in the server's own queue, is its child.
        for (const QLocalSocket* client : server_->findChildren<QLocalSocket*>())
            held += client->bytesAvailable();
    }
    return held;
}

void MyIPCSocket::Event_Connected()
{
    gSendIPCDataNow = true;
}

void MyIPCSocket::Event_Error()
{
    // The code matters only to the next tracking line, which re-arms on 102.
    (void)LastErrorCode();
}
