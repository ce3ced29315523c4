#pragma once
// One tracking endpoint: a local stream socket listening at a file-system path
// (trackers connect to /tmp/QuorvaneSock1 and /tmp/QuorvaneSock2) and serving
// one client at a time.
//
// What a client reads is the stream of tracking lines, with nothing between
// them, for example
//   21:07:30,123.45,12.34,Moon,*1121:07:35,123.47,12.36,Moon,*1D
// and, when a tracking window closes, "Quorvane Tracking Window Closed".
// A line ends after the "*" and its two hexadecimal digits (see TrackingOutput.h).
//
// States: listening (the next client is taken), connected (one client served;
// a further client waits unserved in the queue), gone (the served client left:
// LastErrorCode() is 102 until Listen() re-arms the socket, which the next
// tracking line does). The server itself keeps listening from the first
// Listen() to the end, so the path stays ours.
//
// Safety: the socket file is created owner-only. Before the first listen the
// path is looked at without following links: another copy's live socket, a
// file, a link or another user's socket is left alone and the endpoint stays
// unavailable (see unavailableReason()); only a stale socket of our own user
// is removed. A client that stops reading is dropped once its unread data
// passes kMaxUnreadBytes. What any client sends, the served one or one
// waiting behind it, is discarded as it arrives, never buffered beyond
// kClientReadBufferBytes; at most kMaxWaitingClients wait, further ones are
// closed at once.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QByteArray;
class QLocalServer;
class QLocalSocket;

class MyIPCSocket : public QObject
{
    Q_OBJECT

public:
    // Last error code after the served client has gone; the one code that re-arms.
    static constexpr int kClientGoneError = 102;
    // Data a client may leave unread before it is dropped.
    static constexpr qint64 kMaxUnreadBytes = 16 * 1024;
    // Clients that may wait behind the one served.
    static constexpr int kMaxWaitingClients = 4;
    // What the socket layer may hold of a client's input before it is discarded.
    static constexpr qint64 kClientReadBufferBytes = 4 * 1024;

    explicit MyIPCSocket(QObject* parent = nullptr);
    ~MyIPCSocket() override;

    // Set by Event_Connected; read and cleared by the tracking windows' ticks.
    bool gSendIPCDataNow = false;

    void setPath(const QString& path);
    QString path() const;

    // First call: checks the path and starts listening. Later calls (after
    // code 102) re-arm: the next waiting or new client is taken.
    void Listen();
    bool IsConnected() const;
    int LastErrorCode() const;
    void Flush();
    void Write(const QByteArray& data);

    // True once the socket file is ours and listening.
    bool isListening() const;
    // Why the path could not be used; empty when listening or not yet tried.
    QString unavailableReason() const;
    // Clients waiting behind the one served.
    int waitingClients() const;
    // Input of every client, served or waiting, that the program holds unread.
    qint64 heldClientBytes() const;

    // The socket's Connected and Error events.
    void Event_Connected();
    void Event_Error();

signals:
    // A client has been taken (after Event_Connected) or has gone (after Event_Error).
    void clientConnected();
    void clientGone();

private:
    void acceptClients();
    void takeWaitingClient();
    void clientLeft();
    void dropClient();

    QString path_;
    QString unavailableReason_;
    QLocalServer* server_ = nullptr;
    QPointer<QLocalSocket> client_;
    QList<QPointer<QLocalSocket>> waiting_;
    bool armed_ = false;
    int lastErrorCode_ = 0;
};
