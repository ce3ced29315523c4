#pragma once
// How a tick writes its labels: a text or a colour is set only when it
// differs from what the label shows, so an unchanged read-out is not redrawn.

#include <QColor>
#include <QLabel>
#include <QString>

#include "TextColour.h"

namespace qx {

// Shows `text` when it differs from the label's text, letter case ignored;
// true when it was set.
inline bool showText(QLabel* label, const QString& text)
{
    if (label->text().compare(text, Qt::CaseInsensitive) == 0) {
        return false;
    }
    label->setText(text);
    return true;
}

// The same, with the text colour, set when it differs from the label's.
inline bool showText(QLabel* label, const QString& text, const QColor& colour)
{
    if (textColour(label) != colour) {
        setTextColour(label, colour);
    }
    return showText(label, text);
}

}  // namespace qx
