#pragma once
// One print job on a printer the print dialog gave, checked from start to
// end: whether the painter began, whether each new page was taken, and, once
// the painter has ended, whether the job ended well.
//
// A PDF file is written as ReplacementFile.h writes every print and export:
// the job writes a new file with no name (in the chosen file's folder, or,
// where that folder takes no new file, elsewhere) and puts it in the chosen
// file's place only when the job has ended, whole, or was stopped (its pages
// so far make a whole file). Until then an old file there stays whole, byte
// for byte; a job that fails or is cut off leaves nothing of its own. Links
// follow ReplacementFile's one rule; a path to anything but a regular file
// is refused, before the job and again before the file is put in place.
//
// Every message names the cause: the file and the system's reason ("No
// space left on device", "Permission denied"), or what stands at the path.
//     qx::PrintJob job(printer);
//     QPainter painter;
//     if (!job.begin(painter)) { show(job.notStartedReason()); return; }
//     ... paint, job.newPage() between pages ...
//     if (const std::optional<QString> failure = job.finish(painter)) show(*failure);

#include <QString>

#include <memory>
#include <optional>

#include "ReplacementFile.h"

class QPainter;
class QPrinter;

namespace qx {

class PrintJob {
public:
    explicit PrintJob(QPrinter& printer);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Begins painting on the printer; false when the job could not start
    // (notStartedReason() then says why).
    bool begin(QPainter& painter);
    // The next page; false when the printer could not take it (the job has
    // then failed: paint no more, finish it).
    bool newPage();
    // Ends the painter and checks the job; a PDF file written whole takes
    // the chosen file's place. Nothing when it ended well; otherwise what to
    // tell the user, the job's own file let go.
    std::optional<QString> finish(QPainter& painter);

    // Why begin() failed: what stands at the PDF file's path when that was
    // refused, why the file could not be made, else that the printer could
    // not start the job.
    QString notStartedReason() const;

private:
    static QString notStartedText();
    QString notWrittenText(const QString& reason) const;
    QString reasonText() const;
    void noteFailure(int errorNumber);
    QString pdfFile() const;
    std::optional<QString> finishPdf();

    QPrinter& printer_;
    QString target_;                       // the PDF file chosen; empty for a printer
    std::unique_ptr<ReplacementFile> pdf_;  // what the job writes into instead
    std::optional<QString> notStarted_;
    bool failed_ = false;
    int errorNumber_ = 0;  // errno where the job first failed
};

// Whether the bytes of a PDF file end as a whole file does (its last bytes
// hold "%%EOF"), and the file is not empty. Opened without waiting: only a
// regular file is read.
bool isWholePdf(const QString& path);

}  // namespace qx
