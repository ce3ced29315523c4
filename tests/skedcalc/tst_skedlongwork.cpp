// Long work in the Sked Maker window besides the run: a copy, an export or a
// print yields at its start and then as it goes; Esc or a quit stops it (the
// old file and the clipboard as they were, the pages printed so far kept, a
// message saying so), a close waits for its end; the busy indication shows
// only once the work has lasted a yield period; and while a run or a print
// lasts no menu shortcut fires.
#include <QtTest>

#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "AppClass.h"
#include "GlobalsModule.h"
#include "Menu.h"
#include "MultiColumnCopyBox.h"
#include "PdfReadBack.h"
#include "../skedmaker/SkedMakerDriver.h"
#include "SkedMakerWin.h"
#include "SkedPrintout.h"
#include "SkedResultModel.h"
#include "SkedRun.h"
#include "SkedText.h"
#include "SkedWindowFixture.h"
#include "TestEnvironment.h"

namespace G = GlobalsModule;
using skedtest::openWindow;

namespace {

enum class Work { Copy, Export, Print, Run };
// What comes while the work runs: the cancel key, the window's close, a quit.
enum class Interruption { Esc, Close, Quit };

// Rows on several pages of the printer's default page, and a copy or an
// export that still makes rows after its first yield.
constexpr int kPrintRows = 200;
constexpr int kTextRows = 1000;
// The most rows a case that needs a yield period's work tries.
constexpr int kMostRows = 128000;

// The sentence a stop made by a quit adds to its message.
const QString kQuitNote = QStringLiteral(" Quorvane X now quits.");
// What a stopped export or copy leaves as it was, and a band that only
// the quit writes to the preference file.
const QByteArray kOldExport = QByteArrayLiteral("old sked\n");
const QString kClipboardBefore = QStringLiteral("before");
constexpr int kBandAtQuit = 1296;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void fillTable(SkedMakerWin* w, int rows)
{
    skedcalc::SkedResultModel* table = w->ResultList()->rows();
    table->startRun(14, 144, skedcalc::SkedHeader{});
    table->store().resize(rows);
    table->publish();
}

bool busyShown(SkedMakerWin* w)
{
    return w->HaltText()->isVisible() || w->BarberPole1()->isVisible() || !w->Calculate()->isEnabled();
}

// Whether the busy indication showed, as a timer that fires at every yield
// of the work sees it: one entry per yield, the first at the work's start.
class BusySamples {
public:
    explicit BusySamples(SkedMakerWin* w)
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, w] {
            if (w->isCalculating()) {
                seen_.push_back(busyShown(w));
            }
        });
        timer_.start();
    }
    const QList<bool>& seen() const { return seen_; }

private:
    QTimer timer_;
    QList<bool> seen_;
};

// Whether a drag from another program was taken at each step.
struct DropAnswer {
    bool entered = false;
    bool moved = false;
    bool dropped = false;
};

// A text dragged in from another program over a field and dropped there,
// its events sent as Qt's drag delivery sends them.
DropAnswer dropOn(QWidget* field, const QString& text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at = field->rect().center();
    DropAnswer answer;
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    answer.entered = enter.isAccepted() && enter.dropAction() != Qt::IgnoreAction;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &move);
    answer.moved = move.isAccepted() && move.dropAction() != Qt::IgnoreAction;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
    answer.dropped = drop.isAccepted();
    return answer;
}

}  // namespace

class SkedLongWorkTest : public QObject {
    Q_OBJECT

    skedtest::SkedWindowFixture fixture_;
    int preferencesOpened_ = 0;

    QString exportPath() const { return fixture_.filePath(QStringLiteral("all.txt")); }
    QString pdfPath() const { return fixture_.filePath(QStringLiteral("sked.pdf")); }

    // Starts the work as the user does and returns when it has ended.
    void doWork(SkedMakerWin* w, Work what)
    {
        switch (what) {
        case Work::Copy:
            w->ResultList()->selectAll();
            QVERIFY(!w->ResultList()->_EditCopy_Action());
            break;
        case Work::Export:
            fixture_.dialogs().queueSaveFileAnswer(exportPath());
            QVERIFY(w->ResultList()->chooseContextualItem(QStringLiteral("Export All")));
            break;
        case Work::Print:
            fixture_.dialogs().queuePrintAnswer(pdfPath());
            w->PrintResults();
            break;
        case Work::Run:
            QTest::mouseClick(w->Calculate(), Qt::LeftButton);
            break;
        }
    }

    // What a stopped work leaves as it was: an old file where the export
    // writes, and the clipboard; and a setting that reaches the preference
    // file at quit.
    void keepBeforeWork()
    {
        QFile old(exportPath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(kOldExport);
        QGuiApplication::clipboard()->setText(kClipboardBefore);
        G::gBand = kBandAtQuit;
    }

    // The message of a stopped export or print; a quit that stopped it adds its note.
    QStringList stopMessages(Work what, bool byQuit) const
    {
        const QString note = byQuit ? kQuitNote : QString();
        switch (what) {
        case Work::Export:
            return {skedcalc::exportStoppedText(exportPath()) + note};
        case Work::Print:
            return {skedcalc::printStoppedText(1) + note};
        case Work::Copy:
        case Work::Run:
            break;
        }
        return {};
    }

    // The window closed, its is-open flag cleared, and then deleted.
    static void verifyClosed(const QPointer<SkedMakerWin>& window)
    {
        QVERIFY(SkedMakerWin::openInstance() == nullptr);
        QVERIFY(!G::gSkedMakerWinOpen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
    }

    // What a stopped export, copy or print left: the old file as it was,
    // the clipboard as it was, the pages printed so far.
    void verifyStoppedOutput(Work what) const
    {
        switch (what) {
        case Work::Export:
            QCOMPARE(fileBytes(exportPath()), kOldExport);
            break;
        case Work::Copy:
            QCOMPARE(QGuiApplication::clipboard()->text(), kClipboardBefore);
            break;
        case Work::Print:
            QCOMPARE(qxtest::readPdfInfo(pdfPath()).pages, 1);
            break;
        case Work::Run:
            break;
        }
    }

    // The quit wrote the settings: the file read afresh holds the band.
    static void verifySettingsWritten()
    {
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Band"), -1, false), kBandAtQuit);
    }

private slots:
    void initTestCase()
    {
        skedtest::SkedWindowFixture::initTestCase();
        // Quit and Quorvane X Preferences... as the application offers them.
        Menu& menu = Menu::instance();
        menu.addApplicationCommandHandler(QStringLiteral("FileQuit"), [] {
            App().quit();
            return true;
        });
        menu.addApplicationCommandHandler(QStringLiteral("EditQuorvaneXPreferences"), [this] {
            ++preferencesOpened_;
            return true;
        });
        menu.setApplicationEnableMenuItemsHandler(
            [&menu] { menu.itemNamed(QStringLiteral("EditQuorvaneXPreferences")).setEnabled(true); });
    }
    void init() { fixture_.init(); }
    void cleanup() { fixture_.cleanup(); }

    // The busy indication ("Press Esc to Abort", the barber pole, Calculate
    // off) stays hidden at the yield the work makes at its start, and shows
    // from the first yield its length brings on: one row never shows it; a
    // table made longer until its work lasts a yield period does.
    void busyIndicationOnceTheWorkIsLong_data()
    {
        QTest::addColumn<int>("work");
        QTest::addColumn<bool>("longWork");
        QTest::newRow("Copy, one row") << int(Work::Copy) << false;
        QTest::newRow("Copy, long") << int(Work::Copy) << true;
        QTest::newRow("Export All, one row") << int(Work::Export) << false;
        QTest::newRow("Export All, long") << int(Work::Export) << true;
        QTest::newRow("Print, one row") << int(Work::Print) << false;
        QTest::newRow("Print, long") << int(Work::Print) << true;
    }
    void busyIndicationOnceTheWorkIsLong()
    {
        QFETCH(int, work);
        QFETCH(bool, longWork);
        const Work what = Work(work);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        int rows = !longWork ? 1 : what == Work::Print ? kPrintRows : kTextRows;
        QList<bool> seen;
        for (;;) {
            fillTable(w, rows);
            const BusySamples samples(w);
            doWork(w, what);
            seen = samples.seen();
            if (!longWork || seen.size() >= 2 || rows >= kMostRows) {
                break;
            }
            rows *= 2;  // not yet a yield period's work on this machine
        }
        QVERIFY2(!seen.isEmpty(), "no yield at the work's start");
        QCOMPARE(seen.first(), false);
        QCOMPARE(seen.mid(1).count(false), 0);
        if (longWork) {
            QVERIFY(seen.size() >= 2);
        }
        QVERIFY(!busyShown(w));
        QVERIFY(fixture_.dialogs().messages().isEmpty());
    }

    // Esc sent before the work starts is seen at its first yield and stops
    // it: the old file and the clipboard as they were, the one page printed
    // kept, and a message for the export and the print. A close that comes
    // at that yield waits for the work's end, and then happens. A quit there
    // stops the work as Esc does, its message saying so, and then quits: the
    // window closed, the settings written.
    void longWorkStopsOrCloses_data()
    {
        QTest::addColumn<int>("work");
        QTest::addColumn<int>("interruption");
        const struct {
            const char* name;
            Work work;
            Interruption interruption;
        } cases[] = {
            {"Export All, Esc", Work::Export, Interruption::Esc},
            {"Export All, close", Work::Export, Interruption::Close},
            {"Export All, quit", Work::Export, Interruption::Quit},
            {"Copy, Esc", Work::Copy, Interruption::Esc},
            {"Copy, close", Work::Copy, Interruption::Close},
            {"Copy, quit", Work::Copy, Interruption::Quit},
            {"Print, Esc", Work::Print, Interruption::Esc},
            {"Print, close", Work::Print, Interruption::Close},
            {"Print, quit", Work::Print, Interruption::Quit},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << int(c.work) << int(c.interruption);
        }
    }
    void longWorkStopsOrCloses()
    {
        QFETCH(int, work);
        QFETCH(int, interruption);
        const Work what = Work(work);
        const Interruption by = Interruption(interruption);
        const int rows = what == Work::Print ? kPrintRows : kTextRows;
        AppClass app;
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        QPointer<SkedMakerWin> window(w);
        fillTable(w, rows);
        keepBeforeWork();
        bool duringWork = false;
        if (by == Interruption::Esc) {
            duringWork = true;
            QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        } else {
            QTimer::singleShot(0, w, [w, by, &app, &duringWork] {
                duringWork = w->isCalculating();
                if (by == Interruption::Close) {
                    w->close();
                } else {
                    app.quit();
                }
            });
        }
        doWork(w, what);
        QVERIFY(duringWork);
        const qxtest::PdfInfo printed = what == Work::Print ? qxtest::readPdfInfo(pdfPath()) : qxtest::PdfInfo{};
        if (what == Work::Print) {
            QVERIFY(printed.read);  // a whole file however the job ended
        }
        if (by == Interruption::Close) {
            switch (what) {
            case Work::Copy:
                QCOMPARE(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')), rows);
                break;
            case Work::Export:
                QCOMPARE(QString::fromUtf8(fileBytes(exportPath())).count(QLatin1Char('\n')), 3 + rows);
                break;
            case Work::Print:
                QVERIFY(printed.pages >= 2);  // every page
                break;
            case Work::Run:
                break;  // not among this table's works
            }
            QVERIFY(fixture_.dialogs().messages().isEmpty());
        } else {
            QCOMPARE(fileBytes(exportPath()), kOldExport);
            QCOMPARE(QGuiApplication::clipboard()->text(), kClipboardBefore);
            if (what == Work::Print) {
                QCOMPARE(printed.pages, 1);
            }
            QCOMPARE(fixture_.dialogs().messages(), stopMessages(what, by == Interruption::Quit));
        }
        if (by == Interruption::Esc) {
            QVERIFY(w->isVisible());
            QVERIFY(!w->isCalculating());
            QVERIFY(!busyShown(w));
        } else {
            verifyClosed(window);
        }
        if (by == Interruption::Quit) {
            verifySettingsWritten();
        }
        QCOMPARE(QDir(fixture_.path()).entryList({QStringLiteral("all.txt*")}, QDir::Files | QDir::Hidden),
                 QStringList{"all.txt"});
    }

    // Ctrl+Q pressed on the window while long work runs is not held with the
    // other shortcuts: it stops the work as Esc does (the rows made so far
    // kept, the old file and the clipboard as they were, the page printed
    // kept), the message of an export or a print says the program now quits,
    // and then the program quits: the window closed, the settings written,
    // the event loop ended. Pressed twice it quits once.
    void quitKeyStopsLongWorkAndQuits_data()
    {
        QTest::addColumn<int>("work");
        QTest::addColumn<int>("presses");
        const struct {
            const char* name;
            Work work;
            int presses;
        } cases[] = {
            {"a sked run", Work::Run, 1},
            {"Export All", Work::Export, 1},
            {"Copy", Work::Copy, 1},
            {"Print", Work::Print, 1},
            {"a sked run, pressed twice", Work::Run, 2},
            {"Print, pressed twice", Work::Print, 2},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << int(c.work) << c.presses;
        }
    }
    void quitKeyStopsLongWorkAndQuits()
    {
        // A guard against a hang only, well inside the test's CTest time-out
        // (120 s): should the key be dropped, Esc ends the work when it runs
        // out and the event loop ends with a failure code, so that the case
        // fails with its own message. What decides is the effect (the quit
        // ended the loop, the work and the window), not how soon: a loaded
        // machine may take seconds for the page printed before the quit.
        constexpr int kHangGuardMs = 60000;
        constexpr int kGaveUp = 3;
        QFETCH(int, work);
        QFETCH(int, presses);
        const Work what = Work(work);
        AppClass app;
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        QPointer<SkedMakerWin> window(w);
        if (what == Work::Run) {
            skedtest::enterExample(w);
            skedtest::setDates(w, QDate(2000, 1, 1), QDate(2001, 1, 1));
            w->OneMinuteButton()->setChecked(true);
        } else {
            fillTable(w, what == Work::Print ? kPrintRows : kTextRows);
        }
        keepBeforeWork();

        bool duringWork = false;
        int rowsAtKey = -1;
        std::int64_t stepsAtKey = -1;
        const auto pressQuit = [&] {
            duringWork = w->isCalculating();
            rowsAtKey = w->ResultList()->rowCount();
            stepsAtKey = skedcalc::SkedRun::stepsMade();
            for (int i = 0; i < presses; ++i) {
                QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
            }
        };
        if (what == Work::Run) {
            skedtest::atFirstRows(w, pressQuit);
        }
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, w, [w] {
            QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            QCoreApplication::exit(kGaveUp);
        });
        giveUp.start(kHangGuardMs);
        bool workEnded = false;
        int rowsAtEnd = -1;
        QTimer::singleShot(0, this, [&] {
            if (what != Work::Run) {
                QTimer::singleShot(0, w, pressQuit);  // at the work's first yield
            }
            doWork(w, what);
            workEnded = true;
            if (!window.isNull()) {  // closed by the quit, not yet deleted
                rowsAtEnd = w->ResultList()->rowCount();
            }
        });
        const int exitCode = QCoreApplication::exec();
        giveUp.stop();
        QVERIFY2(exitCode != kGaveUp, "the quit key neither stopped the work nor quit: the hang guard ended the loop");
        QVERIFY(workEnded);
        QVERIFY(duringWork);
        QCOMPARE(exitCode, 0);

        if (what == Work::Run) {
            QVERIFY(rowsAtKey > 0);
            QCOMPARE(skedcalc::SkedRun::stepsMade(), stepsAtKey);  // no step after the key
            QCOMPARE(rowsAtEnd, rowsAtKey);
        } else {
            verifyStoppedOutput(what);
        }
        QCOMPARE(fixture_.dialogs().messages(), stopMessages(what, true));
        verifyClosed(window);
        verifySettingsWritten();
    }

    // Esc and then Ctrl+Q pressed right after it, the quit key reaching the
    // program only after the yield that saw Esc (as a key does that comes
    // a few milliseconds later): the work stops, its message says the
    // program now quits, and then it quits, the settings written.
    void quitKeyRightAfterEscQuits_data()
    {
        QTest::addColumn<int>("work");
        QTest::newRow("Export All") << int(Work::Export);
        QTest::newRow("Print") << int(Work::Print);
        QTest::newRow("Copy") << int(Work::Copy);
    }
    void quitKeyRightAfterEscQuits()
    {
        QFETCH(int, work);
        const Work what = Work(work);
        AppClass app;
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        QPointer<SkedMakerWin> window(w);
        fillTable(w, what == Work::Print ? kPrintRows : kTextRows);
        keepBeforeWork();
        // Esc comes at the work's first yield; the quit key is posted while
        // that yield delivers Esc, so it comes after it, not in the same pass.
        QObject poster;
        QTimer::singleShot(0, this, [&] {
            QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            QTimer::singleShot(0, &poster, [w] {
                QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier));
            });
            doWork(w, what);
        });
        // A guard against a hang: should the key be lost, nothing ends the loop.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, this, [] { QCoreApplication::exit(3); });
        giveUp.start(60000);
        const int exitCode = QCoreApplication::exec();
        giveUp.stop();
        QCOMPARE(exitCode, 0);
        QCOMPARE(fixture_.dialogs().messages(), stopMessages(what, true));
        verifyStoppedOutput(what);
        verifyClosed(window);
        verifySettingsWritten();
    }

    // Esc stops the work, and Ctrl+Q pressed right after it reaches the
    // program only once the stop message is up and holds the keyboard: it
    // quits as it would have during the work: the message says so, and
    // after OK the program quits, the settings written. Another key in the
    // message (Ctrl+C) is the message's own: the program stays open.
    void quitKeyInTheStopMessageQuits_data()
    {
        QTest::addColumn<int>("work");
        QTest::addColumn<bool>("quitKey");
        QTest::newRow("Export All, Ctrl+Q") << int(Work::Export) << true;
        QTest::newRow("Print, Ctrl+Q") << int(Work::Print) << true;
        QTest::newRow("Export All, Ctrl+C") << int(Work::Export) << false;
    }
    void quitKeyInTheStopMessageQuits()
    {
        constexpr int kStayedOpen = 4;
        constexpr int kGaveUp = 3;
        QFETCH(int, work);
        QFETCH(bool, quitKey);
        const Work what = Work(work);
        AppClass app;
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        QPointer<SkedMakerWin> window(w);
        QVERIFY(w->windowHandle() != nullptr);
        fillTable(w, what == Work::Print ? kPrintRows : kTextRows);
        keepBeforeWork();
        fixture_.dialogs().showMessageBoxes();
        // Once the message is up: the key, then OK.
        QString textAfterKey;
        QTimer closer;
        closer.setInterval(10);
        connect(&closer, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            closer.stop();
            QWidget* focus = box->focusWidget() != nullptr ? box->focusWidget() : box;
            QTest::keyClick(focus, quitKey ? Qt::Key_Q : Qt::Key_C, Qt::ControlModifier);
            textAfterKey = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        closer.start();
        QTimer::singleShot(0, this, [&] {
            // Esc comes at the work's first yield.
            QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            doWork(w, what);
            if (SkedMakerWin::openInstance() != nullptr) {
                QCoreApplication::exit(kStayedOpen);
            }
        });
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, this, [] { QCoreApplication::exit(kGaveUp); });
        giveUp.start(60000);
        const int exitCode = QCoreApplication::exec();
        giveUp.stop();
        closer.stop();
        QVERIFY(exitCode != kGaveUp);
        QCOMPARE(fixture_.dialogs().messages(), stopMessages(what, false));
        QCOMPARE(textAfterKey, stopMessages(what, quitKey).constFirst());
        verifyStoppedOutput(what);
        if (!quitKey) {
            QCOMPARE(exitCode, kStayedOpen);
            QVERIFY(w->isVisible());
        } else {
            QCOMPARE(exitCode, 0);
            verifyClosed(window);
            verifySettingsWritten();
        }
    }

    // A text dragged in from another program over Station B's call field
    // while long work runs is refused: the drag is not taken and its drop
    // changes nothing. Once the work has ended the same drop is taken.
    void dropsRefusedDuringLongWork_data()
    {
        QTest::addColumn<int>("work");
        QTest::newRow("Export All") << int(Work::Export);
        QTest::newRow("Copy") << int(Work::Copy);
        QTest::newRow("Print") << int(Work::Print);
    }
    void dropsRefusedDuringLongWork()
    {
        QFETCH(int, work);
        const Work what = Work(work);
        const QString dropped = QStringLiteral("QA9DRP");
        G::gcallsign[1] = dropped;
        G::stationListChanged();
        G::glatitude[1] = 51.5;
        G::glongitude[1] = -0.5;
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        fillTable(w, what == Work::Print ? kPrintRows : kTextRows);
        w->DxCallsign()->clear();  // a row before may have left the dropped call
        const QString before = w->DxCallsign()->text();
        bool duringWork = false;
        DropAnswer during;
        QString stationBDuring;
        QTimer::singleShot(0, w, [&] {  // at the work's first yield
            duringWork = w->isCalculating();
            during = dropOn(w->DxCallsign(), dropped);
            stationBDuring = w->DxCallsign()->text();
        });
        doWork(w, what);
        QVERIFY(duringWork);
        QVERIFY(!during.entered);
        QVERIFY(!during.moved);
        QVERIFY(!during.dropped);
        QCOMPARE(stationBDuring, before);
        QCOMPARE(w->DxCallsign()->text(), before);
        const DropAnswer after = dropOn(w->DxCallsign(), dropped);
        QVERIFY(after.entered);
        QVERIFY(after.dropped);
        QCOMPARE(w->DxCallsign()->text(), dropped);
    }

    // While a sked run or a print lasts, the menus' shortcuts are held as
    // clicks and keys are: Ctrl+, does not open the Preferences, Alt+H does
    // not open the Help menu. Once the work is done they do.
    void menuShortcutsHeldDuringLongWork_data()
    {
        QTest::addColumn<bool>("print");
        QTest::newRow("a sked run") << false;
        QTest::newRow("a print") << true;
    }
    void menuShortcutsHeldDuringLongWork()
    {
        QFETCH(bool, print);
        preferencesOpened_ = 0;
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        const auto pressBoth = [w] {
            QTest::keyClick(w, Qt::Key_Comma, Qt::ControlModifier);
            QTest::keyClick(w, Qt::Key_H, Qt::AltModifier);
            QWidget* popup = QApplication::activePopupWidget();
            if (popup != nullptr) {
                popup->close();
            }
            return popup != nullptr;
        };
        bool duringWork = false;
        bool helpDuringWork = false;
        const auto during = [w, &pressBoth, &duringWork, &helpDuringWork] {
            duringWork = w->isCalculating();
            helpDuringWork = pressBoth();
        };
        if (print) {
            fillTable(w, kPrintRows);
            QTimer::singleShot(0, w, during);  // at the print's first yield
            doWork(w, Work::Print);
        } else {
            skedtest::enterExample(w);
            skedtest::setDates(w, QDate(2000, 1, 1), QDate(2001, 1, 1));
            w->OneMinuteButton()->setChecked(true);
            skedtest::atFirstRows(w, [w, &during] {
                during();
                QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            });
            QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        }
        QVERIFY(duringWork);
        QCOMPARE(preferencesOpened_, 0);
        QVERIFY(!helpDuringWork);
        QVERIFY(pressBoth());
        QCOMPARE(preferencesOpened_, 1);
    }
};

QXTEST_ISOLATED_MAIN(SkedLongWorkTest)
#include "tst_skedlongwork.moc"
