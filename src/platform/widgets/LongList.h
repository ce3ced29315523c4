#pragma once
// A list of one selectable row per item that may hold millions of items
// (every call of a two-million-line station list). Screen readers meet it
// through LongListAccessible: the items in view as its children, every item
// through its table interface. What QListView tells readers itself (the
// current or the selected row by its number among all rows) it tells them
// here by the item's own interface instead, and it names its current item
// when it takes the focus: with no current item then, the selected one (or
// else the first) becomes current, nothing chosen by that.

#include <QListWidget>

namespace qx {

class LongList : public QListWidget {
    Q_OBJECT
public:
    explicit LongList(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    // Sends readers an event of that type for the item at the index.
    void tellItem(const QModelIndex& index, int type);
    // Names the current item as focused once Qt has named the list itself.
    void nameCurrentAfterFocus();

    bool takingFocus_ = false;
};

}  // namespace qx
