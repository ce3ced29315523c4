#pragma once
// Fonts by the names the window layouts use. The layouts were made at 72 dpi,
// so a size in points is set as the same number of pixels.
//   "System", "Helvetica", "Geneva"  Liberation Sans (metric twin of Helvetica)
//   "Monaco"                         the fixed-pitch system font
// Any other name falls back to "System". Every window's texts are drawn in
// the one face, whatever the desktop's own sans-serif font is: that font
// differs from desktop to desktop, and a wide one (as many are) leaves
// captions too wide for their places at the layout's sizes.

#include <QFont>
#include <QString>

class QPaintDevice;

namespace qx {

// The face of every text but the fixed-pitch ones.
inline constexpr const char kFace[] = "Liberation Sans";

// The font `name` at `points` (as pixels; 0 or less keeps the family's
// default size), bold when asked.
QFont fontNamed(const QString& name, int points, bool bold = false);

// The windows' sans-serif font: fontNamed("System", points, bold).
QFont systemFont(int points, bool bold = false);

// The whole pixels `text` covers across in `font` on `device` (nullptr: the
// screen): its advance, rounded up, as Qt lays it out (a view elides a cell
// whose text is a fraction of a pixel wider than its room).
int textWidth(const QFont& font, const QString& text, QPaintDevice* device = nullptr);

// The smallest text size a window or a printout uses, in pixels: below it a
// text is whole but too small to read.
inline constexpr int kSmallestTextSize = 9;

// `font`, a pixel smaller at a time (down to kSmallestTextSize), until `text`
// fits `width` pixels. A font at kSmallestTextSize or less, or one that
// already fits, comes back as it is.
QFont shrunkToFit(QFont font, const QString& text, int width);

}  // namespace qx
