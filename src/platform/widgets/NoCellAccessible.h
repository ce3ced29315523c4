#pragma once
// The answer of a table's reader interface for a cell that is not there (a
// row or column out of range): Qt's AT-SPI bridge takes the cell a table
// gives for a row and column and reads it without a check (is it selected,
// its extents), so a table of ours never gives none. It is no child of the
// table, selected nowhere, spans nothing and says nothing.

#include <QAccessibleInterface>
#include <QPointer>

namespace qx {

class NoCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    explicit NoCellAccessible(QObject* table) : table_(table) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QRect rect() const override { return {}; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return -1; }
    int rowIndex() const override { return -1; }
    int columnExtent() const override { return 0; }
    int rowExtent() const override { return 0; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<QObject> table_;
};

// The registered NoCellAccessible of the table's interface, made at its
// first use and kept while the table's object lives.
QAccessibleInterface* noCellOf(QObject* table);

}  // namespace qx
