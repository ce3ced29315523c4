#pragma once
// Modal message boxes, message dialogs, the folder and save-file choosers
// and the print dialog, all showing plain text (never rich text). DialogTestDouble stands
// in for all of them in tests: it records what would have been shown and
// answers from a queue.

#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace qx {

// A modal box with the text and an OK button.
void showMessageBox(const QString& text);
// Gives the box of showMessageBox that is up (the modal window) a new text.
void retextMessageBox(const QString& text);

enum class DialogIcon { Note, Caution, Stop, Question };

struct MessageDialogSpec {
    QString title;
    QString message;
    QString explanation;
    QString actionCaption = QStringLiteral("OK");
    QString cancelCaption = QStringLiteral("Cancel");
    QString alternateCaption;
    bool cancelVisible = false;
    bool alternateVisible = false;
    DialogIcon icon = DialogIcon::Note;
};

enum class DialogButton { Action, Cancel, Alternate };

// A modal dialog; answers the button pressed (Esc answers Cancel when the
// cancel button is shown).
DialogButton showMessageDialog(const MessageDialogSpec& dialog);

// A modal folder chooser; answers the chosen folder's path, empty when
// cancelled. actionCaption, when given, replaces the caption of the accept
// button.
QString chooseFolder(const QString& title, const QString& prompt, const QString& actionCaption = QString());

// A modal save-file chooser, opening in the Desktop folder with defaultName
// filled in and the file type filter (FileTypes' filterText()); a file that
// exists is replaced only when the user confirms. Answers the chosen path,
// empty when cancelled.
QString chooseSaveFile(const QString& defaultName, const QString& filter, QWidget* parent = nullptr);

// The print dialog: the one way a window prints.
//
//   std::unique_ptr<QPrinter> printer = qx::choosePrinter(GlobalsModule::gPrinterSettings, pages);
//   if (!printer) { ... cancelled ... }
//   QPainter painter(printer.get());  // device pixels; printer->resolution() per inch
//   for (int page = first; page <= last; ++page) { ... printer->newPage() between pages ... }
//
// pageLayout: the page setup to start from (File > Page Setup's choice);
// nothing shows the dialog with the printer's own default page.
// pageCount: the pages the document has; with more than one the user may
// choose a range of them. parent: the dialog's parent window, nullptr for
// none.
// Answers a printer ready to paint on, or nullptr when the user cancelled.
// The range chosen is printer->fromPage() .. printer->toPage(), both counted
// from 1; 0 and 0 mean every page. A printer answered by the test double
// writes a PDF file. The dialog offers the PDF file it was last confirmed
// with in this run (whichever window printed), else Qt's own default.
std::unique_ptr<QPrinter> choosePrinter(const std::optional<QPageLayout>& pageLayout, int pageCount = 1,
                                        QWidget* parent = nullptr);

// What a print dialog was asked to show (test double).
struct PrintRequest {
    std::optional<QPageLayout> pageLayout;
    int pageCount = 1;
};

struct SaveFileRequest {
    QString defaultName;
    QString filter;
};

struct FolderRequest {
    QString title;
    QString prompt;
    QString actionCaption;
};

// RAII test double. While one is alive nothing modal opens, but for the
// message boxes once showMessageBoxes() has been called.
class DialogTestDouble {
public:
    DialogTestDouble();
    ~DialogTestDouble();
    DialogTestDouble(const DialogTestDouble&) = delete;
    DialogTestDouble& operator=(const DialogTestDouble&) = delete;

    // What would have been shown, in order.
    QStringList messages() const;
    QList<MessageDialogSpec> dialogs() const;
    QList<FolderRequest> folderRequests() const;
    QList<PrintRequest> printRequests() const;
    QList<SaveFileRequest> saveFileRequests() const;

    // Answers, used first in first out. With the queue empty a dialog answers
    // Cancel when its cancel button is shown and Action otherwise, and the
    // folder chooser answers empty (cancelled).
    void queueDialogAnswer(DialogButton button);
    void queueFolderAnswer(const QString& path);
    // The save-file chooser answers the queued paths in order, then empty
    // (cancelled); an empty path queued answers a cancel.
    void queueSaveFileAnswer(const QString& path);
    // The print dialog answers, in order: a printer writing the PDF file at
    // pdfPath with the page range fromPage .. toPage (0, 0: every page), or
    // a cancel. With the queue empty the print dialog answers cancelled.
    void queuePrintAnswer(const QString& pdfPath, int fromPage = 0, int toPage = 0);
    void queuePrintCancel();
    // Message boxes open as they do without a double, and are recorded too.
    void showMessageBoxes();

    // The double that is alive, or nullptr.
    static DialogTestDouble* active();

private:
    friend void showMessageBox(const QString&);
    friend DialogButton showMessageDialog(const MessageDialogSpec&);
    friend QString chooseFolder(const QString&, const QString&, const QString&);
    friend QString chooseSaveFile(const QString&, const QString&, QWidget*);
    friend std::unique_ptr<QPrinter> choosePrinter(const std::optional<QPageLayout>&, int, QWidget*);

    struct PrintAnswer {
        bool cancelled = true;
        QString pdfPath;
        int fromPage = 0;
        int toPage = 0;
    };

    QStringList messages_;
    QList<MessageDialogSpec> dialogs_;
    QList<FolderRequest> folderRequests_;
    QList<DialogButton> dialogAnswers_;
    QStringList folderAnswers_;
    QList<PrintRequest> printRequests_;
    QList<PrintAnswer> printAnswers_;
    QList<SaveFileRequest> saveFileRequests_;
    QStringList saveFileAnswers_;
    bool showMessageBoxes_ = false;
    DialogTestDouble* previous_ = nullptr;
};

}  // namespace qx
