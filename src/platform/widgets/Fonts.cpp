/*
 * Builds the windows' fonts and measures text in them. fontNamed starts from the fixed-pitch
 * system font for "Monaco" and from the application font for every other name, whose family it
 * replaces with kFace; a positive size goes in as pixels. shrunkToFit steps a font down a pixel at
 * a time, measuring each size with textWidth on the screen.
 */
#include "Fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <cmath>

namespace qx {

QFont fontNamed(const QString& name, int points, bool bold)
{
    const bool fixedPitch = name.compare(QLatin1String("Monaco"), Qt::CaseInsensitive) == 0;
    QFont font = fixedPitch ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QGuiApplication::font();
    if (!fixedPitch) {
        font.setFamily(QLatin1String(kFace));
    }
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
    // Rounding up: an advance of 40.2 pixels counts as 41.
    return int(std::ceil(metrics.horizontalAdvance(text)));
}

QFont shrunkToFit(QFont font, const QString& text, int width)
{
    // Each step measures again; a text still too wide at 9 pixels stops there, still too wide.
    while (font.pixelSize() > kSmallestTextSize && textWidth(font, text) > width) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

}  // namespace qx
