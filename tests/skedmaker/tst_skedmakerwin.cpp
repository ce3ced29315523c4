// The Sked Maker window driven as a user drives it: its keyboard order,
// its geometry and settings, the date arrows and buttons, the two
// switches of Calculate, its menus and hooks.
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "StationArrays.h"
#include "AppHooks.h"
#include "ClippedTexts.h"
#include "Folders.h"
#include "Format.h"
#include "GlobalsModule.h"
#include "Guard.h"
#include "LocatorUtil.h"
#include "Menu.h"
#include "MultiColumnCopyBox.h"
#include "SkedCells.h"
#include "SkedResultModel.h"
#include "ObjectPosition.h"
#include "PrefsModule.h"
#include "SkedMakerDriver.h"
#include "SkedMakerHooks.h"
#include "SkedMakerLayout.h"
#include "Sound.h"
#include "StationListFile.h"
#include "TestEnvironment.h"
#include "UtcClock.h"
#include "WidestSkedRow.h"
#include "WaitFor.h"

using namespace skedtest;

namespace {

// Appends default rows to the model's store and then calls publish(); after that, menusAndFlags
// reads rowCount() as the number of rows added.
void addResultRows(MultiColumnCopyBox* list, int rows)
{
    for (int r = 0; r < rows; ++r) {
        list->rows()->store().push_back(skedcalc::SkedRow{});
    }
    list->rows()->publish();
}

}  // namespace

// Covers the window as a whole: focus order, layout and column shares, stored geometry and
// settings, date arrows and step buttons, the calculation flags, the menu item and the hooks.
class SkedMakerWinTest : public QObject, protected Fixture {
    Q_OBJECT
private slots:
    // Each row gets a fresh fixture: preferences, globals, clock and counters as the checks below
    // assume.
    void init()
    {
        setUpFixture();
    }
    // Teardown after each row; closes what openWindow() left open.
    void cleanup()
    {
        tearDownFixture();
    }

    // Indices follow the fixture file's lines: index 4 is a comment or empty line, so its call is
    // empty, and index 7 is the home call.
    void stationListAsLoaded()
    {
        // The fixture itself: line k is station k, comments and empty lines empty.
        QCOMPARE(G::gcallsign.value(2), QStringLiteral("QX1AB"));
        QCOMPARE(G::gcallsign.value(4), QString());
        QCOMPARE(G::gcallsign.value(7), kHomeCall);
        QCOMPARE(G::gStationInfo.value(3), QStringLiteral("Station bravo"));
    }

    // ---- keyboard order ---------------------------------------------------------

    void keyboardOrder()
    {
        // Tab is pressed from the result list, and each stop is checked by object name: the date
        // fields run finish first and then start, then station B's controls, then station A's,
        // then the step buttons.
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        const char* expected[] = {
            "finishYear", "finishMonth", "finishDay", "StartYear", "StartMonth", "StartDay",
            "DXCallList", "DxCallsign", "DXLatitude", "DXLongitude", "DXLocator", "DXSlider", "DXSliderMin",
            "HomeCallList", "HomeCallsign", "HomeLatitude", "HomeLongitude", "HomeLocator", "HomeSlider",
            "HomeSliderMin", "NextBtn", "PrevBtn",
        };
        w->ResultList()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->ResultList()->hasFocus());
        for (const char* name : expected) {
            // Each key goes to whatever widget has focus now, so a wrong stop shows as a name
            // mismatch.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
        }
        // Tab enters the interval group (the arrow keys move within it), then
        // the popup, Calculate and "Echo Width"; the bevel buttons and arrows
        // take no focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->parentWidget(), w->GroupBox3());
        while (QApplication::focusWidget()->parentWidget() == w->GroupBox3()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), w->PopupSelect());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->Calculate());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The checkbox named LibrationCheckbox is the "Echo Width" stop that comes after
        // Calculate.
        QCOMPARE(QApplication::focusWidget(), w->LibrationCheckbox());
    }

    // Checks the window's state at opening, with no user act other than one radio click.
    void asCreated()
    {
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), QStringLiteral("SkedMakerWin"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Sked Maker"));
        QCOMPARE(w->centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() > 0, true);
        int named = 0;
        // Counts the kControls names found among the window's children; all 70 must be present.
        for (const qx::ControlRow& row : skedmaker::kControls) {
            named += w->findChild<QWidget*>(QString::fromLatin1(row.name)) != nullptr ? 1 : 0;
        }
        QCOMPARE(named, 70);
        // Exactly one interval: 30 minutes.
        QVERIFY(!w->hourButton()->isChecked());
        QVERIFY(w->halfHourButton()->isChecked());
        QVERIFY(!w->tenMinuteButton()->isChecked());
        QVERIFY(!w->OneMinuteButton()->isChecked());
        // The interval radio buttons are exclusive: clicking one minute clears half an hour.
        QTest::mouseClick(w->OneMinuteButton(), Qt::LeftButton);
        QVERIFY(w->OneMinuteButton()->isChecked());
        QVERIFY(!w->halfHourButton()->isChecked());
        // Sliders 0 to 90, steps of 1 and 20, their labels.
        for (QSlider* slider : {w->HomeSlider(), w->HomeSliderMin(), w->DXSlider(), w->DXSliderMin()}) {
            QCOMPARE(slider->minimum(), 0);
            QCOMPARE(slider->maximum(), 90);
            QCOMPARE(slider->singleStep(), 1);
            QCOMPARE(slider->pageStep(), 20);
            QVERIFY(slider->hasTracking());
        }
        QCOMPARE(w->HomeSlider()->value(), 90);
        QCOMPARE(w->HomeMaxEltext()->text(), QStringLiteral("90°"));
        QCOMPARE(w->DXSliderMin()->value(), 0);
        QCOMPARE(w->DXMinEltext()->text(), QStringLiteral("0°"));
        // The calculation's indicators hidden, Calculate enabled and default.
        QVERIFY(!w->HaltText()->isVisible());
        QVERIFY(!w->BarberPole1()->isVisible());
        // A maximum of 0 makes the progress bar a busy indicator rather than a percentage.
        QCOMPARE(w->BarberPole1()->maximum(), 0);
        QVERIFY(w->Calculate()->isEnabled());
        QVERIFY(w->Calculate()->isDefault());
        QCOMPARE(w->PopupSelect()->count(), 2);
        QCOMPARE(w->PopupSelect()->currentText(), QStringLiteral("Day"));
        QCOMPARE(w->PopupSelect()->itemText(1), QStringLiteral("Weekend"));
        QVERIFY(!w->LibrationCheckbox()->isChecked());
        QCOMPARE(w->HaltText()->palette().color(QPalette::WindowText), QColor(102, 102, 255));
        // The call lists take one row at most.
        QCOMPARE(w->HomeCallList()->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(w->DXCallList()->selectionMode(), QAbstractItemView::SingleSelection);
        // " Home" shows the HomeUp picture only where the resources have it.
        QCOMPARE(w->HomeBevelBtn()->icon().isNull(), true);
    }

    // The result list's columns, headings, selection and drag settings, and how spare width is
    // split among columns.
    void resultList()
    {
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        MultiColumnCopyBox* list = w->ResultList();
        QCOMPARE(list->columnCount(), 15);
        const char* headings[] = {"DATE", "UTC", "AZ A", "EL A", "MNR", "POL", "AZ B", "EL B",
                                  "GHA", "DEC", "DGR", "TSky", "RGE Km", "DOP", "Echo Width"};
        for (int c = 0; c < 15; ++c) {
            QCOMPARE(list->heading(c), QString::fromLatin1(headings[c]));
        }
        QCOMPARE(list->rowCount(), 0);
        QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
        // Rows drag out by the program's one drag-start rule, never by the
        // view's own drag (test_dragdrop drags them with real X input).
        QVERIFY(!list->dragEnabled());
        QVERIFY(!list->isSortingEnabled());
        QCOMPARE(list->gridStyle(), Qt::DotLine);
        QCOMPARE(list->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
        // Each column first gets its least width (heading and widest cell);
        // what is left over goes three shares of 17 to the first column and
        // one to each of the others, the rest of the division to the last.
        const auto spareOf = [list] {
            int least = 0;
            for (int c = 0; c < 15; ++c) {
                least += list->minimumColumnWidth(c);
            }
            return list->viewport()->width() - least;
        };
        // 1200 wide makes the spare positive, so the shares are measurable.
        w->resize(1200, w->height());
        QTRY_VERIFY(spareOf() > 0);
        const int spare = spareOf();
        const int available = list->viewport()->width();
        QCOMPARE(list->columnWidth(1), list->minimumColumnWidth(1) + spare / 17);
        QCOMPARE(list->columnWidth(0), list->minimumColumnWidth(0) + spare * 3 / 17);
        int total = 0;
        for (int c = 0; c < 15; ++c) {
            QVERIFY(list->columnWidth(c) >= list->minimumColumnWidth(c));
            total += list->columnWidth(c);
        }
        // The columns fill the viewport exactly, with no gap and no overflow.
        QCOMPARE(total, available);
        // The shares hold through a resize until the user resizes a column.
        w->resize(w->width() + 170, w->height());
        QTRY_COMPARE(list->viewport()->width(), available + 170);
        QCOMPARE(list->columnWidth(1), list->minimumColumnWidth(1) + (spare + 170) / 17);
        QVERIFY(!list->columnsResizedByUser());
        // A section resize as the header does it marks the columns as set by the user.
        list->horizontalHeader()->resizeSection(3, 90);  // as a drag of the heading's edge does
        QVERIFY(list->columnsResizedByUser());
        const int second = list->columnWidth(1);
        // Once the user has resized a column, a window resize no longer moves the shares: columns
        // 1 and 3 keep their widths.
        w->resize(w->width() - 100, w->height());
        QTRY_COMPARE(list->viewport()->width(), available + 70);
        QCOMPARE(list->columnWidth(1), second);
        QCOMPARE(list->columnWidth(3), 90);
    }

    // At the size it first opens (630 x 400 stored), with rows of the widest
    // cells, every text reads whole: cells and headings in their columns,
    // Station B within the window. Wider, the shares take the spare width
    // and still nothing is cut.
    void textsReadWhole_data()
    {
        // A width of 0 means the size the window opens at; the second row switches the Echo Width
        // column off.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("echoWidth");
        QTest::newRow("opening size") << 0 << true;
        QTest::newRow("opening size, no Echo Width") << 0 << false;
        QTest::newRow("1000 wide") << 1000 << true;
    }
    void textsReadWhole()
    {
        QFETCH(int, width);
        QFETCH(bool, echoWidth);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        if (width > 0) {
            w->resize(width, w->height());
            QTRY_COMPARE(w->centralWidget()->width(), width);
        } else {
            QCOMPARE(w->centralWidget()->size(), QSize(638, 400));  // 630 x 400 stored, the layout's width
        }
        // Fills the model directly with 40 rows of the widest cell texts, in the column set chosen
        // by echoWidth.
        skedcalc::SkedResultModel* table = w->ResultList()->rows();
        table->startRun(skedcalc::columnsFor(echoWidth), 1296, skedcalc::SkedHeader{});
        for (int r = 0; r < 40; ++r) {
            // Odd and even rows use the two forms of widestSkedRow, so both are laid out.
            table->store().push_back(qxtest::widestSkedRow(r % 2 == 1));
        }
        table->publish();
        // Sample cells confirm the rows really carry the wide texts the check needs.
        QCOMPARE(table->cell(0, 0), QStringLiteral("2000-01-05 Wednesday"));
        QCOMPARE(table->cell(0, skedcalc::kDopplerColumn), QStringLiteral("+999999 Hz"));
        QCOMPARE(table->cell(1, skedcalc::kSkyTempColumn), QStringLiteral("SUN!"));
        // Lets the view lay out the new rows before the clipped texts are measured.
        QCoreApplication::processEvents();
        const QStringList clipped = qxtest::clippedTexts(w);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

    // Records every named control's rectangle in central-widget coordinates before and after a
    // resize.
    void resizingMovesOnlyTheResultList()
    {
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        QWidget* content = w->centralWidget();
        // mapTo gives each control's place in content coordinates, so controls in nested groups
        // compare on the same footing.
        const auto places = [content] {
            QHash<QString, QRect> rects;
            for (const qx::ControlRow& row : skedmaker::kControls) {
                auto* widget = content->findChild<QWidget*>(QString::fromLatin1(row.name));
                rects.insert(QString::fromLatin1(row.name), QRect(widget->mapTo(content, QPoint(0, 0)), widget->size()));
            }
            return rects;
        };
        const QHash<QString, QRect> before = places();
        w->resize(w->width() + 100, w->height() + 60);
        // The result list spans the full content width, so the content is exactly 100 wider than
        // the list was.
        QTRY_COMPARE(content->width(), before.value(QStringLiteral("ResultList")).width() + 100);
        const QHash<QString, QRect> after = places();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (it.key() == QLatin1String("ResultList")) {
                // Only the result list grows, by exactly 100 and 60; every other control keeps its
                // place and size.
                QCOMPARE(after.value(it.key()), it.value().adjusted(0, 0, 100, 60));
            } else {
                QCOMPARE(after.value(it.key()), it.value());
            }
        }
        // The user cannot go below 638 x 300 (the layout's width: every
        // control stays within the window) nor above 2000 x 1200.
        QCOMPARE(content->minimumSize(), QSize(638, 300));
        QCOMPARE(content->maximumSize(), QSize(2000, 1200));
        // A resize far below the minimum stops at 638 x 300.
        w->resize(100, 100);
        QTRY_COMPARE(content->size(), QSize(638, 300));
    }

    // ---- geometry and settings -------------------------------------------------

    void geometry_data()
    {
        // The stored list is top, left, width, height, but QRect takes left, top first, so the two
        // orders differ.
        QTest::addColumn<QList<int>>("stored");  // top, left, width, height; empty: nothing stored
        QTest::addColumn<QRect>("expected");     // left, top, width, height of the content
        // Source: the open rules: as stored; narrower than 630 back to 50, 10;
        // never narrower than the layout's 638, which holds every control.
        QTest::newRow("nothing stored") << QList<int>{} << QRect(10, 50, 638, 400);
        QTest::newRow("as stored") << QList<int>{120, 200, 700, 500} << QRect(200, 120, 700, 500);
        QTest::newRow("stored 630 wide stays put, 638 wide") << QList<int>{120, 200, 630, 500}
                                                              << QRect(200, 120, 638, 500);
        QTest::newRow("too narrow: default place") << QList<int>{120, 200, 629, 500} << QRect(10, 50, 638, 500);
        QTest::newRow("too low grows, stays put") << QList<int>{120, 200, 700, 250} << QRect(200, 120, 700, 300);
        QTest::newRow("too large shrinks to the maximum") << QList<int>{120, 200, 2500, 1500}
                                                           << QRect(200, 120, 2000, 1200);
    }
    // Stores the four preferences, opens the window, checks the resulting rect and what close
    // writes back, then reopens three times.
    void geometry()
    {
        QFETCH(QList<int>, stored);
        QFETCH(QRect, expected);
        if (!stored.isEmpty()) {
            PrefsModule::SetIntegerValue(QStringLiteral("SkedMakertop"), stored[0], false);
            PrefsModule::SetIntegerValue(QStringLiteral("SkedMakerleft"), stored[1], false);
            PrefsModule::SetIntegerValue(QStringLiteral("SkedMakerwidth"), stored[2], false);
            PrefsModule::SetIntegerValue(QStringLiteral("SkedMakerheight"), stored[3], false);
        }
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        // QTRY_ waits for the size to settle before the place is read.
        QTRY_COMPARE(w->centralWidget()->size(), expected.size());
        QCOMPARE(w->geometry().topLeft(), expected.topLeft());
        // The defaults are stored as they are read.
        QCOMPARE(storedInteger("SkedMakerwidth", -1), stored.isEmpty() ? 630 : stored[2]);
        // Closed and opened again without a resize, it comes back the same.
        closeWindow();
        // Close stores the rect the window actually had: the 629-wide case writes left 10, top 50,
        // width 638.
        QCOMPARE(storedInteger("SkedMakertop", -1), expected.top());
        QCOMPARE(storedInteger("SkedMakerleft", -1), expected.left());
        QCOMPARE(storedInteger("SkedMakerwidth", -1), expected.width());
        QCOMPARE(storedInteger("SkedMakerheight", -1), expected.height());
        // Three more open and close rounds must return the same rect each time, so stored values
        // do not drift.
        for (int round = 0; round < 3; ++round) {
            w = openWindow();
            QVERIFY(w != nullptr);
            QTRY_COMPARE(w->centralWidget()->size(), expected.size());
            QCOMPARE(w->geometry().topLeft(), expected.topLeft());
            closeWindow();
        }
    }

    // Close stores the place whatever its top, a top above the screen too.
    void geometrySavedWhateverItsTop()
    {
        // Moves the window above the top of the screen.
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        w->move(200, -30);
        QTRY_VERIFY(w->geometry().top() < 0);
        const QPoint place = w->geometry().topLeft();
        closeWindow();
        // The fallbacks 50 and 10 differ from the window's place, so matching values prove that
        // close stored them.
        QCOMPARE(storedInteger("SkedMakertop", 50), place.y());
        QCOMPARE(storedInteger("SkedMakerleft", 10), place.x());
    }

    // Stores slider and checkbox values before opening, changes two of them, and checks what close
    // writes back.
    void settingsRestoredAndSaved()
    {
        PrefsModule::SetIntegerValue(QStringLiteral("HomeSlider"), 30, false);
        // 60 over a maximum of 30 is stored and restored as it is.
        PrefsModule::SetIntegerValue(QStringLiteral("HomeSliderMin"), 60, false);  // above its maximum: kept
        PrefsModule::SetIntegerValue(QStringLiteral("DXSlider"), 80, false);
        PrefsModule::SetIntegerValue(QStringLiteral("DXSliderMin"), 10, false);
        PrefsModule::SetBooleanValue(QStringLiteral("LibCheck"), true, false);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        QCOMPARE(w->HomeMaxEltext()->text(), QStringLiteral("30°"));
        QCOMPARE(w->HomeMinEltext()->text(), QStringLiteral("60°"));
        QCOMPARE(w->DXMaxEltext()->text(), QStringLiteral("80°"));
        QCOMPARE(w->DXMinEltext()->text(), QStringLiteral("10°"));
        QVERIFY(w->LibrationCheckbox()->isChecked());
        w->DXSliderMin()->setValue(45);
        QTest::mouseClick(w->LibrationCheckbox(), Qt::LeftButton);
        closeWindow();
        // HomeSlider keeps 30, untouched while open; DXSliderMin takes the 45 set, and the click
        // clears the checkbox.
        QCOMPARE(storedInteger("HomeSlider", -1), 30);
        QCOMPARE(storedInteger("HomeSliderMin", -1), 60);
        QCOMPARE(storedInteger("DXSliderMin", -1), 45);
        // Read with a default of true, so false can only come from the stored value.
        QCOMPARE(PrefsModule::GetBooleanValue(QStringLiteral("LibCheck"), true, false), false);
    }

    // The call lists hold only non-empty calls, duplicates kept and sorted; the dates show the
    // fixture clock's UTC day to the next day.
    void callListsAndDates()
    {
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        // No empty entries, the duplicate kept, sorted.
        const QStringList expected = {QStringLiteral("QA0HOME"), QStringLiteral("QX1AB"), QStringLiteral("QX1AB"),
                                      QStringLiteral("QY2CD"), QStringLiteral("QZ3EF")};
        QCOMPARE(listTexts(w->HomeCallList()), expected);
        QCOMPARE(listTexts(w->DXCallList()), expected);
        // Today's UTC range, no calculation.
        QCOMPARE(dateTexts(w), (QStringList{"2009", "12", "31", "2010", "1", "1"}));
        // Opening fills the dates but starts no calculation.
        QCOMPARE(calculations_, 0);
        QCOMPARE(w->BandText()->text(), QStringLiteral("1296 MHz"));
    }

    // A long station list is whole in both lists the moment the window
    // shows, sorted with its duplicates; an open window keeps the calls it
    // opened with while another list is put in place, and the next window
    // shows the new one.
    void longCallListWholeAtOnce()
    {
        // With i from 1 to 100003, (kStations - i) / 2 gives 50001 only for i = 1, and 0 for the
        // last two; sorted, rows 0 and 1 read Q000000 and the last row reads Q050001.
        constexpr int kStations = 100003;
        qxtest::resetStationArrays(kStations);
        for (int i = 1; i <= kStations; ++i) {
            // Written in descending order, every call twice over the list.
            G::gcallsign[i] = QStringLiteral("Q%1").arg((kStations - i) / 2, 6, 10, QLatin1Char('0'));
        }
        // Tells listeners the station list has changed; the window opened next builds its lists
        // from this list.
        G::stationListChanged();
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        QVERIFY(w->isVisible());
        for (qx::LongList* list : {w->HomeCallList(), w->DXCallList()}) {
            QCOMPARE(list->count(), kStations);
            QCOMPARE(list->rowText(0), QStringLiteral("Q000000"));
            QCOMPARE(list->rowText(1), QStringLiteral("Q000000"));
            QCOMPARE(list->rowText(2), QStringLiteral("Q000001"));
            QCOMPARE(list->rowText(kStations - 1), QStringLiteral("Q050001"));
        }
        // Clears the last entry, one of the two Q000000 calls.
        G::gcallsign[kStations] = QString();  // a list of one call fewer put in place
        G::stationListChanged();
        // The window already open keeps all its calls after the change notice.
        QCOMPARE(w->DXCallList()->count(), kStations);
        QCOMPARE(w->DXCallList()->rowText(0), QStringLiteral("Q000000"));
        closeWindow();
        w = openWindow();
        QVERIFY(w != nullptr);
        // A window opened after the change has one call fewer, so row 1 is now Q000001.
        QCOMPARE(w->DXCallList()->count(), kStations - 1);
        QCOMPARE(w->DXCallList()->rowText(0), QStringLiteral("Q000000"));
        QCOMPARE(w->DXCallList()->rowText(1), QStringLiteral("Q000001"));
        closeWindow();
    }

    // ---- dates --------------------------------------------------------------------

    void arrows_data()
    {
        // arrows picks arrow pair 1 to 6, which matches StartYear, StartMonth, StartDay,
        // finishYear, finishMonth, finishDay.
        QTest::addColumn<int>("arrows");  // 1 .. 6
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("after");
        // Source: the arrow table's worked cases.
        const struct {
            const char* name;
            int arrows;
            const char* before;
            bool up;
            const char* after;
        } cases[] = {
            {"start year 2099 up stays", 1, "2099", true, "2099"},
            {"start year 1904 down stays", 1, "1904", false, "1904"},
            {"start month 12 up stays", 2, "12", true, "12"},
            {"finish day 1 down stays", 6, "1", false, "1"},
            {"day 31 up stays", 3, "31", true, "31"},
            {"day 31 down, no month check", 3, "31", false, "30"},
            {"year 2200 down", 4, "2200", false, "2199"},
            {"year 2200 up", 4, "2200", true, "2099"},
            {"year 1800 up", 1, "1800", true, "1801"},
            {"year 1800 down", 1, "1800", false, "1904"},
            {"month 0 up", 5, "0", true, "1"},
            {"leading zero dropped", 2, "05", true, "6"},
            {"empty year up from 0", 1, "", true, "1"},
            {"text year down", 4, "abc", false, "1904"},
            {"empty month down", 2, "", false, "1"},
            {"99999 up", 4, "99999", true, "2099"},
            {"99999 down", 6, "99999", false, "99998"},
            {"decimal truncated", 3, "7.9", true, "8"},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.arrows << QString::fromLatin1(c.before) << c.up << QString::fromLatin1(c.after);
        }
    }
    // Sets one field, presses its arrow once, and checks that field alone changed.
    void arrows()
    {
        QFETCH(int, arrows);
        QFETCH(QString, before);
        QFETCH(bool, up);
        QFETCH(QString, after);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        UpDownArrows* buttons[] = {w->LittleArrows1(), w->LittleArrows2(), w->LittleArrows3(),
                                   w->LittleArrows4(), w->LittleArrows5(), w->LittleArrows6()};
        QLineEdit* fields[] = {w->StartYear(), w->StartMonth(), w->StartDay(),
                               w->finishYear(), w->finishMonth(), w->finishDay()};
        // Taken before the field is set, so the other five can be checked against it.
        const QStringList others = dateTexts(w);
        fields[arrows - 1]->setText(before);
        clickArrow(buttons[arrows - 1], up);
        QCOMPARE(fields[arrows - 1]->text(), after);
        for (int i = 0; i < 6; ++i) {
            if (i != arrows - 1) {
                QCOMPARE(fields[i]->text(), others[i]);  // no carry
            }
        }
        // Arrows alone start no calculation.
        QCOMPARE(calculations_, 0);
    }

    // Each case gives the six date texts before and after one press of Next or Previous under the
    // chosen unit.
    void stepButtons_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("next");
        QTest::addColumn<QStringList>("after");
        // Source: the step table and its worked cases; weekdays from the
        // calendar of June 2024 (Sunday 2 June).
        const struct {
            const char* name;
            QStringList before;
            const char* unit;
            bool next;
            QStringList after;
        } cases[] = {
            {"day >> 31 Dec 2009", {"2009", "12", "31", "2010", "1", "1"}, "Day", true,
             {"2010", "1", "1", "2010", "1", "2"}},
            {"day << 1 May 2009", {"2009", "5", "1", "2009", "5", "2"}, "Day", false,
             {"2009", "4", "30", "2009", "5", "1"}},
            {"day: a week collapses to a day", {"2024", "6", "3", "2024", "6", "10"}, "Day", true,
             {"2024", "6", "4", "2024", "6", "5"}},
            {"day >> from 31 February", {"2010", "2", "31", "2010", "3", "1"}, "Day", true,
             {"2010", "3", "4", "2010", "3", "5"}},
            {"weekend >> Friday", {"2024", "6", "7", "2024", "6", "8"}, "Weekend", true,
             {"2024", "6", "8", "2024", "6", "10"}},
            {"weekend >> Saturday", {"2024", "6", "8", "2024", "6", "9"}, "Weekend", true,
             {"2024", "6", "15", "2024", "6", "17"}},
            {"weekend << Sunday", {"2024", "6", "9", "2024", "6", "10"}, "Weekend", false,
             {"2024", "6", "8", "2024", "6", "10"}},
            {"weekend << Saturday", {"2024", "6", "8", "2024", "6", "9"}, "Weekend", false,
             {"2024", "6", "1", "2024", "6", "3"}},
            {"weekend >> Wednesday", {"2024", "6", "5", "2024", "6", "6"}, "Weekend", true,
             {"2024", "6", "8", "2024", "6", "10"}},
            {"empty fields read as 0 0 0", {"", "", "", "", "", ""}, "Day", true,
             {"-1", "12", "1", "-1", "12", "2"}},
            {"text fields", {"abc", "x", "y", "", "", ""}, "Day", false, {"-1", "11", "29", "-1", "11", "30"}},
            {"beyond any calendar: left alone", {"99999999999", "1", "1", "1", "1", "1"}, "Day", true,
             {"99999999999", "1", "1", "1", "1", "1"}},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.before << QString::fromLatin1(c.unit) << c.next << c.after;
        }
    }
    // Sets the dates and the unit, presses one button, and checks all six fields.
    void stepButtons()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, unit);
        QFETCH(bool, next);
        QFETCH(QStringList, after);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        setDates(w, before);
        // The unit is chosen by its visible text, "Day" or "Weekend".
        w->PopupSelect()->setCurrentText(unit);
        QTest::mouseClick(next ? w->NextBtn() : w->PrevBtn(), Qt::LeftButton);
        QCOMPARE(dateTexts(w), after);
        QCOMPARE(calculations_, 1);  // every step ends with a calculation
    }

    void todayButton()
    {
        // Half an hour after midnight UTC: east of Greenwich it is long past
        // midnight, west of it still yesterday; the UTC date counts.
        qx::UtcClock::setForTesting([] { return QDateTime(QDate(2024, 3, 1), QTime(0, 30), Qt::UTC); });
        // The clock is set before opening, so the window reads it wherever it takes today from.
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        setDates(w, {"2000", "1", "1", "2000", "2", "1"});
        QTest::mouseClick(w->TodayBevelBtn(), Qt::LeftButton);
        // Today sets the range from the UTC day to the day after, whatever the machine's time
        // zone.
        QCOMPARE(dateTexts(w), (QStringList{"2024", "3", "1", "2024", "3", "2"}));
        QCOMPARE(calculations_, 1);
        // The bevel button takes no focus even when clicked.
        QVERIFY(!w->TodayBevelBtn()->hasFocus());
    }

    // ---- Calculate -----------------------------------------------------------------------

    void calculateSwitches_data()
    {
        // Runs Calculate once with the Echo Width box ticked and once clear.
        QTest::addColumn<bool>("echoWidth");
        QTest::newRow("Echo Width ticked") << true;
        QTest::newRow("Echo Width clear") << false;
    }
    void calculateSwitches()
    {
        QFETCH(bool, echoWidth);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        // The checkbox is set directly; the run must carry its state into gLibCalc.
        w->LibrationCheckbox()->setChecked(echoWidth);
        ObjectPosition::gLibCalc = true;  // as the Moon Track window's "Spreading" leaves it
        bool pauseDuring = false;
        // Started opposite to the expected value, so a matching result proves the observer ran.
        bool libCalcDuring = !echoWidth;
        bool calculatingDuring = false;
        // The observer runs inside the calculation and records the pause flag, gLibCalc and
        // isCalculating() as they are during the run.
        SkedMakerWin::setCalculationObserverForTesting([&] {
            ++calculations_;
            pauseDuring = G::gPauseRealtimeSpread;
            libCalcDuring = ObjectPosition::gLibCalc;
            calculatingDuring = w->isCalculating();
        });
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        QCOMPARE(calculations_, 1);
        // During the run the real-time spread is paused and the window reports it is calculating;
        // gLibCalc equals the box's state, replacing the true set above.
        QVERIFY(pauseDuring);
        QVERIFY(calculatingDuring);
        QCOMPARE(libCalcDuring, echoWidth);
        // After the run all three flags are cleared, including gLibCalc that was true before
        // Calculate was pressed.
        QVERIFY(!G::gPauseRealtimeSpread);
        QVERIFY(!ObjectPosition::gLibCalc);
        QVERIFY(!w->isCalculating());
    }

    // The observer throws, so the run ends in an exception; the flags must still be cleared.
    void calculateClearsSwitchesOnFailure()
    {
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        w->LibrationCheckbox()->setChecked(true);
        SkedMakerWin::setCalculationObserverForTesting([] { throw qx::NilObjectException("calculation failed"); });
        // The trapped exception logs a warning; declaring it keeps the expected message from
        // failing the test.
        QTest::ignoreMessage(QtWarningMsg, qx::kNilObjectTrappedText);
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        QVERIFY(!G::gPauseRealtimeSpread);
        QVERIFY(!ObjectPosition::gLibCalc);
        QVERIFY(!w->isCalculating());
    }

    // Inside a run, Today, Next, Return and a Calculate click are each pressed once; none may
    // start a second run.
    void noRunInsideARun()
    {
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        SkedMakerWin::setCalculationObserverForTesting([this, w] {
            ++calculations_;
            // Today, ">>", Return and Calculate itself, pushed during the run.
            QTest::mouseClick(w->TodayBevelBtn(), Qt::LeftButton);
            QTest::mouseClick(w->NextBtn(), Qt::LeftButton);
            QTest::keyClick(w, Qt::Key_Return);
            w->Calculate()->click();
            // The pause still holds inside the run after all four presses.
            QVERIFY(G::gPauseRealtimeSpread);
        });
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        // Only the outer run counted, and the pause was lifted after it.
        QCOMPARE(calculations_, 1);
        QVERIFY(!G::gPauseRealtimeSpread);
    }

    // Return presses Calculate; a locator still being typed is taken first.
    void returnTakesTheTypedFieldFirst()
    {
        // Return while a locator is typed in must take the locator before the calculation reads
        // the fields.
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        QString latitudeSeen;
        // Records the DX latitude as the calculation sees it.
        SkedMakerWin::setCalculationObserverForTesting([&] {
            ++calculations_;
            latitudeSeen = w->DXLatitude()->text();
        });
        // typeInto leaves jo01 typed but not yet taken.
        typeInto(w->DXLocator(), QStringLiteral("jo01"));
        QTest::keyClick(w->DXLocator(), Qt::Key_Return);
        QCOMPARE(calculations_, 1);
        // The run saw 51.5, so the locator was taken before the calculation, and focus stayed in
        // the field.
        QCOMPARE(latitudeSeen, QStringLiteral("51.5"));
        QVERIFY(w->DXLocator()->hasFocus());
        // Leaving the field afterwards does not take it a second time.
        QTest::keyClick(w->DXLocator(), Qt::Key_Tab);
        // Leaving the field gives no second entry: no beep, and the text stays in the taken form
        // JO01mm.
        QCOMPARE(qx::Sound::beepCount(), 0);
        QCOMPARE(w->DXLocator()->text(), QStringLiteral("JO01mm"));
        // Enter does the same; so does Today with a call sign being typed.
        typeInto(w->HomeCallsign(), QStringLiteral("qz3ef"));
        // Today takes the typed call first (QZ3EF in both field and global), then calculates, so
        // the count becomes 2.
        QTest::mouseClick(w->TodayBevelBtn(), Qt::LeftButton);
        QCOMPARE(calculations_, 2);
        QCOMPARE(w->HomeCallsign()->text(), QStringLiteral("QZ3EF"));
        QCOMPARE(G::gACallsign, QStringLiteral("QZ3EF"));
        // Enter on the keypad also presses Calculate, making 3.
        QTest::keyClick(w->HomeCallsign(), Qt::Key_Enter);
        QCOMPARE(calculations_, 3);
    }

    // ---- menus and hooks -----------------------------------------------------------------

    void menusAndFlags()
    {
        // The open flag and the menu item's check follow the window from open to close.
        QVERIFY(!G::gSkedMakerWinOpen);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        QVERIFY(G::gSkedMakerWinOpen);
        QAction& item = Menu::instance().itemNamed(QStringLiteral("WindowSkedMaker"));
        QVERIFY(item.isChecked());
        Menu::instance().updateMenuItems(w);
        QVERIFY(Menu::instance().itemNamed(QStringLiteral("FilePrint")).isEnabled());
        // FilePrint is enabled, but the window does not report the command as handled.
        QVERIFY(!Menu::instance().doCommand(QStringLiteral("FilePrint"), w));  // not marked as handled
        // Preferences OK empties the result list through its hook.
        addResultRows(w->ResultList(), 3);
        QCOMPARE(w->ResultList()->rowCount(), 3);
        AppHooks::call(AppHooks::hooks().clearSkedResults);
        QCOMPARE(w->ResultList()->rowCount(), 0);
        closeWindow();
        QVERIFY(!G::gSkedMakerWinOpen);
        QVERIFY(!item.isChecked());
        QVERIFY(SkedMakerWin::openInstance() == nullptr);
        // With no window open, calling the hook must be harmless.
        AppHooks::call(AppHooks::hooks().clearSkedResults);  // no window: nothing to do
        // The next use builds a fresh window with an empty list.
        w = openWindow();
        QVERIFY(w != nullptr);
        // A window opened after the close starts with an empty result list.
        QCOMPARE(w->ResultList()->rowCount(), 0);
    }

    // Resets the station arrays to their initial bound so that both call lists open empty.
    void emptyStationList()
    {
        qxtest::resetStationArrays(G::kInitialStationUpperBound);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        QCOMPARE(w->HomeCallList()->count(), 0);
        QCOMPARE(w->DXCallList()->count(), 0);
        QCOMPARE(w->HomeInfo()->text(), QString());
        // A call with no list to look in beeps once and gives the position 0, 0, shown as JJ00aa.
        enter(w->DxCallsign(), QStringLiteral("QY2CD"));
        QCOMPARE(qx::Sound::beepCount(), 1);
        QCOMPARE(w->DXLocator()->text(), QStringLiteral("JJ00aa"));
        // With no list, Home gives the stored home position, IO91wm.
        QTest::mouseClick(w->HomeBevelBtn(), Qt::LeftButton);
        QCOMPARE(w->HomeLocator()->text(), QStringLiteral("IO91wm"));
        // Dropping even the home call finds no station and beeps, the second beep of this test.
        dropText(w, kHomeCall);
        QCOMPARE(qx::Sound::beepCount(), 2);
    }
};

QXTEST_ISOLATED_MAIN(SkedMakerWinTest)
#include "tst_skedmakerwin.moc"
