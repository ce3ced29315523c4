#pragma once
// One print job on a printer the print dialog gave, checked from start to
// end: whether the painter began, whether each new page was taken, and, once
// the painter has ended, whether the job ended well and a PDF file was
// written whole (a file of some size ending with the "%%EOF" marker). A job
// that did not end well says why, naming the file and the system's reason
// ("No space left on device"), and a cut-off PDF file is removed.
//     qx::PrintJob job(printer);
//     QPainter painter;
//     if (!job.begin(painter)) { show(qx::PrintJob::notStartedText()); return; }
//     ... paint, job.newPage() between pages ...
//     if (const std::optional<QString> failure = job.finish(painter)) show(*failure);

#include <QString>

#include <optional>

class QPainter;
class QPrinter;

namespace qx {

class PrintJob {
public:
    explicit PrintJob(QPrinter& printer);

    // Begins painting on the printer; false when the job could not start.
    bool begin(QPainter& painter);
    // The next page; false when the printer could not take it (the job has
    // then failed: paint no more, finish it).
    bool newPage();
    // Ends the painter and checks the job. Nothing when it ended well;
    // otherwise what to tell the user, the cut-off file removed.
    std::optional<QString> finish(QPainter& painter);

    static QString notStartedText();

private:
    void noteFailure(int errorNumber);

    QPrinter& printer_;
    bool failed_ = false;
    int errorNumber_ = 0;  // errno where the job first failed
};

// Whether the bytes of a PDF file end as a whole file does (its last bytes
// hold "%%EOF"), and the file is not empty.
bool isWholePdf(const QString& path);

}  // namespace qx
