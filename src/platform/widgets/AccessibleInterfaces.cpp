#include "AccessibleInterfaces.h"

#include <QAccessible>
#include <QLineEdit>

#include "LineEditAccessible.h"
#include "LongList.h"
#include "LongListAccessible.h"
#include "LongTextArea.h"
#include "LongTextAreaAccessible.h"

namespace qx {

QAccessibleInterface* accessibleInterfaceFor(const QString& className, QObject* object)
{
    // QAccessible asks for each class of the object from the most derived
    // one up: a field of a class of its own is served when QLineEdit is
    // asked for.
    if (className == QLatin1String(LongTextArea::staticMetaObject.className())) {
        if (auto* area = qobject_cast<LongTextArea*>(object)) {
            return new LongTextAreaAccessible(area);
        }
    } else if (className == QLatin1String(LongList::staticMetaObject.className())) {
        if (auto* list = qobject_cast<LongList*>(object)) {
            return new LongListAccessible(list);
        }
    } else if (className == QLatin1String(QLineEdit::staticMetaObject.className())) {
        if (auto* field = qobject_cast<QLineEdit*>(object)) {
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
