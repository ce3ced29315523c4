// A call list as a screen reader meets it: with the most calls the station
// list may hold (2,000,000), a reader walking the window's descendants meets
// the items in view only, while the list still answers its item count and
// any item by its row; and a list taking the focus names its current item
// (the chosen one, else the first) as the focused one, and each item the
// keys go to after.
#include <QtTest>

#include <QAccessible>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>

#include <functional>
#include <memory>

#include "AccessibleEvents.h"
#include "AccessibleInterfaces.h"
#include "LongList.h"

namespace {

// The most lines a station list may have (README, "What it does not do").
constexpr int kLargestList = 2000000;
// A reader's walk gives up after this many nodes: a window of a few dozen
// controls and a screenful of items stays far below it.
constexpr int kWalkLimit = 10000;
// The rows a window's list lays out at each turn of the event loop.
constexpr int kLayoutBatch = 2000;

QString callOfRow(int row)
{
    return QStringLiteral("C%1").arg(row, 7, 10, QLatin1Char('0'));
}

QStringList callsOfRows(int rows)
{
    QStringList calls;
    calls.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        calls.append(callOfRow(row));
    }
    return calls;
}

// The nodes under an interface as a reader walking every descendant counts
// them, one child at a time, up to the limit.
int nodesWalked(QAccessibleInterface* node, int limit)
{
    int seen = 0;
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* at) {
        for (int i = 0; i < at->childCount() && seen < limit; ++i) {
            if (QAccessibleInterface* child = at->child(i)) {
                ++seen;
                walk(child);
            }
        }
    };
    walk(node);
    return seen;
}

// A window as the Sked Maker has it: a field, then a call list of the Sked
// Maker's size after it in the keyboard order.
struct ListWindow {
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    qx::LongList* list = new qx::LongList(&window);

    explicit ListWindow(int rows)
    {
        field->setGeometry(10, 10, 100, 22);
        list->setGeometry(10, 40, 100, 95);
        list->setUniformItemSizes(true);
        list->setLayoutMode(QListView::Batched);
        list->setBatchSize(kLayoutBatch);
        list->addItems(callsOfRows(rows));
        window.resize(200, 160);
    }
    bool show()
    {
        window.show();
        field->setFocus();
        return QTest::qWaitForWindowActive(&window);
    }
    // The list lays its rows out a batch at each turn of the event loop,
    // as it does in the windows: the turns until the last row has its place.
    bool laidOut()
    {
        const QModelIndex last = list->model()->index(list->count() - 1, 0);
        for (int turn = 0; turn <= list->count() / kLayoutBatch + 10; ++turn) {
            if (list->visualRect(last).isValid()) {
                return true;
            }
            QCoreApplication::processEvents();
        }
        return list->visualRect(last).isValid();
    }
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
    void largestListAnswersWithoutItsItemsWalked();
    void focusNamesTheCurrentItem_data();
    void focusNamesTheCurrentItem();
    void fillingKeepsTheCurrentItemAChild_data();
    void fillingKeepsTheCurrentItemAChild();
};

void LongListTest::largestListAnswersWithoutItsItemsWalked()
{
    qxtest::AccessibleEvents reader;
    ListWindow shown(kLargestList);
    QVERIFY(shown.show());
    QVERIFY(shown.laidOut());
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(shown.list);
    QVERIFY(list != nullptr);
    QCOMPARE(list->role(), QAccessible::List);

    // Its item count and any item by its row: the table interface (which
    // makes Qt's bridge report the list as managing its descendants).
    QAccessibleTableInterface* table = list->tableInterface();
    QVERIFY(table != nullptr);
    QCOMPARE(table->rowCount(), kLargestList);
    QCOMPARE(table->columnCount(), 1);
    QAccessibleInterface* last = table->cellAt(kLargestList - 1, 0);
    QVERIFY(last != nullptr);
    QCOMPARE(last->text(QAccessible::Name), QStringLiteral("C1999999"));
    QCOMPARE(last->role(), QAccessible::ListItem);
    QCOMPARE(table->cellAt(kLargestList - 1, 0), last);  // the same item each time
    QVERIFY(last->state().offscreen);
    QCOMPARE(table->cellAt(kLargestList, 0), nullptr);
    // Rows and places that are not there: no answer, nothing chosen.
    QCOMPARE(table->cellAt(-1, 0), nullptr);
    QCOMPARE(table->cellAt(0, 1), nullptr);
    QVERIFY(!table->selectRow(-1));
    QVERIFY(!table->selectRow(kLargestList));
    QVERIFY(!table->isRowSelected(kLargestList));
    QVERIFY(!table->unselectRow(-1));
    QCOMPARE(list->childAt(-10000, -10000), nullptr);
    QCOMPARE(table->selectedRowCount(), 0);
    // Choosing a row as a reader can: the list's one chosen row.
    QVERIFY(table->selectRow(kLargestList - 1));
    QCOMPARE(table->selectedRows(), QList<int>{kLargestList - 1});
    QCOMPARE(shown.list->currentRow(), kLargestList - 1);
    QVERIFY(table->unselectRow(kLargestList - 1));
    QCOMPARE(table->selectedRowCount(), 0);
    shown.list->scrollToTop();

    // The children: the items in view, in order, each knowing its place.
    // The list shows 95 pixels of rows of at least 8 pixels: 1 to 12 rows.
    const auto checkChildrenFrom = [&](int firstRow) {
        const int children = list->childCount();
        QVERIFY2(children >= 1 && children <= 12, qPrintable(QString::number(children)));
        const QRect listPlace = list->rect();
        for (int i = 0; i < children; ++i) {
            QAccessibleInterface* item = list->child(i);
            QVERIFY(item != nullptr);
            QCOMPARE(item->text(QAccessible::Name), callOfRow(firstRow + i));
            QCOMPARE(list->indexOfChild(item), i);
            QCOMPARE(item->parent(), list);
            QVERIFY(item->rect().intersects(listPlace));
            QVERIFY(!item->state().offscreen);
        }
        QCOMPARE(list->child(children), nullptr);
        QCOMPARE(list->child(-1), nullptr);
    };
    checkChildrenFrom(0);
    shown.list->scrollToItem(shown.list->item(1500000), QAbstractItemView::PositionAtTop);
    checkChildrenFrom(1500000);
    QCOMPARE(list->indexOfChild(last), -1);  // an item out of view is no child

    // A reader walking the whole window meets a handful of nodes.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&shown.window);
    const int walked = nodesWalked(window, kWalkLimit);
    QVERIFY2(walked < 40, qPrintable(QStringLiteral("%1 nodes walked").arg(walked)));

    // The current item: the list's focused child while it has the focus.
    QTest::keyClick(shown.field, Qt::Key_Tab);
    QVERIFY(shown.list->hasFocus());
    QAccessibleInterface* focused = list->focusChild();
    QVERIFY(focused != nullptr);
    QCOMPARE(focused->text(QAccessible::Name), shown.list->currentItem()->text());
    QVERIFY(focused->state().focused);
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
    constexpr int kShippedListCalls = 339;
    ListWindow shown(kShippedListCalls);
    QItemSelectionModel* selection = shown.list->selectionModel();
    if (chosen >= 0) {
        selection->select(shown.list->model()->index(chosen, 0), QItemSelectionModel::ClearAndSelect);
    }
    shown.list->setCurrentRow(-1, QItemSelectionModel::NoUpdate);  // as the Preferences dialog opens
    if (current >= 0) {
        selection->setCurrentIndex(shown.list->model()->index(current, 0), QItemSelectionModel::NoUpdate);
    }
    QVERIFY(shown.show());
    QSignalSpy choices(shown.list, &QListWidget::itemSelectionChanged);
    qxtest::AccessibleEvents::clear();

    QTest::keyClick(shown.field, Qt::Key_Tab);
    QVERIFY(shown.list->hasFocus());
    // Qt names the list itself as it takes the focus; the item follows
    // once the focus has settled, at the next turn of the event loop.
    QCoreApplication::processEvents();
    QCOMPARE(lastFocusNamed(), callOfRow(named));
    QCOMPARE(qxtest::AccessibleEvents::toldOfType(QAccessible::Focus).last().role, QAccessible::ListItem);
    QCOMPARE(shown.list->currentRow(), named);
    QCOMPARE(choices.count(), 0);  // taking the focus chooses nothing
    QCOMPARE(shown.list->selectedItems().size(), chosen >= 0 ? 1 : 0);

    // Down goes on from the item named, to the one after it.
    qxtest::AccessibleEvents::clear();
    QTest::keyClick(shown.list, Qt::Key_Down);
    QCOMPARE(lastFocusNamed(), callOfRow(named + 1));
    const QVector<qxtest::AccessibleEvents::Told> added =
        qxtest::AccessibleEvents::toldOfType(QAccessible::SelectionAdd);
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.first().name, callOfRow(named + 1));
}

void LongListTest::fillingKeepsTheCurrentItemAChild_data()
{
    QTest::addColumn<int>("current");  // the row the keys are on, scrolled into view
    QTest::newRow("the keys on the first row") << 0;
    QTest::newRow("the keys on a row far down") << 150000;
}

// While a list fills, rows are added at each turn and the view lays every
// row out anew after each addition: a reader asking in between still finds
// the item the keys are on among the list's children (Orca drops a focus
// on an item that is no child of its list, and says nothing).
void LongListTest::fillingKeepsTheCurrentItemAChild()
{
    QFETCH(int, current);
    qxtest::AccessibleEvents reader;
    ListWindow shown(200000);
    QVERIFY(shown.show());
    QVERIFY(shown.laidOut());
    QTest::keyClick(shown.field, Qt::Key_Tab);
    QVERIFY(shown.list->hasFocus());
    shown.list->setCurrentRow(current);
    shown.list->scrollToItem(shown.list->currentItem(), QAbstractItemView::PositionAtTop);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(shown.list);
    QCOMPARE(list->child(0)->text(QAccessible::Name), callOfRow(current));  // laid out: the rows in view

    shown.list->addItems(callsOfRows(20000));  // the next piece of the fill
    QAccessibleInterface* focused = list->focusChild();
    QVERIFY(focused != nullptr);
    QCOMPARE(focused->text(QAccessible::Name), callOfRow(current));
    const int index = list->indexOfChild(focused);
    QVERIFY2(index >= 0 && index < list->childCount(), qPrintable(QString::number(index)));
    QCOMPARE(list->child(index), focused);
    QCOMPARE(focused->parent(), list);

    // Laid out again: the rows in view once more.
    QVERIFY(shown.laidOut());
    QVERIFY(list->childCount() > 1);
    QCOMPARE(list->child(0)->text(QAccessible::Name), shown.list->indexAt(QPoint(1, 1)).data().toString());
}

QTEST_MAIN(LongListTest)
#include "tst_longlist.moc"
