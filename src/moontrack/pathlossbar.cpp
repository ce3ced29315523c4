#include "pathlossbar.h"

#include <QPainter>

#include "Guard.h"

namespace {

constexpr int kBarHeight = 12;
constexpr double kGreenUpTo = 33.75;
constexpr double kYellowUpTo = 67.5;

}  // namespace

QColor pathLossBarColour(std::int32_t pixels)
{
    const double length = double(pixels);
    if (length <= kGreenUpTo) {
        return QColor(0, 255, 0);
    }
    if (length <= kYellowUpTo) {
        return QColor(255, 255, 0);
    }
    return QColor(255, 0, 0);
}

pathlossbar::pathlossbar(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);  // the background is erased before each paint
    setFocusPolicy(Qt::NoFocus);
}

void pathlossbar::update(std::int32_t value)
{
    thevalue = value;
    repaint();
}

void pathlossbar::paintEvent(QPaintEvent*)
{
    qx::guarded([this] {
        if (thevalue <= 0) {
            return;  // an empty rectangle: nothing to see
        }
        QPainter painter(this);
        painter.setClipRect(rect());
        painter.fillRect(QRect(0, 0, thevalue, kBarHeight), pathLossBarColour(thevalue));
        // A one-pixel outline on the rectangle's own border pixels.
        painter.setPen(QColor(0, 0, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(0, 0, thevalue - 1, kBarHeight - 1));
    });
}
