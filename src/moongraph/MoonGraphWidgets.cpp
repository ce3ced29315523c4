#include "MoonGraphWidgets.h"

#include <QMouseEvent>
#include <QPainter>

#include "Guard.h"

LegendOval::LegendOval(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour)
{
    setFocusPolicy(Qt::NoFocus);
}

void LegendOval::paintEvent(QPaintEvent*)
{
    qx::guarded([this] {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour_, 1));
        painter.setBrush(colour_);
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    });
}

PictureCanvas::PictureCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);  // erased before each paint
}

void PictureCanvas::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void PictureCanvas::paintEvent(QPaintEvent*)
{
    qx::guarded([this] {
        if (!picture_.isNull()) {
            QPainter painter(this);
            painter.drawImage(QPoint(0, 0), picture_);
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
    qx::guarded([this, event] {
        if (event->button() == Qt::LeftButton) {
            emit mousePressed();
        }
    });
}
