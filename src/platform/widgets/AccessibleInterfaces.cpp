#include "AccessibleInterfaces.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QLineEdit>
#include <QTableView>

#include "LineEditAccessible.h"
#include "LongList.h"
#include "LongListAccessible.h"
#include "LongTextArea.h"
#include "LongTextAreaAccessible.h"
#include "SpinBoxAccessible.h"
#include "TableAccessibleGuard.h"

namespace qx {

QAccessibleInterface* accessibleInterfaceFor(const QString& className, QObject* object)
{
    // QAccessible asks for each class of the object from the most derived
    // one up: a field of a class of its own is served when QLineEdit is
    // asked for. A spin box of any class is served when its own class is
    // asked for, ahead of Qt's interfaces for spin boxes, which serve its
    // text by a line-edit interface of Qt's own; its field is served
    // through it.
    if (auto* box = qobject_cast<QAbstractSpinBox*>(object)) {
        return new SpinBoxAccessible(box);
    }
    // A table view of any class, when its own class is asked for: Qt's
    // interface behind a guard.
    if (auto* table = qobject_cast<QTableView*>(object)) {
        return className == QLatin1String(object->metaObject()->className()) ? guardTableView(table) : nullptr;
    }
    if (className == QLatin1String(LongTextArea::staticMetaObject.className())) {
        if (auto* area = qobject_cast<LongTextArea*>(object)) {
            return new LongTextAreaAccessible(area);
        }
    } else if (className == QLatin1String(LongList::staticMetaObject.className())) {
        if (auto* list = qobject_cast<LongList*>(object)) {
            return new LongListAccessible(list);
        }
    } else if (className == QLatin1String(QLineEdit::staticMetaObject.className())) {
        auto* field = qobject_cast<QLineEdit*>(object);
        if (field != nullptr && !isSpinBoxField(field)) {
            return new LineEditAccessible(field);
        }
    }
    return nullptr;
}

void installAccessibleInterfaces()
{
    QAccessible::installFactory(accessibleInterfaceFor);  // once: QAccessible keeps no factory twice
}

}  // namespace qx
