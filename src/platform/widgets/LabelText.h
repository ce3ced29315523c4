#pragma once
// How a window writes its labels.
//
// A tick sets a text or a colour only when it differs from what the label
// shows, so an unchanged read-out is not redrawn.
//
// A label that shows a station's or a user's text (a state, a name, an
// information line, a call sign, a locator) gets it through setElidedText
// or showElidedText: a text wider than the label's room shows its first
// letters and "…" ("Queen Maud Land" in a small place reads "Queen…"), in
// the label's own font and place, never cut at both ends or through a
// letter. The label keeps the whole text: read it back with wholeText.

#include <QColor>
#include <QLabel>
#include <QString>

#include "TextColour.h"

namespace qx {

// The text `label` was given: the whole text behind an elided one, else
// the label's own text.
QString wholeText(const QLabel* label);

// Sets `label` to `text`, elided at its end when it is wider than the
// label's room.
void setElidedText(QLabel* label, const QString& text);

// Whether `label` was given `text`, letter case ignored.
inline bool holdsText(const QLabel* label, const QString& text)
{
    return wholeText(label).compare(text, Qt::CaseInsensitive) == 0;
}

// Shows `text` when it differs from the label's text, letter case ignored;
// true when it was set.
inline bool showText(QLabel* label, const QString& text)
{
    if (holdsText(label, text)) {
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

// showText for a station's or a user's text: set, elided, only when the
// whole text differs, letter case ignored; true when it was set.
inline bool showElidedText(QLabel* label, const QString& text)
{
    if (holdsText(label, text)) {
        return false;
    }
    setElidedText(label, text);
    return true;
}

}  // namespace qx
