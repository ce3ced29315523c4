#pragma once
// Tool tips that read whole. A tool tip is plain text in the desktop's
// tool-tip font, one line per line of its text; a line wider than the
// screen would run past the screen's edge and be cut there. wrappedToolTip
// breaks such a line: at its last blank that fits, or, in a word wider than
// the whole screen, between two letters (never through one), so that every
// line of the tip fits across the screen the widget stands on.

#include <QString>

class QWidget;

namespace qx {

// `text` with every line that would not fit across `widget`'s screen, in
// the tool-tip font, broken into lines that do; a text that fits comes back
// as it is.
QString wrappedToolTip(const QString& text, const QWidget* widget);

// Sets `widget`'s tool tip to wrappedToolTip(text, widget).
void setWrappedToolTip(QWidget* widget, const QString& text);

}  // namespace qx
