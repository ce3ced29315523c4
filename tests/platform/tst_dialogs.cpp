// Message boxes, message dialogs, the folder and save-file choosers: the real wrappers
// show plain text and report the button pressed; the test double records
// and answers without opening anything.
#include <QtTest>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "Dialogs.h"
#include "FifoWatchdog.h"
#include "PdfReadBack.h"
#include "TestEnvironment.h"

// Tests the dialog wrappers in two modes. With a qx::DialogTestDouble alive, each call records its
// request and returns a queued or default answer without opening a window. With none alive,
// whenModal polls for the real modal dialog, then inspects and drives it while the wrapper's call
// waits in that dialog's event loop. Each real-dialog test registers its lambda before the
// blocking call, and a flag or captured value shows afterwards that the dialog did appear.
// DialogButton is declared a metatype so that it can be a QFETCH column type in
// messageDialogButtons_data.
Q_DECLARE_METATYPE(qx::DialogButton)

namespace {

// Runs `act` on the modal dialog as soon as it is up.
void whenModal(std::function<void(QWidget*)> act)
{
    // The timer has no parent and is freed only by deleteLater once a modal widget is found. Its
    // 10 ms ticks run inside the modal dialog's own event loop, so whenModal must be called before
    // the call that opens the dialog.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            // act may close or delete the dialog, so a QPointer is kept; it reads null once the
            // widget is destroyed, and the close below is then skipped.
            const QPointer<QWidget> guard(modal);
            // A failing QVERIFY or QCOMPARE inside act returns only from the lambda. The test
            // function sees the failure after the blocking call comes back.
            act(modal);
            // A failed check inside act leaves the dialog up: close it so
            // that the test reports the failure instead of hanging.
            if (!guard.isNull() && guard->isVisible()) {
                guard->close();
            }
        }
    });
    poll->start(10);
}

// Returns the first visible button whose text equals the caption exactly, mnemonic '&' included,
// or nullptr. Hidden buttons are skipped, so a Cancel that is hidden counts as absent.
QPushButton* buttonCaptioned(QWidget* dialog, const QString& caption)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == caption && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

// Only the first label carrying that exact text is judged. If no label matches, or the matching
// one is not plain text, the answer is false.
bool showsPlainLabel(QWidget* dialog, const QString& text)
{
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text() == text) {
            return label->textFormat() == Qt::PlainText;
        }
    }
    return false;
}

// Text that rich text would swallow.
const QString kMarkup = QStringLiteral("<b>VIZA3.TXT</b> & <i>more</i>");

// A dialog with all three buttons, as the update offer shows it.
qx::MessageDialogSpec newVersionDialog(const QString& message, bool cancelVisible)
{
    // Fields not set here, such as explanation, keep the spec's defaults.
    qx::MessageDialogSpec dialog;
    dialog.title = "New version available!";
    dialog.message = message;
    dialog.actionCaption = "Download";
    dialog.cancelVisible = cancelVisible;
    dialog.alternateCaption = "Go to Website";
    dialog.alternateVisible = true;
    dialog.icon = qx::DialogIcon::Question;
    return dialog;
}

}  // namespace

// Most real-dialog slots have a _data partner whose rows QtTest feeds through QFETCH.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void doubleRecordsAndAnswers();
    void doubleDefaultAnswers();
    void nestedDoublesRestoreTheOuterOne();
    void messageBoxShowsPlainText();
    void messageDialogButtons_data();
    void messageDialogButtons();
    void folderChooser_data();
    void folderChooser();
    void saveFileChooser_data();
    void saveFileChooser();
    void saveFileDouble();
    void printDoubleAnswers_data();
    void printDoubleAnswers();
    void printDialog_data();
    void printDialog();
    void printDialogOffersEveryPage();
    void printDialogRefusesAFifo();
    void printDialogLeavesNothing_data();
    void printDialogLeavesNothing();
    void printDialogOffersTheLastFile();
};

void DialogsTest::doubleRecordsAndAnswers()
{
    // Constructing the double makes it the active one, as the next check confirms; the wrappers
    // then reach it and never a real dialog.
    qx::DialogTestDouble dialogs;
    QCOMPARE(qx::DialogTestDouble::active(), &dialogs);
    qx::showMessageBox("Folder selection cancelled");
    qx::showMessageBox("Invalid pathname!");
    QCOMPARE(dialogs.messages(), QStringList({"Folder selection cancelled", "Invalid pathname!"}));

    const qx::MessageDialogSpec dialog = newVersionDialog("Quorvane X 2.0 is out.", true);
    // Answers queue in order: the first call below gets Alternate and the second gets Action.
    dialogs.queueDialogAnswer(qx::DialogButton::Alternate);
    dialogs.queueDialogAnswer(qx::DialogButton::Action);
    QCOMPARE(qx::showMessageDialog(dialog), qx::DialogButton::Alternate);
    QCOMPARE(qx::showMessageDialog(dialog), qx::DialogButton::Action);
    QCOMPARE(dialogs.dialogs().size(), 2);
    QCOMPARE(dialogs.dialogs().at(0).title, dialog.title);
    QCOMPARE(dialogs.dialogs().at(0).actionCaption, QStringLiteral("Download"));
    QCOMPARE(dialogs.dialogs().at(0).icon, qx::DialogIcon::Question);

    dialogs.queueFolderAnswer("/data/stations");
    QCOMPARE(qx::chooseFolder("Quorvane", "Select folder with viza3.txt file", "Select"),
             QStringLiteral("/data/stations"));
    QCOMPARE(dialogs.folderRequests().size(), 1);
    QCOMPARE(dialogs.folderRequests().at(0).title, QStringLiteral("Quorvane"));
    QCOMPARE(dialogs.folderRequests().at(0).prompt, QStringLiteral("Select folder with viza3.txt file"));
    QCOMPARE(dialogs.folderRequests().at(0).actionCaption, QStringLiteral("Select"));
    // No top-level widgets exist after all these calls, so the double created no window for any of
    // them.
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);  // nothing was opened
}

void DialogsTest::doubleDefaultAnswers()
{
    qx::DialogTestDouble dialogs;
    qx::MessageDialogSpec withCancel;
    withCancel.cancelVisible = true;
    // With the queue empty, the default answer is Cancel when cancel is visible and Action when it
    // is not.
    QCOMPARE(qx::showMessageDialog(withCancel), qx::DialogButton::Cancel);
    QCOMPARE(qx::showMessageDialog(qx::MessageDialogSpec()), qx::DialogButton::Action);
    // An unanswered folder request yields an empty string, the same as a cancelled chooser.
    QCOMPARE(qx::chooseFolder("Quorvane", "prompt"), QString());
}

void DialogsTest::nestedDoublesRestoreTheOuterOne()
{
    // The inner double is destroyed at the closing brace, and the outer one must become active
    // again. Messages go only to whichever double is active.
    qx::DialogTestDouble outer;
    {
        qx::DialogTestDouble inner;
        qx::showMessageBox("inner");
        QCOMPARE(inner.messages(), QStringList({"inner"}));
    }
    QCOMPARE(qx::DialogTestDouble::active(), &outer);
    qx::showMessageBox("outer");
    QCOMPARE(outer.messages(), QStringList({"outer"}));
}

void DialogsTest::messageBoxShowsPlainText()
{
    // A live double would answer without showing anything, so the real-dialog tests need none
    // active.
    QVERIFY(qx::DialogTestDouble::active() == nullptr);
    bool seen = false;
    whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box != nullptr);
        seen = true;
        // The text is compared byte for byte; the tags and '&' in kMarkup must reach the box
        // unchanged, not rendered.
        QCOMPARE(box->text(), kMarkup);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QVERIFY(showsPlainLabel(box, kMarkup));
        QPushButton* ok = buttonCaptioned(box, "OK");
        QVERIFY(ok != nullptr);
        ok->click();
    });
    qx::showMessageBox(kMarkup);
    QVERIFY(seen);
}

void DialogsTest::messageDialogButtons_data()
{
    // Any value other than "Esc" is looked up as a button caption and clicked.
    QTest::addColumn<QString>("press");  // a caption, or "Esc"
    QTest::addColumn<bool>("cancelVisible");
    QTest::addColumn<qx::DialogButton>("expected");
    const struct {
        const char* name;
        const char* press;
        bool cancelVisible;
        qx::DialogButton expected;
    } cases[] = {
        {"action", "Download", true, qx::DialogButton::Action},
        {"cancel", "Cancel", true, qx::DialogButton::Cancel},
        {"alternate", "Go to Website", true, qx::DialogButton::Alternate},
        {"Esc with cancel shown", "Esc", true, qx::DialogButton::Cancel},
        {"action without cancel", "Download", false, qx::DialogButton::Action},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << QString(c.press) << c.cancelVisible << c.expected;
    }
}

void DialogsTest::messageDialogButtons()
{
    QFETCH(QString, press);
    QFETCH(bool, cancelVisible);
    QFETCH(qx::DialogButton, expected);
    qx::MessageDialogSpec dialog = newVersionDialog(kMarkup, cancelVisible);
    // The explanation carries a link tag, which must also show as plain text rather than as a live
    // link.
    dialog.explanation = "Explanation with <a href=\"x\">a link</a>";
    bool seen = false;
    whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box != nullptr);
        seen = true;
        QCOMPARE(box->windowTitle(), dialog.title);
        QCOMPARE(box->icon(), QMessageBox::Question);
        QVERIFY(showsPlainLabel(box, dialog.message));
        QVERIFY(showsPlainLabel(box, dialog.explanation));
        // The Cancel button is present exactly when the row asks for cancelVisible; the alternate
        // button is always expected.
        QCOMPARE(buttonCaptioned(box, "Cancel") != nullptr, cancelVisible);
        QVERIFY(buttonCaptioned(box, "Go to Website") != nullptr);
        if (press == "Esc") {
            // In the row where cancel is shown, Escape is expected to map to Cancel.
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            QPushButton* button = buttonCaptioned(box, press);
            QVERIFY(button != nullptr);
            button->click();
        }
    });
    QCOMPARE(qx::showMessageDialog(dialog), expected);
    QVERIFY(seen);
}

void DialogsTest::folderChooser_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("folder chosen") << true;
    QTest::newRow("cancelled") << false;
}

void DialogsTest::folderChooser()
{
    QFETCH(bool, accept);
    QTemporaryDir folder;
    bool seen = false;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        seen = true;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Quorvane"));
        QVERIFY(showsPlainLabel(dialog, "Select folder with viza3.txt file"));
        QPushButton* select = buttonCaptioned(dialog, "Select");
        QVERIFY(select != nullptr);
        if (accept) {
            // The chosen folder is made current, and Select then accepts it as the answer.
            dialog->setDirectory(folder.path());
            select->click();
        } else {
            dialog->reject();
        }
    });
    const QString chosen = qx::chooseFolder("Quorvane", "Select folder with viza3.txt file", "Select");
    QVERIFY(seen);
    if (accept) {
        // Canonical paths are compared, so a temporary path reached through a link still matches.
        QCOMPARE(QFileInfo(chosen).canonicalFilePath(), QFileInfo(folder.path()).canonicalFilePath());
    } else {
        QCOMPARE(chosen, QString());
    }
}

void DialogsTest::saveFileChooser_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("file named") << true;
    QTest::newRow("cancelled") << false;
}

void DialogsTest::saveFileChooser()
{
    // Opens in the Desktop folder (the home folder without one) with the
    // default name and the file type's filter.
    QFETCH(bool, accept);
    const QString filter = QStringLiteral("text/plain (*.asc *.ascii *.text *.txt)");
    bool seen = false;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        seen = true;
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->nameFilters(), QStringList{filter});
        // The comment above names the Desktop first and the home folder without one; this check
        // expects the home folder.
        QCOMPARE(QFileInfo(dialog->directory().path()).canonicalFilePath(),
                 QFileInfo(QDir::homePath()).canonicalFilePath());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name != nullptr);
        QCOMPARE(name->text(), QStringLiteral("export.txt"));
        if (accept) {
            // The caption keeps its '&' because buttonCaptioned compares the button text exactly.
            QPushButton* save = buttonCaptioned(dialog, QStringLiteral("&Save"));
            QVERIFY(save != nullptr);
            save->click();
        } else {
            dialog->reject();
        }
    });
    const QString chosen = qx::chooseSaveFile(QStringLiteral("export.txt"), filter);
    QVERIFY(seen);
    // Accepted, the answer is the home folder joined with the default name; cancelled, it is
    // empty.
    QCOMPARE(chosen, accept ? QDir::home().filePath(QStringLiteral("export.txt")) : QString());
}

void DialogsTest::saveFileDouble()
{
    qx::DialogTestDouble dialogs;
    // Only one answer is queued, so the second request below gets an empty string. It is still
    // recorded, which makes two requests.
    dialogs.queueSaveFileAnswer(QStringLiteral("/data/skeds/export.txt"));
    QCOMPARE(qx::chooseSaveFile(QStringLiteral("export.txt"), QStringLiteral("text/plain (*.txt)")),
             QStringLiteral("/data/skeds/export.txt"));
    QCOMPARE(qx::chooseSaveFile(QStringLiteral("spread.txt"), QStringLiteral("text/plain (*.txt)")), QString());
    QCOMPARE(dialogs.saveFileRequests().size(), 2);
    QCOMPARE(dialogs.saveFileRequests().at(1).defaultName, QStringLiteral("spread.txt"));
    QCOMPARE(dialogs.saveFileRequests().at(0).filter, QStringLiteral("text/plain (*.txt)"));
}

namespace {

// The A5 landscape page a user could have chosen in Page Setup.
QPageLayout a5Landscape()
{
    // A5 paper, turned to landscape, with 20-point margins on every side.
    return QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(20, 20, 20, 20),
                       QPageLayout::Point);
}

}  // namespace

void DialogsTest::printDoubleAnswers_data()
{
    QTest::addColumn<bool>("withPageSetup");
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<int>("toPage");
    QTest::addColumn<int>("pagesPainted");
    // Every page, or the range the user chose: pages 2 to 3 of 4.
    QTest::newRow("no page setup, every page") << false << 0 << 0 << 4;
    // A from and to of 0 mean no range; the first row therefore expects all four pages painted.
    QTest::newRow("A5 landscape, pages 2 to 3") << true << 2 << 3 << 2;
}

// A document of four pages printed as its printer asks: a real PDF file
// with the pages of the range, on the page that was set up.
void DialogsTest::printDoubleAnswers()
{
    QFETCH(bool, withPageSetup);
    QFETCH(int, fromPage);
    QFETCH(int, toPage);
    QFETCH(int, pagesPainted);
    QTemporaryDir folder;
    const QString pdf = folder.filePath("out.pdf");
    qx::DialogTestDouble dialogs;
    dialogs.queuePrintAnswer(pdf, fromPage, toPage);
    const std::optional<QPageLayout> layout = withPageSetup ? std::optional<QPageLayout>(a5Landscape()) : std::nullopt;
    // The 4 is the document's page count, which the double records as pageCount.
    std::unique_ptr<QPrinter> printer = qx::choosePrinter(layout, 4);
    QVERIFY(printer != nullptr);
    QCOMPARE(dialogs.printRequests().size(), 1);
    QCOMPARE(dialogs.printRequests().constFirst().pageCount, 4);
    QCOMPARE(dialogs.printRequests().constFirst().pageLayout.has_value(), withPageSetup);
    QCOMPARE(printer->fromPage(), fromPage);
    QCOMPARE(printer->toPage(), toPage);
    {
        // A 0 in from or to stands for the ends of the document. In row one, 0 and 0 become pages
        // 1 to 4, four pages. In row two, 2 and 3 stay, so two pages are painted.
        const int first = printer->fromPage() == 0 ? 1 : printer->fromPage();
        const int last = printer->toPage() == 0 ? 4 : printer->toPage();
        // The painter lives in this block; its destruction ends the PDF before the file is read
        // back below.
        QPainter painter(printer.get());
        for (int page = first; page <= last; ++page) {
            if (page > first) {
                // A new page is needed before every page after the first; a false return means the
                // printer failed.
                QVERIFY(printer->newPage());
            }
            painter.drawText(100, 100, QString::number(page));
        }
    }
    const qxtest::PdfInfo info = qxtest::readPdfInfo(pdf);
    QVERIFY(info.read);
    QCOMPARE(info.pages, pagesPainted);
    if (withPageSetup) {
        // A5 is 420 x 595 points; landscape turns it.
        QCOMPARE(qRound(info.pageSizePoints.width()), 595);
        QCOMPARE(qRound(info.pageSizePoints.height()), 420);
    }

    // The next answer, with the queue empty, is a cancel; so is one queued.
    QVERIFY(qx::choosePrinter(layout) == nullptr);
    dialogs.queuePrintCancel();
    QVERIFY(qx::choosePrinter(layout) == nullptr);
    QCOMPARE(dialogs.printRequests().size(), 3);
    // Called without a count, the request is recorded with pageCount 1; there are three requests,
    // one for each call.
    QCOMPARE(dialogs.printRequests().at(1).pageCount, 1);
}

void DialogsTest::printDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("printed") << true;
    QTest::newRow("cancelled") << false;
}

// The real dialog opens on the page that was set up; confirmed it answers
// its printer, cancelled nothing.
void DialogsTest::printDialog()
{
    QFETCH(bool, accept);
    QTemporaryDir folder;
    bool seen = false;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        QVERIFY(dialog != nullptr);
        seen = true;
        // The real dialog opens on the layout passed in, A5 landscape here.
        QCOMPARE(dialog->printer()->pageLayout().pageSize().id(), QPageSize::A5);
        QCOMPARE(dialog->printer()->pageLayout().orientation(), QPageLayout::Landscape);
        // A new file: the name offered here is the home folder's.
        if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) {
            file->setText(folder.filePath(QStringLiteral("out.pdf")));
        }
        if (accept) {
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    std::unique_ptr<QPrinter> printer = qx::choosePrinter(a5Landscape());
    QVERIFY(seen);
    // A printer comes back only when the dialog was accepted; a rejected dialog gives nullptr.
    QCOMPARE(printer != nullptr, accept);
}

// With no page setup accepted, the range fields of the real dialog offer
// the document's pages: from 1 to 4 for four pages.
void DialogsTest::printDialogOffersEveryPage()
{
    int from = 0;
    int to = 0;
    int toMaximum = 0;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        QVERIFY(dialog != nullptr);
        // The range spin boxes are found by their object names "from" and "to".
        const auto* fromBox = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
        const auto* toBox = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
        QVERIFY(fromBox != nullptr && toBox != nullptr);
        from = fromBox->value();
        to = toBox->value();
        toMaximum = toBox->maximum();
        dialog->reject();
    });
    // No layout and four pages; the dialog is rejected, so nullptr is expected.
    QVERIFY(qx::choosePrinter(std::nullopt, 4) == nullptr);
    QCOMPARE(from, 1);
    QCOMPARE(to, 4);
    QCOMPARE(toMaximum, 4);
}

// A FIFO named as the PDF file: the dialog says what stands there and stays
// open, never opening the FIFO (which would wait for a reader for ever).
void DialogsTest::printDialogRefusesAFifo()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fifo.pdf"));
    qxtest::FifoWatchdog fifo(path, 5000, qxtest::FifoWatchdog::Rescue::Writers);
    // The watchdog's rescued() is read at the end; per its message, true would mean the dialog
    // opened the FIFO.
    QVERIFY(fifo.made());
    QStringList messages;
    bool stayedOpen = false;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        QVERIFY(dialog != nullptr);
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        QVERIFY(file != nullptr && file->isEnabled());  // Print to File, the one printer here
        file->setText(path);
        {
            // A double lives only for this block, to capture the refusal message boxes raised
            // while the real print dialog is up. It is gone before reject below.
            qx::DialogTestDouble boxes;  // the refusal's message box
            // The refusal is tried twice, through the Print button and through accept(); each try
            // must give one message.
            buttonCaptioned(dialog, QStringLiteral("&Print"))->click();  // as the user does
            dialog->accept();  // as a default button or a caller does
            messages = boxes.messages();
        }
        // The dialog counts as having stayed open only if it is still visible and its result is
        // not Accepted.
        stayedOpen = dialog->isVisible() && dialog->result() != QDialog::Accepted;
        dialog->reject();
    });
    QVERIFY(qx::choosePrinter(std::nullopt) == nullptr);
    QVERIFY2(!fifo.rescued(), "the dialog opened the FIFO");
    QVERIFY(stayedOpen);
    // Two identical refusal texts, one for each attempt made above.
    QCOMPARE(messages, QStringList(2, qxtest::fifoOutputRefusal(path)));
}

void DialogsTest::printDialogLeavesNothing_data()
{
    QTest::addColumn<bool>("link");
    QTest::newRow("new name") << false;
    QTest::newRow("link to a name not there") << true;
}

// Print clicked with a file not there yet, or a link that leads to one: the
// dialog is done, the link stands as it stood and nothing is made (Qt's
// own check of the file would make it through the link and remove the link).
void DialogsTest::printDialogLeavesNothing()
{
    QFETCH(bool, link);
    QTemporaryDir root;
    const QString chosenFolder = root.filePath(QStringLiteral("chosen"));
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(chosenFolder) && QDir().mkpath(elsewhere));
    const QString chosen = QDir(chosenFolder).filePath(QStringLiteral("print.pdf"));
    const QString linked = QDir(elsewhere).filePath(QStringLiteral("linked.pdf"));
    if (link) {
        // QFile::link(target, linkName): chosen becomes a link to linked, a name that does not
        // exist.
        QVERIFY(QFile::link(linked, chosen));
    }
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        QVERIFY(dialog != nullptr);
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        QVERIFY(file != nullptr && file->isEnabled());
        file->setText(chosen);
        buttonCaptioned(dialog, QStringLiteral("&Print"))->click();
    });
    std::unique_ptr<QPrinter> printer = qx::choosePrinter(std::nullopt);
    QVERIFY(printer != nullptr);
    // The printer keeps the path as typed, not the link's target.
    QCOMPARE(printer->outputFileName(), chosen);
    // elsewhere must stay empty: nothing may be created through the link.
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
    if (link) {
        QCOMPARE(QFile::symLinkTarget(chosen), linked);
    } else {
        QVERIFY(!QFileInfo::exists(chosen));
    }
    // The chosen folder holds only the link in the link row, and nothing in the other.
    QCOMPARE(QDir(chosenFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             link ? QStringList{QStringLiteral("print.pdf")} : QStringList());
}

// A second print in the same run is offered the file the first went to,
// not Qt's default in the home folder.
void DialogsTest::printDialogOffersTheLastFile()
{
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("first.pdf"));
    QString offered;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        QVERIFY(dialog != nullptr);
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        QVERIFY(file != nullptr);
        file->setText(first);
        dialog->accept();
    });
    std::unique_ptr<QPrinter> printer = qx::choosePrinter(std::nullopt);
    QVERIFY(printer != nullptr);
    // The first print's answer sets the file that the second dialog is expected to offer.
    QCOMPARE(printer->outputFileName(), first);
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        QVERIFY(dialog != nullptr);
        // The second dialog is read, not driven: its file field's text is captured before it is
        // rejected.
        if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) {
            offered = file->text();
        }
        dialog->reject();
    });
    QVERIFY(qx::choosePrinter(std::nullopt) == nullptr);
    QCOMPARE(offered, first);
}

int main(int argc, char** argv)
{
    // The test environment is constructed before QApplication, so it is in place for everything
    // the application sets up.
    qxtest::TestEnvironment environment;
    QApplication app(argc, argv);
    DialogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogs.moc"
