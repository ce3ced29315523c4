#include "LongListAccessible.h"

#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>

#include <algorithm>
#include <utility>

#include "LongList.h"

namespace qx {

namespace {

// One item of a LongList: a list item with one cell's table answers.
class LongListItemAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    LongListItemAccessible(LongList* list, const QModelIndex& index) : list_(list), index_(index) {}

    int row() const { return index_.isValid() ? index_.row() : -1; }

    bool isValid() const override { return list_ != nullptr && index_.isValid(); }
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
        return list_ != nullptr ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text type) const override
    {
        if (!isValid()) {
            return {};
        }
        switch (type) {
        case QAccessible::Name: {
            const QString accessibleText = index_.data(Qt::AccessibleTextRole).toString();
            return accessibleText.isEmpty() ? index_.data(Qt::DisplayRole).toString() : accessibleText;
        }
        case QAccessible::Description:
            return index_.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QRect rect() const override
    {
        if (!isValid()) {
            return {};
        }
        const QRect place = list_->visualRect(index_);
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
        state.focused = list_->hasFocus() && list_->currentIndex() == index_;
        state.active = state.focused;
        if (!list_->isVisible() || !list_->viewport()->rect().intersects(list_->visualRect(index_))) {
            state.invisible = true;
            state.offscreen = true;
        }
        state.disabled = !list_->isEnabled();
        return state;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override
    {
        return isValid() && list_->selectionModel() != nullptr && list_->selectionModel()->isSelected(index_);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<LongList> list_;
    QPersistentModelIndex index_;  // follows the item when rows come or go before it
};

}  // namespace

LongListAccessible::LongListAccessible(LongList* list) : QAccessibleWidget(list, QAccessible::List) {}

LongListAccessible::~LongListAccessible()
{
    forgetItems();
}

LongList* LongListAccessible::list() const
{
    return static_cast<LongList*>(widget());
}

void LongListAccessible::forgetItems()
{
    for (QAccessible::Id id : std::as_const(items_)) {
        QAccessible::deleteAccessibleInterface(id);
    }
    items_.clear();
}

QAccessibleInterface* LongListAccessible::itemAt(int row) const
{
    if (row < 0 || row >= rowCount()) {
        return nullptr;
    }
    const auto found = items_.constFind(row);
    if (found != items_.constEnd()) {
        auto* item = static_cast<LongListItemAccessible*>(QAccessible::accessibleInterface(*found));
        if (item != nullptr && item->row() == row) {
            return item;
        }
        // Rows came or went before it since: it stands for another row now.
        QAccessible::deleteAccessibleInterface(*found);
    }
    auto* item = new LongListItemAccessible(list(), list()->model()->index(row, 0));
    items_.insert(row, QAccessible::registerAccessibleInterface(item));
    return item;
}

std::pair<int, int> LongListAccessible::rowsInView() const
{
    const LongList* view = list();
    if (view == nullptr) {
        return {0, 0};
    }
    const QModelIndex top = view->indexAt(QPoint(1, 1));
    if (!top.isValid()) {
        // No row has its place (none there, or rows just added: the view
        // forgets every row's place until it lays them out again at its
        // next turn, while a long list fills at each): the current row
        // stands for the rows in view, so that the item the keys are on is
        // a child of the list whenever a reader asks.
        const int current = view->currentRow();
        return current >= 0 ? std::pair{current, 1} : std::pair{0, 0};
    }
    const QModelIndex bottom = view->indexAt(QPoint(1, view->viewport()->height() - 1));
    const int last = bottom.isValid() ? bottom.row() : rowCount() - 1;
    return {top.row(), last - top.row() + 1};
}

int LongListAccessible::firstRowShown() const
{
    return rowsInView().first;
}

int LongListAccessible::rowsShown() const
{
    return rowsInView().second;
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
    return QAccessible::List;
}

int LongListAccessible::childCount() const
{
    return rowsShown();
}

QAccessibleInterface* LongListAccessible::child(int index) const
{
    const auto [first, shown] = rowsInView();
    return index >= 0 && index < shown ? itemAt(first + index) : nullptr;
}

int LongListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (child == nullptr || child->role() != QAccessible::ListItem || child->parent() != this) {
        return -1;
    }
    const auto [first, shown] = rowsInView();
    const int index = static_cast<const LongListItemAccessible*>(child)->row() - first;
    return index >= 0 && index < shown ? index : -1;
}

QAccessibleInterface* LongListAccessible::childAt(int x, int y) const
{
    if (list() == nullptr) {
        return nullptr;
    }
    const QPoint inViewport = list()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = list()->indexAt(inViewport);
    return index.isValid() ? itemAt(index.row()) : nullptr;
}

QAccessibleInterface* LongListAccessible::focusChild() const
{
    return list() != nullptr && list()->hasFocus() ? itemAt(list()->currentRow()) : nullptr;
}

QAccessibleInterface* LongListAccessible::cellAt(int row, int column) const
{
    return column == 0 ? itemAt(row) : nullptr;
}

int LongListAccessible::rowCount() const
{
    return list() != nullptr ? list()->count() : 0;
}

QList<int> LongListAccessible::selectedRows() const
{
    QList<int> rows;
    const QItemSelectionModel* selection = list() != nullptr ? list()->selectionModel() : nullptr;
    if (selection != nullptr) {
        for (const QModelIndex& index : selection->selectedRows()) {
            rows.append(index.row());
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

int LongListAccessible::selectedRowCount() const
{
    return static_cast<int>(selectedRows().size());
}

int LongListAccessible::selectedCellCount() const
{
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
    if (row < 0 || row >= rowCount()) {
        return false;  // no list, or no such row
    }
    const QItemSelectionModel* selection = list()->selectionModel();
    return selection != nullptr
        && selection->isRowSelected(row, list()->rootIndex());
}

bool LongListAccessible::selectRow(int row)
{
    // As a click on the row chooses it: the list's one row.
    if (row < 0 || row >= rowCount()) {
        return false;
    }
    list()->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    return true;
}

bool LongListAccessible::unselectRow(int row)
{
    if (!isRowSelected(row)) {
        return false;
    }
    list()->selectionModel()->select(list()->model()->index(row, 0), QItemSelectionModel::Deselect);
    return true;
}

void LongListAccessible::modelChange(QAccessibleTableModelChangeEvent* event)
{
    // Rows added after every item a reader holds change none of them; any
    // other change may: each is made anew when asked for.
    if (event->modelChangeType() == QAccessibleTableModelChangeEvent::RowsInserted) {
        bool afterAll = true;
        for (auto it = items_.cbegin(); it != items_.cend(); ++it) {
            afterAll = afterAll && it.key() < event->firstRow();
        }
        if (afterAll) {
            return;
        }
    }
    if (event->modelChangeType() == QAccessibleTableModelChangeEvent::DataChanged) {
        return;  // the items read their text as they are asked
    }
    forgetItems();
}

}  // namespace qx
