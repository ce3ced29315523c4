#pragma once
// A real HTTP/1.1 server on 127.0.0.1 for the update tests: each path answers
// with a status and a body, sent whole or in timed pieces, and optionally a
// long (or endless) run of filler bytes after it, produced only as fast as the
// client takes them; it counts the transfers that the client cut short and the
// bytes it sent. ServerThread runs one on a thread of its own, so that it keeps
// sending while the test's own thread is busy.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

class LocalHttpServer : public QObject
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        int pieces = 1;             // the body is sent in this many pieces
        int pieceIntervalMs = 0;    // between pieces
        // Filler bytes after the body, sent as the client takes them; -1 sends
        // them without end (and no Content-Length).
        qint64 streamedBytes = 0;
    };

    static constexpr qint64 kStreamChunk = 256 * 1024;

    LocalHttpServer() { listen(); }

    bool listening() const { return server_.isListening(); }
    QString address(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    void answer(const QByteArray& path, const Answer& answer) { answers_.insert(path, answer); }
    QList<QByteArray> requestedPaths() const { return requested_; }
    // Transfers whose client closed the connection before the whole body was sent.
    int transfersCutShort() const { return cutShort_; }
    // Every byte of the answers' bodies written so far.
    qint64 bodyBytesSent() const { return bodyBytesSent_; }

private:
    void listen()
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            }
        });
        server_.listen(QHostAddress::LocalHost);
    }

    void readRequest(QTcpSocket* socket)
    {
        QByteArray& buffer = pending_[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        pending_.remove(socket);
        const QByteArray path = requestLine.value(1);
        requested_ << path;
        const Answer answer = answers_.value(path, Answer{404, "not here", 1, 0});
        auto sentWhole = std::make_shared<bool>(false);
        connect(socket, &QTcpSocket::disconnected, this, [this, sentWhole] {
            if (!*sentWhole)
                ++cutShort_;
        });

        const QByteArray length = answer.streamedBytes < 0
                                      ? QByteArray()
                                      : "Content-Length: " + QByteArray::number(answer.body.size() + answer.streamedBytes)
                                            + "\r\n";
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\n" + length
                      + "Content-Type: application/octet-stream\r\nConnection: close\r\n\r\n");
        sendPiece(socket, answer, 0, sentWhole);
    }

    void sendPiece(QPointer<QTcpSocket> socket, const Answer& answer, int index, std::shared_ptr<bool> sentWhole)
    {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        const int size = (answer.body.size() + answer.pieces - 1) / answer.pieces;
        const QByteArray piece = answer.body.mid(index * size, size);
        socket->write(piece);
        bodyBytesSent_ += piece.size();
        socket->flush();
        if (index + 1 < answer.pieces) {
            QTimer::singleShot(answer.pieceIntervalMs, this, [this, socket, answer, index, sentWhole] {
                sendPiece(socket, answer, index + 1, sentWhole);
            });
        } else if (answer.streamedBytes != 0) {
            stream(socket, answer.streamedBytes, sentWhole);
        } else {
            *sentWhole = true;
            socket->disconnectFromHost();
        }
    }

    // Keeps about one chunk waiting in the socket until the filler is all sent.
    void stream(QTcpSocket* socket, qint64 bytes, std::shared_ptr<bool> sentWhole)
    {
        auto left = std::make_shared<qint64>(bytes);
        auto topUp = [this, socket, left, sentWhole] {
            if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() >= kStreamChunk)
                return;
            if (*left == 0) {
                *sentWhole = true;
                socket->disconnectFromHost();
                return;
            }
            const qint64 size = *left < 0 ? kStreamChunk : qMin(*left, kStreamChunk);
            socket->write(QByteArray(static_cast<int>(size), 'f'));
            bodyBytesSent_ += size;
            if (*left > 0)
                *left -= size;
        };
        connect(socket, &QTcpSocket::bytesWritten, this, topUp);
        topUp();
    }

    QTcpServer server_;
    QHash<QByteArray, Answer> answers_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QList<QByteArray> requested_;
    std::atomic<int> cutShort_{0};
    std::atomic<qint64> bodyBytesSent_{0};
};

// A LocalHttpServer living on its own thread. Answers are set before the
// client starts; the counters may be read at any time.
class ServerThread
{
public:
    ServerThread()
    {
        thread_.start();
        QMetaObject::invokeMethod(
            &anchor_,
            [this] {
                server_ = new LocalHttpServer;
                root_ = server_->address(QString());
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServerThread()
    {
        QMetaObject::invokeMethod(
            &anchor_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    LocalHttpServer& server() { return *server_; }
    QString address(const QString& path) const { return root_ + path; }
    void answer(const QByteArray& path, const LocalHttpServer::Answer& answer)
    {
        QMetaObject::invokeMethod(
            &anchor_, [this, path, answer] { server_->answer(path, answer); }, Qt::BlockingQueuedConnection);
    }

private:
    struct Anchor : QObject {
        explicit Anchor(QThread* thread) { moveToThread(thread); }
    };
    QThread thread_;
    Anchor anchor_{&thread_};
    LocalHttpServer* server_ = nullptr;
    QString root_;
};
