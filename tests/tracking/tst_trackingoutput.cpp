// The tracking line, its checksum and its channels: real clients on
// temporary socket paths and AZEL.DAT in a temporary folder.
#include "Dialogs.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "MyIPCSocket.h"
#include "SocketTestSupport.h"
#include "TestEnvironment.h"
#include "TrackingHooks.h"
#include "TrackingOutput.h"
#include "WaitFor.h"

#include <QDeadlineTimer>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <stdexcept>

using sockettest::kPeerTimeoutMs;

namespace {

// A file that cannot be opened, whether absent or a directory, gives an empty array. A test
// comparing it with expected bytes then fails instead of throwing.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Every slot gets its own temporary folder from init. cleanup resets the process-wide state that
// the wiring slots change, so no slot depends on the order in which the slots run.
class TestTrackingOutput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void trackingLine_data();
    void trackingLine();
    void checksum_data();
    void checksum();
    void linesFollowOneAnotherOnBothSockets();
    void secondSocketAlone();
    void closingNoticeGoesToConnectedSocketsOnly();
    void goneClientIsReplacedAtTheNextLine();
    void azelDatHoldsTheLatestLine();
    void nothingObservableWithoutChannels();
    void azelFailureReportedOnceUntilSuccess();
    void reportNeverOpensInsideAnother();
    void programWiring();
    void takenPathsReportedInOneBox();

private:
    // A socket listening in the test folder.
    std::unique_ptr<MyIPCSocket> listeningSocket(const QString& name);

    std::unique_ptr<QTemporaryDir> dir_;
    // Texts of the exceptions handed to a TrackingOutput's report callback in the current slot.
    // Tests count them to see how often a failure is reported.
    QStringList reports_;
};

void TestTrackingOutput::init()
{
    // Replacing the pointer destroys the previous slot's QTemporaryDir, which removes its folder.
    // Socket names such as "s1" therefore never meet a leftover file.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    reports_.clear();
}

void TestTrackingOutput::cleanup()
{
    // These globals are set by programWiring and takenPathsReportedInOneBox. Left as they are, the
    // next slot would start with their sockets, with AZEL.DAT output on and with the test roots.
    TrackingHooks::stopIPCSockets();
    GlobalsModule::gAZELdat = false;
    qx::Folders::resetForTesting();
}

// Listen's outcome is not checked here; callers verify isListening or IsConnected themselves.
std::unique_ptr<MyIPCSocket> TestTrackingOutput::listeningSocket(const QString& name)
{
    auto socket = std::make_unique<MyIPCSocket>();
    socket->setPath(dir_->filePath(name));
    socket->Listen();
    return socket;
}

void TestTrackingOutput::trackingLine_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("azimuth");
    QTest::addColumn<QString>("elevation");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");

    // Plain char pointers let the table be static constexpr. fromUtf8 below is needed because the
    // degree sign is not ASCII.
    struct Case
    {
        const char* row;
        const char* time;
        const char* azimuth;
        const char* elevation;
        const char* name;
        const char* line;
    };
    // First three rows: worked example. The others: the masks as the
    // formatter documents them, XOR computed independently from the codes.
    static constexpr Case cases[] = {
        {"worked: positive elevation", "21:07:30", "123.45°", "+12.34°", "Moon",
         "21:07:30,123.45,12.34,Moon,*11"},
        {"worked: one-digit checksum", "21:07:30", "123.45°", "-4.50°", "Moon",
         "21:07:30,123.45,-4.50,Moon,*09"},
        {"worked: decimal comma", "21:07:30", "123,45°", "+12,34°", "Moon",
         "21:07:30,123.45,12.34,Moon,*11"},
        {"upper-case hex digits", "23:59:55", "359.99°", "-89.99°", "Cas A",
         "23:59:55,359.99,-89.99,Cas A,*2E"},
        {"rounding to two decimals", "12:00:05", "179.996°", "+44.996°", "Moon",
         "12:00:05,180.00,45.00,Moon,*1D"},
        {"below one keeps its integer zero", "21:07:30", "0.25°", "-0.50°", "Moon",
         "21:07:30,0.25,-0.50,Moon,*0B"},
        {"zero", "00:00:00", "0.00°", "+0.00°", "Sun", "00:00:00,0.00,0.00,Sun,*48"},
    };
    for (const Case& c : cases)
        QTest::newRow(c.row) << QString::fromUtf8(c.time) << QString::fromUtf8(c.azimuth)
                             << QString::fromUtf8(c.elevation) << QString::fromUtf8(c.name)
                             << QString::fromUtf8(c.line);
}

// The formatter drops the degree sign and a leading "+", turns a decimal comma into a point and
// rounds to two decimals. For example, "179.996°" becomes "180.00". It then appends ",*" and two
// upper-case hex digits.
void TestTrackingOutput::trackingLine()
{
    QFETCH(QString, time);
    QFETCH(QString, azimuth);
    QFETCH(QString, elevation);
    QFETCH(QString, name);
    QFETCH(QString, line);
    QCOMPARE(ObjectPosition::TrackingLine(time, azimuth, elevation, name), line);

    // The same bytes reach a tracker and AZEL.DAT (with CR LF).
    auto socket = listeningSocket(QStringLiteral("s"));
    // The client must be served before the write, because a socket with no served client receives
    // nothing.
    QLocalSocket client;
    client.connectToServer(socket->path());
    QX_TRY_VERIFY(socket->IsConnected(), kPeerTimeoutMs);
    // The callback only records messages. An empty list at the end shows that neither the socket
    // nor the file write failed.
    TrackingOutput output([this](const std::exception& e) { reports_ << QString::fromUtf8(e.what()); });
    // Channels are given as {first socket, second socket, AZEL.DAT on, folder}. Here one socket
    // and the file are used.
    output.write({socket.get(), nullptr, true, dir_->path()}, time, azimuth, elevation, name);
    // Exactly the line's length is read, because the socket gets no line end while the file gets
    // CR LF.
    QCOMPARE(sockettest::take(client, line.size()), line.toLatin1());
    QCOMPARE(fileBytes(dir_->filePath(QStringLiteral("AZEL.DAT"))), line.toLatin1() + "\r\n");
    QVERIFY(reports_.isEmpty());
}

// Expected values include the '*' and are always two hex digits.
void TestTrackingOutput::checksum_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Worked example: XOR 17 over 27 characters, and 9 with a "0" in front.
    QTest::newRow("worked: 17") << "21:07:30,123.45,12.34,Moon," << "*11";
    QTest::newRow("worked: 9") << "21:07:30,123.45,-4.50,Moon," << "*09";
    // With a single character the result is that character's code, 0x41 for 'A', so the XOR starts
    // from zero.
    QTest::newRow("one character") << "A" << "*41";
    // x XOR x is 0; "*00" also shows the zero padding.
    QTest::newRow("pair cancels") << "AA" << "*00";
}

void TestTrackingOutput::checksum()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The checksum covers the text up to and including the last comma, which is exactly what
    // TrackingLine places before "*hh".
    QCOMPARE(ObjectPosition::Checksum(text), expected);
}

// One plain client and one separate socat process, so delivery to another program is checked too.
void TestTrackingOutput::linesFollowOneAnotherOnBothSockets()
{
    auto sock1 = listeningSocket(QStringLiteral("s1"));
    auto sock2 = listeningSocket(QStringLiteral("s2"));
    QLocalSocket client1;
    client1.connectToServer(sock1->path());
    QProcess tracker2;
    sockettest::startSocatReader(tracker2, sock2->path());
    QVERIFY2(tracker2.waitForStarted(kPeerTimeoutMs), "socat is needed (scripts/install-deps.sh)");
    QX_TRY_VERIFY(sock1->IsConnected() && sock2->IsConnected(), kPeerTimeoutMs);

    // No report callback is given. AZEL.DAT is off in these channels, so only socket bytes matter.
    TrackingOutput output({});
    const TrackingOutput::Channels channels{sock1.get(), sock2.get(), false, {}};
    output.write(channels, QStringLiteral("21:07:30"), QStringLiteral("123.45°"), QStringLiteral("+12.34°"),
                 QStringLiteral("Moon"));
    output.write(channels, QStringLiteral("21:07:30"), QStringLiteral("123.45°"), QStringLiteral("-4.50°"),
                 QStringLiteral("Moon"));

    // Worked example lines, with nothing between them.
    const QByteArray expected = "21:07:30,123.45,12.34,Moon,*1121:07:30,123.45,-4.50,Moon,*09";
    QCOMPARE(sockettest::take(client1, expected.size()), expected);
    QCOMPARE(sockettest::take(tracker2, expected.size()), expected);
    tracker2.kill();
    tracker2.waitForFinished(kPeerTimeoutMs);
}

// Only the second socket has a client. The first listens unserved, and the write must skip it
// without failing.
void TestTrackingOutput::secondSocketAlone()
{
    auto sock1 = listeningSocket(QStringLiteral("s1"));
    auto sock2 = listeningSocket(QStringLiteral("s2"));
    QLocalSocket client2;
    client2.connectToServer(sock2->path());
    QX_TRY_VERIFY(sock2->IsConnected(), kPeerTimeoutMs);
    QVERIFY(!sock1->IsConnected());

    TrackingOutput output({});
    output.write({sock1.get(), sock2.get(), false, {}}, QStringLiteral("21:07:30"), QStringLiteral("123.45°"),
                 QStringLiteral("+12.34°"), QStringLiteral("Moon"));
    // 30 is the length of the worked line: 8 + 1 + 6 + 1 + 5 + 1 + 4 + 1 + 3.
    QCOMPARE(sockettest::take(client2, 30), QByteArray("21:07:30,123.45,12.34,Moon,*11"));
    QCOMPARE(sock1->LastErrorCode(), 0);
}

void TestTrackingOutput::closingNoticeGoesToConnectedSocketsOnly()
{
    auto sock1 = listeningSocket(QStringLiteral("s1"));
    auto sock2 = listeningSocket(QStringLiteral("s2"));
    QLocalSocket client2;
    client2.connectToServer(sock2->path());
    QX_TRY_VERIFY(sock2->IsConnected(), kPeerTimeoutMs);

    // This call is static, so no TrackingOutput is needed. sock1 has no client and must be passed
    // over without harm.
    TrackingOutput::sendClosingNotice(sock1.get(), sock2.get());
    const QByteArray notice = "Quorvane Tracking Window Closed";
    QCOMPARE(sockettest::take(client2, notice.size()), notice);
    // No line end and no checksum follow it.
    QCOMPARE(sockettest::takeRest(client2), QByteArray());
}

// This covers a client that left, a new one waiting at the same path, and the next line re-arming
// the socket.
void TestTrackingOutput::goneClientIsReplacedAtTheNextLine()
{
    auto sock1 = listeningSocket(QStringLiteral("s1"));
    TrackingOutput output({});
    const TrackingOutput::Channels channels{sock1.get(), nullptr, false, {}};
    auto line = [&](const char* time) {
        output.write(channels, QString::fromLatin1(time), QStringLiteral("123.45°"), QStringLiteral("+12.34°"),
                     QStringLiteral("Moon"));
    };

    auto first = std::make_unique<QLocalSocket>();
    first->connectToServer(sock1->path());
    QX_TRY_VERIFY(sock1->IsConnected(), kPeerTimeoutMs);
    first->disconnectFromServer();
    QX_TRY_COMPARE(sock1->LastErrorCode(), MyIPCSocket::kClientGoneError, kPeerTimeoutMs);
    // The send flag is cleared by hand. The checks below then show that the next write is what
    // sets it again.
    sock1->gSendIPCDataNow = false;

    // A new client at the same path waits; the line re-arms but is not its.
    QProcess tracker;
    // socat connects into the pending queue. After 200 ms it is still not served, because the
    // socket is not re-armed.
    sockettest::startSocatReader(tracker, sock1->path());
    QVERIFY(tracker.waitForStarted(kPeerTimeoutMs));
    QTest::qWait(200);
    QVERIFY(!sock1->IsConnected());
    // This write meets the gone client and re-arms. The error code returns to 0, but the waiting
    // client is taken later, from the event loop.
    line("21:07:30");
    QCOMPARE(sock1->LastErrorCode(), 0);
    QX_TRY_VERIFY(sock1->IsConnected(), kPeerTimeoutMs);
    QVERIFY(sock1->gSendIPCDataNow);
    // Only this line reaches the tracker. The 21:07:30 line was written before the tracker was
    // served.
    line("21:07:35");

    const QByteArray expected = ObjectPosition::TrackingLine(QStringLiteral("21:07:35"), QStringLiteral("123.45°"),
                                                             QStringLiteral("+12.34°"), QStringLiteral("Moon"))
                                    .toLatin1();
    QCOMPARE(sockettest::take(tracker, expected.size()), expected);
    // Nothing beyond the second line arrived, so the first line was never delivered late.
    QCOMPARE(sockettest::takeRest(tracker), QByteArray());
    tracker.kill();
    tracker.waitForFinished(kPeerTimeoutMs);
}

void TestTrackingOutput::azelDatHoldsTheLatestLine()
{
    TrackingOutput output([this](const std::exception& e) { reports_ << QString::fromUtf8(e.what()); });
    const TrackingOutput::Channels channels{nullptr, nullptr, true, dir_->path()};
    // arg(second, 2, 10, '0') pads to two digits, so the times run from 21:07:00 to 21:07:09.
    for (int second = 0; second < 10; ++second) {
        output.write(channels, QStringLiteral("21:07:%1").arg(second, 2, 10, QLatin1Char('0')),
                     QStringLiteral("123.45°"), QStringLiteral("+12.34°"), QStringLiteral("Moon"));
    }
    const QString tenth = ObjectPosition::TrackingLine(QStringLiteral("21:07:09"), QStringLiteral("123.45°"),
                                                       QStringLiteral("+12.34°"), QStringLiteral("Moon"));
    // Only the tenth line is present: each write replaces the file instead of appending to it.
    QCOMPARE(fileBytes(dir_->filePath(QStringLiteral("AZEL.DAT"))), tenth.toLatin1() + "\r\n");
    // Replaced through a temporary file that does not stay behind.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("AZEL.DAT")});
    QVERIFY(reports_.isEmpty());
}

// The first write has a listening but unserved socket and AZEL.DAT off, so nothing is written. The
// second write has AZEL.DAT on, but its folder does not exist.
void TestTrackingOutput::nothingObservableWithoutChannels()
{
    auto sock1 = listeningSocket(QStringLiteral("s1"));
    TrackingOutput output([this](const std::exception& e) { reports_ << QString::fromUtf8(e.what()); });
    output.write({sock1.get(), nullptr, false, dir_->path()}, QStringLiteral("21:07:30"), QStringLiteral("1°"),
                 QStringLiteral("1°"), QStringLiteral("Moon"));
    // A folder that cannot be located is no failure either.
    output.write({nullptr, nullptr, true, dir_->filePath(QStringLiteral("missing"))}, QStringLiteral("21:07:30"),
                 QStringLiteral("1°"), QStringLiteral("1°"), QStringLiteral("Moon"));
    // The folder was passed, but with the file flag off it is left untouched.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    // The missing folder is not created by the write.
    QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("missing"))));
    QCOMPARE(sock1->LastErrorCode(), 0);
    QVERIFY(reports_.isEmpty());
}

// Each run of failures gives one report. A success ends the run, and the next failure reports
// again.
void TestTrackingOutput::azelFailureReportedOnceUntilSuccess()
{
    TrackingOutput output([this](const std::exception& e) { reports_ << QString::fromUtf8(e.what()); });
    const TrackingOutput::Channels channels{nullptr, nullptr, true, dir_->path()};
    const QString azel = dir_->filePath(QStringLiteral("AZEL.DAT"));
    auto write = [&] {
        output.write(channels, QStringLiteral("21:07:30"), QStringLiteral("123.45°"), QStringLiteral("+12.34°"),
                     QStringLiteral("Moon"));
    };

    // A folder in the way fails the write, for every user.
    QVERIFY(QDir().mkdir(azel));
    write();
    write();
    write();
    // Three failing writes in a row give a single report.
    QCOMPARE(reports_.size(), 1);
    QVERIFY2(reports_.first().contains(QStringLiteral("AZEL.DAT")), qPrintable(reports_.first()));

    QVERIFY(QDir().rmdir(azel));
    // With the directory gone, the write succeeds and adds no report.
    write();
    QCOMPARE(fileBytes(azel), QByteArray("21:07:30,123.45,12.34,Moon,*11\r\n"));
    QCOMPARE(reports_.size(), 1);

    QVERIFY(QFile::remove(azel));
    QVERIFY(QDir().mkdir(azel));
    write();
    write();
    // After the success, the next failure is reported again, so the count goes from 1 to 2 across
    // these two writes.
    QCOMPARE(reports_.size(), 2);
}

void TestTrackingOutput::reportNeverOpensInsideAnother()
{
    const QString azel = dir_->filePath(QStringLiteral("AZEL.DAT"));
    const TrackingOutput::Channels channels{nullptr, nullptr, true, dir_->path()};
    int depth = 0;
    int deepest = 0;
    // A pointer lets the callback below capture output by reference before the object it points to
    // exists.
    std::unique_ptr<TrackingOutput> output;
    auto write = [&] {
        output->write(channels, QStringLiteral("21:07:30"), QStringLiteral("123.45°"), QStringLiteral("+12.34°"),
                      QStringLiteral("Moon"));
    };
    // While the box shows, timer ticks go on: one succeeds, the next fails again.
    output = std::make_unique<TrackingOutput>([&](const std::exception& e) {
        reports_ << QString::fromUtf8(e.what());
        deepest = std::max(deepest, ++depth);
        // Only the first report triggers the nested writes. The nested write first succeeds, then
        // fails while this report is still open.
        if (reports_.size() == 1) {
            QDir().rmdir(azel);
            write();
            QFile::remove(azel);
            QDir().mkdir(azel);
            write();
        }
        --depth;
    });

    QVERIFY(QDir().mkdir(azel));
    write();
    // A depth of 1 means the nested failure never entered the callback while it was running.
    QCOMPARE(deepest, 1);
    // The nested failure is not reported at all, so the count stays 1 after the outer call
    // returns.
    QCOMPARE(reports_.size(), 1);
}

void TestTrackingOutput::programWiring()
{
    // The program's sockets and folder, injected: never the real /tmp paths.
    qx::Folders::setRootsForTesting(dir_->filePath(QStringLiteral("prefs")), dir_->path(),
                                    dir_->filePath(QStringLiteral("desktop")));
    // Collects the messages the program would show, so they can be counted below.
    qx::DialogTestDouble dialogs;
    const QString path1 = dir_->filePath(QStringLiteral("QuorvaneSock1"));
    const QString path2 = dir_->filePath(QStringLiteral("QuorvaneSock2"));
    // A plain file at the second path keeps that socket from listening. One message names that
    // path.
    QFile occupied(path2);
    QVERIFY(occupied.open(QIODevice::WriteOnly));
    occupied.close();

    TrackingHooks::startIPCSockets(path1, path2);
    QVERIFY(GlobalsModule::Sock1 != nullptr && GlobalsModule::Sock2 != nullptr);
    QVERIFY(GlobalsModule::Sock1->isListening());
    QVERIFY(!GlobalsModule::Sock2->isListening());
    QCOMPARE(dialogs.messages().size(), 1);
    QVERIFY(dialogs.messages().first().contains(path2));

    QLocalSocket client;
    client.connectToServer(path1);
    QX_TRY_VERIFY(GlobalsModule::Sock1->IsConnected(), kPeerTimeoutMs);
    // Serving a client sets the send flag, with no write needed.
    QVERIFY(GlobalsModule::Sock1->gSendIPCDataNow);

    // The global flag turns file output on. AZEL.DAT then lands in the folder given as the second
    // root.
    GlobalsModule::gAZELdat = true;
    ObjectPosition::TrackFileWrite(QStringLiteral("21:07:30"), QStringLiteral("123.45°"), QStringLiteral("+12.34°"),
                                   QStringLiteral("Moon"));
    // The notice follows the line at once in the stream, with no line end between them.
    ObjectPosition::SendClosingNotice();
    const QByteArray expected = "21:07:30,123.45,12.34,Moon,*11Quorvane Tracking Window Closed";
    QCOMPARE(sockettest::take(client, expected.size()), expected);
    QCOMPARE(fileBytes(dir_->filePath(QStringLiteral("AZEL.DAT"))), QByteArray("21:07:30,123.45,12.34,Moon,*11\r\n"));

    // A failing write: the exception handler's box, once.
    QVERIFY(QFile::remove(dir_->filePath(QStringLiteral("AZEL.DAT"))));
    QVERIFY(QDir().mkdir(dir_->filePath(QStringLiteral("AZEL.DAT"))));
    ObjectPosition::TrackFileWrite(QStringLiteral("21:07:35"), QStringLiteral("1°"), QStringLiteral("1°"),
                                   QStringLiteral("Moon"));
    ObjectPosition::TrackFileWrite(QStringLiteral("21:07:40"), QStringLiteral("1°"), QStringLiteral("1°"),
                                   QStringLiteral("Moon"));
    // Two messages: the earlier one for the taken path, and one for both failing writes together.
    QCOMPARE(dialogs.messages().size(), 2);
    QVERIFY2(dialogs.messages().last().endsWith(
                 QStringLiteral(" in TrackFileWrite (Which is part of ObjectPosition) other info: -")),
             qPrintable(dialogs.messages().last()));
}

void TestTrackingOutput::takenPathsReportedInOneBox()
{
    qx::DialogTestDouble dialogs;
    const QString path1 = dir_->filePath(QStringLiteral("QuorvaneSock1"));
    const QString path2 = dir_->filePath(QStringLiteral("QuorvaneSock2"));
    // Each QFile closes when its loop iteration ends, leaving an empty regular file at both paths.
    for (const QString& path : {path1, path2}) {
        QFile occupied(path);
        QVERIFY(occupied.open(QIODevice::WriteOnly));
    }
    TrackingHooks::startIPCSockets(path1, path2);
    QVERIFY(!GlobalsModule::Sock1->isListening() && !GlobalsModule::Sock2->isListening());
    QCOMPARE(dialogs.messages().size(), 1);
    // Both taken paths appear in the same single message.
    QVERIFY(dialogs.messages().first().contains(path1) && dialogs.messages().first().contains(path2));

    // Without a channel a line is no failure and nothing is written there.
    ObjectPosition::TrackFileWrite(QStringLiteral("21:07:30"), QStringLiteral("1°"), QStringLiteral("1°"),
                                   QStringLiteral("Moon"));
    // cleanup left gAZELdat false, so with no listening socket the line causes no message.
    QCOMPARE(dialogs.messages().size(), 1);
    // path1 is still the empty file, so nothing was written through it.
    QCOMPARE(QFileInfo(path1).size(), qint64(0));
}

int main(int argc, char* argv[])
{
    qxtest::TestEnvironment environment;
    QApplication app(argc, argv);
    TestTrackingOutput test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trackingoutput.moc"
