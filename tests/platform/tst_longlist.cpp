// A call list as its user and a screen reader meet it:
// - with the most calls a station list may hold (2,000,000), every row is a
//   child of the list, found by its number (a reader takes the list's size
//   from the child count, a row's place from its index), and a reader's
//   walk of the window need not meet them;
// - a list of a few rows is read as a list of items, a longer one (the
//   shipped list's 339 calls and up) as a table of one column of cells,
//   whose size a reader takes from the table, not by counting the rows;
// - the rows in view are shown to readers, the last one cut by the view's
//   edge and every row of a list shorter than its view among them;
// - a list taking the focus names its current row (the chosen one, else the
//   first), and no row is focused for readers while the keys are elsewhere;
// - the chosen row stays chosen through Ctrl+click, Ctrl+Space, a click
//   below the rows and a reader's unselect; Ctrl+PageUp/Down go to the
//   window, the other keys move in the list;
// - every table question a reader may ask answers, for any row and column.
#include <QtTest>

#include <QAbstractListModel>
#include <QAccessible>
#include <QLineEdit>
#include <QSignalSpy>

#include <limits>

#include "AccessibleEvents.h"
#include "AccessibleInterfaces.h"
#include "LongList.h"
#include "LongListAccessible.h"

namespace {

// The most lines a station list may have (README, "What it does not do").
constexpr int kLargestList = 2000000;
// The calls of the shipped station list.
constexpr int kShippedListCalls = 339;

QString callOfRow(int row)
{
    return QStringLiteral("C%1").arg(row, 7, 10, QLatin1Char('0'));
}

// Rows "C0000000", "C0000001" ... made as they are read, as the call
// lists' model reads its index.
class RowsModel : public QAbstractListModel {
public:
    explicit RowsModel(int rows) : rows_(rows) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows_; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return index.isValid() && role == Qt::DisplayRole ? QVariant(callOfRow(index.row())) : QVariant();
    }

private:
    int rows_;
};

// A window as the Sked Maker has it: a field, a call list of the Sked
// Maker's size after it in the keyboard order, and a field after that.
struct ListWindow {
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    qx::LongList* list = new qx::LongList(&window);
    QLineEdit* after = new QLineEdit(&window);
    RowsModel rows;

    explicit ListWindow(int count, int listHeight = 95) : rows(count)
    {
        field->setGeometry(10, 10, 100, 22);
        list->setGeometry(10, 40, 100, listHeight);
        after->setGeometry(10, 50 + listHeight, 100, 22);
        list->setModel(&rows);
        window.resize(200, 80 + listHeight);
    }
    bool show()
    {
        window.show();
        field->setFocus();
        return QTest::qWaitForWindowActive(&window);
    }
    QModelIndex index(int row) const { return rows.index(row, 0); }
    QAccessibleInterface* reader() const { return QAccessible::queryAccessibleInterface(list); }
};

QString lastFocusNamed()
{
    const QVector<qxtest::AccessibleEvents::Told> focus = qxtest::AccessibleEvents::toldOfType(QAccessible::Focus);
    return focus.isEmpty() ? QStringLiteral("(no focus event)") : focus.last().name;
}

}  // namespace

class LongListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qx::installAccessibleInterfaces(); }
    void largestListEveryRowAChild();
    void readAsListOrTable_data();
    void readAsListOrTable();
    void rowsInViewShown_data();
    void rowsInViewShown();
    void focusNamesTheCurrentItem_data();
    void focusNamesTheCurrentItem();
    void noRowFocusedWhileTheKeysAreElsewhere();
    void chosenRowKept_data();
    void chosenRowKept();
    void keys_data();
    void keys();
    void everyTableQuestionAnswers_data();
    void everyTableQuestionAnswers();
};

void LongListTest::largestListEveryRowAChild()
{
    qxtest::AccessibleEvents reader;
    ListWindow shown(kLargestList);
    QVERIFY(shown.show());
    QAccessibleInterface* list = shown.reader();
    QVERIFY(list != nullptr);
    QCOMPARE(list->role(), QAccessible::Table);
    // The size: every row a child, and the table's row count (the table
    // interface makes Qt's bridge report the list as managing its
    // descendants, so readers take no copy of its children).
    QCOMPARE(list->childCount(), kLargestList);
    QAccessibleTableInterface* table = list->tableInterface();
    QVERIFY(table != nullptr);
    QCOMPARE(table->rowCount(), kLargestList);
    QCOMPARE(table->columnCount(), 1);
    // Any row by its number, its index among the children its row.
    for (int row : {0, 1, 339, 1500000, kLargestList - 1}) {
        QAccessibleInterface* item = list->child(row);
        QVERIFY(item != nullptr);
        QCOMPARE(item->text(QAccessible::Name), callOfRow(row));
        QCOMPARE(item->role(), QAccessible::Cell);
        QCOMPARE(item->parent(), list);
        QCOMPARE(list->indexOfChild(item), row);
        QCOMPARE(table->cellAt(row, 0), item);  // the same row's interface each time
        QCOMPARE(item->tableCellInterface()->rowIndex(), row);
    }
    QVERIFY(list->child(kLargestList - 1)->state().offscreen);
    QVERIFY(!list->child(0)->state().offscreen);
    QCOMPARE(list->child(kLargestList), nullptr);
    QCOMPARE(list->child(-1), nullptr);

    // A reader reading row after row keeps a bounded number of rows' interfaces, the current row's the same one.
    QTest::keyClick(shown.field, Qt::Key_Tab);
    QVERIFY(shown.list->hasFocus());
    QAccessibleInterface* focused = list->focusChild();
    QVERIFY(focused != nullptr);
    for (int row = 100; row < 100 + 3 * qx::LongListAccessible::kRowsKept; ++row) {
        QCOMPARE(list->child(row)->text(QAccessible::Name), callOfRow(row));
    }
    QCOMPARE(list->focusChild(), focused);
    QCOMPARE(focused->text(QAccessible::Name), callOfRow(0));
    QVERIFY(focused->state().focused);

    // Choosing a row as a reader can: the list's one chosen row.
    QVERIFY(table->selectRow(kLargestList - 1));
    QCOMPARE(table->selectedRows(), QList<int>{kLargestList - 1});
    QCOMPARE(shown.list->currentRow(), kLargestList - 1);
    QCOMPARE(shown.list->selectedRow(), kLargestList - 1);
}

void LongListTest::readAsListOrTable_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QAccessible::Role>("listRole");
    QTest::addColumn<QAccessible::Role>("rowRole");
    const int most = qx::LongListAccessible::kMostListRows;
    QTest::newRow("one row: a list") << 1 << QAccessible::List << QAccessible::ListItem;
    QTest::newRow("40 rows: a list") << 40 << QAccessible::List << QAccessible::ListItem;
    QTest::newRow("the most a list has: a list") << most << QAccessible::List << QAccessible::ListItem;
    QTest::newRow("one row more: a table") << most + 1 << QAccessible::Table << QAccessible::Cell;
    QTest::newRow("the shipped list: a table") << kShippedListCalls << QAccessible::Table << QAccessible::Cell;
}

void LongListTest::readAsListOrTable()
{
    QFETCH(int, rows);
    QFETCH(QAccessible::Role, listRole);
    QFETCH(QAccessible::Role, rowRole);
    qxtest::AccessibleEvents reader;
    ListWindow shown(rows);
    QVERIFY(shown.show());
    QAccessibleInterface* list = shown.reader();
    QCOMPARE(list->role(), listRole);
    // Either way the same answers: the size and every row's place.
    QCOMPARE(list->childCount(), rows);
    QCOMPARE(list->tableInterface()->rowCount(), rows);
    QAccessibleInterface* last = list->child(rows - 1);
    QVERIFY(last != nullptr);
    QCOMPARE(last->role(), rowRole);
    QCOMPARE(list->indexOfChild(last), rows - 1);
    QCOMPARE(last->tableCellInterface()->rowIndex(), rows - 1);
    QCOMPARE(last->tableCellInterface()->table(), list);
}

void LongListTest::rowsInViewShown_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("listHeight");
    QTest::addColumn<int>("scrollTo");  // the row put at the top, or -1
    // A list shorter than its view shows every row (the space below them holds none).
    QTest::newRow("three calls in the Sked Maker's list") << 3 << 95 << -1;
    QTest::newRow("the shipped list, the last row cut by the edge") << kShippedListCalls << 95 << -1;
    QTest::newRow("the shipped list at its end") << kShippedListCalls << 95 << kShippedListCalls - 1;
    QTest::newRow("the largest list far down") << kLargestList << 110 << 1500000;
}

// Every row in view is a child a reader is told is showing, the last one
// in view too, cut by the view's edge or not; the rows out of view are not
// showing.
void LongListTest::rowsInViewShown()
{
    QFETCH(int, rows);
    QFETCH(int, listHeight);
    QFETCH(int, scrollTo);
    qxtest::AccessibleEvents reader;
    ListWindow shown(rows, listHeight);
    QVERIFY(shown.show());
    if (scrollTo >= 0) {
        shown.list->scrollTo(shown.index(scrollTo), QAbstractItemView::PositionAtTop);
    }
    const QModelIndex top = shown.list->indexAt(QPoint(1, 1));
    QVERIFY(top.isValid());
    // The last row in view, by the rows' places (none lies below the last row).
    int last = top.row();
    while (last + 1 < rows && shown.list->visualRect(shown.index(last + 1)).top() < shown.list->viewport()->height()) {
        ++last;
    }
    QVERIFY2(last > top.row(), "one row in view only");
    QAccessibleInterface* list = shown.reader();
    QCOMPARE(list->childCount(), rows);
    for (int row = top.row(); row <= last; ++row) {
        QAccessibleInterface* item = list->child(row);
        QVERIFY(item != nullptr);
        QCOMPARE(list->indexOfChild(item), row);
        QVERIFY2(!item->state().invisible && !item->state().offscreen,
                 qPrintable(QStringLiteral("row %1 of %2..%3 not shown to readers").arg(row).arg(top.row()).arg(last)));
        QVERIFY(item->rect().intersects(list->rect()));
    }
    for (int row : {top.row() - 1, last + 1}) {
        if (row >= 0 && row < rows) {
            QVERIFY2(list->child(row)->state().offscreen, qPrintable(QString::number(row)));
        }
    }
}

void LongListTest::focusNamesTheCurrentItem_data()
{
    QTest::addColumn<int>("chosen");   // the row chosen before the focus, or -1
    QTest::addColumn<int>("current");  // the current row before the focus, or -1
    QTest::addColumn<int>("named");    // the row named when the list takes the focus
    // The Preferences dialog opens with no current row and none chosen;
    // the Sked Maker's lists may hold a chosen row without a current one.
    QTest::newRow("none current, none chosen: the first") << -1 << -1 << 0;
    QTest::newRow("none current, one chosen: the chosen") << 5 << -1 << 5;
    QTest::newRow("a current row: it") << 7 << 7 << 7;
    QTest::newRow("a current row beside the chosen: the current") << 2 << 9 << 9;
}

void LongListTest::focusNamesTheCurrentItem()
{
    QFETCH(int, chosen);
    QFETCH(int, current);
    QFETCH(int, named);
    qxtest::AccessibleEvents reader;
    ListWindow shown(kShippedListCalls);
    QItemSelectionModel* selection = shown.list->selectionModel();
    if (chosen >= 0) {
        selection->select(shown.index(chosen), QItemSelectionModel::ClearAndSelect);
    }
    if (current >= 0) {
        selection->setCurrentIndex(shown.index(current), QItemSelectionModel::NoUpdate);
    }
    QVERIFY(shown.show());
    QSignalSpy choices(selection, &QItemSelectionModel::selectionChanged);
    qxtest::AccessibleEvents::clear();

    QTest::keyClick(shown.field, Qt::Key_Tab);
    QVERIFY(shown.list->hasFocus());
    // Qt names the list itself as it takes the focus; the row follows
    // once the focus has settled, at the next turn of the event loop.
    QCoreApplication::processEvents();
    QCOMPARE(lastFocusNamed(), callOfRow(named));
    QCOMPARE(qxtest::AccessibleEvents::toldOfType(QAccessible::Focus).last().role, QAccessible::Cell);
    QCOMPARE(shown.list->currentRow(), named);
    QCOMPARE(choices.count(), 0);  // taking the focus chooses nothing
    QCOMPARE(shown.list->selectedRow(), chosen);
    QAccessibleInterface* focused = shown.reader()->focusChild();
    QVERIFY(focused != nullptr);
    QCOMPARE(shown.reader()->indexOfChild(focused), named);  // "named + 1 of 339"

    // Down goes on from the row named, to the one after it.
    qxtest::AccessibleEvents::clear();
    QTest::keyClick(shown.list, Qt::Key_Down);
    QCOMPARE(lastFocusNamed(), callOfRow(named + 1));
    const QVector<qxtest::AccessibleEvents::Told> added =
        qxtest::AccessibleEvents::toldOfType(QAccessible::SelectionAdd);
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.first().name, callOfRow(named + 1));
}

// The current row is focused for readers only while the list has the keys:
// not once Tab has taken them on, nor when the program makes a row current
// (a call typed in the field before the list) while the keys are elsewhere.
void LongListTest::noRowFocusedWhileTheKeysAreElsewhere()
{
    qxtest::AccessibleEvents reader;
    ListWindow shown(kShippedListCalls);
    QVERIFY(shown.show());
    shown.list->setCurrentRow(7);  // the program's choice, the keys in the field
    QAccessibleInterface* list = shown.reader();
    QCOMPARE(list->focusChild(), nullptr);
    QVERIFY(!list->child(7)->state().focused);
    QVERIFY(list->child(7)->state().selected);

    QTest::keyClick(shown.field, Qt::Key_Tab);
    QVERIFY(shown.list->hasFocus());
    QCOMPARE(list->focusChild(), list->child(7));
    QVERIFY(list->child(7)->state().focused);

    QTest::keyClick(shown.list, Qt::Key_Tab);
    QVERIFY(shown.after->hasFocus());
    QCOMPARE(shown.list->currentRow(), 7);
    QCOMPARE(list->focusChild(), nullptr);
    QVERIFY(!list->child(7)->state().focused);
    QVERIFY(!list->child(7)->state().active);
}

void LongListTest::chosenRowKept_data()
{
    QTest::addColumn<QString>("act");
    QTest::newRow("Ctrl+click on the chosen row") << QStringLiteral("ctrl+click");
    QTest::newRow("Ctrl+Space on the chosen row") << QStringLiteral("ctrl+space");
    QTest::newRow("a click below the rows") << QStringLiteral("click below");
    QTest::newRow("Ctrl+click below the rows") << QStringLiteral("ctrl+click below");
    QTest::newRow("a reader's unselect") << QStringLiteral("unselect");
}

// Once a row is chosen, the user's acts choose another or none is changed:
// the selection never goes empty, and nothing tells the window it changed.
void LongListTest::chosenRowKept()
{
    QFETCH(QString, act);
    qxtest::AccessibleEvents reader;
    ListWindow shown(3);  // shorter than its view: room to click below the rows
    QVERIFY(shown.show());
    const QRect second = shown.list->visualRect(shown.index(1));
    QTest::mouseClick(shown.list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(shown.list->selectedRow(), 1);
    QSignalSpy changes(shown.list->selectionModel(), &QItemSelectionModel::selectionChanged);

    const QPoint below(second.center().x(), shown.list->viewport()->height() - 3);
    QVERIFY(!shown.list->indexAt(below).isValid());
    if (act == QLatin1String("ctrl+click")) {
        QTest::mouseClick(shown.list->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
    } else if (act == QLatin1String("ctrl+space")) {
        QTest::keyClick(shown.list, Qt::Key_Space, Qt::ControlModifier);
    } else if (act == QLatin1String("click below")) {
        QTest::mouseClick(shown.list->viewport(), Qt::LeftButton, {}, below);
    } else if (act == QLatin1String("ctrl+click below")) {
        QTest::mouseClick(shown.list->viewport(), Qt::LeftButton, Qt::ControlModifier, below);
    } else {
        QAccessibleTableInterface* table = shown.reader()->tableInterface();
        QVERIFY(!table->unselectRow(1));  // refused, as Qt's table refuses it
        QVERIFY(!table->unselectRow(0));
    }
    QCOMPARE(shown.list->selectedRow(), 1);
    QCOMPARE(changes.count(), 0);
    // A click on another row still chooses it.
    QTest::mouseClick(shown.list->viewport(), Qt::LeftButton, {}, shown.list->visualRect(shown.index(2)).center());
    QCOMPARE(shown.list->selectedRow(), 2);
}

void LongListTest::keys_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QString>("keys");  // xdotool-like: "ctrl+PageDown", "End", "C0000020" typed
    QTest::addColumn<int>("current");   // the current row after
    QTest::addColumn<int>("chosen");    // the chosen row after
    QTest::addColumn<bool>("windowGotIt");
    QTest::newRow("Ctrl+PageDown goes to the window") << 5 << "ctrl+PageDown" << 5 << 5 << true;
    QTest::newRow("Ctrl+PageUp goes to the window") << 5 << "ctrl+PageUp" << 5 << 5 << true;
    QTest::newRow("End: the last row") << 5 << "End" << kShippedListCalls - 1 << kShippedListCalls - 1 << false;
    QTest::newRow("Home: the first row") << 5 << "Home" << 0 << 0 << false;
    QTest::newRow("Down: the next row") << 5 << "Down" << 6 << 6 << false;
    QTest::newRow("PageDown: a page on") << 5 << "PageDown" << -2 << -2 << false;  // -2: further on
    QTest::newRow("type-ahead: the call typed") << 5 << "type C0000123" << 123 << 123 << false;
}

// Keys in a list: Ctrl+PageUp/Down are left to the window (a dialog's
// pages), moving and choosing nothing; the other keys move and choose.
void LongListTest::keys()
{
    QFETCH(int, startRow);
    QFETCH(QString, keys);
    QFETCH(int, current);
    QFETCH(int, chosen);
    QFETCH(bool, windowGotIt);
    struct KeysSeen : QObject {
        QStringList seen;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress) {
                seen << QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()).toString();
            }
            return false;
        }
    } window;
    ListWindow shown(kShippedListCalls);
    QVERIFY(shown.show());
    shown.list->setCurrentRow(startRow);
    shown.list->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return shown.list->hasFocus(); }));
    shown.window.installEventFilter(&window);
    if (keys.startsWith(QLatin1String("type "))) {
        QTest::keyClicks(shown.list, keys.mid(5));
    } else {
        const bool ctrl = keys.startsWith(QLatin1String("ctrl+"));
        const QString key = ctrl ? keys.mid(5) : keys;
        const Qt::Key code = key == QLatin1String("PageDown") ? Qt::Key_PageDown
            : key == QLatin1String("PageUp")                  ? Qt::Key_PageUp
            : key == QLatin1String("End")                     ? Qt::Key_End
            : key == QLatin1String("Home")                    ? Qt::Key_Home
                                                              : Qt::Key_Down;
        QTest::keyClick(shown.list, code, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }
    if (current == -2) {
        QVERIFY(shown.list->currentRow() > startRow + 1);
        QCOMPARE(shown.list->selectedRow(), shown.list->currentRow());
    } else {
        QCOMPARE(shown.list->currentRow(), current);
        QCOMPARE(shown.list->selectedRow(), chosen);
    }
    QCOMPARE(!window.seen.isEmpty(), windowGotIt);
}

void LongListTest::everyTableQuestionAnswers_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("the row count") << kShippedListCalls << kShippedListCalls << 0;
    QTest::newRow("past the row count") << kShippedListCalls << kShippedListCalls + 5 << 0;
    QTest::newRow("row -1") << kShippedListCalls << -1 << 0;
    QTest::newRow("column 1") << kShippedListCalls << 0 << 1;
    QTest::newRow("column -1") << kShippedListCalls << 0 << -1;
    QTest::newRow("the largest int") << kShippedListCalls << std::numeric_limits<int>::max() << 0;
    QTest::newRow("an empty list's row 0") << 0 << 0 << 0;
}

// A reader's table question about a cell that is not there gets an empty
// answer: a cell interface that is selected nowhere, spans nothing and is
// no child (Qt's AT-SPI bridge reads the cell it is given without a check:
// none would end the program), and nothing chosen or unchosen by it.
void LongListTest::everyTableQuestionAnswers()
{
    QFETCH(int, rows);
    QFETCH(int, row);
    QFETCH(int, column);
    qxtest::AccessibleEvents reader;
    ListWindow shown(rows);
    QVERIFY(shown.show());
    if (rows > 0) {
        shown.list->setCurrentRow(rows - 1);
    }
    QAccessibleInterface* list = shown.reader();
    QAccessibleTableInterface* table = list->tableInterface();
    QAccessibleInterface* cell = table->cellAt(row, column);
    QVERIFY(cell != nullptr);
    QAccessibleTableCellInterface* answers = cell->tableCellInterface();
    QVERIFY(answers != nullptr);
    QVERIFY(!answers->isSelected());      // IsSelected(row, column)
    QCOMPARE(answers->rowExtent(), 0);     // GetRowExtentAt
    QCOMPARE(answers->columnExtent(), 0);  // GetColumnExtentAt
    QCOMPARE(list->indexOfChild(cell), -1);  // GetIndexAt
    QCOMPARE(cell->text(QAccessible::Name), QString());
    QCOMPARE(table->cellAt(row, column), cell);  // the same empty answer each time
    QVERIFY(!table->isRowSelected(row));
    QVERIFY(!table->isColumnSelected(column));
    QCOMPARE(table->rowDescription(row), QString());
    QCOMPARE(table->columnDescription(column), QString());
    if (row < 0 || row >= rows) {
        QVERIFY(!table->selectRow(row));
    }
    QVERIFY(!table->unselectRow(row));
    QVERIFY(!table->selectColumn(column));
    QVERIFY(!table->unselectColumn(column));
    if (row < 0 || row >= rows) {
        QCOMPARE(list->child(row), nullptr);
    }
    QCOMPARE(shown.list->selectedRow(), rows - 1);
}

QTEST_MAIN(LongListTest)
#include "tst_longlist.moc"
