/*
 * Runs the update check as a modal dialog. Building the window starts the feed fetch through its
 * UpdateHttpClient child, and the client's events come back through guarded handlers. A received
 * page is parsed: a matching version closes the window, and any other version leads to a choice of
 * Download, Go to Website or Cancel. A download goes to the desktop folder, after which the user
 * may open that folder. Each way the window closes or cancels calls the client's Close(), and a
 * QPointer tracks the single window; environment variables can replace both addresses and then
 * also allow loopback http.
 */
#include "UpdateWindow.h"

#include "Dialogs.h"
#include "Folders.h"
#include "Fonts.h"
#include "Format.h"
#include "Guard.h"
#include "IntegerConversion.h"
#include "QuorvaneVersion.h"
#include "Sound.h"
#include "UpdateFeed.h"
#include "UpdateHttpClient.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>

namespace {

// The maker's update feed and product page.
constexpr char kUpdateAddress[] = "https://quorvane.example.org/update/QuorvaneX.xml";
constexpr char kWebPageAddress[] = "https://quorvane.example.org/";
constexpr char kUpdateAddressVariable[] = "QUORVANE_UPDATE_URL";
constexpr char kWebPageAddressVariable[] = "QUORVANE_WEBSITE_URL";

QPointer<updateWindow>& current()
{
    // The QPointer becomes null once WA_DeleteOnClose has deleted the window, so the next
    // instance() builds a new one.
    static QPointer<updateWindow> window;
    return window;
}

std::optional<updateWindow::RunningVersion>& injectedVersion()
{
    // This stays empty unless setRunningVersionForTesting stores a version, which runningVersion
    // then returns instead of the build constants.
    static std::optional<updateWindow::RunningVersion> version;
    return version;
}

QUrl addressFrom(const char* variable, const char* constant)
{
    // An empty variable counts as unset, so the built-in address is used.
    const QString overridden = qEnvironmentVariable(variable);
    return QUrl(overridden.isEmpty() ? QString::fromLatin1(constant) : overridden);
}

// Kilobytes for the bar, saturating like every other conversion.
int kilobytes(qint64 bytes)
{
    // The integer division truncates first, so 1536 bytes gives 1 and 1023 bytes gives 0.
    return qx::toInt32(static_cast<double>(bytes / 1024));
}

}  // namespace

updateWindow* updateWindow::instance()
{
    QPointer<updateWindow>& window = current();
    // Event_Open starts the fetch at once. showModal sets automaticCheck before exec, and the
    // client's events come from the event loop, so the handlers see the flag already set.
    if (window.isNull()) {
        window = new updateWindow();
        window->Event_Open();
    }
    return window.data();
}

updateWindow* updateWindow::openInstance()
{
    return current().data();
}

void updateWindow::showModal(bool automaticCheck)
{
    updateWindow* window = instance();
    window->automaticCheck = automaticCheck;
    window->exec();
}

updateWindow::RunningVersion updateWindow::runningVersion()
{
    if (injectedVersion())
        return *injectedVersion();
    return {qx::build::kVersionMajor, qx::build::kVersionMinor, qx::build::kVersionPatch,
            QString::fromLatin1(qx::build::kVersionText)};
}

void updateWindow::setRunningVersionForTesting(std::optional<RunningVersion> version)
{
    injectedVersion() = std::move(version);
}

QUrl updateWindow::updateAddress()
{
    return addressFrom(kUpdateAddressVariable, kUpdateAddress);
}

QUrl updateWindow::webPageAddress()
{
    return addressFrom(kWebPageAddressVariable, kWebPageAddress);
}

bool updateWindow::addressesOverridden()
{
    // Either override also allows loopback http in CreateControls, so a local test server can
    // serve both the feed and the page.
    return !qEnvironmentVariableIsEmpty(kUpdateAddressVariable)
           || !qEnvironmentVariableIsEmpty(kWebPageAddressVariable);
}

bool updateWindow::isCurrentVersion(const QString& feedVersion, const RunningVersion& running)
{
    const QStringList parts = feedVersion.split(QLatin1Char('.'));
    auto part = [&parts](int index) { return index < parts.size() ? qx::readNumber(parts.at(index)) : 0.0; };
    return part(0) == running.major && part(1) == running.minor && part(2) == running.fix;
}

updateWindow::updateWindow()
{
    // A closed window is discarded; the next check builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

updateWindow::~updateWindow() = default;

void updateWindow::Layout()
{
    setWindowTitle(QStringLiteral("Update"));
    // Movable modal dialog with close, minimize and maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinMaxButtonsHint);
    setWindowModality(Qt::ApplicationModal);
    resize(300, 120);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
}

void updateWindow::CreateControls()
{
    auto* label = new QLabel(QStringLiteral("Checking for updates..."), this);
    label->setObjectName(QStringLiteral("StaticText1"));
    label->setGeometry(20, 19, 266, 20);
    label->setFont(qx::systemFont(0));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);

    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setGeometry(20, 46, 260, 12);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);

    auto* client = new UpdateHttpClient(this);
    client->setObjectName(QStringLiteral("hp"));
    // This must be set before Event_Open, because the client checks the feed address against it
    // when the fetch starts.
    client->setAllowLoopbackHttp(addressesOverridden());
    connect(client, &UpdateHttpClient::pageReceived, this,
            [this](const QUrl& url, int status, const QByteArray& content) {
                qx::guarded([&] { hp_PageReceived(url, status, content); });
            });
    connect(client, &UpdateHttpClient::error, this, [this](int code) { qx::guarded([&] { hp_Error(code); }); });
    connect(client, &UpdateHttpClient::receiveProgress, this, [this](qint64 received, qint64 total) {
        qx::guarded([&] { hp_ReceiveProgress(received, total); });
    });
    connect(client, &UpdateHttpClient::downloadComplete, this,
            [this](const QUrl& url, int status, const QString& file) {
                qx::guarded([&] { hp_DownloadComplete(url, status, file); });
            });

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("PushButton1"));
    cancel->setGeometry(208, 80, 72, 20);
    cancel->setFont(qx::systemFont(0));
    cancel->setDefault(true);  // Return; Esc and Ctrl+. reach it through reject()
    connect(cancel, &QPushButton::clicked, this, [this] { qx::guarded([this] { PushButton1_Action(); }); });

    setTabOrder(bar, cancel);
}

void updateWindow::Event_Open()
{
    // hp_ReceiveProgress replaces this with a real maximum once a total size is reported.
    ProgressBar1()->setMaximum(0);  // no size known yet: an indeterminate bar
    hp()->Get(updateAddress());
}

void updateWindow::hp_ReceiveProgress(qint64 bytesReceived, qint64 totalBytes)
{
    const int kb = kilobytes(bytesReceived);
    // Thousands grouped; less than 1 KB shows "0" (a mask always shows a digit).
    StaticText1()->setText(QStringLiteral("Downloading: ") + qx::formatNumber(kb, QStringLiteral("###,###"))
                           + QStringLiteral("KB downloaded..."));
    ProgressBar1()->setVisible(true);
    // When the size is unknown (totalBytes not positive), the maximum stays as it was.
    if (totalBytes > 0)
        ProgressBar1()->setMaximum(kilobytes(totalBytes));
    ProgressBar1()->setValue(kb);
}

void updateWindow::hp_PageReceived(const QUrl&, int, const QByteArray& content)
{
    // Content is empty when the client abandoned an oversized page, and an empty text fails
    // looksLikeFeed, so that case ends in the problem message.
    const std::string text = content.toStdString();
    const qx::update::FeedEntry entry = qx::update::readFeed(text);
    // A feed without a version is no feed either: nothing could be offered.
    if (!qx::update::looksLikeFeed(text) || entry.currentVersion.empty()) {
        qx::Sound::beep();
        qx::showMessageBox(QStringLiteral("There was a problem ") + QStringLiteral("with the website content. Please try ")
                           + QStringLiteral("again later."));
        close();
        return;
    }

    const QString version = QString::fromStdString(entry.currentVersion);
    ProgressBar1()->setVisible(false);
    // Only an exact match of all three parts counts as current; every other feed version is
    // offered.
    if (isCurrentVersion(version, runningVersion())) {
        StaticText1()->setText(QStringLiteral("This version is current."));
        // repaint() draws the text now, before the message box and close() follow.
        StaticText1()->repaint();
        // An automatic check at start-up stays silent when nothing is new; a check from the menu
        // confirms it.
        if (!automaticCheck)
            qx::showMessageBox(QStringLiteral("You are using the current version. No update is available."));
        close();
        return;
    }
    askUpgrade(version, QString::fromStdString(entry.description), QString::fromStdString(entry.downloadUrl),
               entry.isFree());
}

void updateWindow::askUpgrade(const QString& version, const QString& description, const QString& address,
                              bool isFree)
{
    qx::MessageDialogSpec dialogText;
    dialogText.title = QStringLiteral("New version available!");
    dialogText.message = QStringLiteral("Version ") + version + QStringLiteral(" is now available. ")
                   + QStringLiteral("(You are using version ") + runningVersion().text + QStringLiteral(".) ")
                   + (isFree ? QStringLiteral("This is a free upgrade. ")
                                   + QStringLiteral("Would you like to automatically download this update?")
                             : QStringLiteral("This upgrade is not free. ")
                                   + QStringLiteral("Would you like to download it or read about it on the website?"));
    dialogText.explanation = description;
    dialogText.actionCaption = QStringLiteral("Download");
    dialogText.cancelVisible = true;
    dialogText.alternateCaption = QStringLiteral("Go to Website");
    dialogText.alternateVisible = true;
    dialogText.icon = qx::DialogIcon::Question;

    switch (qx::showMessageDialog(dialogText)) {
    case qx::DialogButton::Cancel:
        close();
        break;
    case qx::DialogButton::Action:
        // The window stays open: progress arrives through hp_ReceiveProgress, and
        // hp_DownloadComplete or hp_Error then closes it.
        download(address);
        break;
    case qx::DialogButton::Alternate:
        // The window stays, with its last text, until Cancel or its close button.
        if (hp()->addressAllowed(webPageAddress()))
            QDesktopServices::openUrl(webPageAddress());
        break;
    }
}

void updateWindow::download(const QString& address)
{
    // The feed's address is not checked here; GetToFolder refuses a disallowed one with
    // kAddressRefusedCode, which hp_Error then shows.
    hp()->GetToFolder(QUrl(address), qx::Folders::desktop());
}

void updateWindow::hp_DownloadComplete(const QUrl&, int, const QString& file)
{
    const QFileInfo saved(file);
    qx::MessageDialogSpec dialogText;
    dialogText.title = QStringLiteral("Download Complete!");
    dialogText.message = QStringLiteral("The file '") + saved.fileName() + QStringLiteral("' is on your Desktop. ")
                   + QStringLiteral("Would you like to open it now?");
    dialogText.actionCaption = QStringLiteral("Yes");
    dialogText.cancelCaption = QStringLiteral("No");
    dialogText.cancelVisible = true;
    // "Yes" shows the download in its folder; the program never runs what it fetched.
    if (qx::showMessageDialog(dialogText) == qx::DialogButton::Action)
        QDesktopServices::openUrl(QUrl::fromLocalFile(saved.absolutePath()));
    close();
}

void updateWindow::hp_Error(int code)
{
    qx::Sound::beep();
    // The code is a network error code, a non-2xx HTTP status, or one of the client's own codes.
    qx::showMessageBox(QStringLiteral("There was a communication error ") + QStringLiteral("with the website. Please try ")
                       + QStringLiteral("again later. (Code: ") + QString::number(code) + QStringLiteral(")"));
    close();
}

void updateWindow::PushButton1_Action()
{
    // Close() moves the client's transfer counter on, so a page or error event already queued for
    // the abandoned transfer is dropped before close() runs.
    hp()->Close();
    close();
}

void updateWindow::closeEvent(QCloseEvent* event)
{
    // However the window closes, a transfer under way is abandoned.
    qx::guarded([this, event] {
        // This covers the title-bar button and the close() calls made by handlers; after an
        // earlier Close() it finds no reply and only clears state.
        hp()->Close();
        QDialog::closeEvent(event);
    });
}

void updateWindow::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+. is the cancel key as Esc is (QDialog handles Esc itself).
    qx::guarded([this, event] {
        // Ctrl+. goes through reject(), so it abandons the transfer just as Esc does.
        if (event->key() == Qt::Key_Period && event->modifiers().testFlag(Qt::ControlModifier)) {
            reject();
        } else {
            QDialog::keyPressEvent(event);
        }
    });
}

void updateWindow::reject()
{
    qx::guarded([this] {
        // QDialog sends Esc here, and it ends exec like Cancel, with the transfer abandoned first.
        hp()->Close();
        QDialog::reject();
    });
}
