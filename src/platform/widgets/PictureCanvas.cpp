/*
 * Keeps one picture and the size to draw it at, and repaints on every setPicture. A left press
 * followed by its release becomes one mouseReleased signal. Painting and every signal run inside
 * qx::guarded.
 */
#include "PictureCanvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "Guard.h"

PictureCanvas::PictureCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);  // erased before each paint
}

void PictureCanvas::setPicture(const QImage& picture, const QSize& drawnSize)
{
    picture_ = picture;
    drawnSize_ = drawnSize;
    update();
}

QSize PictureCanvas::drawnSize() const
{
    // When the size given to setPicture is empty, the picture's own size is used, so the default
    // argument draws it unscaled.
    return drawnSize_.isEmpty() ? picture_.size() : drawnSize_;
}

void PictureCanvas::paintEvent(QPaintEvent*)
{
    qx::guarded([this] {
        if (!picture_.isNull()) {
            QPainter painter(this);
            painter.drawImage(QRect(QPoint(0, 0), drawnSize()), picture_);
        }
    });
}

void PictureCanvas::enterEvent(QEnterEvent*)
{
    qx::guarded([this] { emit mouseEntered(); });
}

void PictureCanvas::leaveEvent(QEvent*)
{
    qx::guarded([this] { emit mouseLeft(); });
}

void PictureCanvas::mousePressEvent(QMouseEvent* event)
{
    // The press is claimed, so that its release comes here too.
    event->accept();
    // A press of any other button clears the flag. For example, a left press, then a right press,
    // then a left release emits nothing.
    pressed_ = event->button() == Qt::LeftButton;
}

void PictureCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (pressed_ && event->button() == Qt::LeftButton) {
        pressed_ = false;
        // The point is in the canvas's own coordinates, and it may lie outside the canvas if the
        // mouse was dragged off before the release.
        const QPoint at = event->position().toPoint();
        qx::guarded([this, at] { emit mouseReleased(at); });
    }
}
