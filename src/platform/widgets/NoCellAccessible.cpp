/*
 * Gives each table one NoCellAccessible, with its accessibility id kept in a dynamic property on
 * the table. A later call reuses that interface while Qt still knows the id; otherwise it
 * registers a new one.
 */
#include "NoCellAccessible.h"

#include <QVariant>

namespace qx {

namespace {

constexpr const char* kNoCellProperty = "qxNoCellAccessible";

}  // namespace

QWindow* NoCellAccessible::window() const
{
    QAccessibleInterface* owner = parent();
    return owner != nullptr ? owner->window() : nullptr;
}

QAccessibleInterface* NoCellAccessible::parent() const
{
    // The table is held through a QPointer, so once it is destroyed the cell answers no parent and
    // no window.
    return table_ != nullptr ? QAccessible::queryAccessibleInterface(table_.data()) : nullptr;
}

QAccessibleInterface* noCellOf(QObject* table)
{
    if (table == nullptr) {
        return nullptr;
    }
    const QVariant kept = table->property(kNoCellProperty);
    if (kept.isValid()) {
        if (QAccessibleInterface* cell = QAccessible::accessibleInterface(kept.value<QAccessible::Id>())) {
            return cell;
        }
    }
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(new NoCellAccessible(table));
    table->setProperty(kNoCellProperty, QVariant::fromValue(id));
    // The interface is deleted when the table's object is destroyed.
    QObject::connect(table, &QObject::destroyed, [id] { QAccessible::deleteAccessibleInterface(id); });
    return QAccessible::accessibleInterface(id);
}

}  // namespace qx
