#pragma once
// Fonts by the names the window layouts use. The layouts were made at 72 dpi,
// so a size in points is set as the same number of pixels.
//   "System"               the application's sans-serif font
//   "Helvetica", "Geneva"  Liberation Sans (metric twin of Helvetica)
//   "Monaco"               the fixed-pitch system font
// Any other name falls back to "System".

#include <QFont>
#include <QString>

class QPaintDevice;

namespace qx {

// The font `name` at `points` (as pixels; 0 or less keeps the family's
// default size), bold when asked.
QFont fontNamed(const QString& name, int points, bool bold = false);

// The application's sans-serif font: fontNamed("System", points, bold).
QFont systemFont(int points, bool bold = false);

// The whole pixels `text` covers across in `font` on `device` (nullptr: the
// screen): its advance, rounded up, as Qt lays it out (a view elides a cell
// whose text is a fraction of a pixel wider than its room).
int textWidth(const QFont& font, const QString& text, QPaintDevice* device = nullptr);

// `font`, a pixel smaller at a time (down to 8 pixels), until `text` fits
// `width` pixels: this system's fonts run wider than the ones the layouts
// were drawn with. A font of 8 pixels or less, or one that already fits,
// comes back as it is.
QFont fittingFont(QFont font, const QString& text, int width);

}  // namespace qx
