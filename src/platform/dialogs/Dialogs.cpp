#include "Dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "Folders.h"
#include "KeyboardReturn.h"
#include "PathWalk.h"
#include "RegularFile.h"

namespace qx {

namespace {

DialogTestDouble* activeDouble = nullptr;

// The PDF file the print dialog was last confirmed with in this run, offered
// again by the next print of any window: a second print goes where the first
// went unless the user chooses otherwise.
QString& lastPrintFile()
{
    static QString file;
    return file;
}

QMessageBox::Icon boxIcon(DialogIcon icon)
{
    switch (icon) {
    case DialogIcon::Caution:
        return QMessageBox::Warning;
    case DialogIcon::Stop:
        return QMessageBox::Critical;
    case DialogIcon::Question:
        return QMessageBox::Question;
    case DialogIcon::Note:
        break;
    }
    return QMessageBox::Information;
}

// A box the program shows while the user works in another program (after
// a window of ours was closed from the window manager, say) shows without
// taking the keyboard from it. Every box stands on the window of ours the
// user used last (lastUsedWindow).
void execWithoutTakingKeyboard(QMessageBox& box)
{
    showWithoutTakingKeyboard(box);
    box.exec();
}

// Every text label of the box shows plain text, the explanation included.
void makePlainText(QMessageBox& box)
{
    box.setTextFormat(Qt::PlainText);
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
    }
}

// Qt's dialogs clean a typed path before they look at it: "all.txt/." and
// "all.txt/" become all.txt (which the save dialog then offers to
// replace), "all.txt/.." the folder all.txt stands in. A path whose end
// makes its last name a folder (endsAsFolder()) where no folder stands goes
// to the job as typed, past the dialog's own checks: the job's walk refuses
// it with the kernel's words, before anything is written. A folder that is
// there is left to the dialog (the save dialog opens it).
bool namesAMissingFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat standing {};
    return endsAsFolder(native) && !(::stat(native.constData(), &standing) == 0 && S_ISDIR(standing.st_mode));
}

// The home folder of the user named, empty where there is none.
QString homeOf(const QString& user)
{
    const QByteArray name = user.toLocal8Bit();
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    struct passwd entry {};
    struct passwd* found = nullptr;
    while (::getpwnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    return found != nullptr ? QFile::decodeName(found->pw_dir) : QString();
}

// A typed name's tilde read as Qt's file dialog reads it: "~" alone or
// before a "/" is the user's home folder, "~name" that user's home folder
// (a user not there leaves it as typed).
QString tildeExpanded(const QString& text)
{
    if (!text.startsWith(QLatin1Char('~'))) {
        return text;
    }
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    const QString first = slash < 0 ? text : text.left(slash);
    const QString home = first == QLatin1String("~") ? QDir::homePath() : homeOf(first.mid(1));
    return home.isEmpty() ? text : home + text.mid(first.size());
}

// The save dialog, answering a typed path that names a missing folder
// (namesAMissingFolder()) as typed, without its question; any other as
// Qt's dialog does. Qt's tilde ("~/") is read as it reads it.
class SaveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QString typed = typedPath();
        if (!typed.isEmpty() && namesAMissingFolder(typed)) {
            typed_ = typed;
            QDialog::accept();
            return;
        }
        typed_.clear();
        QFileDialog::accept();
    }

    // The path chosen, empty when none.
    QString chosen() const
    {
        if (!typed_.isEmpty()) {
            return typed_;
        }
        const QStringList files = selectedFiles();
        return files.isEmpty() ? QString() : files.constFirst();
    }

private:
    // The name field's text, as a path from the folder shown.
    QString typedPath() const
    {
        const auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString text = field != nullptr ? field->text() : QString();
        if (text.isEmpty()) {
            return text;
        }
        const QString expanded = tildeExpanded(text);
        return QDir::isAbsolutePath(expanded) ? expanded : directory().absolutePath() + QLatin1Char('/') + expanded;
    }

    QString typed_;
};

// Qt's print dialog opens the PDF file named in it to see that it can be
// written, which waits for ever on a FIFO without a reader: what stands at
// that path is looked at first, without opening it, and anything but a
// regular file (or nothing) is refused with a message naming it. The Print
// button runs Qt's check by a connection of its own: it is put behind ours.
// Qt's check makes a file it does not find and removes it again: through a
// link that leads to nothing yet it would make the file the link leads to
// and remove the link. There the print goes ahead without it (the job says
// what fails, if anything does); so it does for a path that names a missing
// folder (namesAMissingFolder()), which Qt's check would refuse in words of
// its own. A relative name is the home folder's, where Qt's printer setup
// puts the file: it is made whole in the field before anything looks at it,
// so that Qt's check, its question and the job all see one file.
class PrintDialog : public QPrintDialog {
public:
    PrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
    {
        auto* buttons = findChild<QDialogButtonBox*>();
        if (buttons != nullptr && disconnect(buttons, SIGNAL(accepted()), this, SLOT(_q_checkFields()))) {
            connect(buttons, &QDialogButtonBox::accepted, this, [this] {
                settleFileField();
                if (refusesFile()) {
                    return;
                }
                const QString file = fileField();
                if (isLinkToNothing(file) || (!file.isEmpty() && namesAMissingFolder(file))) {
                    accept();
                } else {
                    QMetaObject::invokeMethod(this, "_q_checkFields");
                }
            });
        }
    }

    void accept() override
    {
        settleFileField();
        if (!refusesFile()) {
            QPrintDialog::accept();
        }
    }

private:
    // The file field, where the output is a PDF file (enabled for Print to File).
    QLineEdit* fileEdit() const
    {
        auto* file = findChild<QLineEdit*>(QStringLiteral("filename"));
        return file != nullptr && file->isEnabled() ? file : nullptr;
    }

    // The PDF file named, empty when the output is a printer.
    QString fileField() const
    {
        const QLineEdit* file = fileEdit();
        return file != nullptr ? file->text() : QString();
    }

    // A relative name in the file field made the home folder's path.
    void settleFileField()
    {
        QLineEdit* file = fileEdit();
        if (file != nullptr && !file->text().isEmpty() && QDir::isRelativePath(file->text())) {
            file->setText(QDir::homePath() + QLatin1Char('/') + file->text());
        }
    }

    bool refusesFile()
    {
        const QString file = fileField();
        if (file.isEmpty()) {
            return false;
        }
        const std::optional<QString> refusal = refuseNonRegularOutput(file);
        if (refusal.has_value()) {
            showMessageBox(*refusal);
        }
        return refusal.has_value();
    }
};

}  // namespace

void showMessageBox(const QString& text)
{
    if (activeDouble != nullptr) {
        activeDouble->messages_.append(text);
        if (!activeDouble->showMessageBoxes_) {
            return;
        }
    }
    QMessageBox box(lastUsedWindow());
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    execWithoutTakingKeyboard(box);
}

void retextMessageBox(const QString& text)
{
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        box->setText(text);
    }
}

DialogButton showMessageDialog(const MessageDialogSpec& dialog)
{
    if (activeDouble != nullptr) {
        activeDouble->dialogs_.append(dialog);
        if (!activeDouble->dialogAnswers_.isEmpty()) {
            return activeDouble->dialogAnswers_.takeFirst();
        }
        return dialog.cancelVisible ? DialogButton::Cancel : DialogButton::Action;
    }
    QMessageBox box(lastUsedWindow());
    box.setWindowTitle(dialog.title);
    box.setIcon(boxIcon(dialog.icon));
    box.setTextFormat(Qt::PlainText);
    box.setText(dialog.message);
    box.setInformativeText(dialog.explanation);
    QPushButton* action = box.addButton(dialog.actionCaption, QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    QPushButton* alternate = nullptr;
    if (dialog.cancelVisible) {
        cancel = box.addButton(dialog.cancelCaption, QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
    }
    if (dialog.alternateVisible) {
        alternate = box.addButton(dialog.alternateCaption, QMessageBox::DestructiveRole);
    }
    box.setDefaultButton(action);
    makePlainText(box);
    execWithoutTakingKeyboard(box);
    const QAbstractButton* pressed = box.clickedButton();
    if (pressed != nullptr && pressed == alternate) {
        return DialogButton::Alternate;
    }
    if (pressed == action) {
        return DialogButton::Action;
    }
    return cancel != nullptr ? DialogButton::Cancel : DialogButton::Action;
}

QString chooseFolder(const QString& title, const QString& prompt, const QString& actionCaption)
{
    if (activeDouble != nullptr) {
        activeDouble->folderRequests_.append({title, prompt, actionCaption});
        return activeDouble->folderAnswers_.isEmpty() ? QString() : activeDouble->folderAnswers_.takeFirst();
    }
    // Qt's own dialog, so that the prompt can be shown above the buttons.
    QFileDialog dialog(QApplication::activeWindow(), title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    if (!actionCaption.isEmpty()) {
        dialog.setLabelText(QFileDialog::Accept, actionCaption);
    }
    if (!prompt.isEmpty()) {
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            auto* label = new QLabel(prompt, &dialog);
            label->setTextFormat(Qt::PlainText);
            grid->addWidget(label, grid->rowCount(), 0, 1, -1);
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

QString chooseSaveFile(const QString& defaultName, const QString& filter, QWidget* parent)
{
    if (activeDouble != nullptr) {
        activeDouble->saveFileRequests_.append({defaultName, filter});
        return activeDouble->saveFileAnswers_.isEmpty() ? QString() : activeDouble->saveFileAnswers_.takeFirst();
    }
    SaveFileDialog dialog(parent != nullptr ? parent : QApplication::activeWindow());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDirectory(Folders::desktop());
    dialog.selectFile(defaultName);
    return dialog.exec() == QDialog::Accepted ? dialog.chosen() : QString();
}

std::unique_ptr<QPrinter> choosePrinter(const std::optional<QPageLayout>& pageLayout, int pageCount,
                                        QWidget* parent)
{
    const int pages = std::max(1, pageCount);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (pageLayout.has_value()) {
        printer->setPageLayout(*pageLayout);
    }
    if (activeDouble != nullptr) {
        activeDouble->printRequests_.append({pageLayout, pages});
        if (activeDouble->printAnswers_.isEmpty()) {
            return nullptr;
        }
        const DialogTestDouble::PrintAnswer answer = activeDouble->printAnswers_.takeFirst();
        if (answer.cancelled) {
            return nullptr;
        }
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(answer.pdfPath);
        printer->setFromTo(answer.fromPage, answer.toPage);
        return printer;
    }
    if (!lastPrintFile().isEmpty()) {
        printer->setOutputFileName(lastPrintFile());
    }
    PrintDialog dialog(printer.get(), parent);
    dialog.setMinMax(1, pages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pages > 1);
    if (pages > 1) {
        printer->setFromTo(1, pages);  // the range fields offer every page, not "1 to 1"
    }
    if (dialog.exec() != QDialog::Accepted) {
        return nullptr;
    }
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        lastPrintFile() = printer->outputFileName();
    }
    return printer;
}

DialogTestDouble::DialogTestDouble() : previous_(activeDouble)
{
    activeDouble = this;
}

DialogTestDouble::~DialogTestDouble()
{
    activeDouble = previous_;
}

QStringList DialogTestDouble::messages() const
{
    return messages_;
}

QList<MessageDialogSpec> DialogTestDouble::dialogs() const
{
    return dialogs_;
}

QList<FolderRequest> DialogTestDouble::folderRequests() const
{
    return folderRequests_;
}

QList<PrintRequest> DialogTestDouble::printRequests() const
{
    return printRequests_;
}

QList<SaveFileRequest> DialogTestDouble::saveFileRequests() const
{
    return saveFileRequests_;
}

void DialogTestDouble::queueSaveFileAnswer(const QString& path)
{
    saveFileAnswers_.append(path);
}

void DialogTestDouble::queuePrintAnswer(const QString& pdfPath, int fromPage, int toPage)
{
    printAnswers_.append({false, pdfPath, fromPage, toPage});
}

void DialogTestDouble::queuePrintCancel()
{
    printAnswers_.append(PrintAnswer{});
}

void DialogTestDouble::showMessageBoxes()
{
    showMessageBoxes_ = true;
}

void DialogTestDouble::queueDialogAnswer(DialogButton button)
{
    dialogAnswers_.append(button);
}

void DialogTestDouble::queueFolderAnswer(const QString& path)
{
    folderAnswers_.append(path);
}

DialogTestDouble* DialogTestDouble::active()
{
    return activeDouble;
}

}  // namespace qx
