#pragma once
// One print job on a printer the print dialog gave, checked from start to
// end: whether the painter began, whether each new page was taken, and, once
// the painter has ended, whether the job ended well and a PDF file was
// written whole (a file of some size ending with the "%%EOF" marker). A job
// that did not end well says why, naming the file and the system's reason
// ("No space left on device"), and a cut-off PDF file is removed: only the
// file the job itself wrote (the same device and inode), never one that came
// to stand at its path meanwhile. A PDF file is written only to a regular
// file or a new one: anything else at the path is refused before the job
// opens it.
//     qx::PrintJob job(printer);
//     QPainter painter;
//     if (!job.begin(painter)) { show(job.notStartedReason()); return; }
//     ... paint, job.newPage() between pages ...
//     if (const std::optional<QString> failure = job.finish(painter)) show(*failure);

#include <QString>

#include <optional>

#include "RegularFile.h"

class QPainter;
class QPrinter;

namespace qx {

class PrintJob {
public:
    explicit PrintJob(QPrinter& printer);

    // Begins painting on the printer; false when the job could not start
    // (notStartedReason() then says why).
    bool begin(QPainter& painter);
    // The next page; false when the printer could not take it (the job has
    // then failed: paint no more, finish it).
    bool newPage();
    // Ends the painter and checks the job. Nothing when it ended well;
    // otherwise what to tell the user, the cut-off file removed.
    std::optional<QString> finish(QPainter& painter);

    // Why begin() failed: what stands at the PDF file's path when that was
    // refused, else that the printer could not start the job.
    QString notStartedReason() const;

private:
    static QString notStartedText();
    void noteFailure(int errorNumber);
    QString pdfFile() const;

    QPrinter& printer_;
    std::optional<QString> refusal_;
    std::optional<FileIdentity> written_;  // the PDF file the job opened
    bool failed_ = false;
    int errorNumber_ = 0;  // errno where the job first failed
};

// Whether the bytes of a PDF file end as a whole file does (its last bytes
// hold "%%EOF"), and the file is not empty. Opened without waiting: only a
// regular file is read, and with `identity` only that very file.
bool isWholePdf(const QString& path, const std::optional<FileIdentity>& identity = std::nullopt);

}  // namespace qx
