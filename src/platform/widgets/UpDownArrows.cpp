/*
 * Draws a small rounded button cut into halves, with an up triangle and a down triangle, and turns
 * a left press in the top half into up() and one in the bottom half into down(). Painting and
 * pressing both run inside qx::guarded.
 */
#include "UpDownArrows.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "Guard.h"

UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent)
{
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void UpDownArrows::paintEvent(QPaintEvent*)
{
    qx::guarded([this] {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the one-pixel outline on whole pixels.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(palette().color(QPalette::Mid));
        painter.setBrush(palette().color(QPalette::Button));
        painter.drawRoundedRect(r, 3, 3);
        painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        const double midX = r.center().x();
        // With a width of 20 this gives min(8, 3) = 3; with a width of 8 it gives 2, so the arrows
        // stay inside narrow buttons.
        const double half = std::min(r.width() / 2.0 - 2.0, 3.0);
        // The triangle, half tall, is centred on the quarter line: with a top of 0.5, a height of
        // 23 and half of 3, the tip is at 4.75 and the base at 7.75.
        const double upTip = r.top() + r.height() / 4.0 - half / 2.0;
        const double downTip = r.bottom() - r.height() / 4.0 + half / 2.0;
        QPainterPath arrows;
        arrows.moveTo(midX, upTip);
        arrows.lineTo(midX + half, upTip + half);
        arrows.lineTo(midX - half, upTip + half);
        arrows.closeSubpath();
        arrows.moveTo(midX, downTip);
        arrows.lineTo(midX + half, downTip - half);
        arrows.lineTo(midX - half, downTip - half);
        arrows.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::ButtonText));
        painter.drawPath(arrows);
    });
}

void UpDownArrows::mousePressEvent(QMouseEvent* event)
{
    qx::guarded([this, event] {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        // A press exactly at the middle emits down().
        if (event->position().y() < height() / 2.0) {
            emit up();
        } else {
            emit down();
        }
    });
}
