#include "ReaderEvents.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace qx {

namespace {

bool tellsContent(QAccessible::Event type)
{
    switch (type) {
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
    case QAccessible::ValueChanged:
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
        return true;
    default:
        return false;
    }
}

bool tellsInsertionPoint(QAccessible::Event type)
{
    return type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged;
}

// Whether the widget has the keys, itself or as the widget that takes them
// for it (a spin box for its field, a field for its combo box).
bool hasKeys(const QWidget* widget)
{
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
        return false;
    }
    for (const QWidget* step = widget; step != nullptr; step = step->focusProxy()) {
        if (step == focus) {
            return true;
        }
    }
    for (const QWidget* step = focus->focusProxy(); step != nullptr; step = step->focusProxy()) {
        if (step == widget) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool readerNeedsEvent(const QAccessibleEvent& event)
{
    const auto* widget = qobject_cast<const QWidget*>(event.object());
    if (widget == nullptr) {
        return true;  // an item of a list or table, or no widget: as Qt sends it
    }
    if (event.type() == QAccessible::StateChanged) {
        // A control's states (checked, enabled) are read as it shows; a
        // window's (its activation) are told shown or not.
        return widget->isVisible() || widget->isWindow();
    }
    if (!tellsContent(event.type())) {
        return true;
    }
    if (!widget->isVisible()) {
        return false;
    }
    return !tellsInsertionPoint(event.type()) || hasKeys(widget);
}

void tellReader(QAccessibleEvent* event)
{
    // In place of Qt's own route, which hands every event to the platform's
    // accessibility (Qt has already applied a table's model change to its
    // interface by then, handler or not).
    if (!readerNeedsEvent(*event)) {
        return;
    }
    if (QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration()) {
        if (QPlatformAccessibility* platform = integration->accessibility()) {
            platform->notifyAccessibilityUpdate(event);
        }
    }
}

void installReaderEvents()
{
    QAccessible::installUpdateHandler(tellReader);
}

}  // namespace qx
