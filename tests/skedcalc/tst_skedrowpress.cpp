// Presses on the Sked Maker's result rows, made as a user makes them: which
// rows are selected after each press, release and drag, and which rows a
// drag carries in which form. A press on a row that is not selected selects
// it at once, so that a drag from it carries it; a drag begun on a selected
// row keeps the selection and carries all of it, whatever modifier is held;
// a click that never became a drag keeps its usual meaning at its release.
//
// The drag goes no further than the window's drag handler (the text it puts
// on the drag is read back); the drop itself, with real X input, is
// test_dragdrop's.
#include <QtTest>

#include <QDrag>
#include <QMimeData>
#include <QPushButton>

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
};

QXTEST_ISOLATED_MAIN(SkedRowPressTest)
#include "tst_skedrowpress.moc"
