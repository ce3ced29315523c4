/*
 * Passes the canvas's paint, click, enter and leave events to whichever callbacks its window has
 * set, skipping any unset one and running each inside qx::guarded. A click fires only on a left
 * release that follows a left press here.
 */
#include "MapCanvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "Guard.h"

namespace {

void run(const std::function<void()>& handler)
{
    if (handler) {
        qx::guarded(handler);
    }
}

}  // namespace

MapCanvas::MapCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);  // erased before each paint
}

void MapCanvas::paintEvent(QPaintEvent*)
{
    if (onPaint) {
        QPainter painter(this);
        qx::guarded([this, &painter] { onPaint(painter); });
    }
}

void MapCanvas::mousePressEvent(QMouseEvent* event)
{
    // The press is claimed so that its release comes here too.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Clearing the flag keeps a later release without a new left press from firing onMouseUp
    // again.
    if (pressed_ && event->button() == Qt::LeftButton) {
        pressed_ = false;
        run(onMouseUp);
    }
}

void MapCanvas::enterEvent(QEnterEvent*)
{
    run(onMouseEnter);
}

void MapCanvas::leaveEvent(QEvent*)
{
    run(onMouseExit);
}
