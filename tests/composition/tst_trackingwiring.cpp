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
            QTRY_VERIFY_WITH_TIMEOUT(channel.socket->IsConnected(), kPeerTimeoutMs);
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
