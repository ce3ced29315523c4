#pragma once
// What screen readers read of a LongList, in place of Qt's own interface
// for a list view (whose rows it makes one by one as a reader asks, and
// whose cell for a row that is not there ends the program in Qt's AT-SPI
// bridge). Here:
// - every row is a child of the list, its number among the children its
//   row number: a reader takes the list's size from the child count and a
//   row's place from its index;
// - a list of a few rows (kMostListRows) is a list of list items: entering
//   it Orca 43 says "List with 40 items", counting the children one by one
//   (a few calls over the bus each), and "40 of 40" on Where Am I;
// - a longer list is a table of one column, its rows the cells: Orca takes
//   the size from the table interface without a walk, entering it says
//   "table with 339 rows 1 column", and "row 339 of 339" on Where Am I
//   (the row from the cell's index in the table);
// - a row is showing while any of it is in view;
// - the row count, any row and the chosen row are answered by the table
//   interface (one column), which makes Qt's AT-SPI bridge report the list
//   as managing its descendants (readers then take no copy of its
//   children); a cell that is not there is answered by a NoCellAccessible;
// - a row's interface is made when a reader asks for it; a few hundred are
//   kept, the current and the chosen row's among them;
// - the current row is the focused child while the list has the focus,
//   and never while the keys are elsewhere;
// - a reader may choose a row (as a click does), never take the chosen row
//   back (as Qt's own table interface refuses in a single-selection list).
// A row answers its text, its place, whether it is chosen, current or in
// view; what Qt's list interface did besides (a row's actions, a cell's
// header cells) a call list has no use for, and is left out.

#include <QAccessibleWidget>
#include <QHash>

namespace qx {

class LongList;

class LongListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    // The row interfaces kept for rows a reader asked for, beyond the
    // current and the chosen row's.
    static constexpr int kRowsKept = 512;
    // The most rows a list is read as a list with; a longer one is read as
    // a table of one column (see above). Orca 43 counted a list's items at
    // about 4 ms an item here (a debug build and a release build alike, the
    // machine busy: a load of 38 on 8 cores), a list of 64 rows in about a
    // quarter of a second. Measured, not a promise: a slower machine or a
    // busier one counts slower.
    static constexpr int kMostListRows = 64;
    static constexpr bool readAsTable(int rows) { return rows > kMostListRows; }

    explicit LongListAccessible(LongList* list);
    ~LongListAccessible() override;

    // The interface of the row (any row), the same one while it is kept;
    // nullptr for a row that is not there.
    QAccessibleInterface* itemAt(int row) const;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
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
    LongList* list() const;
    void forgetItems(bool keepCurrentAndChosen);

    mutable QHash<int, QAccessible::Id> items_;  // row -> the row's registered interface
};

}  // namespace qx
