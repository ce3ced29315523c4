/*
 * Puts a range check in front of Qt's own table interface for a view. guardTableView asks
 * QAccessible for the view's interface while a static marker is set, so the nested call into our
 * factory returns nullptr and Qt builds its table. The guard keeps that interface and its id, and
 * has QAccessible delete it when the guard goes. Row and column calls are checked against rowCount
 * and columnCount before Qt sees them; other calls pass straight through.
 */
#include "TableAccessibleGuard.h"

#include <QAbstractItemView>

#include "NoCellAccessible.h"

namespace qx {

namespace {

// The view whose interface Qt builds for a guard, while it does.
QObject*& viewBeingGuarded()
{
    // Set only for the length of the nested query in guardTableView, and null otherwise.
    static QObject* view = nullptr;
    return view;
}

}  // namespace

TableAccessibleGuard::TableAccessibleGuard(QObject* view, QAccessibleInterface* qtTable, QAccessible::Id qtTableId)
    : view_(view), qt_(qtTable), qtId_(qtTableId)
{
}

TableAccessibleGuard::~TableAccessibleGuard()
{
    // Qt's interface is registered with QAccessible, so it is removed by id, which also drops it
    // from QAccessible's cache.
    QAccessible::deleteAccessibleInterface(qtId_);
}

void* TableAccessibleGuard::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface) {
        return static_cast<QAccessibleTableInterface*>(this);
    }
    // Every interface but the table one is Qt's, so Qt's text, value and other interfaces answer
    // as before.
    return qt_->interface_cast(type);
}

QAccessibleInterface* TableAccessibleGuard::child(int index) const
{
    return index >= 0 && index < childCount() ? qt_->child(index) : nullptr;
}

int TableAccessibleGuard::indexOfChild(const QAccessibleInterface* child) const
{
    // Qt's takes every cell of its table for one of its own cells.
    return child != nullptr && child != noCellOf(view_) ? qt_->indexOfChild(child) : -1;
}

QAccessibleInterface* TableAccessibleGuard::cellAt(int row, int column) const
{
    QAccessibleInterface* cell = hasRow(row) && hasColumn(column) ? table()->cellAt(row, column) : nullptr;
    return cell != nullptr && cell->tableCellInterface() != nullptr ? cell : noCellOf(view_);
}

QString TableAccessibleGuard::columnDescription(int column) const
{
    return hasColumn(column) ? table()->columnDescription(column) : QString();
}

QString TableAccessibleGuard::rowDescription(int row) const
{
    return hasRow(row) ? table()->rowDescription(row) : QString();
}

bool TableAccessibleGuard::isColumnSelected(int column) const
{
    return hasColumn(column) && table()->isColumnSelected(column);
}

bool TableAccessibleGuard::isRowSelected(int row) const
{
    return hasRow(row) && table()->isRowSelected(row);
}

bool TableAccessibleGuard::selectRow(int row)
{
    return hasRow(row) && table()->selectRow(row);
}

bool TableAccessibleGuard::selectColumn(int column)
{
    return hasColumn(column) && table()->selectColumn(column);
}

bool TableAccessibleGuard::unselectRow(int row)
{
    return hasRow(row) && table()->unselectRow(row);
}

bool TableAccessibleGuard::unselectColumn(int column)
{
    return hasColumn(column) && table()->unselectColumn(column);
}

QAccessibleInterface* guardTableView(QAbstractItemView* view)
{
    // queryAccessibleInterface calls the factories again, ours among them. Returning nullptr here
    // lets Qt's factory build its own interface.
    if (viewBeingGuarded() != nullptr) {
        return nullptr;  // Qt's own, for the guard being made
    }
    viewBeingGuarded() = view;
    QAccessibleInterface* qtTable = QAccessible::queryAccessibleInterface(view);
    viewBeingGuarded() = nullptr;
    // A view whose Qt interface has no table interface gets no guard.
    if (qtTable == nullptr || qtTable->tableInterface() == nullptr) {
        return nullptr;
    }
    // uniqueId registers Qt's interface if it is not yet registered, and returns the id the
    // destructor deletes it by.
    return new TableAccessibleGuard(view, qtTable, QAccessible::uniqueId(qtTable));
}

}  // namespace qx
