#include "TrackingOutput.h"

#include "Format.h"
#include "MyIPCSocket.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <exception>
#include <stdexcept>

namespace {

// Reads a display text ("123.45°", "+12,34°") and writes it with the mask;
// the formatter is C-locale, and a decimal comma could only come from a mask.
QString trackingNumber(const QString& displayText, const QString& mask)
{
    QString text = qx::formatNumber(qx::readNumber(displayText), mask);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

// Replaces AZEL.DAT whole through a temporary file. Returns the failure, or
// an empty text when written or when the folder cannot be located.
QString writeAzelDat(const QString& folder, const QByteArray& line)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    QSaveFile file(QDir(folder).filePath(QString::fromLatin1(TrackingOutput::kAzelFileName)));
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("AZEL.DAT cannot be created: %1").arg(file.errorString());
    file.write(line);
    file.write("\r\n");
    if (!file.commit())
        return QStringLiteral("AZEL.DAT cannot be written: %1").arg(file.errorString());
    return {};
}

}  // namespace

QString ObjectPosition::Checksum(const QString& text)
{
    unsigned int c = 0;
    for (const QChar ch : text)
        c ^= ch.unicode();
    return QStringLiteral("*") + QString::number(c, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

QString ObjectPosition::TrackingLine(const QString& time, const QString& azimuth,
                                     const QString& elevation, const QString& name)
{
    const QString body = time + QLatin1Char(',') + trackingNumber(azimuth, QStringLiteral("###.00"))
                         + QLatin1Char(',') + trackingNumber(elevation, QStringLiteral("-##.00"))
                         + QLatin1Char(',') + name + QLatin1Char(',');
    return body + Checksum(body);
}

TrackingOutput::TrackingOutput(Reporter reporter) : reporter_(std::move(reporter)) {}

void TrackingOutput::write(const Channels& channels, const QString& time, const QString& azimuth,
                           const QString& elevation, const QString& name)
{
    try {
        const QByteArray line = ObjectPosition::TrackingLine(time, azimuth, elevation, name).toUtf8();
        MyIPCSocket* const sockets[] = {channels.sock1, channels.sock2};

        // A socket whose client has gone takes the next client from now on.
        for (MyIPCSocket* socket : sockets) {
            if (socket != nullptr && socket->LastErrorCode() == MyIPCSocket::kClientGoneError)
                socket->Listen();
        }
        for (MyIPCSocket* socket : sockets) {
            if (socket != nullptr && socket->IsConnected()) {
                socket->Flush();
                socket->Write(line);
            }
        }

        if (channels.azelDat) {
            const QString failure = writeAzelDat(channels.azelFolder, line);
            if (failure.isEmpty()) {
                fileFailureShown_ = false;
            } else if (!fileFailureShown_) {
                fileFailureShown_ = true;
                report(std::runtime_error(failure.toStdString()));
            }
        }
    } catch (const std::exception& exception) {
        report(exception);
    } catch (...) {
        report(std::runtime_error("Unknown exception"));
    }
}

void TrackingOutput::sendClosingNotice(MyIPCSocket* sock1, MyIPCSocket* sock2)
{
    for (MyIPCSocket* socket : {sock1, sock2}) {
        if (socket != nullptr && socket->IsConnected()) {
            socket->Flush();
            socket->Write(QByteArray(kClosingNotice));
        }
    }
}

void TrackingOutput::report(const std::exception& failure)
{
    // The box is modal: timer ticks run under it and must not stack another.
    if (reportShowing_ || !reporter_)
        return;
    reportShowing_ = true;
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{reportShowing_};
    reporter_(failure);
}
