#include "PrintJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

namespace qx {

namespace {

// The end marker and how far from the end of the file it may stand (a
// writer may put line ends or a little padding after it).
constexpr char kPdfEndMarker[] = "%%EOF";
constexpr qint64 kEndMarkerReach = 1024;
constexpr int kProbeBytes = 64 * 1024;

// Why a file in that folder could not be written to its end, when the job
// itself kept no error number: a little more written beside it fails the
// same way (a full disk, a quota) and leaves the system's error number.
int probeWriteError(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".qx-print-probe-XXXXXX")));
    errno = 0;
    if (!probe.open()) {
        return errno;
    }
    const QByteArray block(kProbeBytes, '\0');
    errno = 0;
    if (probe.write(block) != block.size() || !probe.flush()) {
        return errno;
    }
    return 0;
}

}  // namespace

PrintJob::PrintJob(QPrinter& printer) : printer_(printer) {}

bool PrintJob::begin(QPainter& painter)
{
    errno = 0;
    if (painter.begin(&printer_)) {
        return true;
    }
    noteFailure(errno);
    return false;
}

bool PrintJob::newPage()
{
    errno = 0;
    if (printer_.newPage()) {
        return true;
    }
    noteFailure(errno);
    return false;
}

std::optional<QString> PrintJob::finish(QPainter& painter)
{
    errno = 0;
    const bool ended = !painter.isActive() || painter.end();
    if (!ended || printer_.printerState() == QPrinter::Error) {
        noteFailure(errno);
    }
    const QString file = printer_.outputFormat() == QPrinter::PdfFormat ? printer_.outputFileName() : QString();
    if (!file.isEmpty() && !isWholePdf(file)) {
        noteFailure(errno);
        if (errorNumber_ == 0) {
            errorNumber_ = probeWriteError(QFileInfo(file).absolutePath());
        }
    }
    if (!failed_) {
        return std::nullopt;
    }
    const QString reason = errorNumber_ != 0 ? QString::fromLocal8Bit(std::strerror(errorNumber_))
                                             : QStringLiteral("the job did not end well");
    if (file.isEmpty()) {
        return QStringLiteral("The printout could not be finished: %1.").arg(reason);
    }
    QFile::remove(file);  // a cut-off PDF file cannot be read
    return QStringLiteral("The printout \"%1\" could not be written: %2.").arg(QDir::toNativeSeparators(file), reason);
}

QString PrintJob::notStartedText()
{
    return QStringLiteral("The printer could not start the job.");
}

void PrintJob::noteFailure(int errorNumber)
{
    if (!failed_ || errorNumber_ == 0) {
        errorNumber_ = errorNumber;
    }
    failed_ = true;
}

bool isWholePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0) {
        return false;
    }
    const qint64 tail = std::min(file.size(), kEndMarkerReach);
    if (!file.seek(file.size() - tail)) {
        return false;
    }
    return file.read(tail).contains(kPdfEndMarker);
}

}  // namespace qx
