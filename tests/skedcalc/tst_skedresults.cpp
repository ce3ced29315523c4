// The sked in the Sked Maker window, driven as a user does: Calculate over
// the worked example, refused runs, Esc and a close during a run, the list's
// Edit commands, the exports through the save dialog into real files, the
// row drag, File > Print to a PDF read back, and Preferences OK.
#include <QtTest>

#include <QCheckBox>
#include <QClipboard>
#include <QDrag>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>

#include <functional>
#include <limits>
#include <memory>

#include "AccessibleEvents.h"
#include "AccessibleInterfaces.h"
#include "AppHooks.h"
#include "AstroDate.h"
#include "AstroInitialise.h"
#include "ControlLookup.h"
#include "Dialogs.h"
#include "FifoWatchdog.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "Menu.h"
#include "MultiColumnCopyBox.h"
#include "ObjectPosition.h"
#include "PdfReadBack.h"
#include "OwnNode.h"
#include "PlainUserRights.h"
#include "Preferences.h"
#include "PreferencesHooks.h"
#include "PrefsModule.h"
#include "Resources.h"
#include "RunPacer.h"
#include "../skedmaker/SkedMakerDriver.h"
#include "SkedMakerHooks.h"
#include "SkedMakerWin.h"
#include "SkedPrintout.h"
#include "SkedResultModel.h"
#include "SkedRow.h"
#include "SkedRun.h"
#include "SkedWindowFixture.h"
#include "StepsAtKey.h"
#include "Sound.h"
#include "TestEnvironment.h"
#include "UtcClock.h"

namespace G = GlobalsModule;
using skedtest::atFirstRows;
using skedtest::enterExample;
using skedtest::openWindow;
using skedtest::setDates;

namespace {

// Runs pdftotext with -layout on the PDF and reads the text from its standard output, since "-" is
// given as the output file. If the tool has not finished within 30 seconds, or cannot be started,
// the result is an empty string, so the text checks fail instead of hanging.
QString pdfText(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    return pdftotext.waitForFinished(30000) ? QString::fromUtf8(pdftotext.readAllStandardOutput()) : QString();
}

// A file that cannot be opened reads as an empty array. Split on '\n', that gives one empty line,
// so a missing export fails the line-count checks rather than the open.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What stands at the chosen path of a print or an export before it runs.
enum class Place { ReadOnlyFolderNew, ReadOnlyFolderOld, WriteProtected, LinkToFile, LinkToDevice };

}  // namespace

// Drives one Sked Maker window per test function through its widgets, menus and dialogs. fixture_
// supplies the queued save and print answers, the collected messages and the temporary file paths.
class SkedResultsTest : public QObject {
    Q_OBJECT

    skedtest::SkedWindowFixture fixture_;

    // Reads the text straight from the list's row store rather than through the view's model. Rows
    // and columns count from 0, and column 1 holds the UTC time, as in "08:00" for row 0 of the
    // worked example.
    static QString cell(SkedMakerWin* w, int row, int column)
    {
        return w->ResultList()->rows()->cell(row, column);
    }

    // Ctrl-clicks the rows, as a user picks scattered rows.
    static void selectRows(MultiColumnCopyBox* list, std::initializer_list<int> rows)
    {
        // Cleared first, so only the rows given here end up picked, whatever an earlier click left
        // selected.
        list->clearSelection();
        for (int row : rows) {
            // Each click goes to the centre of the row's column-1 cell, in viewport coordinates,
            // because mouse events on an item view reach it through its viewport.
            const QRect place = list->visualRect(list->model()->index(row, 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, place.center());
        }
    }

private slots:
    // QtTest calls this once before any test. init and cleanup run around every test function and
    // every data row, so each run gets a fresh window state.
    void initTestCase() { skedtest::SkedWindowFixture::initTestCase(); }
    void init() { fixture_.init(); }
    void cleanup() { fixture_.cleanup(); }

    // The worked example's ten rows run half-hourly, 08:00 to 12:30. Row 8 is therefore 08:00 + 8
    // × 30 min = 12:00, the noon row that several tests below read.
    void workedExample()
    {
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        enterExample(w);
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        MultiColumnCopyBox* list = w->ResultList();
        QCOMPARE(list->columnCount(), 14);
        QCOMPARE(list->rowCount(), 10);
        QCOMPARE(cell(w, 0, 1), QStringLiteral("08:00"));
        QCOMPARE(cell(w, 9, 1), QStringLiteral("12:30"));
        // Following the export header (Date, UTC, AZ, EL, MNR, POL, AZDX, ELDX, GHA, DEC, DGR,
        // TSky, Rge Km, Doppler), columns 1, 2, 3, 6, 7, 12 and 13 are UTC, station A azimuth and
        // elevation, station B azimuth and elevation, range and Doppler.
        const QStringList noon = {cell(w, 8, 1), cell(w, 8, 2), cell(w, 8, 3), cell(w, 8, 6),
                                  cell(w, 8, 7), cell(w, 8, 12), cell(w, 8, 13)};
        QCOMPARE(noon, (QStringList{"12:00", "159°", "+36°", "242°", "+6°", "402412", "-103 Hz"}));
        // The station globals as the fields gave them.
        QCOMPARE(G::gAlatitude, 40.0);
        QCOMPARE(G::gBLongitude, -5.0);
        QCOMPARE(G::gBCallsign, QStringLiteral("G4YY"));
        // The end: the sound, the busy indication gone, the controls back.
        QCOMPARE(qx::Sound::playCount(), 1);
        QCOMPARE(qx::Sound::lastPlayed(), QStringLiteral("OpenDone"));
        QVERIFY(!w->BarberPole1()->isVisible());
        QVERIFY(!w->HaltText()->isVisible());
        QVERIFY(w->Calculate()->isEnabled());
        QVERIFY(w->LibrationCheckbox()->isEnabled());
        // The list shows its rows: stripes, bold, colours.
        const QModelIndex noonAzimuth = list->model()->index(8, 2);
        // Background, foreground and bold all come from the model's data roles, so the styling is
        // checked without painting the view.
        QCOMPARE(noonAzimuth.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(230, 230, 230));
        QCOMPARE(noonAzimuth.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
        QVERIFY(noonAzimuth.data(Qt::FontRole).value<QFont>().bold());
        QCOMPARE(list->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    }

    // A reader's table questions about the result list answer for any row
    // and column: a cell that is not there (of the empty list as the window
    // opens, past the rows and columns of a sked) is an empty answer, never
    // none (Qt's AT-SPI bridge reads the cell it is given without a check).
    void readerTableQuestionsAnswer()
    {
        // Installed before the list's interface is queried, so the table interface asked below is
        // the one those factories give.
        qx::installAccessibleInterfaces();
        // Held for the whole test and made before the window opens.
        qxtest::AccessibleEvents reader;
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        MultiColumnCopyBox* list = w->ResultList();
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
        QVERIFY(table != nullptr && table->tableInterface() != nullptr);
        // QVERIFY and QCOMPARE inside this lambda return from the lambda only. QtTest still
        // records the failure, and the message from QVERIFY2 names the row and column that had no
        // cell.
        const auto emptyAnswer = [&](int row, int column) {
            QAccessibleInterface* cell = table->tableInterface()->cellAt(row, column);
            QVERIFY2(cell != nullptr && cell->tableCellInterface() != nullptr,
                     qPrintable(QStringLiteral("no cell at %1, %2").arg(row).arg(column)));
            QVERIFY(!cell->tableCellInterface()->isSelected());
            // A cell that is not there spans nothing and is not a child of the table, hence
            // indexOfChild answers -1.
            QCOMPARE(cell->tableCellInterface()->rowExtent(), 0);
            QCOMPARE(cell->tableCellInterface()->columnExtent(), 0);
            QCOMPARE(table->indexOfChild(cell), -1);
            QVERIFY(!table->tableInterface()->isColumnSelected(column));
            // Row questions are only asked for rows outside the list. For (0, 14) or (3, -1) the
            // row itself exists and may have a real answer.
            if (row < 0 || row >= list->rowCount()) {
                QVERIFY(!table->tableInterface()->isRowSelected(row));
                QVERIFY(!table->tableInterface()->selectRow(row));
                QVERIFY(!table->tableInterface()->unselectRow(row));
                QCOMPARE(table->tableInterface()->rowDescription(row), QString());
            }
        };
        // Before any run rowCount is 0, so even row 0 lies outside the list.
        emptyAnswer(0, 0);  // the empty list
        emptyAnswer(-1, 0);
        enterExample(w);
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        QCOMPARE(list->rowCount(), 10);
        // (10, 0) is one past the last of 10 rows and (0, 14) one past the last of 14 columns. The
        // negatives and the largest int reach the far ends of the range.
        for (const QPoint& rowAndColumn : {QPoint(10, 0), QPoint(0, 14), QPoint(-1, 3), QPoint(3, -1),
                                           QPoint(std::numeric_limits<int>::max(), 0)}) {
            emptyAnswer(rowAndColumn.x(), rowAndColumn.y());
        }
        // The cells that are there: Qt's answers as before.
        QAccessibleInterface* noon = table->tableInterface()->cellAt(8, 1);
        QVERIFY(noon != nullptr);
        QCOMPARE(noon->text(QAccessible::Name), QStringLiteral("12:00"));
        QCOMPARE(noon->tableCellInterface()->rowIndex(), 8);
        QCOMPARE(noon->parent(), table);
        QCOMPARE(table->tableInterface()->rowCount(), 10);
        // A row selected through the accessibility interface must show in the view's own selection
        // model.
        QVERIFY(table->tableInterface()->selectRow(8));
        QVERIFY(list->selectionModel()->isRowSelected(8, QModelIndex()));
    }

    // Each station's limits apply to its own elevation: the worked example
    // again with one station's minimum at 7. The rows are those of the run
    // with 0 to 90 whose elevation at that station reads +7° or more; the
    // 12:00 row (B at +6°) goes with B's minimum only.
    void eachStationsOwnLimits_data()
    {
        // Column 7 (ELDX) is station B's elevation and column 3 (EL) is station A's. noonStays
        // follows from the noon row: A at +36° passes a minimum of 7, and B at +6° does not.
        QTest::addColumn<bool>("limitB");
        QTest::addColumn<int>("elevationColumn");
        QTest::addColumn<bool>("noonStays");
        QTest::newRow("B's minimum at 7, A 0 to 90") << true << 7 << false;
        QTest::newRow("A's minimum at 7, B 0 to 90") << false << 3 << true;
    }
    void eachStationsOwnLimits()
    {
        QFETCH(bool, limitB);
        QFETCH(int, elevationColumn);
        QFETCH(bool, noonStays);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        enterExample(w);
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        QCOMPARE(w->ResultList()->rowCount(), 10);
        QStringList expected;  // the times of the rows that stay
        // The expected times come from the unrestricted first run. "+36°" chopped of its degree
        // sign is "+36", and toInt accepts the sign, giving 36 ≥ 7, so that row's time is kept.
        for (int row = 0; row < 10; ++row) {
            const QString elevation = cell(w, row, elevationColumn);
            QVERIFY(elevation.endsWith(QStringLiteral("°")));
            if (elevation.chopped(1).toInt() >= 7) {
                expected << cell(w, row, 1);
            }
        }
        // Guards the data row against the first run itself: if the noon elevations changed, this
        // fails before the limit is tried.
        QCOMPARE(expected.contains(QStringLiteral("12:00")), noonStays);
        (limitB ? w->DXSliderMin() : w->HomeSliderMin())->setValue(7);
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        QStringList times;
        for (int row = 0; row < w->ResultList()->rowCount(); ++row) {
            times << cell(w, row, 1);
            // Every row of the limited run must meet the minimum at the limited station's own
            // elevation column.
            QVERIFY2(cell(w, row, elevationColumn).chopped(1).toInt() >= 7, qPrintable(cell(w, row, elevationColumn)));
        }
        // The same times in the same order: the limit only drops rows, it never shifts or adds
        // any.
        QCOMPARE(times, expected);
    }

    void echoWidthColumns()
    {
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        enterExample(w);
        // Set after enterExample, so any band that helper chose is replaced before the run.
        G::gBand = 1296;
        w->LibrationCheckbox()->setChecked(true);
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        // Checking Libration adds a fifteenth column, index 14, holding values of the form "12.34
        // Hz".
        QCOMPARE(w->ResultList()->columnCount(), 15);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d Hz$")).match(cell(w, 0, 14)).hasMatch());
        // The libration flag is cleared again once the run ends.
        QVERIFY(!ObjectPosition::gLibCalc);
    }

    void refusedRunKeepsTheTable_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("finish");
        QTest::addColumn<bool>("oneMinute");
        QTest::addColumn<QString>("field");  // a position field typed into, and its text
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Ten years at one minute is 3653 days (2000, 2004 and 2008 are leap years) × 1440 =
        // 5,260,320 steps, well past the 2,000,000 the message names.
        const QDate day(2000, 1, 1);
        QTest::newRow("finish equal to start")
            << day << day << false << QString() << QString() << QStringLiteral("Finish must be after Start Date!");
        QTest::newRow("ten years at 1 min")
            << day << QDate(2010, 1, 1) << true << QString() << QString()
            << QStringLiteral("That range and interval make more than 2,000,000 steps: choose a shorter range or a "
                              "longer interval.");
        // Both texts lie outside the range of a double: 1e999, and a string of 100,000 nines,
        // which is about 10^100000.
        QTest::newRow("1e999 as Station A latitude")
            << day << day.addDays(1) << false << QStringLiteral("HomeLatitude") << QStringLiteral("1e999")
            << QStringLiteral("Station A Latitude is not a number: type a number of degrees.");
        QTest::newRow("100,000 digits as Station B longitude")
            << day << day.addDays(1) << false << QStringLiteral("DXLongitude") << QString(100000, QLatin1Char('9'))
            << QStringLiteral("Station B Longitude is not a number: type a number of degrees.");
    }
    void refusedRunKeepsTheTable()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, finish);
        QFETCH(bool, oneMinute);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        enterExample(w);
        // A first good run fills the table, so the refused run is checked against 10 rows that
        // must survive.
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        QCOMPARE(w->ResultList()->rowCount(), 10);
        if (!field.isEmpty()) {
            qx::controlNamed<QLineEdit>(w, qPrintable(field))->setText(typed);
        }
        setDates(w, start, finish);
        w->OneMinuteButton()->setChecked(oneMinute);
        // Libration is on for the refused run. A run that did go ahead would leave 15 columns, so
        // the 14 columns checked below show the table was not rebuilt.
        w->LibrationCheckbox()->setChecked(true);
        // Clears the sound made by the first run, so only the refused run's beep is counted.
        qx::Sound::resetCounters();
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        QCOMPARE(qx::Sound::beepCount(), 1);
        QCOMPARE(qx::Sound::playCount(), 0);
        QCOMPARE(fixture_.dialogs().messages(), QStringList{message});
        QCOMPARE(w->ResultList()->rowCount(), 10);
        QCOMPARE(w->ResultList()->columnCount(), 14);
        QVERIFY(w->Calculate()->isEnabled());
    }

    void escDuringARun()
    {
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        enterExample(w);
        // A leap year at one minute is 366 × 1440 = 527,040 steps, so the run is still going when
        // its first rows appear and the callback fires.
        setDates(w, QDate(2000, 1, 1), QDate(2001, 1, 1));
        w->OneMinuteButton()->setChecked(true);
        bool busySeen = false;
        // Created inside the callback, so the count of steps starts at the moment Esc is posted.
        std::unique_ptr<skedtest::StepsAtKey> atKey;
        // Esc posted into the event loop as the window system sends it; the
        // run makes no step once it has come in.
        atFirstRows(w, [w, &busySeen, &atKey] {
            // The busy state is sampled mid-run: Calculate and Libration disabled, the halt text
            // and the barber pole shown.
            busySeen = !w->Calculate()->isEnabled() && !w->LibrationCheckbox()->isEnabled()
                       && w->HaltText()->isVisible() && w->HaltText()->text() == QStringLiteral("Press Esc to Abort")
                       && w->BarberPole1()->isVisible();
            atKey = std::make_unique<skedtest::StepsAtKey>();
            // postEvent takes ownership of the event, and the key only reaches the window when the
            // run lets the event loop deliver it.
            QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        QVERIFY(busySeen);
        QVERIFY(atKey && atKey->seen());
        // Not one step is made after the Esc key has come in.
        QCOMPARE(atKey->stepsSince(), std::int64_t(0));
        // Released before the remaining checks, once its counts have been read.
        atKey.reset();
        // The rows made before Esc stay; the run ends as a finished one does.
        const int rows = w->ResultList()->rowCount();
        QVERIFY(rows > 0);
        // Far below the 527,040 steps of the whole year, which shows the run did stop early.
        QVERIFY(rows < 100000);
        QCOMPARE(qx::Sound::playCount(), 1);
        QVERIFY(w->Calculate()->isEnabled());
        QVERIFY(!w->HaltText()->isVisible());
        QVERIFY(!G::gPauseRealtimeSpread);
    }

    void closeDuringARun()
    {
        // The close stops the run, which makes no step after it, and happens
        // after it: Close's work done, the window let go, nothing freed under
        // the running handler.
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        enterExample(w);
        setDates(w, QDate(2000, 1, 1), QDate(2001, 1, 1));
        w->OneMinuteButton()->setChecked(true);
        // Watches for the window's deletion, which happens later through a deferred delete rather
        // than during the run.
        QPointer<SkedMakerWin> window(w);
        std::int64_t stepsAtClose = -1;
        atFirstRows(w, [w, &stepsAtClose] {
            // Deferred through the event loop with a zero timer, so the close arrives as a
            // separate event while the run is going, not from inside the row callback.
            QTimer::singleShot(0, w, [w, &stepsAtClose] {
                // Recorded just before the close, so the comparison after the run shows no step
                // was made once close was called.
                stepsAtClose = skedcalc::SkedRun::stepsMade();
                w->close();
            });
        });
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        QVERIFY(stepsAtClose >= 0);
        QCOMPARE(skedcalc::SkedRun::stepsMade(), stepsAtClose);
        QVERIFY(SkedMakerWin::openInstance() == nullptr);
        QVERIFY(!G::gSkedMakerWinOpen);
        QVERIFY(!Menu::instance().itemNamed(QStringLiteral("WindowSkedMaker")).isChecked());
        QVERIFY(!G::gPauseRealtimeSpread);
        // Deferred deletions only run when posted DeferredDelete events are sent. Before this line
        // the QPointer can still be set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
    }

    void quitDuringARun()
    {
        // A quit closes every window first: the Sked Maker's close waits for
        // the run's end without holding up the other windows' closes.
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        // A second top-level window on the stack, which closeAllWindows must close as well.
        QWidget other;
        other.show();
        enterExample(w);
        setDates(w, QDate(2000, 1, 1), QDate(2001, 1, 1));
        w->OneMinuteButton()->setChecked(true);
        bool openDuringRun = false;
        atFirstRows(w, [w, &openDuringRun] {
            QTimer::singleShot(0, w, [&openDuringRun] {
                QApplication::closeAllWindows();
                // Read right after closeAllWindows returns, while the run is still on the stack. A
                // true value shows the Sked Maker's close had not yet done its work.
                openDuringRun = G::gSkedMakerWinOpen;
            });
        });
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        QVERIFY(openDuringRun);  // its Close ran after the run, not inside it
        QVERIFY(!other.isVisible());
        QVERIFY(SkedMakerWin::openInstance() == nullptr);
        QVERIFY(!G::gSkedMakerWinOpen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void editCommands()
    {
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        MultiColumnCopyBox* list = w->ResultList();
        Menu& menu = Menu::instance();
        list->setFocus();
        // Focus may only arrive after the window system handles the request, so the check retries
        // until it does.
        QTRY_VERIFY(list->hasFocus());
        // An empty list: neither command.
        menu.updateMenuItems(w);
        QVERIFY(!menu.itemNamed(QStringLiteral("EditCopy")).isEnabled());
        QVERIFY(!menu.itemNamed(QStringLiteral("EditSelectAll")).isEnabled());
        enterExample(w);
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        list->setFocus();
        menu.updateMenuItems(w);
        QVERIFY(!menu.itemNamed(QStringLiteral("EditCopy")).isEnabled());  // nothing selected
        QVERIFY(menu.itemNamed(QStringLiteral("EditSelectAll")).isEnabled());
        // Rows 0 and 2: a line each, "," after every cell, "\n" at the end;
        // the setting "skd80" is stored by the first copy.
        selectRows(list, {0, 2});
        // After Ctrl-clicks on rows 0 and 2, listIndex reads 0, the lower of the two.
        QCOMPARE(list->listIndex(), 0);
        menu.updateMenuItems(w);
        QVERIFY(menu.itemNamed(QStringLiteral("EditCopy")).isEnabled());
        QVERIFY(!menu.doCommand(QStringLiteral("EditCopy"), w));
        const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
        // Two rows, each ended by "\n", split into three parts: the two lines and an empty tail.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith(QStringLiteral("2000-01-01 Saturday,08:00,")));
        QVERIFY(lines[1].startsWith(QStringLiteral("2000-01-01 Saturday,09:00,")));
        // Fourteen cells with a comma after each gives 14 commas, the last at the end of the line.
        QCOMPARE(lines[0].count(QLatin1Char(',')), 14);
        QVERIFY(lines[0].endsWith(QLatin1Char(',')));
        QCOMPARE(lines[2], QString());
        QVERIFY(PrefsModule::GetBooleanValue(QStringLiteral("skd80"), false, false));
        // With "skd80" off the cells are separated by Tabs.
        PrefsModule::SetBooleanValue(QStringLiteral("skd80"), false, false);
        menu.doCommand(QStringLiteral("EditCopy"), w);
        QCOMPARE(QGuiApplication::clipboard()->text().section(QLatin1Char('\n'), 0, 0).count(QLatin1Char('\t')), 14);
        // Select All: every row, in one selection.
        QVERIFY(!menu.doCommand(QStringLiteral("EditSelectAll"), w));
        // Select All makes one contiguous run of rows, 0 through 9, and a single selection range
        // in the view.
        QCOMPARE(list->selectedRows().size(), std::size_t(1));
        QCOMPARE(list->selectedRows().front().last, 9);
        QCOMPARE(list->selectionModel()->selection().size(), 1);
    }

    void exports_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("defaultName");
        QTest::addColumn<QString>("namesLine");
        // Three header lines come before the rows: the program's name, the Moon Data line, and
        // this line of column names.
        QTest::newRow("Export All") << QStringLiteral("Export All") << QStringLiteral("export.txt")
                                    << QStringLiteral("Date\tUTC\tAZ\tEL\tMNR\tPOL\tAZDX\tELDX\tGHA\tDEC\tDGR\tTSky\tRge "
                                                      "Km\tDoppler");
        // The lower-case item shows that the item name is matched without regard to letter case.
        QTest::newRow("Export Spread, any letter case")
            << QStringLiteral("export spread") << QStringLiteral("spread.txt")
            << QStringLiteral("Date\tUTC\tSpreading Width(Hz)");
    }
    void exports()
    {
        QFETCH(QString, item);
        QFETCH(QString, defaultName);
        QFETCH(QString, namesLine);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        enterExample(w);
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        // Captured from the run's own locators before any field is edited after the run.
        const QString moonData = QStringLiteral("Moon Data for K2XX in Locator %1 on 144 MHz with G4YY in Locator %2")
                                     .arg(w->HomeLocator()->text(), w->DXLocator()->text());
        const QString dxLocator = w->DXLocator()->text();
        // Fields changed after the run: the file still names the run's stations.
        w->DxCallsign()->setText(QStringLiteral("ZZ9ZZ"));
        w->LibrationCheckbox()->setChecked(true);
        const QString path = fixture_.filePath(defaultName);
        fixture_.dialogs().queueSaveFileAnswer(path);
        // The contextual item asks for a save path through the dialogs fixture, which answers with
        // the queued path.
        QVERIFY(w->ResultList()->chooseContextualItem(item));
        QCOMPARE(fixture_.dialogs().saveFileRequests().size(), 1);
        QCOMPARE(fixture_.dialogs().saveFileRequests().at(0).defaultName, defaultName);
        QCOMPARE(fixture_.dialogs().saveFileRequests().at(0).filter, QStringLiteral("text/plain (*.asc *.ascii *.text *.txt)"));
        const QStringList lines = QString::fromUtf8(fileBytes(path)).split(QLatin1Char('\n'));
        // 3 header lines + 10 rows + the empty tail after the final "\n" = 14 parts. lines[12] is
        // therefore the tenth row, at 12:30.
        QCOMPARE(lines.size(), 3 + 10 + 1);
        QCOMPARE(lines[0], QStringLiteral("Quorvane X 1.0.0"));
        QCOMPARE(lines[1], moonData);
        QCOMPARE(lines[2], namesLine);
        QVERIFY(lines[12].startsWith(QStringLiteral("2000-01-01 Saturday\t12:30\t")));
        QCOMPARE(lines[13], QString());
        // Cancelled: no file. Emptied (as Preferences OK does): the controls
        // give the header, Echo Width and the edited call included.
        QFile::remove(path);
        // With no answer queued the save dialog gives no path, and no file appears.
        QVERIFY(w->ResultList()->chooseContextualItem(item));
        QVERIFY(!QFileInfo::exists(path));
        w->ResultList()->deleteAllRows();
        fixture_.dialogs().queueSaveFileAnswer(path);
        w->ResultList()->chooseContextualItem(item);
        const QStringList emptied = QString::fromUtf8(fileBytes(path)).split(QLatin1Char('\n'));
        // An emptied list writes only its 3 header lines, plus the empty tail = 4 parts.
        QCOMPARE(emptied.size(), 4);
        QVERIFY(emptied[1].endsWith(QStringLiteral("with ZZ9ZZ in Locator ") + dxLocator));
        QCOMPARE(emptied[2].endsWith(QStringLiteral("Echo Width")), item == QStringLiteral("Export All"));
        QVERIFY(fixture_.dialogs().messages().isEmpty());
    }

    void exportIntoAnUnwritableFolder()
    {
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        // The path lies under folders that do not exist, so the write fails without any run having
        // been made.
        const QString path = fixture_.filePath(QStringLiteral("no/such/folder/export.txt"));
        fixture_.dialogs().queueSaveFileAnswer(path);
        w->ResultList()->chooseContextualItem(QStringLiteral("Export All"));
        QCOMPARE(qx::Sound::beepCount(), 1);
        QCOMPARE(fixture_.dialogs().messages().size(), 1);
        // The message names the path in the platform's native separators.
        QVERIFY(fixture_.dialogs().messages().at(0).contains(QDir::toNativeSeparators(path)));
        // Any other item does nothing.
        QVERIFY(w->ResultList_ContextualMenuAction(QStringLiteral("Export Nothing")));
        QCOMPARE(fixture_.dialogs().saveFileRequests().size(), 1);
        QCOMPARE(MultiColumnCopyBox::contextualMenuItems(),
                 (QStringList{QStringLiteral("Export Spread"), QStringLiteral("Export All")}));
    }

    // An export onto a FIFO is refused before any work, naming it; the FIFO
    // stays as it was, nothing read from it or written into it.
    void exportOntoAFifoIsRefused()
    {
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        enterExample(w);
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        const QString path = fixture_.filePath(QStringLiteral("export.txt"));
        // The FIFO is made at the very path the save dialog will answer.
        qxtest::FifoWatchdog fifo(path, 5000, qxtest::FifoWatchdog::Rescue::Writers);
        QVERIFY(fifo.made());
        fixture_.dialogs().queueSaveFileAnswer(path);
        w->ResultList()->chooseContextualItem(QStringLiteral("Export All"));
        QCOMPARE(qx::Sound::beepCount(), 1);
        QCOMPARE(fixture_.dialogs().messages(), QStringList{qxtest::fifoOutputRefusal(path)});
        // Neither side of the FIFO was used, and the path is still something other than a regular
        // file.
        QVERIFY(!fifo.rescued());
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
    }

    // A print and an export replace a file by one rule, made so after the
    // dialog: into a folder that takes no new file, a new file fails and an
    // old one is written in place; a write-protected old file is refused; a
    // link to a regular file is written through (the link stays); a link to
    // a device (the test's own) is refused in the same words for both.
    // Sources: the system's text for a folder or file that may not be
    // written; the program's refusal of a path that is not a regular file.
    void printAndExportOneRule_data()
    {
        QTest::addColumn<bool>("print");
        // Place travels through the data table as an int and is cast back in the test.
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("message");  // %1: the chosen path, {node} {kind}: the test's device
        // The device-link text is shared by print and export. {node} and {kind} are filled from
        // the test's node, and %1 from the chosen path.
        const QString deviceLink = QStringLiteral(
            "\"%1\" (a link to \"{node}\") cannot be written: it is {kind}, and Quorvane X writes prints and "
            "exports only to regular files.");
        const QString printDenied = QStringLiteral("The printout \"%1\" could not be written: Permission denied.");
        const QString exportDenied = QStringLiteral("\"%1\" could not be saved: Permission denied.");
        struct Row {
            const char* name;
            bool print;
            Place place;
            QString message;
        };
        const Row rows[] = {
            {"print, new file in a read-only folder", true, Place::ReadOnlyFolderNew, printDenied},
            {"export, new file in a read-only folder", false, Place::ReadOnlyFolderNew, exportDenied},
            {"print, old file in a read-only folder: in place", true, Place::ReadOnlyFolderOld, QString()},
            {"export, old file in a read-only folder: in place", false, Place::ReadOnlyFolderOld, QString()},
            {"print over a write-protected file", true, Place::WriteProtected, printDenied},
            {"export over a write-protected file", false, Place::WriteProtected, exportDenied},
            {"print through a link to a regular file", true, Place::LinkToFile, QString()},
            {"export through a link to a regular file", false, Place::LinkToFile, QString()},
            {"print onto a link to a device", true, Place::LinkToDevice, deviceLink},
            {"export onto a link to a device", false, Place::LinkToDevice, deviceLink},
        };
        for (const Row& row : rows) {
            QTest::newRow(row.name) << row.print << int(row.place) << row.message;
        }
    }
    void printAndExportOneRule()
    {
        QFETCH(bool, print);
        QFETCH(int, place);
        QFETCH(QString, message);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        enterExample(w);
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        // Each row gets its own "chosen" folder, so the listing at the end sees only what this row
        // left.
        const QString folder = fixture_.filePath(QStringLiteral("chosen"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(print ? QStringLiteral("sked.pdf") : QStringLiteral("export.txt"));
        const QString linked = fixture_.filePath(QStringLiteral("linked"));
        const qxtest::OwnNode node(fixture_.filePath(QStringLiteral("node")));
        QVERIFY(node.made());
        const QByteArray old = "the sked of last week\n";
        // True only when the file opens and all of the old bytes are written.
        const auto writeOld = [&old](const QString& file) {
            QFile out(file);
            return out.open(QIODevice::WriteOnly) && out.write(old) == old.size();
        };
        // For a link to a regular file the result lands in the link's target, so written is moved
        // there in that case.
        QString written = path;  // the file that holds the result
        std::unique_ptr<qxtest::ReadOnlyFolder> readOnly;
        std::unique_ptr<qxtest::PlainUserRights> rights;
        switch (Place(place)) {
        // The old file is written first and then falls through, so the folder becomes read-only
        // with the file already in it.
        case Place::ReadOnlyFolderOld:
            QVERIFY(writeOld(path));
            Q_FALLTHROUGH();
        case Place::ReadOnlyFolderNew:
            readOnly = std::make_unique<qxtest::ReadOnlyFolder>(folder);
            // When making the folder read-only has no effect on this process, the row is skipped
            // rather than failed.
            if (!readOnly->binds()) {
                QSKIP("a read-only folder does not bind this process");
            }
            break;
        case Place::WriteProtected:
            QVERIFY(writeOld(path));
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            rights = std::make_unique<qxtest::PlainUserRights>();
            break;
        case Place::LinkToFile:
            QVERIFY(writeOld(linked));
            // The link is made at the chosen path and points at linked, so the dialog answers with
            // the link itself.
            QVERIFY(QFile::link(linked, path));
            written = linked;
            break;
        case Place::LinkToDevice:
            QVERIFY(QFile::link(node.path(), path));
            break;
        }
        if (print) {
            fixture_.dialogs().queuePrintAnswer(path);
            w->PrintResults();
        } else {
            fixture_.dialogs().queueSaveFileAnswer(path);
            w->ResultList()->chooseContextualItem(QStringLiteral("Export All"));
        }
        // Both are released right after the print or export, before any check reads the folder or
        // the file.
        readOnly.reset();
        rights.reset();
        // Replaced on a copy, so message stays the template for the isEmpty checks below. {node}
        // and {kind} are filled first, then %1 with the path.
        const QStringList expected =
            message.isEmpty() ? QStringList()
                              : QStringList{QString(message)
                                                .replace(QStringLiteral("{node}"), node.path())
                                                .replace(QStringLiteral("{kind}"), node.kindText())
                                                .arg(path)};
        QCOMPARE(fixture_.dialogs().messages(), expected);
        QCOMPARE(qx::Sound::beepCount(), message.isEmpty() ? 0 : 1);
        // In these two places there is no result file to read back: nothing new in the read-only
        // folder, and only the device behind the link.
        const bool newFile = Place(place) == Place::ReadOnlyFolderNew || Place(place) == Place::LinkToDevice;
        if (Place(place) == Place::LinkToDevice) {
            // The link itself is left pointing at the same target, whether or not the write went
            // through.
            QCOMPARE(QFileInfo(path).symLinkTarget(), node.path());
            QVERIFY(node.intact());
        } else if (Place(place) == Place::LinkToFile) {
            QCOMPARE(QFileInfo(path).symLinkTarget(), linked);
        }
        QFile result(written);
        if (!newFile) {
            QVERIFY(result.open(QIODevice::ReadOnly));
            const QByteArray bytes = result.readAll();
            // A success begins with "%PDF" for a print or with the program's name line for an
            // export. A refusal leaves the old bytes exactly as they were.
            if (message.isEmpty()) {
                QVERIFY(print ? bytes.startsWith("%PDF") : bytes.startsWith("Quorvane X"));
            } else {
                QCOMPARE(bytes, old);
            }
        }
        // A new file in the read-only folder leaves the folder empty. Every other case leaves
        // exactly one entry, the chosen name, which for the device case is the link itself.
        const QStringList left = newFile && Place(place) != Place::LinkToDevice
                                     ? QStringList()
                                     : QStringList{QFileInfo(path).fileName()};
        // Hidden and system entries are listed too, so any stray temporary file beside the result
        // would fail the comparison.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), left);
    }

    void drag_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("spread");
        QTest::newRow("plain") << int(Qt::NoModifier) << false;
        QTest::newRow("Alt") << int(Qt::AltModifier) << true;
        QTest::newRow("Shift") << int(Qt::ShiftModifier) << true;
    }
    void drag()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, spread);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        enterExample(w);
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        MultiColumnCopyBox* list = w->ResultList();
        selectRows(list, {1, 3});
        // The modifiers as a key press leaves them, read once as the drag begins.
        const Qt::Key key = modifiers == Qt::AltModifier ? Qt::Key_Alt : Qt::Key_Shift;
        if (modifiers != Qt::NoModifier) {
            // The modifier key is held down across the drag's start and released only after the
            // drag has been filled.
            QTest::keyPress(list, key, Qt::KeyboardModifiers(modifiers));
        }
        QDrag drag(list);
        // Fills the drag's mime data from the selected rows, 1 and 3, which are 08:30 and 09:30.
        QVERIFY(w->ResultList_DragRow(drag));
        if (modifiers != Qt::NoModifier) {
            QTest::keyRelease(list, key, Qt::KeyboardModifiers(modifiers));
        }
        const QString text = drag.mimeData()->text();
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines[0], QStringLiteral("Quorvane X 1.0.0"));
        // Plain: 3 header lines + 2 rows, with no trailing "\n", gives 5 parts. Spread: the text
        // ends with "\n", which adds an empty sixth part.
        QCOMPARE(lines.size(), spread ? 6 : 5);
        QVERIFY(lines[3].startsWith(QStringLiteral("2000-01-01 Saturday\t08:30\t")));
        QVERIFY(lines[4].startsWith(QStringLiteral("2000-01-01 Saturday\t09:30\t")));
        if (spread) {
            QCOMPARE(lines[2], QStringLiteral("Date\tUTC\tSpreading"));
            // With no spreading value in this run, the spread row ends right after its Tab.
            QCOMPARE(lines[4], QStringLiteral("2000-01-01 Saturday\t09:30\t"));
            QVERIFY(text.endsWith(QLatin1Char('\n')));
        } else {
            QVERIFY(text.endsWith(QStringLiteral(" Hz\t")));
        }
    }

    void printToPdf()
    {
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        enterExample(w);
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        const QString path = fixture_.filePath(QStringLiteral("sked.pdf"));
        fixture_.dialogs().queuePrintAnswer(path);
        // FilePrint's enabling is only refreshed by updateMenuItems, which is why it is called
        // before the check.
        Menu::instance().updateMenuItems(w);
        QVERIFY(Menu::instance().itemNamed(QStringLiteral("FilePrint")).isEnabled());
        QVERIFY(!Menu::instance().doCommand(QStringLiteral("FilePrint"), w));
        QCOMPARE(fixture_.dialogs().printRequests().size(), 1);
        // The dialog was offered a one-page job, and the PDF read back has that one page.
        QCOMPARE(fixture_.dialogs().printRequests().at(0).pageCount, 1);
        QCOMPARE(qxtest::readPdfInfo(path).pages, 1);
        const QString text = pdfText(path);
        QVERIFY(text.contains(QStringLiteral("Quorvane X 1.0.0")));
        QVERIFY(text.contains(QStringLiteral("Moon Data for K2XX in Locator %1 on 144 MHz with G4YY")
                                  .arg(w->HomeLocator()->text())));
        // Splitting on the date, section 0 is the text before row 0 and section n is the text
        // after the nth date, so section 9 begins with row 8, the 12:00 row. Only its first line
        // is kept.
        const QString noon = text.section(QStringLiteral("2000-01-01 Saturday"), 9, 9).section(QLatin1Char('\n'), 0, 0);
        // simplified collapses the layout's column spacing to single spaces, so the words can be
        // compared one by one.
        const QStringList noonWords = noon.simplified().split(QLatin1Char(' '));
        QCOMPARE(noonWords.mid(0, 3), (QStringList{"12:00", "159°", "+36°"}));
        QVERIFY2(noon.contains(QStringLiteral("402412")) && noon.contains(QStringLiteral("-103 Hz")), qPrintable(noon));
        QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
        // Cancelled: nothing printed.
        QFile::remove(path);
        // The next print request is answered with a cancel, so no PDF must appear.
        fixture_.dialogs().queuePrintCancel();
        w->PrintResults();
        QVERIFY(!QFileInfo::exists(path));
    }

    // A print that does not start says why, as a failed export does: the
    // printer refuses the job (its file cannot be made), or the range chosen
    // lies past the sked's one page.
    void printThatDoesNotStart_data()
    {
        QTest::addColumn<QString>("file");
        // The page range is sent as from and to both equal to this number. 2 lies past the sked's
        // single page.
        QTest::addColumn<int>("fromPage");
        QTest::addColumn<QString>("message");  // %1: the file
        QTest::newRow("the printer refuses the job")
            << QStringLiteral("no such folder/sked.pdf") << 0
            << QStringLiteral("The printout \"%1\" could not be written: No such file or directory.");
        QTest::newRow("pages past the last") << QStringLiteral("sked.pdf") << 2
                                             << QStringLiteral("The chosen pages hold no rows of this sked.");
    }
    void printThatDoesNotStart()
    {
        QFETCH(QString, file);
        QFETCH(int, fromPage);
        QFETCH(QString, message);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        enterExample(w);
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        const QString path = fixture_.filePath(file);
        fixture_.dialogs().queuePrintAnswer(path, fromPage, fromPage);
        Menu::instance().updateMenuItems(w);
        QVERIFY(!Menu::instance().doCommand(QStringLiteral("FilePrint"), w));
        QCOMPARE(fixture_.dialogs().printRequests().size(), 1);
        QCOMPARE(fixture_.dialogs().printRequests().at(0).pageCount, 1);
        QCOMPARE(fixture_.dialogs().messages(),
                 QStringList{message.contains(QLatin1String("%1")) ? message.arg(path) : message});
        QCOMPARE(qx::Sound::beepCount(), 1);
        QVERIFY(!QFileInfo::exists(path));
    }

    void printWithoutRoom()
    {
        // A page setup leaving room for fewer than seven lines: a message, no job.
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        // The global page layout is saved here and restored straight after the print, before the
        // checks, since a failing check returns early.
        const std::optional<QPageLayout> before = G::gPrinterSettings;
        // A page 60 points high with 5-point top and bottom margins leaves 60 − 5 − 5 = 50 points
        // for text.
        G::gPrinterSettings = QPageLayout(QPageSize(QSizeF(200, 60), QPageSize::Point), QPageLayout::Portrait,
                                          QMarginsF(0, 5, 0, 5), QPageLayout::Point, QMarginsF(0, 0, 0, 0));
        const QString path = fixture_.filePath(QStringLiteral("none.pdf"));
        fixture_.dialogs().queuePrintAnswer(path);
        w->PrintResults();
        G::gPrinterSettings = before;
        QCOMPARE(qx::Sound::beepCount(), 1);
        QCOMPARE(fixture_.dialogs().messages().size(), 1);
        QVERIFY(!QFileInfo::exists(path));
    }

    void preferencesOkEmptiesTheList()
    {
        // Registered before Preferences opens, so its OK reaches the hooks it uses.
        registerPreferencesHooks(AppHooks::hooks());
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        enterExample(w);
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        QCOMPARE(w->ResultList()->rowCount(), 10);
        Preferences* preferences = Preferences::instance();
        preferences->open();
        // The click goes in only once the Preferences window is active.
        QVERIFY(QTest::qWaitForWindowActive(preferences));
        QTest::mouseClick(preferences->OK(), Qt::LeftButton);
        // Runs any deletion that OK deferred before the list is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(w->ResultList()->rowCount(), 0);
        // OK empties the rows and clears the stored header as well.
        QVERIFY(!w->ResultList()->rows()->header().has_value());
    }
};

QXTEST_ISOLATED_MAIN(SkedResultsTest)
#include "tst_skedresults.moc"
