#pragma once
// A tracking program's side of a tracking socket, for the Moon Track window
// tests: a real QLocalSocket client on the socket's (temporary) path. The
// program sends from its event loop, so reads wait for what a test expects
// and then take whatever else comes at once.

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QtTest>

#include "MyIPCSocket.h"

class TrackerClient {
public:
    static constexpr int kTimeoutMs = 5000;

    // Connects to the socket and waits until the program's side sees it.
    void connectTo(const MyIPCSocket* server)
    {
        socket_.connectToServer(server->path());
        QVERIFY(socket_.waitForConnected(kTimeoutMs));
        QTRY_VERIFY_WITH_TIMEOUT(server->IsConnected(), kTimeoutMs);
    }

    // Everything received: at least atLeast bytes (waited for), then
    // whatever else comes at once.
    QByteArray received(qsizetype atLeast = 0)
    {
        QByteArray all;
        readUntil(all, [&all, atLeast] { return all.size() >= atLeast; });
        drain(all);
        return all;
    }

    // The number of tracking lines received, at least atLeast (waited for).
    int linesReceived(int atLeast = 0)
    {
        QByteArray all;
        readUntil(all, [&all, atLeast] { return lineCount(all) >= atLeast; });
        drain(all);
        return lineCount(all);
    }

private:
    static int lineCount(const QByteArray& bytes) { return int(bytes.count(",Moon,*")); }

    template <class Done>
    void readUntil(QByteArray& all, Done done)
    {
        QDeadlineTimer deadline(kTimeoutMs);
        while (!done() && !deadline.hasExpired()) {
            QTest::qWait(10);
            all += socket_.readAll();
        }
    }
    void drain(QByteArray& all)
    {
        QTest::qWait(20);
        while (socket_.bytesAvailable() > 0 || socket_.waitForReadyRead(50)) {
            all += socket_.readAll();
        }
    }

    QLocalSocket socket_;
};
