/*
 * Answers screen readers for a LongList. The list's interface reports each model row as a child
 * and, through the table interface, as the one cell of a one-column table. A row's interface is a
 * small object holding only the list and its row number. itemAt is the one place that makes row
 * interfaces: it looks the row up in items_ by its registered id, and makes and registers a new
 * one when none is found. Choosing a row goes through LongList::setCurrentRow, and the LongList
 * itself sends the focus and selection events for the interfaces itemAt gives.
 */
#include "LongListAccessible.h"

#include <QItemSelectionModel>
#include <QPointer>

#include <algorithm>
#include <utility>

#include "LongList.h"
#include "NoCellAccessible.h"

namespace qx {

namespace {

// The rows in view, the first and the last ({-1, -1} for none): a row cut
// by the view's edge is in view.
std::pair<int, int> rowsInView(const LongList* list)
{
    // A point one pixel in from the viewport's top-left corner lies in the first row shown, even
    // when that row is only partly in view; an empty list has no index there, so no row is in
    // view.
    const QModelIndex top = list->indexAt(QPoint(1, 1));
    if (!top.isValid()) {
        return {-1, -1};
    }
    // Below the last row of a list shorter than its view there is no row.
    const QModelIndex bottom = list->indexAt(QPoint(1, list->viewport()->height() - 1));
    // Example: a view showing rows 10 to 29 gives {10, 29}; a list of 5 rows in a view with room
    // for 20 finds no row at the bottom and gives {0, 4}.
    return {top.row(), bottom.isValid() ? bottom.row() : list->count() - 1};
}

// One row of a LongList: a list item with one cell's table answers. Rows
// never move in a LongList's model (it is made whole, then kept as it is),
// so the row number stands for the row.
class LongListItemAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // The list is held through a QPointer, so a deleted list reads as null rather than leaving a
    // dangling pointer.
    LongListItemAccessible(LongList* list, int row) : list_(list), row_(row) {}

    int row() const { return row_; }

    // A row stays valid while the list lives and still has that many rows: row 5 of a list cut to
    // 5 rows is no longer valid.
    bool isValid() const override { return list_ != nullptr && row_ < list_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        QAccessibleInterface* parentList = parent();
        return parentList != nullptr ? parentList->window() : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        // The list's interface is looked up in QAccessible's cache each time, so the row keeps no
        // pointer to it.
        return list_ != nullptr ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text type) const override
    {
        // Only the name is answered, read from the model when asked, so a change of a row's text
        // needs no update here.
        return isValid() && type == QAccessible::Name ? list_->rowText(row_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override
    {
        // The role follows the list's, by the same test: a list of 64 rows has list items, and one
        // of 65 rows has cells.
        return list_ != nullptr && LongListAccessible::readAsTable(list_->count()) ? QAccessible::Cell
                                                                                    : QAccessible::ListItem;
    }

    QRect rect() const override
    {
        if (!isValid()) {
            return {};
        }
        // visualRect is in viewport coordinates and readers want screen ones, so the top-left
        // corner is mapped to global and the size is kept.
        const QRect place = list_->visualRect(index());
        return QRect(list_->viewport()->mapToGlobal(place.topLeft()), place.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = isSelected();
        state.focused = list_->hasFocus() && list_->currentRow() == row_;
        state.active = state.focused;
        // Because of rowsInView, a row cut by the view's edge counts as showing; with no row in
        // view (first and last both -1), every row is marked invisible.
        const auto [first, last] = rowsInView(list_);
        if (!list_->isVisible() || row_ < first || row_ > last) {
            state.invisible = true;
            state.offscreen = true;
        }
        state.disabled = !list_->isEnabled();
        return state;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return isValid() && list_->selectedRow() == row_; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QModelIndex index() const { return list_->model()->index(row_, 0, list_->rootIndex()); }

    QPointer<LongList> list_;
    int row_;
};

}  // namespace

LongListAccessible::LongListAccessible(LongList* list) : QAccessibleWidget(list, QAccessible::List) {}

LongListAccessible::~LongListAccessible()
{
    // Unlike the trimming in itemAt, this unregisters every kept row, the current and the chosen
    // one's included.
    forgetItems(false);
}

LongList* LongListAccessible::list() const
{
    // The widget given to the constructor is a LongList, so the cast holds; callers test the
    // result against null before using it.
    return static_cast<LongList*>(widget());
}

void LongListAccessible::forgetItems(bool keepCurrentAndChosen)
{
    // -1 matches no key, so with keepCurrentAndChosen false, or with no list, every entry goes.
    const int current = keepCurrentAndChosen && list() != nullptr ? list()->currentRow() : -1;
    const int chosen = keepCurrentAndChosen && list() != nullptr ? list()->selectedRow() : -1;
    for (auto it = items_.begin(); it != items_.end();) {
        if (it.key() == current || it.key() == chosen) {
            ++it;
        } else {
            QAccessible::deleteAccessibleInterface(it.value());
            // erase returns the next entry, so the walk goes on without skipping one.
            it = items_.erase(it);
        }
    }
}

QAccessibleInterface* LongListAccessible::itemAt(int row) const
{
    // Example: row 100 of a 100-row list, or row -1, gets nullptr.
    if (row < 0 || row >= rowCount()) {
        return nullptr;
    }
    const auto found = items_.constFind(row);
    if (found != items_.constEnd()) {
        // The kept id may no longer name a registered interface; its entry is then dropped and a
        // new interface made below.
        if (QAccessibleInterface* item = QAccessible::accessibleInterface(*found)) {
            return item;
        }
        items_.remove(row);
    }
    // At 514 kept entries, everything but the current and the chosen row goes before the new row
    // is added, so items_ holds at most 514 interfaces at once.
    if (items_.size() >= kRowsKept + 2) {
        // A reader walking every row of a long list: the rows it has read
        // go, but for the two the list stands on.
        const_cast<LongListAccessible*>(this)->forgetItems(true);
    }
    auto* item = new LongListItemAccessible(list(), row);
    // Once registered, the interface belongs to QAccessible; items_ keeps its id, so a later
    // lookup notices one that is gone.
    items_.insert(row, QAccessible::registerAccessibleInterface(item));
    return item;
}

void* LongListAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface) {
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::Role LongListAccessible::role() const
{
    // This is the same test the rows use for their role, so the list and its rows always agree on
    // table or list.
    return readAsTable(rowCount()) ? QAccessible::Table : QAccessible::List;
}

QAccessible::State LongListAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // With single selection, the list says it never holds more than one chosen row, whatever the
    // base class reports.
    state.multiSelectable = false;
    return state;
}

int LongListAccessible::childCount() const
{
    return rowCount();
}

QAccessibleInterface* LongListAccessible::child(int index) const
{
    return itemAt(index);
}

int LongListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* item = dynamic_cast<const LongListItemAccessible*>(child);
    // Only a row of this list counts; a row of another list, or any other interface, gives -1, and
    // so does a kept row past the end of a list that shrank.
    if (item == nullptr || item->parent() != this) {
        return -1;
    }
    return item->row() < rowCount() ? item->row() : -1;
}

QAccessibleInterface* LongListAccessible::childAt(int x, int y) const
{
    if (list() == nullptr) {
        return nullptr;
    }
    // x and y are screen coordinates; mapped into the viewport, they give the row under them, or
    // nullptr below the last row.
    const QPoint inViewport = list()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = list()->indexAt(inViewport);
    return index.isValid() ? itemAt(index.row()) : nullptr;
}

QAccessibleInterface* LongListAccessible::focusChild() const
{
    // With no current row (-1), itemAt's range test gives nullptr.
    return list() != nullptr && list()->hasFocus() ? itemAt(list()->currentRow()) : nullptr;
}

QAccessibleInterface* LongListAccessible::cellAt(int row, int column) const
{
    QAccessibleInterface* cell = column == 0 ? itemAt(row) : nullptr;
    // Any column but 0, or a row that is not there, is answered by noCellOf(object()) in place of
    // nullptr.
    return cell != nullptr ? cell : noCellOf(object());
}

int LongListAccessible::rowCount() const
{
    return list() != nullptr ? list()->count() : 0;
}

QList<int> LongListAccessible::selectedRows() const
{
    const int chosen = list() != nullptr ? list()->selectedRow() : -1;
    // At most one row is chosen, so the list holds that one row or none.
    return chosen >= 0 ? QList<int>{chosen} : QList<int>{};
}

int LongListAccessible::selectedRowCount() const
{
    return static_cast<int>(selectedRows().size());
}

int LongListAccessible::selectedCellCount() const
{
    // With one column, each chosen row is one chosen cell.
    return selectedRowCount();
}

QList<QAccessibleInterface*> LongListAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    for (int row : selectedRows()) {
        cells.append(itemAt(row));
    }
    return cells;
}

bool LongListAccessible::isRowSelected(int row) const
{
    // The row >= 0 test keeps "no row chosen" (-1) from matching a query for row -1.
    return list() != nullptr && row >= 0 && list()->selectedRow() == row;
}

bool LongListAccessible::selectRow(int row)
{
    // As a click on the row chooses it: the list's one row.
    if (list() == nullptr || row < 0 || row >= rowCount()) {
        return false;
    }
    // setCurrentRow makes the row both current and chosen; the list's selectionChanged then tells
    // readers of it.
    list()->setCurrentRow(row);
    return true;
}

bool LongListAccessible::unselectRow(int)
{
    // Once a row is chosen the list always has one, as for the user's acts.
    return false;
}

void LongListAccessible::modelChange(QAccessibleTableModelChangeEvent* event)
{
    if (event->modelChangeType() == QAccessibleTableModelChangeEvent::DataChanged) {
        return;  // the rows read their text as they are asked
    }
    // Anything but a data change (rows added, removed or moved, or a reset) may leave the kept row
    // numbers naming other rows, so all of them go, the current and the chosen row included.
    forgetItems(false);  // a new model: its rows are made anew when asked for
}

}  // namespace qx
