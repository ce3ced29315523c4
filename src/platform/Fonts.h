#pragma once
// Fonts by the names the window layouts use. The layouts were made at 72 dpi,
// so a size in points is set as the same number of pixels.
//   "System"               the application's sans-serif font
//   "Helvetica", "Geneva"  Liberation Sans (metric twin of Helvetica)
//   "Monaco"               the fixed-pitch system font
// Any other name falls back to "System".

#include <QFont>
#include <QString>

namespace qx {

// The font `name` at `points` (as pixels; 0 or less keeps the family's
// default size), bold when asked.
QFont fontNamed(const QString& name, int points, bool bold = false);

// The application's sans-serif font: fontNamed("System", points, bold).
QFont systemFont(int points, bool bold = false);

}  // namespace qx
