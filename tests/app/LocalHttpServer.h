/*
 * Serves fixed HTTP answers on the loopback address for tests. Construction starts listening on a
 * port the system picks. Each connection's bytes are gathered until the blank line that ends the
 * headers. The request path then selects a registered Answer, or a 404 with a short body, and the
 * headers go out at once. The body follows in equal pieces spaced by a timer, the server closes
 * the connection after the last piece, and a disconnect before that is counted as cut short.
 */
#pragma once
// A real HTTP/1.1 server on 127.0.0.1 for the update tests: each path answers
// with a status and a body, sent whole or in timed pieces; it counts the
// transfers that the client cut short.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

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
    };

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

private:
    void listen()
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, since one newConnection signal may stand for
            // several.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // The socket deletes itself on disconnect, which is why sendPiece holds it through
                // a QPointer.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            }
        });
        server_.listen(QHostAddress::LocalHost);
    }

    void readRequest(QTcpSocket* socket)
    {
        // A request may arrive over several reads, so bytes build up per socket until the header
        // end is seen; any request body is never read.
        QByteArray& buffer = pending_[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // The path is the second space-separated field of the request line, e.g. "GET /a/b
        // HTTP/1.1" gives "/a/b"; a line with no second field gives an empty path.
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        pending_.remove(socket);
        const QByteArray path = requestLine.value(1);
        requested_ << path;
        const Answer answer = answers_.value(path, Answer{404, "not here", 1, 0});
        // Shared by the disconnect handler and the whole chain of sendPiece calls, so the handler
        // can see whether the final piece went out.
        auto sentWhole = std::make_shared<bool>(false);
        connect(socket, &QTcpSocket::disconnected, this, [this, sentWhole] {
            if (!*sentWhole)
                ++cutShort_;
        });

        // Content-Length gives the whole body's size even when the body is sent in pieces, so a
        // client can tell that a piecewise body is still incomplete.
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\nContent-Length: "
                      + QByteArray::number(answer.body.size())
                      + "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n");
        sendPiece(socket, answer, 0, sentWhole);
    }

    void sendPiece(QPointer<QTcpSocket> socket, const Answer& answer, int index, std::shared_ptr<bool> sentWhole)
    {
        // Ends the chain once the client has gone; the disconnect handler has then already counted
        // the transfer as cut short.
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        // The piece size rounds up: a 10-byte body in 3 pieces gives size 4, sent as 4, 4 and 2
        // bytes.
        const int size = (answer.body.size() + answer.pieces - 1) / answer.pieces;
        socket->write(answer.body.mid(index * size, size));
        socket->flush();
        if (index + 1 < answer.pieces) {
            QTimer::singleShot(answer.pieceIntervalMs, this, [this, socket, answer, index, sentWhole] {
                sendPiece(socket, answer, index + 1, sentWhole);
            });
        } else {
            *sentWhole = true;
            // sentWhole is set before disconnecting, so the server's own close is not counted as
            // cut short.
            socket->disconnectFromHost();
        }
    }

    QTcpServer server_;
    QHash<QByteArray, Answer> answers_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QList<QByteArray> requested_;
    int cutShort_ = 0;
};
