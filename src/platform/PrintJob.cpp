#include "PrintJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

QString PrintJob::pdfFile() const
{
    return printer_.outputFormat() == QPrinter::PdfFormat ? printer_.outputFileName() : QString();
}

bool PrintJob::begin(QPainter& painter)
{
    const QString file = pdfFile();
    if (!file.isEmpty()) {
        refusal_ = refuseNonRegularOutput(file);
        if (refusal_.has_value()) {
            failed_ = true;
            return false;
        }
    }
    errno = 0;
    if (painter.begin(&printer_)) {
        if (!file.isEmpty()) {
            written_ = fileIdentity(file);  // the printer has opened it by now
        }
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
    const QString file = pdfFile();
    // Whether the file at the path is still the one the job wrote: a folder
    // removed and made anew meanwhile may hold another file of that name.
    const std::optional<FileIdentity> standing = file.isEmpty() ? std::nullopt : fileIdentity(file);
    const bool ownFile = !written_.has_value() || standing == written_;
    if (!file.isEmpty() && !(ownFile && isWholePdf(file, written_))) {
        noteFailure(errno);
        if (errorNumber_ == 0 && ownFile) {
            errorNumber_ = probeWriteError(QFileInfo(file).absolutePath());
        }
    }
    if (!failed_) {
        return std::nullopt;
    }
    QString reason = errorNumber_ != 0 ? QString::fromLocal8Bit(std::strerror(errorNumber_))
                                       : QStringLiteral("the job did not end well");
    if (file.isEmpty()) {
        return QStringLiteral("The printout could not be finished: %1.").arg(reason);
    }
    if (ownFile) {
        QFile::remove(file);  // a cut-off PDF file cannot be read
    } else if (errorNumber_ == 0) {
        reason = QStringLiteral("the file it wrote was moved or removed meanwhile");
    }
    QString text =
        QStringLiteral("The printout \"%1\" could not be written: %2.").arg(QDir::toNativeSeparators(file), reason);
    if (!ownFile && standing.has_value()) {
        text += QStringLiteral(" The file now at that place is not the one the printout wrote: it was left as it is.");
    }
    return text;
}

QString PrintJob::notStartedText()
{
    return QStringLiteral("The printer could not start the job.");
}

QString PrintJob::notStartedReason() const
{
    return refusal_.value_or(notStartedText());
}

void PrintJob::noteFailure(int errorNumber)
{
    if (!failed_ || errorNumber_ == 0) {
        errorNumber_ = errorNumber;
    }
    failed_ = true;
}

bool isWholePdf(const QString& path, const std::optional<FileIdentity>& identity)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        return false;
    }
    if (identity.has_value()
        && *identity != FileIdentity{static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)}) {
        return false;
    }
    const qint64 tail = std::min(qint64(info.st_size), kEndMarkerReach);
    if (!file.seek(qint64(info.st_size) - tail)) {
        return false;
    }
    return file.read(tail).contains(kPdfEndMarker);
}

}  // namespace qx
