// The update checker against hostile peers on 127.0.0.1: what it holds in
// memory stays bounded whatever a server sends, a feed that stalls meets the
// time limit, an error answer is dropped as soon as its status arrives, and a
// download never leaves the Desktop through a link standing at its name.
#include "Dialogs.h"
#include "Folders.h"
#include "LocalHttpServer.h"
#include "Sound.h"
#include "TestEnvironment.h"
#include "UpdateHttpClient.h"
#include "UpdateWindow.h"
#include "WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

constexpr int kTransferTimeoutMs = 60000;
constexpr qint64 kMiB = 1024 * 1024;
// What the network layer may hold at once: the read buffer and a piece in
// flight beside it (seen up to twice the buffer), with room to spare.
constexpr qint64 kNetworkHeldLimit = 4 * UpdateHttpClient::kReadBufferBytes;
// What the client may hold at once: a feed at its limit besides that.
constexpr qint64 kHeldLimit = UpdateHttpClient::kMaxPageBytes + kNetworkHeldLimit;

const QString kContentMessage =
    QStringLiteral("There was a problem with the website content. Please try again later.");

QByteArray feed(const QByteArray& version, const QByteArray& description = "Faster maps")
{
    return "<?xml version=\"1.0\" standalone=\"yes\"?>\n<Update>\n<CurrentVersion>" + version
           + "</CurrentVersion>\n<Description>" + description
           + "</Description>\n<Free>Yes</Free>\n<DownloadURLOSX>https://example.org/update.zip</DownloadURLOSX>\n"
             "</Update>\n";
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

class TestUpdateLimits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void feedAnswers_data();
    void feedAnswers();
    void stalledFeedMeetsTheTimeLimit();
    void largeDownloadStreamsToFile();
    void downloadNeverFollowsLink_data();
    void downloadNeverFollowsLink();

private:
    std::unique_ptr<QTemporaryDir> folders_;
    std::unique_ptr<qx::DialogTestDouble> dialogs_;
};

void TestUpdateLimits::init()
{
    folders_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folders_->isValid());
    QDir(folders_->path()).mkpath(QStringLiteral("Desktop"));
    QDir(folders_->path()).mkpath(QStringLiteral("outside"));
    qx::Folders::setRootsForTesting(folders_->filePath(QStringLiteral("prefs")),
                                    folders_->filePath(QStringLiteral("program")),
                                    folders_->filePath(QStringLiteral("Desktop")));
    updateWindow::setRunningVersionForTesting(updateWindow::RunningVersion{2, 1, 3, QStringLiteral("2.1.3")});
    dialogs_ = std::make_unique<qx::DialogTestDouble>();
    qx::Sound::resetCounters();
}

void TestUpdateLimits::cleanup()
{
    if (updateWindow* window = updateWindow::openInstance())
        delete window;
    dialogs_.reset();
    updateWindow::setRunningVersionForTesting(std::nullopt);
    qunsetenv("QUORVANE_UPDATE_URL");
    qx::Folders::resetForTesting();
}

void TestUpdateLimits::feedAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("streamed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("offered");
    // A feed is a few kilobytes: past 1 MiB the answer is no feed. The first
    // 1 MiB and a byte go out at once, so the client meets the size bound
    // while data is still moving: its time limit (no data for that long)
    // cannot come first, however slowly the machine runs.
    const QByteArray overTheBound = feed("2.2.0") + QByteArray(int(kMiB + 1) - feed("2.2.0").size(), 'f');
    QTest::newRow("endless feed") << 200 << overTheBound << qint64(-1) << kContentMessage << false;
    QTest::newRow("feed of 1 MiB and a byte") << 200 << overTheBound << qint64(0) << kContentMessage << false;
    // A description padded to just under the limit is still a feed.
    QTest::newRow("feed just under 1 MiB")
        << 200 << feed("2.2.0", QByteArray(int(kMiB) - 400, 'd')) << qint64(0) << QString() << true;
    // The status is enough: the 256 MiB body behind it is never taken.
    QTest::newRow("500 with a large body")
        << 500 << QByteArray("<html>") << qint64(256 * kMiB)
        << QStringLiteral("There was a communication error with the website. Please try again later. (Code: 500)")
        << false;
}

void TestUpdateLimits::feedAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(qint64, streamed);
    QFETCH(QString, message);
    QFETCH(bool, offered);

    // On a thread of its own: the server keeps the client's side full
    // whatever this thread is doing.
    ServerThread server;
    QVERIFY(server.server().listening());
    server.answer("/feed.xml", {status, body, 1, 0, streamed});
    qputenv("QUORVANE_UPDATE_URL", server.address(QStringLiteral("/feed.xml")).toUtf8());
    dialogs_->queueDialogAnswer(qx::DialogButton::Cancel);

    QPointer<updateWindow> window = updateWindow::instance();
    QPointer<UpdateHttpClient> client = window->hp();
    qint64 held = -1;
    const auto noteHeld = [&held, client] {
        if (client)
            held = client->largestHeldBytes();
    };
    connect(client, &UpdateHttpClient::pageReceived, this, noteHeld);
    connect(client, &UpdateHttpClient::error, this, noteHeld);
    window->show();
    QX_TRY_VERIFY(window.isNull(), kTransferTimeoutMs);

    QCOMPARE(dialogs_->messages(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(dialogs_->dialogs().size(), offered ? 1 : 0);
    QVERIFY2(held >= 0 && held <= kHeldLimit, qPrintable(QString::number(held)));
    if (streamed < 0 || streamed > 32 * kMiB) {
        // The server saw the transfer cut short, long before it could send much.
        QX_TRY_COMPARE(server.server().transfersCutShort(), 1, kTransferTimeoutMs);
        QVERIFY2(server.server().bodyBytesSent() < 32 * kMiB,
                 qPrintable(QString::number(server.server().bodyBytesSent())));
    }
}

void TestUpdateLimits::stalledFeedMeetsTheTimeLimit()
{
    // A third of the feed, then nothing for far longer than the time limit:
    // the time limit ends it, with its own error, not the size bound's empty page.
    LocalHttpServer server;
    server.answer("/feed.xml", {200, feed("2.2.0"), 3, 600000});
    UpdateHttpClient client;
    client.setAllowLoopbackHttp(true);
    client.setTransferTimeout(300);
    QList<int> errors;
    int pages = 0;
    connect(&client, &UpdateHttpClient::error, this, [&errors](int code) { errors << code; });
    connect(&client, &UpdateHttpClient::pageReceived, this, [&pages] { ++pages; });
    client.Get(QUrl(server.address(QStringLiteral("/feed.xml"))));
    QX_TRY_VERIFY(!errors.isEmpty() || pages > 0, kTransferTimeoutMs);

    // QNetworkReply::OperationCanceledError, as the update window shows it ("(Code: 5)").
    QCOMPARE(errors, QList<int>{5});
    QCOMPARE(pages, 0);
    QVERIFY(!client.busy());
    QX_TRY_COMPARE(server.transfersCutShort(), 1, kTransferTimeoutMs);
}

void TestUpdateLimits::largeDownloadStreamsToFile()
{
    // The server runs on its own thread and keeps sending while this thread
    // is busy; the download still goes to the file through a small buffer.
    constexpr qint64 kSize = 96 * kMiB;
    ServerThread server;
    server.answer("/files/big.zip", {200, QByteArray(), 1, 0, kSize});

    UpdateHttpClient client;
    client.setAllowLoopbackHttp(true);
    QString saved;
    QList<int> errors;
    int progressCalls = 0;
    connect(&client, &UpdateHttpClient::downloadComplete, this,
            [&saved](const QUrl&, int, const QString& path) { saved = path; });
    connect(&client, &UpdateHttpClient::error, this, [&errors](int code) { errors << code; });
    connect(&client, &UpdateHttpClient::receiveProgress, this, [&progressCalls] {
        // A busy window: the first updates take long.
        if (++progressCalls <= 40)
            QThread::msleep(25);
    });
    client.GetToFolder(QUrl(server.address(QStringLiteral("/files/big.zip"))), qx::Folders::desktop());
    QX_TRY_VERIFY(!saved.isEmpty() || !errors.isEmpty(), kTransferTimeoutMs);

    QCOMPARE(errors, QList<int>{});
    QCOMPARE(QFileInfo(saved).size(), kSize);
    QVERIFY2(client.largestHeldBytes() <= kNetworkHeldLimit,
             qPrintable(QString::number(client.largestHeldBytes())));
}

void TestUpdateLimits::downloadNeverFollowsLink_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("dangling link at the name") << false;
    QTest::newRow("link to an existing file at the name") << true;
}

void TestUpdateLimits::downloadNeverFollowsLink()
{
    QFETCH(bool, targetExists);
    const QString desktop = qx::Folders::desktop();
    const QString outside = folders_->filePath(QStringLiteral("outside"));
    const QString target = QDir(outside).filePath(QStringLiteral("target.zip"));
    if (targetExists) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("outside");
    }
    QVERIFY(QFile::link(target, QDir(desktop).filePath(QStringLiteral("update.zip"))));

    LocalHttpServer server;
    const QByteArray payload(200 * 1024, 'p');
    server.answer("/files/update.zip", {200, payload, 4, 10});
    UpdateHttpClient client;
    client.setAllowLoopbackHttp(true);
    QString saved;
    QList<int> errors;
    connect(&client, &UpdateHttpClient::downloadComplete, this,
            [&saved](const QUrl&, int, const QString& path) { saved = path; });
    connect(&client, &UpdateHttpClient::error, this, [&errors](int code) { errors << code; });
    client.GetToFolder(QUrl(server.address(QStringLiteral("/files/update.zip"))), desktop);
    QX_TRY_VERIFY(!saved.isEmpty() || !errors.isEmpty(), kTransferTimeoutMs);

    QCOMPARE(errors, QList<int>{});
    QCOMPARE(saved, QDir(desktop).filePath(QStringLiteral("update (1).zip")));
    const QFileInfo savedInfo(saved);
    QVERIFY(savedInfo.isFile() && !savedInfo.isSymLink());
    QCOMPARE(fileBytes(saved), payload);
    // The link stands as it was, and nothing outside the Desktop changed.
    QCOMPARE(QFileInfo(QDir(desktop).filePath(QStringLiteral("update.zip"))).symLinkTarget(), target);
    QCOMPARE(namesIn(desktop), (QStringList{QStringLiteral("update (1).zip"), QStringLiteral("update.zip")}));
    QCOMPARE(namesIn(outside), targetExists ? QStringList{QStringLiteral("target.zip")} : QStringList{});
    if (targetExists)
        QCOMPARE(fileBytes(target), QByteArray("outside"));
}

int main(int argc, char* argv[])
{
    qxtest::TestEnvironment environment;
    QApplication app(argc, argv);
    TestUpdateLimits test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_updatelimits.moc"
