/*
 * Builds two unfocusable, auto-repeating arrow buttons as children, forwards their clicks as the
 * up and down signals, and on each resize splits the widget's height between them.
 */
#include "UpDownArrows.h"

#include <QToolButton>

namespace {

QToolButton* makeArrow(QWidget* parent, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setIconSize(QSize(6, 6));
    return button;
}

}  // namespace

UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent), up_(makeArrow(this, Qt::UpArrow)), down_(makeArrow(this, Qt::DownArrow))
{
    setFocusPolicy(Qt::NoFocus);
    connect(up_, &QToolButton::clicked, this, &UpDownArrows::up);
    connect(down_, &QToolButton::clicked, this, &UpDownArrows::down);
}

void UpDownArrows::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int upperHalf = height() / 2;
    up_->setGeometry(0, 0, width(), upperHalf);
    // The lower button gets what the upper half leaves, so an odd height gives it the extra pixel:
    // height 21 gives 10 above, 11 below.
    down_->setGeometry(0, upperHalf, width(), height() - upperHalf);
}
