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

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "FileFailure.h"
#include "RegularFile.h"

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
    // A file with no name leaves nothing behind, an append-only folder's too.
    const int unnamed = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed >= 0) {
        const QByteArray block(kProbeBytes, '\0');
        const bool written = ::write(unnamed, block.constData(), size_t(block.size())) == block.size();
        const int cause = written ? 0 : errno == 0 ? ENOSPC : errno;
        ::close(unnamed);
        return cause;
    }
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".qx-print-probe-XXXXXX")));
    if (!probe.open()) {
        return 0;  // a folder that takes no new file says nothing of the room left
    }
    const QByteArray block(kProbeBytes, '\0');
    errno = 0;
    if (probe.write(block) != block.size() || !probe.flush()) {
        return errno;
    }
    return 0;
}

// Whether the file open at fd ends as a whole PDF file does.
bool wholePdfAt(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        return false;
    }
    const qint64 tail = std::min(qint64(info.st_size), kEndMarkerReach);
    QByteArray bytes(tail, Qt::Uninitialized);
    qint64 got = 0;
    while (got < tail) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(tail - got), off_t(info.st_size - tail + got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        got += n;
    }
    return bytes.contains(kPdfEndMarker);
}

}  // namespace

PrintJob::PrintJob(QPrinter& printer) : printer_(printer) {}

PrintJob::~PrintJob()
{
    if (pdf_ && printer_.printerState() != QPrinter::Active) {
        printer_.setOutputFileName(target_);
    }
}

QString PrintJob::pdfFile() const
{
    return printer_.outputFormat() == QPrinter::PdfFormat ? printer_.outputFileName() : QString();
}

bool PrintJob::begin(QPainter& painter)
{
    target_ = pdfFile();
    if (!target_.isEmpty()) {
        pdf_ = std::make_unique<ReplacementFile>(target_);
        if (!pdf_->create()) {
            noteFailure(pdf_->errorNumber());
            notStarted_ = pdf_->isRefused() ? nonRegularOutputText(target_)
                                            : withRefusalCause(notWrittenText(reasonText()), *pdf_);
            pdf_.reset();
            return false;
        }
        // The printer opens this very file, whatever comes to stand at its name.
        printer_.setOutputFileName(pdf_->descriptorPath());
    }
    errno = 0;
    if (painter.begin(&printer_)) {
        return true;
    }
    noteFailure(errno);
    if (pdf_) {
        printer_.setOutputFileName(target_);
        pdf_->discard();
        pdf_.reset();
        notStarted_ = notWrittenText(reasonText());
    }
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
    if (pdf_) {
        return finishPdf();
    }
    if (!failed_) {
        return std::nullopt;
    }
    return QStringLiteral("The printout could not be finished: %1.").arg(reasonText());
}

std::optional<QString> PrintJob::finishPdf()
{
    printer_.setOutputFileName(target_);
    // Read back through a descriptor of its own: a FUSE file system (fusefat)
    // may refuse to read through the job's descriptor what the printer wrote
    // through another.
    if (!isWholePdf(pdf_->descriptorPath())) {
        noteFailure(errno);
        if (errorNumber_ == 0) {
            errorNumber_ = probeWriteError(QFileInfo(target_).absolutePath());
        }
    }
    bool gone = false;
    if (!failed_) {
        // The chosen path turned into a FIFO, a device or a folder meanwhile
        // is refused as it would have been at the start.
        const ReplacementFile::Commit commit = pdf_->commit();
        if (commit == ReplacementFile::Commit::Done) {
            return std::nullopt;
        }
        if (commit == ReplacementFile::Commit::Refused) {
            pdf_->discard();
            return nonRegularOutputText(target_);
        }
        if (commit == ReplacementFile::Commit::Damaged) {
            noteFailure(pdf_->errorNumber());
            pdf_->discard();
            return notWrittenText(reasonText()) + QLatin1Char(' ') + oldFileMayBeDamagedText();
        }
        gone = commit == ReplacementFile::Commit::Gone;
        noteFailure(gone ? 0 : pdf_->errorNumber());
    } else {
        gone = !pdf_->jobFileKept();
    }
    pdf_->discard();
    if (!gone || errorNumber_ != 0) {
        return notWrittenText(reasonText());
    }
    QString text = notWrittenText(QStringLiteral("the file it wrote was moved or removed meanwhile"));
    if (fileIdentity(target_).has_value()) {
        text += QStringLiteral(" The file now at that place is not the one the printout wrote: it was left as it is.");
    }
    return text;
}

QString PrintJob::notStartedText()
{
    return QStringLiteral("The printer could not start the job.");
}

QString PrintJob::notWrittenText(const QString& reason) const
{
    return QStringLiteral("The printout \"%1\" could not be written: %2.").arg(QDir::toNativeSeparators(target_), reason);
}

QString PrintJob::reasonText() const
{
    return errorNumber_ != 0 ? QString::fromLocal8Bit(std::strerror(errorNumber_))
                             : QStringLiteral("the job did not end well");
}

QString PrintJob::notStartedReason() const
{
    return notStarted_.value_or(notStartedText());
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
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool whole = wholePdfAt(fd);
    ::close(fd);
    return whole;
}

}  // namespace qx
