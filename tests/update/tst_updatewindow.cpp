// The update window against a real HTTP server on 127.0.0.1: verdicts,
// the offer, downloads to an injected Desktop with progress, Cancel.
#include "ClippedTexts.h"
#include "AppHooks.h"
#include "Dialogs.h"
#include "Folders.h"
#include "LocalHttpServer.h"
#include "Sound.h"
#include "TestEnvironment.h"
#include "UpdateHooks.h"
#include "UpdateHttpClient.h"
#include "UpdateWindow.h"
#include "WaitFor.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Ample for a local transfer.
constexpr int kTransferTimeoutMs = 30000;

// Exact wording the window must show when the feed's version equals the running one; verdict rows
// compare whole strings, so any change to the window's text has to be mirrored here.
const QString kCurrentMessage = QStringLiteral("You are using the current version. No update is available.");
const QString kContentMessage =
    QStringLiteral("There was a problem with the website content. Please try again later.");

// Builds the communication error text for an HTTP status or a client error code, so that
// communicationMessage(500) ends in "(Code: 500)".
QString communicationMessage(int code)
{
    return QStringLiteral("There was a communication error with the website. Please try again later. (Code: %1)")
        .arg(code);
}

// Builds a well-formed feed whose XML declaration carries standalone="yes". The verdict rows show
// that the window rejects bodies lacking that word. Only the version is required; the other three
// fields have defaults an offer can show.
QByteArray feed(const QByteArray& version, const QByteArray& downloadUrl = "https://example.org/update.zip",
                const QByteArray& free = "Yes", const QByteArray& description = "Faster maps")
{
    return "<?xml version=\"1.0\" standalone=\"yes\"?>\n<Update>\n<CurrentVersion>" + version
           + "</CurrentVersion>\n<Description>" + description + "</Description>\n<Free>" + free
           + "</Free>\n<DownloadURLOSX>" + downloadUrl + "</DownloadURLOSX>\n</Update>\n";
}

// Splits "major.minor.fix" on dots; a missing part reads as 0, since QStringList::value returns an
// empty string past the end and toInt of that is 0. So "2.1" gives {2, 1, 0, "2.1"}, and the
// original text is kept as the fourth field.
updateWindow::RunningVersion version(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    return {parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt(), text};
}

// Keeps the order and count of the dialogs shown, so a comparison against a list also checks that
// no extra dialog appeared.
QStringList titles(const QList<qx::MessageDialogSpec>& dialogs)
{
    QStringList result;
    for (const qx::MessageDialogSpec& dialogText : dialogs)
        result << dialogText.title;
    return result;
}

// Returns an empty array if the file can't be opened, so a missing file never equals a non-empty
// payload.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Stands in for the browser and the file manager.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Every URL handed to QDesktopServices during a test, in the order it was opened.
    QList<QUrl> opened;
public slots:
    // Must be a slot: QDesktopServices::setUrlHandler calls it by the name "open" given in init().
    void open(const QUrl& url) { opened << url; }
};

// Each test runs between init() and cleanup(), which give it a fresh local server, a temporary
// folder tree and a dialog double, and restore the globals changed for testing.
class TestUpdateWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void verdicts_data();
    void verdicts();
    void modalThroughTheHook_data();
    void modalThroughTheHook();
    void offerTexts_data();
    void offerTexts();
    void currentVersionLabel();
    void progress_data();
    void progress();
    void downloadToDesktop_data();
    void downloadToDesktop();
    void failedDownloadLeavesNothing_data();
    void failedDownloadLeavesNothing();
    void cancelDuringDownload_data();
    void cancelDuringDownload();
    void goToWebsite();
    void addressRule_data();
    void addressRule();
    void stalledTransferTimesOut();
    void windowsOwnRequestHasATimeLimit();
    void textsReadWhole();

private:
    // A window whose feed request is under way, shown as the menu shows it.
    QPointer<updateWindow> startCheck(bool automaticCheck);
    // Lists the injected Desktop folder, including hidden files, so a leftover partial download
    // can't escape the count.
    QStringList desktopFiles() const;

    // Recreated for each test so that answers and recorded requests from one test never reach the
    // next.
    std::unique_ptr<LocalHttpServer> server_;
    // Root of the prefs, program and Desktop folders handed to qx::Folders; removed together with
    // everything written there when reset.
    std::unique_ptr<QTemporaryDir> folders_;
    // Records the messages and dialogs the window would show and answers them from a queue that a
    // test fills beforehand.
    std::unique_ptr<qx::DialogTestDouble> dialogs_;
    UrlRecorder urls_;
};

// The server is made first because its address is needed for the two environment variables that
// point the window's feed and website at 127.0.0.1.
void TestUpdateWindow::init()
{
    server_ = std::make_unique<LocalHttpServer>();
    QVERIFY(server_->listening());
    folders_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folders_->isValid());
    // The Desktop folder has to exist before any download is saved into it; prefs and program are
    // only named.
    QDir(folders_->path()).mkpath(QStringLiteral("Desktop"));
    qx::Folders::setRootsForTesting(folders_->filePath(QStringLiteral("prefs")), folders_->filePath(QStringLiteral("program")),
                                    folders_->filePath(QStringLiteral("Desktop")));
    qputenv("QUORVANE_UPDATE_URL", server_->address(QStringLiteral("/feed.xml")).toUtf8());
    qputenv("QUORVANE_WEBSITE_URL", server_->address(QStringLiteral("/product")).toUtf8());
    // Every test starts with 2.1.3 running, which the feed("2.1.3") rows treat as current.
    updateWindow::setRunningVersionForTesting(version(QStringLiteral("2.1.3")));
    dialogs_ = std::make_unique<qx::DialogTestDouble>();
    qx::Sound::resetCounters();
    urls_.opened.clear();
    // All three schemes go to the recorder, so opening the Desktop folder or the website only
    // records the URL.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls_, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls_, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls_, "open");
}

// Deletes a window still open after a failed check, so that the next test's instance() call
// doesn't reuse it along with its state.
void TestUpdateWindow::cleanup()
{
    if (updateWindow* window = updateWindow::openInstance())
        delete window;
    for (const char* scheme : {"file", "http", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    dialogs_.reset();
    // nullopt clears the version set for testing.
    updateWindow::setRunningVersionForTesting(std::nullopt);
    qunsetenv("QUORVANE_UPDATE_URL");
    qunsetenv("QUORVANE_WEBSITE_URL");
    qx::Folders::resetForTesting();
}

// The QPointer goes null once the window is deleted, which is how tests detect that it closed by
// itself.
QPointer<updateWindow> TestUpdateWindow::startCheck(bool automaticCheck)
{
    QPointer<updateWindow> window = updateWindow::instance();
    // Set before show(), after which the feed request is under way, so the check runs as either a
    // start-up check or a menu check.
    window->automaticCheck = automaticCheck;
    window->show();
    return window;
}

QStringList TestUpdateWindow::desktopFiles() const
{
    // Sorted by name so the lists compare in a stable order.
    return QDir(qx::Folders::desktop()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Source: the window's layout as the program's design fixes it: title
// "Update", 300 x 120, and each control's place (left, top, width x height)
// and caption.
void TestUpdateWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    const struct {
        const char* name;
        QRect place;
        const char* caption;
    } controls[] = {
        {"StaticText1", QRect(20, 19, 266, 20), "Checking for updates..."},
        {"ProgressBar1", QRect(20, 46, 260, 12), nullptr},
        {"PushButton1", QRect(208, 80, 72, 20), "Cancel"},
    };
    // A null caption marks the progress bar, whose text is not checked.
    for (const auto& c : controls)
        QTest::newRow(c.name) << QString::fromLatin1(c.name) << c.place
                              << (c.caption != nullptr ? QString::fromLatin1(c.caption) : QString());
}

// Each row checks a single control, and every row also checks the window's fixed title, size, size
// limits and modality.
void TestUpdateWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QPointer<updateWindow> window = startCheck(false);
    QCOMPARE(window->windowTitle(), QStringLiteral("Update"));
    QCOMPARE(window->size(), QSize(300, 120));
    QCOMPARE(window->minimumSize(), QSize(64, 64));
    QCOMPARE(window->maximumSize(), QSize(32000, 32000));
    QVERIFY(window->isModal());

    auto* control = window->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), place);
    QVERIFY(control->isVisible() && control->isEnabled());
    // Reads a generic "text" property, so labels and buttons share one comparison.
    if (!caption.isNull())
        QCOMPARE(control->property("text").toString(), caption);

    // The bar runs indeterminate until a size is known; Cancel is the default button.
    QCOMPARE(window->ProgressBar1()->value(), 0);
    // A maximum of 0 puts QProgressBar in its busy, indeterminate mode.
    QCOMPARE(window->ProgressBar1()->maximum(), 0);
    QVERIFY(window->PushButton1()->isDefault());
    QVERIFY(window->StaticText1()->alignment().testFlag(Qt::AlignLeft));
}

// At its size, while the check runs, every text reads whole.
void TestUpdateWindow::textsReadWhole()
{
    // Checked right after show(), while "Checking for updates..." is still the label.
    QPointer<updateWindow> window = startCheck(false);
    const QStringList clipped = qxtest::clippedTexts(window.data());
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
}

// Each row gives the running version, the server's status and body, how the check started, and the
// expected messages, dialog titles and beep count.
void TestUpdateWindow::verdicts_data()
{
    QTest::addColumn<QString>("running");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("dialogTitles");
    QTest::addColumn<int>("beeps");

    const QStringList none;
    const QStringList offer{QStringLiteral("New version available!")};
    // Beeps are 1 only for the content and communication errors; a current version or an offer
    // makes no sound.
    struct Case
    {
        const char* row;
        const char* running;
        int status;
        QByteArray body;
        bool automatic;
        QStringList messages;
        QStringList dialogTitles;
        int beeps;
    };
    // Worked example: 2.1.3 against 2.1.3, 2.1.2 and 2.2; 2.1 against 2.1.0.
    const Case cases[] = {
        {"current, by the menu", "2.1.3", 200, feed("2.1.3"), false, {kCurrentMessage}, none, 0},
        {"current, at start-up", "2.1.3", 200, feed("2.1.3"), true, none, none, 0},
        {"missing fix part reads as 0", "2.1.0", 200, feed("2.1"), false, {kCurrentMessage}, none, 0},
        {"older feed version is offered", "2.1.3", 200, feed("2.1.2"), false, none, offer, 0},
        {"newer feed version is offered", "2.1.3", 200, feed("2.2"), true, none, offer, 0},
        {"no Free or Description element", "2.1.3", 200,
         "standalone <CurrentVersion>3.0.0</CurrentVersion>", false, none, offer, 0},
        {"malformed: no standalone", "2.1.3", 200, "<html>Service unavailable</html>", false,
         {kContentMessage}, none, 1},
        {"a newer CurrentVersion but no standalone", "2.1.3", 200,
         "<?xml version=\"1.0\"?><Update><CurrentVersion>2.2.0</CurrentVersion></Update>", false,
         {kContentMessage}, none, 1},
        {"the current version but no standalone", "2.1.3", 200,
         "<Update><CurrentVersion>2.1.3</CurrentVersion><Free>Yes</Free></Update>", true, {kContentMessage}, none,
         1},
        {"missing CurrentVersion element", "2.1.3", 200, "<?xml standalone='yes'?><Update></Update>", true,
         {kContentMessage}, none, 1},
        {"error status", "2.1.3", 500, feed("2.1.3"), false, {communicationMessage(500)}, none, 1},
        {"not found", "2.1.3", 404, "", true, {communicationMessage(404)}, none, 1},
    };
    // Runs in array order, so the row names read as a table of verdicts.
    for (const Case& c : cases)
        QTest::newRow(c.row) << QString::fromLatin1(c.running) << c.status << c.body << c.automatic << c.messages
                             << c.dialogTitles << c.beeps;
}

// Each row ends with the window gone, whatever the verdict: an error message, silence, or an offer
// that is declined.
void TestUpdateWindow::verdicts()
{
    QFETCH(QString, running);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, automatic);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, dialogTitles);
    QFETCH(int, beeps);

    updateWindow::setRunningVersionForTesting(version(running));
    // One piece with no delay: the whole body arrives at once.
    server_->answer("/feed.xml", {status, body, 1, 0});
    // The offer is declined (its cancel button): the window closes.
    QPointer<updateWindow> window = startCheck(automatic);
    QX_TRY_VERIFY(window.isNull(), kTransferTimeoutMs);

    // Exactly one request, showing that a declined offer downloads nothing.
    QCOMPARE(server_->requestedPaths(), QList<QByteArray>{"/feed.xml"});
    QCOMPARE(dialogs_->messages(), messages);
    QCOMPARE(titles(dialogs_->dialogs()), dialogTitles);
    // Counted since resetCounters() in init().
    QCOMPARE(qx::Sound::beepCount(), beeps);
}

// A start-up check stays silent when the version is current; a Help menu check says so.
void TestUpdateWindow::modalThroughTheHook_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("start-up: current says nothing") << true << QStringList{};
    QTest::newRow("Help menu: current is announced") << false << QStringList{kCurrentMessage};
}

// Goes through registerUpdateHooks instead of startCheck, the route by which the program shows the
// window modally.
void TestUpdateWindow::modalThroughTheHook()
{
    QFETCH(bool, automatic);
    QFETCH(QStringList, messages);

    server_->answer("/feed.xml", {200, feed("2.1.3"), 1, 0});
    // A fresh hooks object, filled only by registerUpdateHooks, so the check below proves that
    // function installed the modal entry.
    AppHooks::Hooks hooks;
    registerUpdateHooks(hooks);
    QVERIFY(hooks.showUpdateWindowModal);
    // Should the window not close by itself, the test ends it.
    QTimer safety;
    safety.setSingleShot(true);
    // Closes any window still open, so a hang ends the modal call instead of the test run.
    connect(&safety, &QTimer::timeout, this, [] {
        if (updateWindow* window = updateWindow::openInstance())
            window->close();
    });
    safety.start(kTransferTimeoutMs);
    hooks.showUpdateWindowModal(automatic);  // returns once the window has closed
    // Still active means the call returned before the safety timer fired, so the window closed
    // without help.
    QVERIFY(safety.isActive());
    QCOMPARE(dialogs_->messages(), messages);
    QCOMPARE(server_->requestedPaths(), QList<QByteArray>{"/feed.xml"});
}

// Only the Free element changes between rows; "yes" in small letters is read as free, while "No"
// leads to the website wording.
void TestUpdateWindow::offerTexts_data()
{
    QTest::addColumn<QByteArray>("free");
    QTest::addColumn<QString>("message");
    // The free upgrade's sentences as the program states them; "yes" in small letters is free.
    const QString start = QStringLiteral("Version 2.2.0 is now available. (You are using version 2.1.3.) ");
    QTest::newRow("free") << QByteArray("Yes")
                          << start + "This is a free upgrade. Would you like to automatically download this update?";
    QTest::newRow("free in small letters")
        << QByteArray("yes") << start + "This is a free upgrade. Would you like to automatically download this update?";
    QTest::newRow("not free") << QByteArray("No")
                              << start + "This upgrade is not free. "
                                         "Would you like to download it or read about it on the website?";
}

void TestUpdateWindow::offerTexts()
{
    QFETCH(QByteArray, free);
    QFETCH(QString, message);

    // The description contains markup, to check that it reaches the dialog's explanation
    // unchanged.
    server_->answer("/feed.xml", {200, feed("2.2.0", "https://example.org/u.zip", free, "<b>Faster</b> maps"), 1, 0});
    QPointer<updateWindow> window = startCheck(false);
    QX_TRY_VERIFY(window.isNull(), kTransferTimeoutMs);

    // Exactly one dialog: the offer, left unanswered and so declined.
    QCOMPARE(dialogs_->dialogs().size(), 1);
    const qx::MessageDialogSpec dialogText = dialogs_->dialogs().first();
    QCOMPARE(dialogText.title, QStringLiteral("New version available!"));
    QCOMPARE(dialogText.message, message);
    QCOMPARE(dialogText.explanation, QStringLiteral("<b>Faster</b> maps"));  // shown as plain text by the dialog
    QCOMPARE(dialogText.actionCaption, QStringLiteral("Download"));
    QVERIFY(dialogText.cancelVisible);
    QCOMPARE(dialogText.alternateCaption, QStringLiteral("Go to Website"));
    QVERIFY(dialogText.alternateVisible);
    QCOMPARE(dialogText.icon, qx::DialogIcon::Question);
}

// Drives the page handler directly, so the label can be read at the moment the current verdict is
// reached.
void TestUpdateWindow::currentVersionLabel()
{
    QPointer<updateWindow> window = startCheck(false);
    // Close() is called on hp() before the handler is fed by hand.
    window->hp()->Close();
    // feed("2.1.3") matches the running version set in init().
    window->hp_PageReceived(QUrl(), 200, feed("2.1.3"));
    QCOMPARE(window->StaticText1()->text(), QStringLiteral("This version is current."));
    // Both the bar and the window are hidden by the current verdict, and its message still reaches
    // the dialog double.
    QVERIFY(!window->ProgressBar1()->isVisible());
    QVERIFY(!window->isVisible());
    QCOMPARE(dialogs_->messages(), QStringList{kCurrentMessage});
}

// Sizes shown in KB are bytes divided by 1024 with integer division, so 1023 bytes show as 0 and
// 1024 bytes as 1. Thousands are grouped with commas.
void TestUpdateWindow::progress_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    // Worked example: 1,536,000 of 3,072,000 bytes is 1,500 of 3,000 KB; a
    // total of 0 or less leaves the maximum as the first call set it.
    QTest::newRow("worked example") << qint64(1536000) << qint64(3072000)
                                    << "Downloading: 1,500KB downloaded..." << 3000 << 1500;
    QTest::newRow("total unknown") << qint64(2048000) << qint64(-1) << "Downloading: 2,000KB downloaded..."
                                   << 3000 << 2000;
    QTest::newRow("total zero") << qint64(1024) << qint64(0) << "Downloading: 1KB downloaded..." << 3000 << 1;
    QTest::newRow("less than 1 KB shows 0") << qint64(1023) << qint64(-1) << "Downloading: 0KB downloaded..."
                                             << 3000 << 0;
}

// Calls the progress handler directly, with no transfer running.
void TestUpdateWindow::progress()
{
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(QString, label);
    QFETCH(int, maximum);
    QFETCH(int, value);

    QPointer<updateWindow> window = startCheck(false);
    window->hp()->Close();
    // Hidden first, so the visibility check shows that progress itself makes the bar visible.
    window->ProgressBar1()->hide();
    // Sets the maximum to 3,072,000 / 1024 = 3,000 KB; the rows with a total of 0 or less expect
    // it to stay there.
    window->hp_ReceiveProgress(0, 3072000);
    // For "total zero": 1024 bytes with total 0 gives value 1, maximum still 3000.
    window->hp_ReceiveProgress(received, total);
    QCOMPARE(window->StaticText1()->text(), label);
    QVERIFY(window->ProgressBar1()->isVisible());
    QCOMPARE(window->ProgressBar1()->maximum(), maximum);
    QCOMPARE(window->ProgressBar1()->value(), value);
}

// The second row expects numbering to continue past every existing name, so update.zip and update
// (1).zip lead to update (2).zip.
void TestUpdateWindow::downloadToDesktop_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("savedAs");
    QTest::newRow("new file") << QStringList{} << "update.zip";
    QTest::newRow("never overwrites")
        << QStringList{QStringLiteral("update.zip"), QStringLiteral("update (1).zip")} << "update (2).zip";
}

// Runs the whole path from the offer through a real download to the completion dialog, then checks
// what ended up on the Desktop.
void TestUpdateWindow::downloadToDesktop()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, savedAs);

    const QString desktop = qx::Folders::desktop();
    // Existing files hold "older", so any overwrite would show as changed bytes.
    for (const QString& name : existing) {
        QFile file(QDir(desktop).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("older");
    }
    // 307,200 bytes whose values change from byte to byte (i * 7 kept to a char), so a dropped,
    // reordered or doubled piece can't compare equal.
    QByteArray payload(300 * 1024, '\0');
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>(i * 7);
    // The feed's download URL points back at the local server, so the offer leads to a real
    // transfer.
    server_->answer("/feed.xml", {200, feed("2.2.0", server_->address(QStringLiteral("/files/update.zip")).toUtf8()), 1, 0});
    // Six pieces, 20 ms apart, so progress is reported more than once.
    server_->answer("/files/update.zip", {200, payload, 6, 20});
    // Answers are used in order: the first accepts the offer, the second accepts the completion
    // dialog.
    dialogs_->queueDialogAnswer(qx::DialogButton::Action);  // Download
    dialogs_->queueDialogAnswer(qx::DialogButton::Action);  // Yes

    QList<qint64> progressTotals;
    QPointer<updateWindow> window = startCheck(false);
    // Connected after show() but before the event loop runs, so progress from the transfer is
    // still caught.
    connect(window->hp(), &UpdateHttpClient::receiveProgress, this,
            [&progressTotals](qint64, qint64 total) { progressTotals << total; });
    QX_TRY_VERIFY(window.isNull(), kTransferTimeoutMs);

    QCOMPARE(titles(dialogs_->dialogs()),
             (QStringList{QStringLiteral("New version available!"), QStringLiteral("Download Complete!")}));
    const qx::MessageDialogSpec done = dialogs_->dialogs().last();
    QCOMPARE(done.message, QStringLiteral("The file '%1' is on your Desktop. Would you like to open it now?").arg(savedAs));
    QCOMPARE(done.actionCaption, QStringLiteral("Yes"));
    QCOMPARE(done.cancelCaption, QStringLiteral("No"));
    QVERIFY(done.cancelVisible);

    // The saved file has the full payload, and every existing file still reads "older".
    QCOMPARE(fileBytes(QDir(desktop).filePath(savedAs)), payload);
    for (const QString& name : existing)
        QCOMPARE(fileBytes(QDir(desktop).filePath(name)), QByteArray("older"));
    // One more file than before, and hidden files are counted, so no partial or temporary file
    // remains.
    QCOMPARE(desktopFiles().size(), existing.size() + 1);  // no temporary file stays
    QVERIFY(progressTotals.contains(payload.size()));
    // "Yes" shows the folder, never runs the download.
    QCOMPARE(urls_.opened, QList<QUrl>{QUrl::fromLocalFile(desktop)});
}

// Two ways a download can fail: the server answers 500, or the address is refused before any
// request is sent.
void TestUpdateWindow::failedDownloadLeavesNothing_data()
{
    QTest::addColumn<QString>("downloadPath");
    QTest::addColumn<QByteArray>("downloadUrl");
    QTest::addColumn<int>("code");
    QTest::newRow("error status") << "/files/update.zip" << QByteArray() << 500;
    QTest::newRow("plain http elsewhere") << QString() << QByteArray("http://example.org/update.zip")
                                          << int(UpdateHttpClient::kAddressRefusedCode);
}

// Either failure must show only the communication message and leave the Desktop empty.
void TestUpdateWindow::failedDownloadLeavesNothing()
{
    QFETCH(QString, downloadPath);
    QFETCH(QByteArray, downloadUrl);
    QFETCH(int, code);

    // An empty URL means the download is served by the local server at downloadPath.
    if (downloadUrl.isEmpty())
        downloadUrl = server_->address(downloadPath).toUtf8();
    server_->answer("/feed.xml", {200, feed("2.2.0", downloadUrl), 1, 0});
    // Answered in both rows; in the refused row the client never reaches it.
    server_->answer("/files/update.zip", {500, "<html>server error</html>", 1, 0});
    dialogs_->queueDialogAnswer(qx::DialogButton::Action);

    QPointer<updateWindow> window = startCheck(false);
    QX_TRY_VERIFY(window.isNull(), kTransferTimeoutMs);
    // For the refused address, the code is UpdateHttpClient::kAddressRefusedCode rather than an
    // HTTP status.
    QCOMPARE(dialogs_->messages(), QStringList{communicationMessage(code)});
    QCOMPARE(titles(dialogs_->dialogs()), QStringList{QStringLiteral("New version available!")});
    QCOMPARE(desktopFiles(), QStringList{});
}

// Four ways to cancel: the button, Esc, Ctrl+period, and closing the window.
void TestUpdateWindow::cancelDuringDownload_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "button";
    QTest::newRow("Esc key") << "escape";
    QTest::newRow("Ctrl+. key") << "command-period";
    QTest::newRow("close box") << "close";
}

// Starts a long download, cancels it partway through, and checks that it leaves nothing behind.
void TestUpdateWindow::cancelDuringDownload()
{
    QFETCH(QString, how);
    server_->answer("/feed.xml", {200, feed("2.2.0", server_->address(QStringLiteral("/files/big.zip")).toUtf8()), 1, 0});
    // 4 MiB in 1024 pieces, 50 ms apart: about 51 s unless cancelled, so a
    // slow, loaded machine still cancels mid-transfer.
    server_->answer("/files/big.zip", {200, QByteArray(4 * 1024 * 1024, 'q'), 1024, 50});
    // Accepts the offer, so the download starts.
    dialogs_->queueDialogAnswer(qx::DialogButton::Action);

    QPointer<updateWindow> window = startCheck(false);
    // Waits until the label shows a download and the server has had both requests: the feed and
    // big.zip.
    QX_TRY_VERIFY(window && window->StaticText1()->text().startsWith(QStringLiteral("Downloading: "))
                      && server_->requestedPaths().size() == 2,
                  kTransferTimeoutMs);
    // Stops waiting if the window vanished; the next line then prints whatever messages it showed.
    QX_TRY_VERIFY(!window || window->ProgressBar1()->value() > 0, kTransferTimeoutMs);
    QVERIFY2(window, qPrintable(dialogs_->messages().join(QLatin1Char('|'))));
    // Maximum 4096 is 4 MiB / 1024 KB; a value below it means the transfer is still running.
    QVERIFY(window->ProgressBar1()->value() < 4096);
    QCOMPARE(window->ProgressBar1()->maximum(), 4096);
    // The partial download never shows under its final name.
    QVERIFY(!desktopFiles().contains(QStringLiteral("big.zip")));

    // Each row cancels the same download a different way; "close" closes the window.
    if (how == QLatin1String("button"))
        window->PushButton1()->click();
    else if (how == QLatin1String("escape"))
        QTest::keyClick(window, Qt::Key_Escape);
    else if (how == QLatin1String("command-period"))
        QTest::keyClick(window, Qt::Key_Period, Qt::ControlModifier);
    else
        window->close();
    QX_TRY_VERIFY(window.isNull(), kTransferTimeoutMs);
    // The server counts a connection dropped before the body was fully sent, which confirms the
    // transfer was stopped rather than finished.
    QX_TRY_COMPARE(server_->transfersCutShort(), 1, kTransferTimeoutMs);
    // Gives any late dialog or file a chance to appear before checking that none did.
    QTest::qWait(50);
    QCOMPARE(titles(dialogs_->dialogs()), QStringList{QStringLiteral("New version available!")});
    QCOMPARE(dialogs_->messages(), QStringList{});
    QCOMPARE(desktopFiles(), QStringList{});
}

// Answering the offer with Alternate opens the website set in init() instead of downloading.
void TestUpdateWindow::goToWebsite()
{
    server_->answer("/feed.xml", {200, feed("2.2.0"), 1, 0});
    dialogs_->queueDialogAnswer(qx::DialogButton::Alternate);

    QPointer<updateWindow> window = startCheck(false);
    QX_TRY_COMPARE(urls_.opened.size(), 1, kTransferTimeoutMs);
    // The URL comes from QUORVANE_WEBSITE_URL, set in init().
    QCOMPARE(urls_.opened.first(), QUrl(server_->address(QStringLiteral("/product"))));
    // The window stays, its bar hidden, until Cancel.
    QTest::qWait(50);
    // The pause allows time for a close that should not happen.
    QVERIFY(window && window->isVisible());
    QVERIFY(!window->ProgressBar1()->isVisible());
    window->PushButton1()->click();
    QX_TRY_VERIFY(window.isNull(), kTransferTimeoutMs);
    QCOMPARE(dialogs_->messages(), QStringList{});
}

void TestUpdateWindow::addressRule_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowedWithOverride");
    QTest::addColumn<bool>("allowedNormally");
    QTest::newRow("https") << "https://quorvane.example.org/update.xml" << true << true;
    QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:8080/feed.xml" << true << false;
    QTest::newRow("http on ::1") << "http://[::1]:8080/feed.xml" << true << false;
    QTest::newRow("http on localhost") << "http://localhost/feed.xml" << true << false;
    QTest::newRow("http elsewhere") << "http://example.org/feed.xml" << false << false;
    QTest::newRow("http on a LAN address") << "http://192.168.1.10/feed.xml" << false << false;
    QTest::newRow("file") << "file:///etc/passwd" << false << false;
    QTest::newRow("ftp") << "ftp://example.org/u.zip" << false << false;
    QTest::newRow("no address") << "" << false << false;
}

// Checks the rule with the override on and then off, using the same client.
void TestUpdateWindow::addressRule()
{
    QFETCH(QString, address);
    QFETCH(bool, allowedWithOverride);
    QFETCH(bool, allowedNormally);
    UpdateHttpClient client;
    client.setAllowLoopbackHttp(true);
    QCOMPARE(client.addressAllowed(QUrl(address)), allowedWithOverride);
    client.setAllowLoopbackHttp(false);
    QCOMPARE(client.addressAllowed(QUrl(address)), allowedNormally);
}

// Checks that a transfer whose data stops arriving ends in one error instead of completing.
void TestUpdateWindow::stalledTransferTimesOut()
{
    // Half the body, then nothing for far longer than the transfer timeout.
    server_->answer("/files/stalled.zip", {200, QByteArray(64 * 1024, 's'), 2, 60000});
    // A client made here, not the window's, so its time limit can be set short.
    UpdateHttpClient client;
    client.setAllowLoopbackHttp(true);
    // 300 ms is far below the 60 s gap between the two pieces.
    client.setTransferTimeout(300);
    QList<int> errors;
    bool completed = false;
    connect(&client, &UpdateHttpClient::error, this, [&errors](int code) { errors << code; });
    connect(&client, &UpdateHttpClient::downloadComplete, this, [&completed] { completed = true; });
    client.GetToFolder(QUrl(server_->address(QStringLiteral("/files/stalled.zip"))), qx::Folders::desktop());
    // Exactly one error; the lines after it check that the download did not complete, the client
    // is idle, and no partial file stayed.
    QX_TRY_COMPARE(errors.size(), 1, kTransferTimeoutMs);
    QVERIFY(!completed);
    QVERIFY(!client.busy());
    QCOMPARE(desktopFiles(), QStringList{});
}

// The window's own client, not one a test made: its feed request carries a
// time limit, so a feed that stops halfway ends in the window's error
// message instead of leaving the window waiting for good. What a limit does
// is stalledTransferTimesOut's (with a short one); here the limit is read
// from the request under way rather than waited out: there is one, and it
// is no longer than a person waits on "Checking for updates..." (a minute).
void TestUpdateWindow::windowsOwnRequestHasATimeLimit()
{
    // The longest wait allowed, in ms, for a check that stalls.
    constexpr int kLongestLimitMs = 60000;
    // A third of the feed, then nothing for ten minutes.
    server_->answer("/feed.xml", {200, feed("2.2.0"), 3, 600000});
    QPointer<updateWindow> window = startCheck(false);
    // Waits only until the feed is requested, not until it ends; the body stops after its first
    // piece.
    QX_TRY_VERIFY(server_->requestedPaths().contains("/feed.xml"), kTransferTimeoutMs);
    QVERIFY(window && window->hp()->busy());
    // Read while the request is still under way, so this is the limit on that request.
    const int limit = window->hp()->transferTimeout();
    QVERIFY2(limit > 0 && limit <= kLongestLimitMs, qPrintable(QStringLiteral("time limit %1 ms").arg(limit)));
}

int main(int argc, char* argv[])
{
    // Declared before the QApplication, so it is destroyed after the application object.
    qxtest::TestEnvironment environment;
    QApplication app(argc, argv);
    TestUpdateWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_updatewindow.moc"
