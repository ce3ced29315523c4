// Presses and keys on the Sked Maker's result rows, made as a user makes
// them: which rows are selected after each press, release, drag and key,
// and which rows a drag carries in which form. A press on a row that is not selected selects
// it at once, so that a drag from it carries it; a drag begun on a selected
// row keeps the selection and carries all of it, whatever modifier is held;
// a click that never became a drag keeps its usual meaning at its release.
//
// The drag goes no further than the window's drag handler (the text it puts
// on the drag is read back); the drop itself, with real X input, is
// test_dragdrop's.
#include <QtTest>

#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "MultiColumnCopyBox.h"
#include "../skedmaker/SkedMakerDriver.h"
#include "SkedMakerWin.h"
#include "SkedWindowFixture.h"
#include "TestEnvironment.h"

using skedtest::enterExample;
using skedtest::openWindow;

namespace {

// The worked example's rows: every half hour from 08:00 UTC, so row r is
// the row of 08:00 plus r half hours.
int rowOfTime(const QString& hhmm)
{
    const QTime time = QTime::fromString(hhmm, QStringLiteral("hh:mm"));
    return time.isValid() ? (time.msecsSinceStartOfDay() / 60000 - 8 * 60) / 30 : -1;
}

// Rows written "0,2,3" (none: "-"), in list order.
QString rowsText(const QList<int>& rows)
{
    QStringList parts;
    for (int row : rows) {
        parts << QString::number(row);
    }
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QLatin1Char(','));
}

QString selectionText(const MultiColumnCopyBox* list)
{
    QList<int> rows;
    for (const skedcalc::RowSpan& span : list->selectedRows()) {
        for (int row = span.first; row <= span.last; ++row) {
            rows << row;
        }
    }
    return rowsText(rows);
}

// The dragged text as "full:1,3" or "short:1,3": its form by the column-name
// line, its rows by the time cell of each row line.
QString draggedRows(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() < 3) {
        return QStringLiteral("no header: ") + text;
    }
    const QString form = lines[2] == QStringLiteral("Date\tUTC\tSpreading") ? QStringLiteral("short") : QStringLiteral("full");
    QList<int> rows;
    for (qsizetype i = 3; i < lines.size(); ++i) {
        rows << rowOfTime(lines[i].section(QLatin1Char('\t'), 1, 1));
    }
    return form + QLatin1Char(':') + rowsText(rows);
}

// The selected rows as runs, "2,6-269" (none: "-").
QString selectionRuns(const MultiColumnCopyBox* list)
{
    QStringList runs;
    for (const skedcalc::RowSpan& span : list->selectedRows()) {
        runs << (span.first == span.last ? QString::number(span.first)
                                         : QStringLiteral("%1-%2").arg(span.first).arg(span.last));
    }
    return runs.isEmpty() ? QStringLiteral("-") : runs.join(QLatin1Char(','));
}

// A key written "Home", "S+End" (Shift), "C+A" (Ctrl).
void pressKey(QWidget* target, const QString& written)
{
    static const QMap<QString, Qt::Key> keys = {
        {QStringLiteral("Home"), Qt::Key_Home}, {QStringLiteral("End"), Qt::Key_End},
        {QStringLiteral("Up"), Qt::Key_Up},     {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("PgUp"), Qt::Key_PageUp}, {QStringLiteral("PgDn"), Qt::Key_PageDown},
        {QStringLiteral("A"), Qt::Key_A},
    };
    Qt::KeyboardModifiers modifiers;
    QString key = written;
    if (key.startsWith(QLatin1String("S+"))) {
        modifiers = Qt::ShiftModifier;
        key = key.mid(2);
    } else if (key.startsWith(QLatin1String("C+"))) {
        modifiers = Qt::ControlModifier;
        key = key.mid(2);
    }
    QVERIFY2(keys.contains(key), qPrintable(written));
    QTest::keyClick(target, keys.value(key), modifiers);
}

Qt::KeyboardModifiers modifiersOf(QChar letter)
{
    switch (letter.toLatin1()) {
    case 'c':
        return Qt::ControlModifier;
    case 's':
        return Qt::ShiftModifier;
    case 'a':
        return Qt::AltModifier;
    default:
        return Qt::NoModifier;
    }
}

Qt::Key keyOf(Qt::KeyboardModifiers modifiers)
{
    return modifiers == Qt::ControlModifier ? Qt::Key_Control
           : modifiers == Qt::ShiftModifier ? Qt::Key_Shift
                                            : Qt::Key_Alt;
}

}  // namespace

class SkedRowPressTest : public QObject {
    Q_OBJECT

    skedtest::SkedWindowFixture fixture_;

private slots:
    void initTestCase() { skedtest::SkedWindowFixture::initTestCase(); }
    void init() { fixture_.init(); }
    void cleanup() { fixture_.cleanup(); }

    // Steps: "p3" a plain press on row 3, "cp3" with Ctrl held, "sp3" with
    // Shift, "ap3" with Alt (the key is pressed before the mouse button and
    // let go after it); "d" a move past the drag distance along the row,
    // which begins the drag; "r" the release where the press was. The rows
    // first selected are Ctrl-clicked in the order given, as a user picks
    // them (the last one is where a Shift-click extends from).
    void pressSequences_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("selections");  // after each step, "|" between steps
        QTest::addColumn<QString>("dragged");     // what the drag carried, empty when none began
        struct Case {
            const char* name;
            const char* picked;
            const char* steps;
            const char* selections;
            const char* dragged;
        };
        const Case cases[] = {
            // A press on a row that is not selected: the list selects at the press.
            {"plain press on an unselected row selects it alone at the press", "1,3", "p0 d r", "0|0|0", "full:0"},
            {"plain click on an unselected row", "1,3", "p0 r", "0|0", ""},
            {"Ctrl-press on an unselected row adds it at the press", "1,3", "cp2 d r", "1,2,3|1,2,3|1,2,3",
             "full:1,2,3"},
            {"Ctrl-click on an unselected row adds it", "1,3", "cp5 r", "1,3,5|1,3,5", ""},
            {"Shift-press on an unselected row extends at the press", "1", "sp4 d r", "1,2,3,4|1,2,3,4|1,2,3,4",
             "short:1,2,3,4"},
            // A press on a selected row: the selection waits for the release.
            {"plain press on a selected row keeps the selection for the drag", "1,3", "p3 d r", "1,3|1,3|1,3",
             "full:1,3"},
            {"plain click on a selected row selects it alone at the release", "1,3", "p3 r", "1,3|3", ""},
            {"Ctrl-drag from a selected row keeps the selection", "0,1,2,3", "cp1 d r", "0,1,2,3|0,1,2,3|0,1,2,3",
             "full:0,1,2,3"},
            {"Ctrl-click on a selected row clears it at the release", "0,1,2,3", "cp1 r", "0,1,2,3|0,2,3", ""},
            {"Shift-drag from a selected row keeps the selection, short form", "1,3", "sp1 d r", "1,3|1,3|1,3",
             "short:1,3"},
            {"Shift-click on a selected row extends from the last picked", "1,5", "sp1 r", "1,5|1,2,3,4,5", ""},
            {"Alt-drag from a selected row keeps the selection, short form", "1,3", "ap3 d r", "1,3|1,3|1,3",
             "short:1,3"},
        };
        for (const Case& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.picked) << QString::fromLatin1(c.steps)
                                  << QString::fromLatin1(c.selections) << QString::fromLatin1(c.dragged);
        }
    }
    void pressSequences()
    {
        QFETCH(QString, picked);
        QFETCH(QString, steps);
        QFETCH(QString, selections);
        QFETCH(QString, dragged);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        enterExample(w);
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        MultiColumnCopyBox* list = w->ResultList();
        QCOMPARE(list->rowCount(), 10);
        // The window's own drag handler builds the text; the drag stops there.
        QString carried;
        list->setDragRowHandler([w, &carried](QDrag& drag) {
            carried = w->ResultList_DragRow(drag) ? drag.mimeData()->text() : QStringLiteral("refused");
            return false;
        });
        QWidget* view = list->viewport();
        const auto placeOf = [list](int row) { return list->visualRect(list->model()->index(row, 1)).center(); };
        for (const QString& row : picked.split(QLatin1Char(','))) {
            QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, placeOf(row.toInt()));
        }

        QPoint pressedAt;
        Qt::KeyboardModifiers held;
        QStringList seen;
        for (const QString& step : steps.split(QLatin1Char(' '))) {
            if (step == QLatin1String("d")) {
                const QPoint to = pressedAt + QPoint(QApplication::startDragDistance() + 5, 0);
                QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, held);
                QApplication::sendEvent(view, &move);
            } else if (step == QLatin1String("r")) {
                QTest::mouseRelease(view, Qt::LeftButton, held, pressedAt);
                if (held != Qt::NoModifier) {
                    QTest::keyRelease(list, keyOf(held), held);
                }
            } else {
                held = step.size() > 2 ? modifiersOf(step.front()) : Qt::NoModifier;
                pressedAt = placeOf(step.back().digitValue());
                if (held != Qt::NoModifier) {
                    QTest::keyPress(list, keyOf(held), held);
                }
                QTest::mousePress(view, Qt::LeftButton, held, pressedAt);
            }
            seen << selectionText(list);
        }
        QCOMPARE(seen.join(QLatin1Char('|')), selections);
        QCOMPARE(carried.isEmpty() ? QString() : draggedRows(carried), dragged);
    }

    // Keys on a list longer than its view, as in every list: Home and End go
    // to the first and the last row, Shift+Home and Shift+End extend the
    // selection from its anchor (the row last clicked) to there, keeping rows
    // Ctrl-picked before; Up, Down, Page Up and Page Down move a row or a
    // page; Ctrl+Home moves without selecting; Ctrl+A selects every row. The
    // view keeps the cursor's row in sight and never scrolls sideways, also
    // in a list the user has scrolled sideways (its first column widened past
    // the view, the view scrolled to its last columns, rows clicked there):
    // each case runs in both lists.
    // Rows are written as numbers, "last" for the list's last row and "cur"
    // for where the cursor ended; "3+page" is a page below row 3: more than
    // one row and at most the rows the view shows, and one more.
    void keys_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<bool>("sideways");
        struct Case {
            const char* name;
            const char* picked;
            const char* keys;
            const char* selection;
            const char* cursor;
        };
        const Case cases[] = {
            {"Home goes to the first row", "5", "Home", "0", "0"},
            {"End goes to the last row", "5", "End", "last", "last"},
            {"Home after End", "5", "End Home", "0", "0"},
            {"Shift+Home selects from the anchor to the first row", "5", "S+Home", "0-5", "0"},
            {"Shift+End selects from the anchor to the last row", "5", "S+End", "5-last", "last"},
            {"Shift+End after Shift+Home keeps the anchor", "5", "S+Home S+End", "5-last", "last"},
            {"Shift+End keeps the rows picked before the anchor", "2,6", "S+End", "2,6-last", "last"},
            {"Ctrl+Home moves without selecting", "5", "C+Home", "5", "0"},
            {"Down moves a row", "5", "Down", "6", "6"},
            {"Up moves a row", "5", "Up", "4", "4"},
            {"Shift+Down extends a row at a time", "5", "S+Down S+Down", "5-7", "7"},
            {"Shift+Up extends upwards", "5", "S+Up", "4-5", "4"},
            {"Page Down moves a page", "3", "PgDn", "cur", "3+page"},
            {"Shift+Page Down extends a page", "3", "S+PgDn", "3-cur", "3+page"},
            {"Page Up from the last row moves a page", "3", "End PgUp", "cur", "last-page"},
            {"Ctrl+A selects every row", "5", "C+A", "0-last", "5"},
        };
        for (const bool sideways : {false, true}) {
            for (const Case& c : cases) {
                const QByteArray name = QByteArray(c.name) + (sideways ? ", scrolled sideways" : "");
                QTest::newRow(name.constData()) << QString::fromLatin1(c.picked) << QString::fromLatin1(c.keys)
                                                << QString::fromLatin1(c.selection) << QString::fromLatin1(c.cursor)
                                                << sideways;
            }
        }
    }
    void keys()
    {
        QFETCH(QString, picked);
        QFETCH(QString, keys);
        QFETCH(QString, selection);
        QFETCH(QString, cursor);
        QFETCH(bool, sideways);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        MultiColumnCopyBox* list = w->ResultList();
        // An empty list: the keys move nothing and select nothing.
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        for (const QString& key : keys.split(QLatin1Char(' '))) {
            pressKey(list, key);
        }
        QCOMPARE(selectionRuns(list), QStringLiteral("-"));

        enterExample(w);
        w->OneMinuteButton()->setChecked(true);
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        const int last = list->rowCount() - 1;
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);  // laid out, as the user sees it
        const int rowHeight = list->rowHeight(0);
        const int shownRows = list->viewport()->height() / rowHeight;
        QVERIFY2(shownRows >= 2 && last > 3 * shownRows,
                 qPrintable(QStringLiteral("%1 rows, %2 in view (%3 px, rows %4 px, list %5x%6)").arg(last + 1).arg(shownRows).arg(list->viewport()->height()).arg(rowHeight).arg(list->width()).arg(list->height())));
        int clickedColumn = 1;
        if (sideways) {
            // As a user widens the first column and scrolls to the last ones.
            list->horizontalHeader()->resizeSection(0, 2 * list->viewport()->width());
            QScrollBar* across = list->horizontalScrollBar();
            QTRY_VERIFY(across->maximum() > 0);
            across->setValue(across->maximum());
            clickedColumn = list->columnAt(list->viewport()->width() / 2);
            QVERIFY(clickedColumn > 0);
        }
        const auto placeOf = [list, clickedColumn](int row) {
            return list->visualRect(list->model()->index(row, clickedColumn)).center();
        };
        for (const QString& row : picked.split(QLatin1Char(','))) {
            list->scrollTo(list->model()->index(row.toInt(), clickedColumn));  // as a user scrolls to a row to click it
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, placeOf(row.toInt()));
        }
        QVERIFY(list->hasFocus());
        const int across = list->horizontalScrollBar()->value();
        QVERIFY(!sideways || across > 0);
        for (const QString& key : keys.split(QLatin1Char(' '))) {
            pressKey(list, key);
        }

        const int at = list->currentIndex().row();
        const auto rowOf = [last, at](QString written) {
            written.replace(QStringLiteral("last"), QString::number(last));
            written.replace(QStringLiteral("cur"), QString::number(at));
            return written;
        };
        if (cursor.contains(QLatin1String("page"))) {
            const QString from = rowOf(cursor.section(QRegularExpression(QStringLiteral("[+-]")), 0, 0));
            const int distance = cursor.contains(QLatin1Char('+')) ? at - from.toInt() : from.toInt() - at;
            QVERIFY2(distance > 1 && distance <= shownRows + 1,
                     qPrintable(QStringLiteral("moved %1 rows, %2 in view").arg(distance).arg(shownRows)));
        } else {
            QCOMPARE(at, rowOf(cursor).toInt());
        }
        QCOMPARE(selectionRuns(list), rowOf(selection));
        // The cursor's row in sight, the columns where they were.
        const QRect shown = list->visualRect(list->currentIndex());
        QVERIFY2(list->viewport()->rect().contains(shown.center()),
                 qPrintable(QStringLiteral("row %1 at %2, view %3 high").arg(at).arg(shown.y())
                                .arg(list->viewport()->height())));
        QCOMPARE(list->horizontalScrollBar()->value(), across);
    }
};

QXTEST_ISOLATED_MAIN(SkedRowPressTest)
#include "tst_skedrowpress.moc"
