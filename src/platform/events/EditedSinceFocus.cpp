/*
 * Keeps one record per watched line edit, keyed by its pointer: textEdited marks it edited, and
 * the event filter resets the mark and the saved text on a focus-in visit. A focus-out visit after
 * an edit runs the field's handler through leave. applyPending does the same for the focused field
 * on demand, and markApplied resets a field after code has applied it.
 */
#include "EditedSinceFocus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

#include "Guard.h"

namespace qx {

EditedSinceFocus::EditedSinceFocus(QObject* parent) : QObject(parent) {}

bool EditedSinceFocus::isVisit(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void EditedSinceFocus::watch(QLineEdit* field, std::function<void()> onEditedLeave)
{
    Field& entry = fields_[field];
    entry.widget = field;
    entry.onEditedLeave = std::move(onEditedLeave);
    entry.edited = false;
    entry.textAtFocus = field->text();
    // The lambda looks the entry up again rather than capturing a reference, because adding other
    // fields can rehash fields_ and move entries.
    connect(field, &QLineEdit::textEdited, this, [this, field] {
        if (Field* f = fieldOf(field)) {
            f->edited = true;
        }
    });
    // Drops the record when the widget dies, so no stale pointer stays as a key.
    connect(field, &QObject::destroyed, this, [this, field] { fields_.remove(field); });
    field->installEventFilter(this);
}

EditedSinceFocus::Field* EditedSinceFocus::fieldOf(const QObject* widget)
{
    auto it = fields_.find(widget);
    return it == fields_.end() ? nullptr : &it.value();
}

const EditedSinceFocus::Field* EditedSinceFocus::fieldOf(const QObject* widget) const
{
    auto it = fields_.constFind(widget);
    return it == fields_.constEnd() ? nullptr : &it.value();
}

bool EditedSinceFocus::isEdited(const QLineEdit* field) const
{
    const Field* f = fieldOf(field);
    return f != nullptr && f->edited;
}

QString EditedSinceFocus::textAtFocus(const QLineEdit* field) const
{
    const Field* f = fieldOf(field);
    return f != nullptr ? f->textAtFocus : QString();
}

void EditedSinceFocus::markApplied(QLineEdit* field)
{
    if (Field* f = fieldOf(field)) {
        f->edited = false;
        f->textAtFocus = field->text();
    }
}

void EditedSinceFocus::leave(Field& field)
{
    // The flag is cleared before the handler runs, so a focus change or applyPending inside the
    // handler finds the field unedited and does not run it twice.
    field.edited = false;
    if (field.onEditedLeave) {
        const std::function<void()> handler = field.onEditedLeave;  // survives the field's removal
        guarded(handler);
    }
}

bool EditedSinceFocus::applyPending()
{
    QWidget* focused = QApplication::focusWidget();
    Field* f = focused != nullptr ? fieldOf(focused) : nullptr;
    if (f == nullptr || !f->edited) {
        return false;
    }
    leave(*f);
    return true;
}

bool EditedSinceFocus::eventFilter(QObject* watched, QEvent* event)
{
    const bool focusIn = event->type() == QEvent::FocusIn;
    const bool focusOut = event->type() == QEvent::FocusOut;
    // While suspended, neither direction acts, so a field's mark and saved text stay as they were.
    if ((focusIn || focusOut) && !suspended_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        Field* f = fieldOf(watched);
        if (f != nullptr && !f->widget.isNull() && isVisit(reason)) {
            if (focusIn) {
                f->edited = false;
                f->textAtFocus = f->widget->text();
            } else if (f->edited) {
                leave(*f);
            }
        }
    }
    // The event always goes on to the field, which still handles its own focus.
    return QObject::eventFilter(watched, event);
}

}  // namespace qx
