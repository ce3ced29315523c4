#pragma once
// Qt's own reader interface of a table view (QAccessibleTable), answering
// through a guard: a cell that is not there (a row or column out of range,
// any cell of an empty table) is answered by a NoCellAccessible, where
// Qt's gives none and its AT-SPI bridge, reading the cell it is given
// without a check, ends the program (isSelected(row count, 0) from a
// reader). Everything else is Qt's answer, passed on as it is.
//
// Qt keeps its table interfaces to itself: the guard asks QAccessible for
// the view's interface while its own factory stands aside (guardTableView),
// and holds what Qt built; QAccessible then keeps the guard as the view's
// interface, so Qt's cells, asking for their table, get the guard.

#include <QAccessibleInterface>

class QAbstractItemView;

namespace qx {

class TableAccessibleGuard : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    TableAccessibleGuard(QObject* view, QAccessibleInterface* qtTable, QAccessible::Id qtTableId);
    ~TableAccessibleGuard() override;

    bool isValid() const override { return qt_->isValid(); }
    QObject* object() const override { return view_; }
    QWindow* window() const override { return qt_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match = QAccessible::AllRelations) const override
    {
        return qt_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return qt_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return qt_->childAt(x, y); }
    QAccessibleInterface* parent() const override { return qt_->parent(); }
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return qt_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override { return qt_->text(t); }
    void setText(QAccessible::Text t, const QString& text) override { qt_->setText(t, text); }
    QRect rect() const override { return qt_->rect(); }
    QAccessible::Role role() const override { return qt_->role(); }
    QAccessible::State state() const override { return qt_->state(); }
    QColor foregroundColor() const override { return qt_->foregroundColor(); }
    QColor backgroundColor() const override { return qt_->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return table()->caption(); }
    QAccessibleInterface* summary() const override { return table()->summary(); }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return table()->selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override { return table()->selectedCells(); }
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return table()->selectedColumnCount(); }
    int selectedRowCount() const override { return table()->selectedRowCount(); }
    int columnCount() const override { return table()->columnCount(); }
    int rowCount() const override { return table()->rowCount(); }
    QList<int> selectedColumns() const override { return table()->selectedColumns(); }
    QList<int> selectedRows() const override { return table()->selectedRows(); }
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override { table()->modelChange(event); }

private:
    QAccessibleTableInterface* table() const { return qt_->tableInterface(); }
    bool hasRow(int row) const { return row >= 0 && row < rowCount(); }
    bool hasColumn(int column) const { return column >= 0 && column < columnCount(); }

    QObject* view_;
    QAccessibleInterface* qt_;
    QAccessible::Id qtId_;
};

// The guard of a table view's interface, for the factory of our interfaces
// (AccessibleInterfaces): nullptr while it is building one (Qt's then).
QAccessibleInterface* guardTableView(QAbstractItemView* view);

}  // namespace qx
