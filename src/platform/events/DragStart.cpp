#include "DragStart.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDrag>
#include <QDragLeaveEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QWindow>

#include "Guard.h"

namespace qx {

void PressDragRule::press(QPoint at)
{
    state_ = State::Pressed;
    pressPoint_ = at;
}

bool PressDragRule::move(QPoint at)
{
    if (state_ != State::Pressed || (at - pressPoint_).manhattanLength() <= distance_) {
        return false;
    }
    state_ = State::Dragged;
    return true;
}

bool PressDragRule::release()
{
    const bool click = state_ == State::Pressed;
    state_ = State::Idle;
    return click;
}

void PressDragRule::doubleClick(QPoint at)
{
    doubleClickOpen_ = true;
    doubleClickPoint_ = at;
}

void PressDragRule::doubleClickTimeOver()
{
    doubleClickOpen_ = false;
}

bool PressDragRule::continuesDoubleClick(QPoint at)
{
    const bool continues = doubleClickOpen_ && (at - doubleClickPoint_).manhattanLength() < distance_;
    doubleClickOpen_ = false;
    return continues;
}

DragSource::DragSource(QWidget* widget, Handlers handlers)
    : QObject(widget), handlers_(std::move(handlers)), rule_(QApplication::startDragDistance())
{
}

void DragSource::install(QWidget* widget, Handlers handlers)
{
    widget->installEventFilter(new DragSource(widget, std::move(handlers)));
}

void DragSource::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == doubleClickTime_.timerId()) {
        doubleClickTime_.stop();
        rule_.doubleClickTimeOver();
        return;
    }
    QObject::timerEvent(event);
}

bool DragSource::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        rule_.release();  // a press never seen released is over
        if (mouse->button() == Qt::LeftButton && handlers_.tripleClickSelects
            && rule_.continuesDoubleClick(mouse->position().toPoint())) {
            doubleClickTime_.stop();
            break;  // the widget's triple click
        }
        Press use = Press::NotDrag;
        if (mouse->button() == Qt::LeftButton && handlers_.takes) {
            qx::guarded([this, mouse, &use] { use = handlers_.takes(*mouse); });
        }
        if (use == Press::NotDrag) {
            break;
        }
        rule_.press(mouse->position().toPoint());
        widgetHasPress_ = use == Press::DragAndWidget;
        if (widgetHasPress_) {
            break;
        }
        mouse->accept();
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        // The double-click's press is the widget's (it selects a word).
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && handlers_.tripleClickSelects) {
            rule_.doubleClick(mouse->position().toPoint());
            doubleClickTime_.start(QApplication::doubleClickInterval(), this);
        }
        break;
    }
    case QEvent::MouseMove: {
        if (!rule_.pressed()) {
            break;
        }
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton)) {
            rule_.release();  // the button came up unseen: the press is over
            break;
        }
        if (rule_.move(mouse->position().toPoint())) {
            const QPoint from = rule_.pressPoint();
            qx::guarded([this, from] {
                if (handlers_.drag) {
                    handlers_.drag(from);
                }
            });
            // The drop took the release. Until the button is seen up, moves
            // that still claim it (a timer's made-up ones) are nobody's.
            // The source may be gone by now (its window closed during the
            // drag): nothing of it is touched after the drag.
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!rule_.pressed() || mouse->button() != Qt::LeftButton) {
            break;
        }
        const QPoint from = rule_.pressPoint();
        if (!rule_.release()) {
            return true;  // a drag began: its press is over
        }
        if (widgetHasPress_) {
            break;
        }
        if (handlers_.click) {
            qx::guarded([this, from, mouse] { handlers_.click(from, *mouse); });
        }
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

namespace {

// Sends a drag leave to every window that is hidden. The window's own
// handling of the leave passes it on to the widget under the drag, if any,
// and so clears the drag's target; with no drag over the window it does
// nothing.
class HiddenWindowDragLeave : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->windowHandle() != nullptr) {
                QDragLeaveEvent leave;
                qx::guarded([widget, &leave] { QCoreApplication::sendEvent(widget->windowHandle(), &leave); });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void dragsLeaveHiddenWindows()
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new HiddenWindowDragLeave(application));
}

void dragSelectedText(QAbstractScrollArea* area, SelectionForDrag selection)
{
    DragSource::Handlers handlers;
    // Shift with a press extends the selection, as in any text area.
    handlers.takes = [onSelection = selection.onSelection](const QMouseEvent& press) {
        const bool onText = press.modifiers() != Qt::ShiftModifier && onSelection(press.position().toPoint());
        return onText ? DragSource::Press::DragOnly : DragSource::Press::NotDrag;
    };
    handlers.drag = [area, selectedText = selection.selectedText](QPoint) {
        auto* drag = new QDrag(area);
        auto* data = new QMimeData;
        data->setText(selectedText());
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    };
    handlers.click = [placeAt = selection.placeInsertionPoint](QPoint, const QMouseEvent& release) {
        placeAt(release.position().toPoint());
    };
    handlers.tripleClickSelects = true;
    DragSource::install(area->viewport(), std::move(handlers));
}

}  // namespace qx
