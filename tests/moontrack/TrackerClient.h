#pragma once
// A tracking program's side of a tracking socket, for the Moon Track window
// tests: a real QLocalSocket client on the socket's (temporary) path. What it
// reads is taken off the front of the stream as a test expects it
// (SocketTestSupport.h); whatever came after stays for the next expectation.

#include <QLocalSocket>
#include <QtTest>

#include "MyIPCSocket.h"
#include "SocketTestSupport.h"
#include "WaitFor.h"

class TrackerClient {
public:
    // Connects to the socket and waits until the program's side sees it.
    void connectTo(const MyIPCSocket* server)
    {
        socket_.connectToServer(server->path());
        QVERIFY(socket_.waitForConnected(sockettest::kPeerTimeoutMs));
        QX_TRY_VERIFY(server->IsConnected(), sockettest::kPeerTimeoutMs);
    }

    // The next count bytes (waited for).
    QByteArray take(qsizetype count) { return sockettest::take(socket_, count); }
    // The next tracking line (waited for).
    QByteArray takeLine() { return sockettest::takeLine(socket_); }
    // The number of whole lines that came: at least atLeast (waited for),
    // and any more within the quiet time after them.
    int linesTillQuiet(int atLeast) { return int(sockettest::takeLinesTillQuiet(socket_, atLeast).size()); }
    // Whatever came within the quiet time: empty when the program sent nothing.
    QByteArray rest() { return sockettest::takeRest(socket_); }

private:
    QLocalSocket socket_;
};
