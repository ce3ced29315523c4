#include "UpdateHttpClient.h"

#include "UpdateFeed.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The error code of a download that cannot be written to its folder.
constexpr int kFileErrorCode = 1000;
// How many " (n)" names are tried before giving up.
constexpr int kMaxNumberedNames = 999;

bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

enum class MoveResult { Moved, NameTaken, Failed };

// Moves the file to a name in the same folder that nothing holds yet. A
// rename that may not replace: a file, a folder or a link (even one pointing
// nowhere) at the name counts as taken, and nothing is ever written through a
// link. Where the file system cannot rename that way, a hard link to the new
// name (which never replaces either) and the removal of the old name do it.
MoveResult moveToFreeName(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return MoveResult::Moved;
    if (errno == EEXIST)
        return MoveResult::NameTaken;
    if (errno != EINVAL && errno != ENOSYS)
        return MoveResult::Failed;
    if (::link(source.constData(), target.constData()) != 0)
        return errno == EEXIST ? MoveResult::NameTaken : MoveResult::Failed;
    ::unlink(source.constData());
    return MoveResult::Moved;
}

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

int UpdateHttpClient::transferTimeout() const
{
    return reply_ ? int(reply_->request().transferTimeout()) : transferTimeoutMs_;
}

bool UpdateHttpClient::addressAllowed(const QUrl& url) const
{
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
    start(url);
}

QNetworkReply* UpdateHttpClient::start(const QUrl& url)
{
    if (!addressAllowed(url)) {
        discardDownload();
        fail(kAddressRefusedCode);
        return nullptr;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeoutMs_);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = manager_->get(request);
    reply_ = reply;
    page_.clear();
    // What the network layer holds for us stays below this; the rest waits
    // in the peer until read.
    reply->setReadBufferSize(kReadBufferBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { refuseErrorStatus(reply); });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { dataArrived(reply); });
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

bool UpdateHttpClient::refuseErrorStatus(QNetworkReply* reply)
{
    if (reply != reply_)
        return true;
    const int status = httpStatus(reply);
    // A redirect is followed or refused by its own handler.
    if (status == 0 || isSuccessStatus(status)
        || reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
        return false;
    // An error answer is abandoned as soon as its status is known; its body
    // is never read.
    Close();
    fail(status);
    return true;
}

void UpdateHttpClient::dataArrived(QNetworkReply* reply)
{
    if (refuseErrorStatus(reply))
        return;
    largestHeld_ = qMax(largestHeld_, page_.size() + reply->bytesAvailable());
    if (download_) {
        // Streamed to the file as it arrives.
        if (download_->write(reply->readAll()) < 0) {
            Close();
            fail(kFileErrorCode);
        }
        return;
    }
    page_ += reply->read(kMaxPageBytes + 1 - page_.size());
    if (page_.size() > kMaxPageBytes) {
        // Far too large for a feed: abandoned, and delivered as no feed.
        const QUrl url = reply->request().url();
        const int status = httpStatus(reply);
        Close();
        const quint64 transfer = transfer_;
        QMetaObject::invokeMethod(
            this,
            [this, url, status, transfer] {
                if (transfer == transfer_)
                    emit pageReceived(url, status, QByteArray());
            },
            Qt::QueuedConnection);
    }
}

void UpdateHttpClient::finished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != reply_)
        return;
    reply_ = nullptr;

    const int status = httpStatus(reply);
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
        page_ += reply->read(kMaxPageBytes + 1 - page_.size());
        const QByteArray content = page_.size() > kMaxPageBytes ? QByteArray() : page_;
        page_.clear();
        emit pageReceived(url, status, content);
        return;
    }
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
    ++transfer_;
    if (reply_) {
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    page_.clear();
    discardDownload();
}

qint64 UpdateHttpClient::largestHeldBytes() const
{
    return largestHeld_;
}

void UpdateHttpClient::discardDownload()
{
    download_.reset();  // removes the temporary file
}

QString UpdateHttpClient::keepDownload()
{
    // Set on the open file, so it is the download that gets them.
    download_->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                              | QFileDevice::ReadOther);
    download_->close();
    const QDir folder(downloadFolder_);
    for (int n = 0; n <= kMaxNumberedNames; ++n) {
        const QString name = n == 0 ? downloadName_
                                    : QString::fromStdString(qx::update::numberedFileName(
                                          downloadName_.toStdString(), n));
        const QString path = folder.filePath(name);
        const MoveResult moved = moveToFreeName(download_->fileName(), path);
        if (moved == MoveResult::NameTaken)
            continue;
        if (moved == MoveResult::Failed)
            break;
        download_->setAutoRemove(false);
        download_.reset();
        return path;
    }
    discardDownload();
    return {};
}
