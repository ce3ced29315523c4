#pragma once
// The edited-since-focus rule of text fields: a field acts on losing the
// focus only when its text was edited by the user since it got the focus.
// Focus that comes or goes with a window switch or a popup is no visit of
// the field: it neither starts nor ends one.
//
//     edits_ = new qx::EditedSinceFocus(this);
//     edits_->watch(HomeLocator(), [this] { HomeLocator_LostFocus(); });
//
// Handlers run inside qx::guarded. Text set from code is no edit; after
// applying a field, a handler calls markApplied so the field counts as
// unedited with its new text.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLineEdit;

namespace qx {

class EditedSinceFocus : public QObject {
public:
    explicit EditedSinceFocus(QObject* parent);

    // Watches field; onEditedLeave runs when it loses the focus after an edit.
    void watch(QLineEdit* field, std::function<void()> onEditedLeave);

    bool isEdited(const QLineEdit* field) const;
    // The field's text when it last got the focus (or was last applied).
    QString textAtFocus(const QLineEdit* field) const;
    // The field counts as unedited, its present text as the one it had at focus.
    void markApplied(QLineEdit* field);
    // Runs the handler of the watched field that has the focus now, when it
    // was edited (Calculate, OK and the like take a field being typed first).
    // True when a handler ran.
    bool applyPending();
    // While suspended (a window closing), focus changes act on nothing.
    void setSuspended(bool suspended) { suspended_ = suspended; }

    // Focus that comes or goes with a window switch or a popup is no visit.
    static bool isVisit(Qt::FocusReason reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Field {
        QPointer<QLineEdit> widget;
        std::function<void()> onEditedLeave;
        bool edited = false;
        QString textAtFocus;
    };
    Field* fieldOf(const QObject* widget);
    const Field* fieldOf(const QObject* widget) const;
    void leave(Field& field);

    QHash<const QObject*, Field> fields_;
    bool suspended_ = false;
};

}  // namespace qx
