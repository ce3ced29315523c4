/*
 * Maps the font names the layouts use onto this system's fonts, with a size in points set as that
 * many pixels, and measures text in them. fittingFont measures through textWidth at each step, so
 * a shrunk font is judged by the same rounded-up width a view uses.
 */
#include "Fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <cmath>

namespace qx {

QFont fontNamed(const QString& name, int points, bool bold)
{
    QFont font = QGuiApplication::font();
    if (name.compare(QLatin1String("Helvetica"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("Geneva"), Qt::CaseInsensitive) == 0) {
        font.setFamily(QStringLiteral("Liberation Sans"));
    } else if (name.compare(QLatin1String("Monaco"), Qt::CaseInsensitive) == 0) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
    // Zero or a negative size keeps the size of the font chosen above.
    if (points > 0) {
        font.setPixelSize(points);
    }
    font.setBold(bold);
    return font;
}

QFont systemFont(int points, bool bold)
{
    return fontNamed(QStringLiteral("System"), points, bold);
}

int textWidth(const QFont& font, const QString& text, QPaintDevice* device)
{
    const QFontMetricsF metrics = device != nullptr ? QFontMetricsF(font, device) : QFontMetricsF(font);
    // The advance is fractional: 99.2 pixels counts as 100.
    return int(std::ceil(metrics.horizontalAdvance(text)));
}

QFont fittingFont(QFont font, const QString& text, int width)
{
    constexpr int kSmallestPixelSize = 8;
    // A 12-pixel font whose text measures 105 in a width of 100 goes to 11, then 10, and so on,
    // stopping at 8 even if it still does not fit. A font sized in points reports a pixel size of
    // -1, so it comes back unchanged.
    while (font.pixelSize() > kSmallestPixelSize && textWidth(font, text) > width) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

}  // namespace qx
