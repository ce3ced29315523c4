#pragma once
// A control's text colour: labels, fields and text areas alike.

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace qx {

inline void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

// The text colour a control shows.
inline QColor textColour(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

}  // namespace qx
