// Where the program's tracking sockets listen, through the same wiring
// start-up uses: registerSubsystems fills the start-up step, which makes the
// two sockets in the socket folder (a temporary one here, /tmp otherwise).
#include "AppHooks.h"
#include "Dialogs.h"
#include "GlobalsModule.h"
#include "MyIPCSocket.h"
#include "SocketTestSupport.h"
#include "Subsystems.h"
#include "TestEnvironment.h"
#include "TrackingHooks.h"
#include "WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

using sockettest::kPeerTimeoutMs;

class TrackingWiringTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        TrackingHooks::stopIPCSockets();
        TrackingHooks::setSocketFolderForTesting(QString());
    }

    // Trackers find the program at /tmp/QuorvaneSock1 and /tmp/QuorvaneSock2.
    void defaultFolderIsTmp()
    {
        QCOMPARE(TrackingHooks::socketFolder(), QStringLiteral("/tmp"));
        TrackingHooks::setSocketFolderForTesting(QStringLiteral("/elsewhere"));
        QCOMPARE(TrackingHooks::socketFolder(), QStringLiteral("/elsewhere"));
        TrackingHooks::setSocketFolderForTesting(QString());
        QCOMPARE(TrackingHooks::socketFolder(), QStringLiteral("/tmp"));
    }

    void startUpListensAtBothNamesInTheFolder()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        TrackingHooks::setSocketFolderForTesting(folder.path());
        qx::DialogTestDouble dialogs;

        AppHooks::Hooks hooks;
        registerSubsystems(hooks);
        QVERIFY(hooks.startIPCSockets);
        hooks.startIPCSockets();

        QCOMPARE(dialogs.messages(), QStringList());
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
                 QStringList({QStringLiteral("QuorvaneSock1"), QStringLiteral("QuorvaneSock2")}));
        // A tracker on each name reaches the socket of that name.
        const struct {
            const char* name;
            MyIPCSocket* socket;
        } channels[] = {{"QuorvaneSock1", GlobalsModule::Sock1}, {"QuorvaneSock2", GlobalsModule::Sock2}};
        for (const auto& channel : channels) {
            QVERIFY(channel.socket != nullptr && channel.socket->isListening());
            QLocalSocket tracker;
            tracker.connectToServer(QDir(folder.path()).filePath(QString::fromLatin1(channel.name)));
            QVERIFY2(tracker.waitForConnected(kPeerTimeoutMs), channel.name);
            QX_TRY_VERIFY(channel.socket->IsConnected(), kPeerTimeoutMs);
        }
    }

    // A second copy started by mistake while the first serves: it finds
    // both paths in use, says so once, and leaves them alone; when it stops
    // its sockets (as it does at its quit), the first copy's socket files
    // stay and a tracker still reaches the first copy on each.
    void secondCopyLeavesTheServingCopysSockets()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QDir sockets(folder.path());
        MyIPCSocket firstCopy[2];
        const QString names[] = {TrackingHooks::kSock1Name, TrackingHooks::kSock2Name};
        for (int i = 0; i < 2; ++i) {
            firstCopy[i].setPath(sockets.filePath(names[i]));
            firstCopy[i].Listen();
            QVERIFY(firstCopy[i].isListening());
        }

        TrackingHooks::setSocketFolderForTesting(folder.path());
        qx::DialogTestDouble dialogs;
        AppHooks::Hooks hooks;
        registerSubsystems(hooks);
        hooks.startIPCSockets();
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(!GlobalsModule::Sock1->isListening());
        QVERIFY(!GlobalsModule::Sock2->isListening());
        TrackingHooks::stopIPCSockets();

        for (int i = 0; i < 2; ++i) {
            const QString path = sockets.filePath(names[i]);
            QVERIFY2(sockettest::isSocketFile(path), qPrintable(names[i] + QStringLiteral(" was removed")));
            // The second copy's look at the path came and went while it started.
            QX_TRY_COMPARE(firstCopy[i].LastErrorCode(), MyIPCSocket::kClientGoneError, kPeerTimeoutMs);
            firstCopy[i].Listen();
            QLocalSocket tracker;
            tracker.connectToServer(path);
            QVERIFY2(tracker.waitForConnected(kPeerTimeoutMs), qPrintable(names[i]));
            QX_TRY_VERIFY(firstCopy[i].IsConnected(), kPeerTimeoutMs);
            firstCopy[i].Write("served");
            QCOMPARE(sockettest::take(tracker, 6), QByteArray("served"));
        }
    }
};

int main(int argc, char* argv[])
{
    qxtest::TestEnvironment environment;
    QApplication app(argc, argv);
    TrackingWiringTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trackingwiring.moc"
