#pragma once
// The update window's HTTP client: one transfer at a time, either a page into
// memory or a file into a folder, with progress, completion and error events
// delivered by the event loop.
//
// Only HTTPS addresses are fetched; plain http:// only on the loopback
// interface and only when allowed (the test override of the update address).
// A transfer error gives its network error code; an HTTP status that is not
// 2xx is an error with that status as its code, and the transfer is abandoned
// as soon as the status arrives. A page (the feed) larger than kMaxPageBytes is
// abandoned there and delivered empty. A download goes to its file as it
// arrives; the network layer holds at most kReadBufferBytes meanwhile. A transfer that moves no data
// for the transfer timeout fails. A download is written to a hidden temporary
// file in the target folder and renamed to its final name only when complete;
// the final name never replaces anything that stands there, a link included,
// and nothing is written through a link (" (1)", " (2)", ... are added).
// Close() or an error removes the temporary file.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;

class UpdateHttpClient : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultTransferTimeoutMs = 30000;
    // The code of the error for an address that is not allowed.
    static constexpr int kAddressRefusedCode = 301;
    static constexpr qint64 kMaxPageBytes = 1024 * 1024;
    static constexpr qint64 kReadBufferBytes = 256 * 1024;

    explicit UpdateHttpClient(QObject* parent = nullptr);
    ~UpdateHttpClient() override;

    void setAllowLoopbackHttp(bool allow);
    void setTransferTimeout(int milliseconds);
    // The time limit of the transfer under way, as its request carries it;
    // with none under way, the one the next transfer gets.
    int transferTimeout() const;

    // Whether the address may be fetched under the current rule.
    bool addressAllowed(const QUrl& url) const;

    // Starts fetching the address into memory (pageReceived when done).
    void Get(const QUrl& url);
    // Starts fetching the address into a new file in the folder, named by
    // the sanitised last part of the address (downloadComplete when done).
    void GetToFolder(const QUrl& url, const QString& folder);
    // Abandons a transfer under way; a partial download is removed.
    void Close();

    bool busy() const;
    // The most the client held in memory at once: the page so far and what
    // the network layer had ready to read.
    qint64 largestHeldBytes() const;

signals:
    void pageReceived(const QUrl& url, int httpStatus, const QByteArray& content);
    void receiveProgress(qint64 bytesReceived, qint64 totalBytes);
    void downloadComplete(const QUrl& url, int httpStatus, const QString& filePath);
    void error(int code);

private:
    QNetworkReply* start(const QUrl& url);
    // True when the reply is no longer ours or has been refused.
    bool refuseErrorStatus(QNetworkReply* reply);
    void dataArrived(QNetworkReply* reply);
    void finished(QNetworkReply* reply);
    void fail(int code);
    void discardDownload();
    QString keepDownload();

    QNetworkAccessManager* manager_ = nullptr;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<QTemporaryFile> download_;
    QString downloadFolder_;
    QString downloadName_;
    QByteArray page_;
    qint64 largestHeld_ = 0;
    quint64 transfer_ = 0;  // counts Close() calls
    bool allowLoopbackHttp_ = false;
    int transferTimeoutMs_ = kDefaultTransferTimeoutMs;
};
