#include "FieldDrops.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>

namespace qx {

namespace {

bool carriesText(const QDropEvent* event)
{
    return event->mimeData() != nullptr && event->mimeData()->hasText();
}

// Watches the fields of one window; a child of that window.
class FieldDropRouter : public QObject {
public:
    explicit FieldDropRouter(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* field = qobject_cast<QWidget*>(watched);
        if (field == nullptr || window_.isNull()) {
            return false;
        }
        switch (event->type()) {
        case QEvent::DragEnter: {
            auto* enter = static_cast<QDragEnterEvent*>(event);
            if (!carriesText(enter)) {
                return false;
            }
            // The window decides whether it takes the drag.
            QDragEnterEvent forwarded(field->mapTo(window_, enter->position().toPoint()), enter->possibleActions(),
                                      enter->mimeData(), enter->buttons(), enter->modifiers());
            deliver(&forwarded);
            enter->setDropAction(forwarded.dropAction());
            enter->setAccepted(forwarded.isAccepted());
            return true;
        }
        case QEvent::DragMove: {
            // No caret follows the drag: the text is not going into the field.
            auto* move = static_cast<QDragMoveEvent*>(event);
            if (!carriesText(move)) {
                return false;
            }
            move->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!carriesText(drop)) {
                return false;
            }
            QDropEvent forwarded(QPointF(field->mapTo(window_, drop->position().toPoint())), drop->possibleActions(),
                                 drop->mimeData(), drop->buttons(), drop->modifiers());
            deliver(&forwarded);
            drop->setDropAction(forwarded.dropAction());
            drop->setAccepted(forwarded.isAccepted());
            return true;
        }
        default:
            return false;
        }
    }

private:
    // Straight to the window's own handlers: sent through the application,
    // a drag event at a point over a field would come back to that field.
    void deliver(QEvent* event)
    {
        static_cast<QObject*>(window_.data())->event(event);
    }

    QPointer<QWidget> window_;
};

}  // namespace

void sendFieldDropsToWindow(QWidget* window)
{
    auto* router = new FieldDropRouter(window);
    for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
        field->installEventFilter(router);
    }
}

}  // namespace qx
