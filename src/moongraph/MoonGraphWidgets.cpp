/*
 * Paints each legend dot as an antialiased ellipse filled and outlined in its colour.
 */
#include "MoonGraphWidgets.h"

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
        // The half-pixel inset keeps the one-pixel pen inside the widget, so a 6 x 6 oval is not
        // clipped.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    });
}
