// The Noise Source Track window's tracking output, read by real clients on
// two local sockets at temporary paths: the line at open, the schedule, a
// client connecting, a change of source or of the custom marker, the closing
// notice, and AZEL.DAT failing.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocalSocket>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>

#include "Dialogs.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "MyIPCSocket.h"
#include "PrefsModule.h"
#include "RSourceWin.h"
#include "RSourceWinDriver.h"
#include "SmallRealtimeWin.h"
#include "SocketTestSupport.h"
#include "TestEnvironment.h"
#include "TrackingHooks.h"
#include "UtcClock.h"
#include "WaitFor.h"

namespace G = GlobalsModule;

namespace {

using sockettest::kPeerTimeoutMs;
const QByteArray kClosedNotice("Quorvane Tracking Window Closed");

QDateTime at(int hour, int minute, int second)
{
    return QDateTime(QDate(2000, 1, 1), QTime(hour, minute, second), Qt::UTC);
}

}  // namespace

class RSourceWinTrackingTest : public QObject {
    Q_OBJECT
private:
    rsourcetest::Fixture fixture_;

    QString socketPath(int n) const { return fixture_.path() + QStringLiteral("/sock%1").arg(n); }

    // A client on socket n (1 or 2), taken by the program.
    std::unique_ptr<QLocalSocket> connectClient(int n)
    {
        auto client = std::make_unique<QLocalSocket>();
        client->connectToServer(socketPath(n));
        MyIPCSocket* server = n == 1 ? G::Sock1 : G::Sock2;
        if (!sockettest::waitUntil([server] { return server->IsConnected(); })) {
            qWarning("client not taken");
        }
        return client;
    }
    // The lines the client receives, taken off the front of its stream: the
    // ones it is expected to get (waited for, however busy the machine), and
    // any more that come in the quiet time after them.
    static QStringList received(QLocalSocket& client, int expected = 0)
    {
        QStringList lines;
        for (const QByteArray& line : sockettest::takeLinesTillQuiet(client, expected)) {
            lines << QString::fromUtf8(line);
        }
        return lines;
    }
    // The closing notice, waited for and taken off the front.
    static QByteArray notice(QLocalSocket& client) { return sockettest::take(client, kClosedNotice.size()); }
    void tickAt(RSourceWin* w, const QDateTime& instant)
    {
        fixture_.now = instant;
        w->CalcTimer_Action();
    }
    static RSourceWin* openWindow() { return rsourcetest::Fixture::openWindow(); }

private slots:
    void init()
    {
        fixture_.setUp(at(12, 0, 0));
        TrackingHooks::startIPCSockets(socketPath(1), socketPath(2));
        QVERIFY(G::Sock1->isListening());
        QVERIFY(G::Sock2->isListening());
    }
    void cleanup()
    {
        if (SmallRealtimeWin* moonTrack = SmallRealtimeWin::openInstance()) {
            moonTrack->close();
        }
        rsourcetest::Fixture::closeWindow();
        TrackingHooks::stopIPCSockets();
        fixture_.tearDown();
    }

    // Open with the Moon and the interval 15: a line at once, then two
    // identical lines in each second 00, 15, 30, 45. Source: the Moon Track
    // issue's worked lines for 2000-01-01 at 40 N 75 W ("12:00:00,159.03,
    // 35.99,Moon,*18", "12:00:15,159.11,36.01,Moon,*1D"), with this window's
    // name "MOON" and its checksum worked by hand.
    void lineAtOpenThenTheSchedule()
    {
        std::unique_ptr<QLocalSocket> client = connectClient(1);
        RSourceWin* w = openWindow();
        tickAt(w, at(12, 0, 0));  // owed line and scheduled line
        tickAt(w, at(12, 0, 0));  // scheduled line again
        tickAt(w, at(12, 0, 1));
        tickAt(w, at(12, 0, 14));
        tickAt(w, at(12, 0, 15));
        tickAt(w, at(12, 0, 15));
        const QString first = QStringLiteral("12:00:00,159.03,35.99,MOON,*38");
        const QString fifteen = QStringLiteral("12:00:15,159.11,36.01,MOON,*3D");
        QCOMPARE(received(*client, 5), QStringList({first, first, first, fifteen, fifteen}));
    }

    // With the interval 0 nothing goes out, whatever changes; once an
    // interval is chosen the owed line goes out at once.
    void intervalZeroSendsNothing()
    {
        G::gTrackingInterval = 0;
        std::unique_ptr<QLocalSocket> client = connectClient(2);
        RSourceWin* w = openWindow();
        tickAt(w, at(12, 0, 0));
        w->TauButton()->setChecked(true);
        tickAt(w, at(12, 0, 5));
        std::unique_ptr<QLocalSocket> other = connectClient(1);
        tickAt(w, at(12, 0, 6));
        QCOMPARE(received(*client), QStringList());
        QCOMPARE(received(*other), QStringList());
        G::gTrackingInterval = 5;
        tickAt(w, at(12, 0, 7));
        const QStringList lines = received(*client, 1);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(QStringLiteral("12:00:07,")));
        QVERIFY(lines.first().contains(QStringLiteral(",Taurus A,")));
        QCOMPARE(received(*other, 1).size(), 1);
    }

    // A client that connects gets a line at the next tick, in a second that is not due.
    void connectingClientGetsALineAtOnce()
    {
        RSourceWin* w = openWindow();
        tickAt(w, at(12, 0, 1));  // the line owed since opening, to nobody
        std::unique_ptr<QLocalSocket> client = connectClient(2);
        QVERIFY(G::Sock2->gSendIPCDataNow);
        tickAt(w, at(12, 0, 2));
        QVERIFY(!G::Sock2->gSendIPCDataNow);
        tickAt(w, at(12, 0, 3));
        const QStringList lines = received(*client, 1);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(QStringLiteral("12:00:02,")));
    }

    // A change of source, or of the custom marker's pixel, sends a line at
    // once; an accepted position within the same pixel does not; nor does
    // bringing the window to the front.
    void changesThatSendAtOnce()
    {
        std::unique_ptr<QLocalSocket> client = connectClient(1);
        RSourceWin* w = openWindow();
        tickAt(w, at(12, 0, 1));
        QCOMPARE(received(*client, 1).size(), 1);

        w->CygButton()->setChecked(true);
        tickAt(w, at(12, 0, 2));
        tickAt(w, at(12, 0, 2));
        QStringList lines = received(*client, 1);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().contains(QStringLiteral(",Cygnus A,")));

        w->CustomButton()->setChecked(true);
        tickAt(w, at(12, 0, 3));
        lines = received(*client, 1);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().contains(QStringLiteral(",Custom,")));

        // A click at the map's middle: 12 h 0, another pixel.
        QTest::mouseClick(w->RadioSkyCanvas(), Qt::LeftButton, {}, QPoint(180, 90));
        tickAt(w, at(12, 0, 4));
        QCOMPARE(received(*client, 1).size(), 1);

        // Typing alone sends nothing; accepting a position on another pixel does.
        w->RAField()->setFocus(Qt::MouseFocusReason);
        w->RAField()->selectAll();
        QTest::keyClicks(w->RAField(), QStringLiteral("6"));
        tickAt(w, at(12, 0, 4));
        QCOMPARE(received(*client).size(), 0);
        QTest::keyClick(w->RAField(), Qt::Key_Return);
        tickAt(w, at(12, 0, 4));
        QCOMPARE(received(*client, 1).size(), 1);
        QTest::mouseClick(w->RadioSkyCanvas(), Qt::LeftButton, {}, QPoint(180, 90));
        tickAt(w, at(12, 0, 4));
        QCOMPARE(received(*client, 1).size(), 1);

        // 12.01 h lies on the same column.
        w->RAField()->setFocus(Qt::MouseFocusReason);
        w->RAField()->selectAll();
        QTest::keyClicks(w->RAField(), QStringLiteral("12.01"));
        QTest::keyClick(w->RAField(), Qt::Key_Return);
        QCOMPARE(w->acceptedRAText(), QStringLiteral("12.01"));
        tickAt(w, at(12, 0, 5));
        QCOMPARE(received(*client).size(), 0);

        QEvent activation(QEvent::ActivationChange);
        QApplication::setActiveWindow(w);
        QCoreApplication::sendEvent(w, &activation);
        tickAt(w, at(12, 0, 6));
        QCOMPARE(received(*client).size(), 0);
    }

    // The clock repeating a due second: every tick in it sends; going back
    // owes nothing.
    void clockRepeatsAndStepsBack()
    {
        std::unique_ptr<QLocalSocket> client = connectClient(1);
        RSourceWin* w = openWindow();
        tickAt(w, at(12, 0, 29));
        QCOMPARE(received(*client, 1).size(), 1);
        for (int i = 0; i < 3; ++i) {
            tickAt(w, at(12, 0, 30));
        }
        QCOMPARE(received(*client, 3).size(), 3);
        tickAt(w, at(12, 0, 20));
        tickAt(w, at(12, 0, 21));
        QCOMPARE(received(*client).size(), 0);
    }

    // A new client at every tick, the one before leaving. A client that
    // comes after another has left is taken at the next line that goes out
    // (a due second at the latest), and gets a line of its own at once then.
    void aClientAtEveryTick()
    {
        G::gTrackingInterval = 5;
        RSourceWin* w = openWindow();
        int second = 1;
        tickAt(w, at(12, 0, second));
        for (int n = 0; n < 6; ++n) {
            QLocalSocket client;
            client.connectToServer(socketPath(1));
            QStringList lines;
            const int firstSecond = second + 1;
            while (lines.isEmpty() && second < firstSecond + 6) {
                ++second;
                tickAt(w, at(12, 0, second));
                tickAt(w, at(12, 0, second));
                lines = received(client);
            }
            QVERIFY2(!lines.isEmpty(), qPrintable(QStringLiteral("client %1").arg(n)));
            client.disconnectFromServer();
            QX_TRY_COMPARE(G::Sock1->LastErrorCode(), MyIPCSocket::kClientGoneError, kPeerTimeoutMs);
        }
    }

    // Closing tells a connected client, and only a connected one.
    void closingNotice()
    {
        std::unique_ptr<QLocalSocket> client = connectClient(2);
        RSourceWin* w = openWindow();
        tickAt(w, at(12, 0, 1));
        QCOMPARE(received(*client, 1).size(), 1);
        w->close();
        QCOMPARE(notice(*client), kClosedNotice);
        QVERIFY(!G::Sock1->IsConnected());
    }

    // AZEL.DAT that cannot be written is reported once, and the lines still
    // reach the sockets.
    void unwritableAzelReportedOnce()
    {
        // A folder stands where AZEL.DAT would be written.
        QVERIFY(QDir(fixture_.path()).mkdir(QStringLiteral("AZEL.DAT")));
        G::gAZELdat = true;
        qx::DialogTestDouble dialogs;
        std::unique_ptr<QLocalSocket> client = connectClient(1);
        RSourceWin* w = openWindow();
        for (int second = 0; second < 31; ++second) {
            tickAt(w, at(12, 0, second));
        }
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(received(*client, 4).size(), 4);  // at once, then at 0, 15 and 30
        G::gAZELdat = false;
    }

    // With the program folder writable, AZEL.DAT holds the last line and CR LF.
    void azelHoldsTheLastLine()
    {
        G::gAZELdat = true;
        RSourceWin* w = openWindow();
        tickAt(w, at(12, 0, 0));
        QFile azel(fixture_.path() + QStringLiteral("/AZEL.DAT"));
        QVERIFY(azel.open(QIODevice::ReadOnly));
        QCOMPARE(azel.readAll(), QByteArray("12:00:00,159.03,35.99,MOON,*38\r\n"));
        G::gAZELdat = false;
    }

    // While this window is open the Moon Track window sends nothing and
    // leaves a connecting client to this window; once it closes, the Moon
    // Track window sends again, starting with the line it owes since it opened.
    void moonTrackStaysSilentMeanwhile()
    {
        G::gTrackOnlyDuringTXPeriods = false;
        SmallRealtimeWin::showWindow();
        SmallRealtimeWin* moonTrack = SmallRealtimeWin::openInstance();
        QVERIFY(moonTrack != nullptr);
        qxtest::holdOwnTimers(moonTrack);  // its ticks come from this test only
        RSourceWin* w = openWindow();
        std::unique_ptr<QLocalSocket> client = connectClient(1);
        fixture_.now = at(12, 0, 15);
        moonTrack->CalcTimer_Action();
        QCOMPARE(received(*client), QStringList());
        QVERIFY(G::Sock1->gSendIPCDataNow);  // left for this window
        tickAt(w, at(12, 0, 16));
        QStringList lines = received(*client, 1);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().endsWith(QStringLiteral(",MOON,*") + lines.first().right(2)));
        w->close();
        // The Moon Track window ticks before the tracker reads: its line
        // stands right behind the notice in the stream.
        fixture_.now = at(12, 0, 17);
        moonTrack->CalcTimer_Action();
        QCOMPARE(notice(*client), kClosedNotice);
        lines = received(*client, 1);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().contains(QStringLiteral(",Moon,")));
        moonTrack->close();
    }
};

QXTEST_ISOLATED_MAIN(RSourceWinTrackingTest)
#include "tst_rsourcewintracking.moc"
