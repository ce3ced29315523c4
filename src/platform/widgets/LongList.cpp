#include "LongList.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QItemSelectionModel>

#include "LongListAccessible.h"

namespace qx {

LongList::LongList(QWidget* parent) : QListWidget(parent) {}

void LongList::focusInEvent(QFocusEvent* event)
{
    // Qt makes the first row current on a focus only before the program
    // set the current row itself (even to none): here a list with items
    // always has a current one when it takes the focus, the row chosen if
    // any, so that the keys go on from it and a reader hears it.
    if (!currentIndex().isValid() && count() > 0) {
        const QModelIndexList chosen = selectionModel()->selectedIndexes();
        const QModelIndex row = chosen.isEmpty() ? model()->index(0, 0) : chosen.first();
        takingFocus_ = true;
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);  // nothing chosen by it
        takingFocus_ = false;
    }
    QListWidget::focusInEvent(event);
    // QWidget names the list as focused after this handler returns: the
    // current item is named after that, as the one that has the focus.
    QMetaObject::invokeMethod(this, &LongList::nameCurrentAfterFocus, Qt::QueuedConnection);
}

void LongList::nameCurrentAfterFocus()
{
    if (hasFocus() && currentIndex().isValid()) {
        tellItem(currentIndex(), QAccessible::Focus);
    }
}

void LongList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // QListView's own (skipped) names the row by its number among all rows,
    // which the interface does not count among its children.
    QAbstractItemView::currentChanged(current, previous);  // NOLINT(bugprone-parent-virtual-call)
    if (current.isValid() && hasFocus() && !takingFocus_) {
        tellItem(current, QAccessible::Focus);
    }
}

void LongList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);  // NOLINT(bugprone-parent-virtual-call)
    if (!selected.indexes().isEmpty()) {
        tellItem(selected.indexes().first(), QAccessible::SelectionAdd);
    }
    if (!deselected.indexes().isEmpty()) {
        tellItem(deselected.indexes().first(), QAccessible::SelectionRemove);
    }
}

void LongList::tellItem(const QModelIndex& index, int type)
{
    if (!QAccessible::isActive() || !index.isValid()) {
        return;
    }
    auto* list = dynamic_cast<LongListAccessible*>(QAccessible::queryAccessibleInterface(this));
    QAccessibleInterface* item = list != nullptr ? list->itemAt(index.row()) : nullptr;
    if (item == nullptr) {
        return;
    }
    QAccessibleEvent event(item, QAccessible::Event(type));
    QAccessible::updateAccessibility(&event);
}

}  // namespace qx
