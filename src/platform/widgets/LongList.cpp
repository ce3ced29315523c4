#include "LongList.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include "LongListAccessible.h"

namespace qx {

LongList::LongList(QWidget* parent) : QListView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // Every row one height: the view places two million rows without
    // measuring one, all at once.
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
}

int LongList::count() const
{
    return model() != nullptr ? model()->rowCount(rootIndex()) : 0;
}

QString LongList::rowText(int row) const
{
    if (model() == nullptr || row < 0 || row >= count()) {
        return {};
    }
    return model()->index(row, 0, rootIndex()).data(Qt::DisplayRole).toString();
}

int LongList::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int LongList::selectedRow() const
{
    if (selectionModel() == nullptr) {
        return -1;
    }
    const QModelIndexList chosen = selectionModel()->selectedIndexes();
    return chosen.isEmpty() ? -1 : chosen.first().row();
}

void LongList::setCurrentRow(int row)
{
    if (selectionModel() == nullptr) {
        return;
    }
    if (row < 0 || row >= count()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(model()->index(row, 0, rootIndex()), QItemSelectionModel::ClearAndSelect);
}

QItemSelectionModel::SelectionFlags LongList::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // Qt's single selection lets Ctrl (a click, Space) take the chosen row
    // back: here the user's acts only ever choose another.
    const QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
    const bool choosesARow = index.isValid() && command.testFlag(QItemSelectionModel::Select);
    return !choosesARow && selectedRow() >= 0 ? QItemSelectionModel::NoUpdate : command;
}

void LongList::keyPressEvent(QKeyEvent* event)
{
    const bool pageSwitch = (event->modifiers() & Qt::ControlModifier)
        && (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown);
    if (pageSwitch) {
        event->ignore();  // the window's: a dialog switches its page
        return;
    }
    QListView::keyPressEvent(event);
}

void LongList::focusInEvent(QFocusEvent* event)
{
    // Qt makes the first row current on a focus only before the program
    // set the current row itself (even to none): here a list with rows
    // always has a current one when it takes the focus, the row chosen if
    // any, so that the keys go on from it and a reader hears it.
    if (!currentIndex().isValid() && count() > 0) {
        const int chosen = selectedRow();
        takingFocus_ = true;
        selectionModel()->setCurrentIndex(model()->index(chosen >= 0 ? chosen : 0, 0, rootIndex()),
                                          QItemSelectionModel::NoUpdate);  // nothing chosen by it
        takingFocus_ = false;
    }
    QListView::focusInEvent(event);
    // QWidget names the list as focused after this handler returns: the
    // current row is named after that, as the one that has the focus.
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
    // QListView's own (skipped) names the row through Qt's list interface,
    // which this list does not use.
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
