// The Moon Graph's month and year fields driven as a user drives them: the
// arrows, typing and the keyboard order. (The rest of the window is
// tst_moongraphwin.cpp.)
#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "MoonGraph.h"
#include "MoonGraphDriver.h"
#include "MoonGraphWidgets.h"
#include "TestEnvironment.h"
#include "UpDownArrows.h"

using namespace moongraphtest;

// Inherits Fixture protectedly, so the slots can call its set-up, tear-down and graph helpers
// while code outside the test class cannot.
class MoonGraphFieldsTest : public QObject, protected Fixture {
    Q_OBJECT
private slots:
    // QtTest runs init before every test function and every data row, and cleanup after each one
    // even when a comparison fails, so each row opens its graph in a fresh fixture.
    void init() { setUpFixture(); }
    void cleanup() { tearDownFixture(); }

    void arrows_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("arrow");
        QTest::addColumn<QString>("newMonth");
        QTest::addColumn<QString>("newYear");
        // The arrows' rules: the month carries into the year without a
        // limit, the year arrows hold 1904 to 2099; a year that would not
        // fit the four-character field changes neither field.
        const struct {
            const char* name;
            const char* month;
            const char* year;
            const char* arrow;
            const char* newMonth;
            const char* newYear;
        } cases[] = {
            {"month up in the year", "3", "2025", "month up", "4", "2025"},
            {"December up: January next year", "12", "2025", "month up", "1", "2026"},
            {"January down: December last year", "1", "2025", "month down", "12", "2024"},
            {"December 2099 up: 2100", "12", "2099", "month up", "1", "2100"},
            {"January 1904 down: 1903", "1", "1904", "month down", "12", "1903"},
            {"empty month up", "", "2025", "month up", "1", "2025"},
            {"empty month down", "", "2025", "month down", "12", "2024"},
            {"December 9999 up: unchanged", "12", "9999", "month up", "12", "9999"},
            {"January -999 down: unchanged", "1", "-999", "month down", "1", "-999"},
            {"year up at 2099", "5", "2099", "year up", "5", "2099"},
            {"year down at 1904", "5", "1904", "year down", "5", "1904"},
            {"empty year up", "5", "", "year up", "5", "1"},
            {"empty year down", "5", "", "year down", "5", "1904"},
            {"typed 1800 up", "5", "1800", "year up", "5", "1801"},
            {"typed 1800 down", "5", "1800", "year down", "5", "1904"},
            {"typed 2500 up", "5", "2500", "year up", "5", "2099"},
            {"typed 2500 down", "5", "2500", "year down", "5", "2499"},
            {"year letters up", "5", "abcd", "year up", "5", "1"},
        };
        // Each table entry becomes one row named by its first field; the values are streamed in
        // the column order declared above, from month through newYear.
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.month << c.year << c.arrow << c.newMonth << c.newYear;
        }
    }
    // Clicked on the upper or lower half of the arrows, which keep no focus;
    // the graph follows the fields.
    void arrows()
    {
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(QString, arrow);
        QFETCH(QString, newMonth);
        QFETCH(QString, newYear);
        MoonGraph* w = openGraph();
        w->MonthField()->setText(month);
        w->YearField()->setText(year);
        // Focus is put on the month field even for year clicks, so that the focus check below
        // shows a click on either arrow widget leaves focus where it was.
        w->MonthField()->setFocus();
        // Only the text before the space picks the widget: "month up" and "month down" both select
        // MonthArrows.
        UpDownArrows* arrows = arrow.startsWith("month") ? w->MonthArrows() : w->YearArrows();
        // Clicks land at the horizontal centre, 3 px inside the top or bottom edge, so for "year
        // down" the point is (width/2, height-3).
        const QPoint upper(arrows->width() / 2, 3);
        const QPoint lower(arrows->width() / 2, arrows->height() - 3);
        QTest::mouseClick(arrows, Qt::LeftButton, {}, arrow.endsWith("up") ? upper : lower);
        QCOMPARE(w->MonthField()->text(), newMonth);
        QCOMPARE(w->YearField()->text(), newYear);
        QCOMPARE(QApplication::focusWidget(), w->MonthField());
        // toInt gives 0 for text it cannot parse, but every expected month in the table is a
        // number from 1 to 12, so m is never 0 here.
        const int m = newMonth.toInt();
        QCOMPARE(w->theTitle(), MonthGraph::title(m, newYear, 144));
    }

    // Every keystroke redraws; Tab leaves the field; the bad texts give the
    // frame and title and zero labels.
    void typing_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("daysDrawn");
        QTest::newRow("month empty") << "" << "2025" << false;
        QTest::newRow("month 0") << "0" << "2025" << false;
        QTest::newRow("month 13") << "13" << "2025" << false;
        QTest::newRow("month ab") << "ab" << "2025" << false;
        QTest::newRow("month -1") << "-1" << "2025" << false;
        QTest::newRow("year empty") << "6" << "" << true;
        QTest::newRow("year 0") << "6" << "0" << true;
        QTest::newRow("year -999") << "6" << "-999" << true;
        QTest::newRow("year 9999") << "6" << "9999" << true;
        QTest::newRow("year abcd") << "6" << "abcd" << true;
    }
    void typing()
    {
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(bool, daysDrawn);
        MoonGraph* w = openGraph();
        // The box is checked before typing so that the declination labels are read with it on.
        w->DeclinationBox()->setChecked(true);
        // Selecting everything before typing makes the keystrokes replace the whole year instead
        // of adding to it.
        w->YearField()->selectAll();
        w->YearField()->setFocus();
        QTest::keyClicks(w->YearField(), year);
        // keyClicks with an empty string types nothing, so the selected text must be deleted
        // explicitly to leave the field empty.
        if (year.isEmpty()) {
            QTest::keyClick(w->YearField(), Qt::Key_Backspace);
        }
        // The field must keep whatever was typed, including "abcd" and "-999", with no filtering.
        QCOMPARE(w->YearField()->text(), year);
        w->MonthField()->setFocus();
        w->MonthField()->selectAll();
        // Clearing the month first lets the next check confirm that an empty month already redraws
        // the title as month 0.
        QTest::keyClick(w->MonthField(), Qt::Key_Backspace);
        QCOMPARE(w->theTitle(), MonthGraph::title(0, year, 144));
        QTest::keyClicks(w->MonthField(), month);
        // For "" and "ab" toInt yields 0, giving the same title as the cleared field; "-1" and
        // "13" pass through as -1 and 13.
        QCOMPARE(w->theTitle(), MonthGraph::title(month.toInt(), year, 144));
        // Every row with no days drawn has an invalid month, while each drawn row keeps month 6
        // with an odd year, so the year text alone does not stop the drawing.
        if (!daysDrawn) {
            QCOMPARE(w->DecMaxText()->text(), QStringLiteral("0°"));
            QCOMPARE(w->DecMinText()->text(), QStringLiteral("0°"));
            QCOMPARE(w->DGRMaxtext()->text(), QStringLiteral("0dB"));
            QCOMPARE(w->RangeMinText()->text(), QStringLiteral("0km"));
            QCOMPARE(w->TSkyMaxtext()->text(), QStringLiteral("0°K"));
        } else {
            QVERIFY(w->RangeMaxText()->text() != QStringLiteral("0km"));
        }
        // Tab must move focus onward and must not be inserted into the text.
        QTest::keyClick(w->MonthField(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != w->MonthField());
        QVERIFY(!w->MonthField()->text().contains('\t'));
    }

    // Tab walks Data Points, then the legend: year, the four boxes, month.
    void keyboardOrder()
    {
        MoonGraph* w = openGraph();
        const QWidget* expected[] = {w->DotsBox(),  w->YearField(),      w->TSkyBox(),   w->DGRBox(),
                                     w->RangeBox(), w->DeclinationBox(), w->MonthField()};
        w->DotsBox()->setFocus();
        // Focus is compared before each Tab, so the Tab pressed on the last entry, the month
        // field, moves focus to a place this test does not check.
        for (const QWidget* control : expected) {
            QCOMPARE(QApplication::focusWidget(), control);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
    }
};

QXTEST_ISOLATED_MAIN(MoonGraphFieldsTest)
#include "tst_moongraphfields.moc"
