/*
 * Runs one HTTP transfer at a time over a QNetworkAccessManager. Get delivers a page body through
 * pageReceived. GetToFolder streams the body into a temporary file in the target folder and
 * renames it to a name derived from the URL, then emits downloadComplete. Every URL, including
 * redirect targets, must pass addressAllowed: https is always accepted, plain http only for
 * loopback hosts once allowed. Errors arrive queued through error(code), and each carries the
 * transfer counter, so a Close or a new request withdraws any that are still pending.
 */
#include "UpdateHttpClient.h"

#include "UpdateFeed.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>

namespace {

// The error code of a download that cannot be written to its folder.
constexpr int kFileErrorCode = 1000;
// How many " (n)" names are tried before giving up.
constexpr int kMaxNumberedNames = 999;

bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

// Returns 0 when the reply has no HTTP status, as after a connection failure.
int httpStatus(const QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

}  // namespace

UpdateHttpClient::UpdateHttpClient(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this))
{
}

UpdateHttpClient::~UpdateHttpClient()
{
    Close();
}

void UpdateHttpClient::setAllowLoopbackHttp(bool allow)
{
    allowLoopbackHttp_ = allow;
}

void UpdateHttpClient::setTransferTimeout(int milliseconds)
{
    transferTimeoutMs_ = milliseconds;
}

bool UpdateHttpClient::addressAllowed(const QUrl& url) const
{
    // A URL without a host, such as a file URL, is refused.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http") || !allowLoopbackHttp_)
        return false;
    return url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback();
}

bool UpdateHttpClient::busy() const
{
    return reply_ != nullptr;
}

void UpdateHttpClient::Get(const QUrl& url)
{
    Close();
    start(url);
}

void UpdateHttpClient::GetToFolder(const QUrl& url, const QString& folder)
{
    Close();
    // Checked before the temporary file is made, so a refused URL leaves nothing in the folder.
    if (!addressAllowed(url)) {
        fail(kAddressRefusedCode);
        return;
    }
    downloadFolder_ = folder;
    downloadName_ = QString::fromStdString(
        qx::update::sanitisedFileName(url.toString(QUrl::FullyEncoded).toStdString()));
    download_ = std::make_unique<QTemporaryFile>(
        QDir(folder).filePath(QStringLiteral(".Quorvane X download XXXXXX")));
    if (!download_->open()) {
        download_.reset();
        fail(kFileErrorCode);
        return;
    }
    QNetworkReply* reply = start(url);
    if (reply == nullptr)
        return;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        // An error page is never written into the file.
        if (!download_ || !isSuccessStatus(httpStatus(reply)))
            return;
        // Close bumps the counter before fail captures it, so this error is still delivered.
        if (download_->write(reply->readAll()) < 0) {
            Close();
            fail(kFileErrorCode);
        }
    });
}

QNetworkReply* UpdateHttpClient::start(const QUrl& url)
{
    if (!addressAllowed(url)) {
        // The temporary file of a GetToFolder call is removed here as well.
        discardDownload();
        fail(kAddressRefusedCode);
        return nullptr;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeoutMs_);
    // With this policy Qt follows a redirect only after redirectAllowed is emitted, which the
    // handler below does only for an allowed target.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = manager_->get(request);
    // finished() ignores any reply that is no longer the one stored here.
    reply_ = reply;
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
        if (addressAllowed(target)) {
            emit reply->redirectAllowed();
        } else {
            Close();
            fail(kAddressRefusedCode);
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, &UpdateHttpClient::receiveProgress);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
    return reply;
}

void UpdateHttpClient::finished(QNetworkReply* reply)
{
    // Every reply is freed, including ones already replaced by a newer transfer.
    reply->deleteLater();
    if (reply != reply_)
        return;
    reply_ = nullptr;

    const int status = httpStatus(reply);
    // Status 0 falls through to the network-error check; a 404 is reported as 404 rather than as a
    // Qt error code.
    if (status != 0 && !isSuccessStatus(status)) {
        discardDownload();
        fail(status);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        discardDownload();
        fail(static_cast<int>(reply->error()));
        return;
    }

    const QUrl url = reply->request().url();
    if (!download_) {
        emit pageReceived(url, status, reply->readAll());
        return;
    }
    // This writes whatever readyRead has not yet consumed, and the flush happens before the file
    // is renamed.
    if (download_->write(reply->readAll()) < 0 || !download_->flush()) {
        discardDownload();
        fail(kFileErrorCode);
        return;
    }
    const QString path = keepDownload();
    if (path.isEmpty()) {
        fail(kFileErrorCode);
        return;
    }
    emit downloadComplete(url, status, path);
}

void UpdateHttpClient::fail(int code)
{
    // Delivered from the event loop, also when the transfer could not start.
    // A Close() in the meantime withdraws it.
    const quint64 transfer = transfer_;
    QMetaObject::invokeMethod(
        this,
        [this, code, transfer] {
            if (transfer == transfer_)
                emit error(code);
        },
        Qt::QueuedConnection);
}

void UpdateHttpClient::Close()
{
    // Bumped first, so any error still queued from an earlier transfer is dropped.
    ++transfer_;
    if (reply_) {
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        // Disconnecting before abort keeps the finished signal that abort may cause from reaching
        // finished().
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    discardDownload();
}

void UpdateHttpClient::discardDownload()
{
    download_.reset();  // removes the temporary file
}

QString UpdateHttpClient::keepDownload()
{
    download_->close();
    const QDir folder(downloadFolder_);
    // Tries the plain name and then numbered names 1 to 999, up to 1000 names in all.
    for (int n = 0; n <= kMaxNumberedNames; ++n) {
        const QString name = n == 0 ? downloadName_
                                    : QString::fromStdString(qx::update::numberedFileName(
                                          downloadName_.toStdString(), n));
        const QString path = folder.filePath(name);
        // rename never replaces an existing file.
        if (QFile::exists(path) || !QFile::rename(download_->fileName(), path))
            continue;
        // Owner read and write, group and others read only.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                        | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // Switching auto-removal off before the object is destroyed leaves the moved file in
        // place.
        download_->setAutoRemove(false);
        download_.reset();
        return path;
    }
    // When every name is taken, the temporary file is deleted and the empty path makes finished()
    // report a file error.
    discardDownload();
    return {};
}
