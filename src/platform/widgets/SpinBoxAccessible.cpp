/*
 * Gives a screen reader a spin box as a widget with the role SpinBox, plus a value interface and a
 * text and editable-text interface. Value calls go to the box's "value", "minimum" and "maximum"
 * properties, and only where the box's class declares them. Every text call is passed to a
 * LineEditAccessible over the box's direct child QLineEdit. That interface is built on first use
 * and built again when the box's child field changes. isSpinBoxField lets other code tell such a
 * field apart by its parent.
 */
#include "SpinBoxAccessible.h"

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMetaProperty>
#include <QSpinBox>

#include "LineEditAccessible.h"

namespace qx {

SpinBoxAccessible::SpinBoxAccessible(QAbstractSpinBox* box) : QAccessibleWidget(box, QAccessible::SpinBox)
{
    // QSpinBox and QDoubleSpinBox declare valueChanged with different argument types, so the
    // signature is picked by class. Any other QAbstractSpinBox, a date edit for one, gets no
    // controlling signal.
    if (qobject_cast<QSpinBox*>(box) != nullptr) {
        addControllingSignal(QStringLiteral("valueChanged(int)"));
    } else if (qobject_cast<QDoubleSpinBox*>(box) != nullptr) {
        addControllingSignal(QStringLiteral("valueChanged(double)"));
    }
}

SpinBoxAccessible::~SpinBoxAccessible() = default;

QAbstractSpinBox* SpinBoxAccessible::box() const
{
    return static_cast<QAbstractSpinBox*>(widget());
}

LineEditAccessible* SpinBoxAccessible::field() const
{
    // A box always has its field (its own, or the one it was given).
    auto* current = box()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    // fieldWidget_ is a QPointer, so a field that was destroyed reads as null, fails to match the
    // current child, and forces a new interface. Otherwise the one interface is reused by every
    // text call.
    if (field_ == nullptr || fieldWidget_ != current) {
        fieldWidget_ = current;
        field_ = std::make_unique<LineEditAccessible>(current);
    }
    return field_.get();
}

QString SpinBoxAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value) {
        // textFromValue writes the number alone: with a suffix " mm" the reader gets the digits
        // without " mm", while other boxes report their whole shown text.
        if (auto* numbers = qobject_cast<QDoubleSpinBox*>(box())) {
            return numbers->textFromValue(numbers->value());
        }
        return box()->text();
    }
    return QAccessibleWidget::text(t);
}

// Each interface gets this pointer cast to its own base, so the address is right under multiple
// inheritance; other types fall to QAccessibleWidget.
void* SpinBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    switch (type) {
    case QAccessible::ValueInterface:
        return static_cast<QAccessibleValueInterface*>(this);
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
        return QAccessibleWidget::interface_cast(type);
    }
}

QVariant SpinBoxAccessible::property(const char* name) const
{
    // Only a property the box's class declares: asking for another would
    // read nothing, and setting it would add a property of that name.
    return box()->metaObject()->indexOfProperty(name) >= 0 ? box()->property(name) : QVariant();
}

QVariant SpinBoxAccessible::currentValue() const
{
    return property("value");
}

void SpinBoxAccessible::setCurrentValue(const QVariant& value)
{
    // The same check as in property(): a date or time box declares no "value", so a value a reader
    // sets there is dropped rather than stored as a new property.
    if (box()->metaObject()->indexOfProperty("value") >= 0) {
        box()->setProperty("value", value);
    }
}

QVariant SpinBoxAccessible::maximumValue() const
{
    return property("maximum");
}

QVariant SpinBoxAccessible::minimumValue() const
{
    return property("minimum");
}

QVariant SpinBoxAccessible::minimumStepSize() const
{
    // An empty QVariant tells the reader there is no step size.
    return QVariant();
}

void SpinBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    // Offsets here and in every text call below count in the field's own text, as
    // LineEditAccessible answers them.
    field()->selection(selectionIndex, startOffset, endOffset);
}

int SpinBoxAccessible::selectionCount() const
{
    return field()->selectionCount();
}

void SpinBoxAccessible::addSelection(int startOffset, int endOffset)
{
    field()->addSelection(startOffset, endOffset);
}

void SpinBoxAccessible::removeSelection(int selectionIndex)
{
    field()->removeSelection(selectionIndex);
}

void SpinBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    field()->setSelection(selectionIndex, startOffset, endOffset);
}

int SpinBoxAccessible::cursorPosition() const
{
    return field()->cursorPosition();
}

void SpinBoxAccessible::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

QString SpinBoxAccessible::text(int startOffset, int endOffset) const
{
    return field()->text(startOffset, endOffset);
}

QString SpinBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const
{
    return field()->textBeforeOffset(offset, boundaryType, startOffset, endOffset);
}

QString SpinBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                           int* endOffset) const
{
    return field()->textAfterOffset(offset, boundaryType, startOffset, endOffset);
}

QString SpinBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                        int* endOffset) const
{
    return field()->textAtOffset(offset, boundaryType, startOffset, endOffset);
}

int SpinBoxAccessible::characterCount() const
{
    return field()->characterCount();
}

QRect SpinBoxAccessible::characterRect(int offset) const
{
    return field()->characterRect(offset);
}

int SpinBoxAccessible::offsetAtPoint(const QPoint& point) const
{
    return field()->offsetAtPoint(point);
}

void SpinBoxAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    field()->scrollToSubstring(startIndex, endIndex);
}

QString SpinBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    return field()->attributes(offset, startOffset, endOffset);
}

void SpinBoxAccessible::deleteText(int startOffset, int endOffset)
{
    field()->deleteText(startOffset, endOffset);
}

void SpinBoxAccessible::insertText(int offset, const QString& text)
{
    field()->insertText(offset, text);
}

void SpinBoxAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    field()->replaceText(startOffset, endOffset, text);
}

bool isSpinBoxField(const QLineEdit* field)
{
    // Only the direct parent counts, and field must not be null.
    return qobject_cast<const QAbstractSpinBox*>(field->parent()) != nullptr;
}

}  // namespace qx
