#pragma once
// What screen readers read of a LongList, in place of Qt's own interface
// for a list view. Qt's gives every item of the list as a child, and a
// reader walking a window's descendants (Orca does at each focus change,
// one call per node, skipping no list) walks two million of them for
// minutes. Here:
// - the children are the items in view only (their count, their places),
//   so a walk meets a screenful of items however long the list;
// - the item count, any item by its row and the chosen rows are answered
//   by the table interface (one column), which makes Qt's AT-SPI bridge
//   report the list as managing its descendants (readers then take no copy
//   of its children);
// - the current item is the focused child while the list has the focus.
// An item answers its text, its place, whether it is chosen, current or in
// view; what Qt's list interface did besides (an item's actions, a cell's
// header cells) a call list has no use for, and is left out.

#include <QAccessibleWidget>
#include <QHash>

#include <utility>

namespace qx {

class LongList;

class LongListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit LongListAccessible(LongList* list);
    ~LongListAccessible() override;

    // The interface of the item at the row (any row), the same one for the
    // row while the list keeps it; nullptr for no row.
    QAccessibleInterface* itemAt(int row) const;
    // The rows in view: the first one and how many (0 for none). While no
    // row has its place in the view, the current row alone.
    int firstRowShown() const;
    int rowsShown() const;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int) const override { return {}; }
    int columnCount() const override { return 1; }
    int rowCount() const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    std::pair<int, int> rowsInView() const;  // first, how many
    LongList* list() const;
    void forgetItems();

    mutable QHash<int, QAccessible::Id> items_;  // row -> the item's registered interface
};

}  // namespace qx
