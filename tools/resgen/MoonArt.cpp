// The Moon picture, the Moon-phase icons, the Sun, the maker's logo.
#include "ResGen.h"

#include "IntegerConversion.h"

#include <QRawFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace resgen {
namespace {

constexpr double kPi = 3.141592653589793;

// A dark plain (mare) or a bright crater as seen from Earth, north up,
// east (Mare Crisium) on the right; disc coordinates -1 .. 1, y up.
struct Spot {
    const char* name;
    double x, y;      // centre
    double rx, ry;    // half axes
    double albedo;    // albedo inside the spot
};

constexpr Spot kSpots[] = {
    {"Oceanus Procellarum N", -0.62, 0.22, 0.26, 0.30, 0.47},
    {"Oceanus Procellarum S", -0.55, -0.10, 0.22, 0.22, 0.49},
    {"Mare Imbrium", -0.25, 0.52, 0.26, 0.20, 0.44},
    {"Mare Frigoris", -0.05, 0.80, 0.40, 0.07, 0.52},
    {"Mare Serenitatis", 0.22, 0.45, 0.15, 0.14, 0.44},
    {"Mare Vaporum", 0.03, 0.28, 0.08, 0.07, 0.50},
    {"Mare Tranquillitatis", 0.38, 0.16, 0.20, 0.15, 0.43},
    {"Mare Crisium", 0.74, 0.30, 0.11, 0.10, 0.42},
    {"Mare Fecunditatis", 0.60, -0.12, 0.12, 0.17, 0.47},
    {"Mare Nectaris", 0.38, -0.30, 0.09, 0.09, 0.48},
    {"Mare Nubium", -0.18, -0.37, 0.18, 0.14, 0.49},
    {"Mare Humorum", -0.47, -0.43, 0.09, 0.09, 0.46},
    {"Mare Cognitum", -0.28, -0.15, 0.10, 0.08, 0.50},
};

// Pseudo-random but fixed value in 0 .. 1 from two integers.
double hash01(int a, int b)
{
    unsigned h = static_cast<unsigned>(a) * 374761393u + static_cast<unsigned>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFFu) / double(0xFFFFFF);
}

// Smooth value noise in about -1 .. 1: hashed lattice values, bilinear.
double valueNoise(double x, double y)
{
    const int ix = qx::toInt32(std::floor(x)), iy = qx::toInt32(std::floor(y));
    const double fx = x - ix, fy = y - iy;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = hash01(ix, iy), b = hash01(ix + 1, iy);
    const double c = hash01(ix, iy + 1), d = hash01(ix + 1, iy + 1);
    return 2.0 * ((a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy) - 1.0;
}

double mottle(double x, double y)
{
    return 0.6 * valueNoise(x * 5 + 11, y * 5 + 3) + 0.4 * valueNoise(x * 13 + 5, y * 13 + 17);
}

// Albedo of the Moon's face at disc point (x, y), y up; 0.35 .. 0.85.
double albedo(double x, double y)
{
    const double m = mottle(x, y);
    double a = 0.78 + 0.05 * m;
    for (const Spot& s : kSpots) {
        const double dx = (x - s.x) / s.rx;
        const double dy = (y - s.y) / s.ry;
        const double d = std::sqrt(dx * dx + dy * dy) + 0.35 * m;  // ragged shores
        const double w = std::clamp((1.3 - d) / 0.7, 0.0, 1.0);  // soft shore
        a = std::min(a, a + (s.albedo - a) * w);
    }
    // Tycho and Copernicus: bright craters, Tycho with rays.
    const double tx = x + 0.15, ty = y + 0.70;
    const double td = std::sqrt(tx * tx + ty * ty);
    if (td < 0.05) a = 0.86;
    else if (td < 0.6) {
        const double ang = std::atan2(ty, tx);
        const double ray = std::pow(std::max(0.0, std::cos(ang * 7.0 + 0.4)), 12.0);
        a += 0.10 * ray * (0.6 - td);
    }
    const double cx = x + 0.30, cy = y - 0.25;
    if (cx * cx + cy * cy < 0.04 * 0.04) a = 0.84;
    // Small craters: a fixed scatter of darker rings and bright floors.
    const int gx = qx::toInt32(std::floor((x + 1.0) * 9.0));
    const int gy = qx::toInt32(std::floor((y + 1.0) * 9.0));
    for (int i = gx - 1; i <= gx + 1; ++i) {
        for (int j = gy - 1; j <= gy + 1; ++j) {
            const double px = (i + hash01(i, j)) / 9.0 - 1.0;
            const double py = (j + hash01(j, i + 7)) / 9.0 - 1.0;
            const double r = 0.015 + 0.035 * hash01(i + 3, j + 5);
            const double d = std::hypot(x - px, y - py) / r;
            if (d < 0.75) a -= 0.035;
            else if (d < 1.0) a += 0.03;
        }
    }
    return std::clamp(a, 0.30, 0.88);
}

// Colour of a lit (or, dark, in earthshine) point of the face. Never white.
QRgb faceColour(double x, double y, bool lit, bool textured)
{
    const double r2 = std::min(1.0, x * x + y * y);
    const double limb = 0.78 + 0.22 * std::sqrt(1.0 - r2);  // limb darkening
    const double a = textured ? albedo(x, y) : 0.80;
    if (lit) {
        const double v = a * limb;
        return qRgb(std::min(246, qx::toInt32(v * 290)), std::min(242, qx::toInt32(v * 285)), std::min(226, qx::toInt32(v * 262)));
    }
    const double v = (0.55 + 0.45 * a) * limb;
    return qRgb(qx::toInt32(v * 62), qx::toInt32(v * 64), qx::toInt32(v * 78));
}

// True when the point of the disc is sunlit at the given phase 0..7
// (0 new, 2 first quarter, 4 full, 6 last quarter; waxing lit on the right).
bool isLit(double x, double y, int phase)
{
    if (phase == 0) return false;
    if (phase == 4) return true;
    const double e = phase * kPi / 4.0;
    const double half = std::sqrt(std::max(0.0, 1.0 - y * y));
    if (phase < 4) return x > half * std::cos(e);
    return x < half * std::cos(e - kPi);
}

QRgb average(const double sum[3], int n)
{
    return qRgb(qx::toInt32(sum[0] / n + 0.5), qx::toInt32(sum[1] / n + 0.5), qx::toInt32(sum[2] / n + 0.5));
}

}  // namespace

QImage moonPicture(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    constexpr int kSub = 4;
    const double radius = size / 2.0 - 0.5;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            double sum[3] = {0, 0, 0};
            int inside = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const double x = (px + (sx + 0.5) / kSub - size / 2.0) / radius;
                    const double y = -(py + (sy + 0.5) / kSub - size / 2.0) / radius;
                    if (x * x + y * y > 1.0) continue;
                    const QRgb c = faceColour(x, y, true, true);
                    sum[0] += qRed(c); sum[1] += qGreen(c); sum[2] += qBlue(c);
                    ++inside;
                }
            }
            if (inside == 0) continue;
            const QRgb c = average(sum, inside);
            const int alpha = 255 * inside / (kSub * kSub);
            img.setPixel(px, py, qRgba(qRed(c), qGreen(c), qBlue(c), alpha));
        }
    }
    return img;
}

QImage moonPhaseIcon(int size, int phase, bool detailed)
{
    // White around the disc (drawn transparent); the disc edge is hard so that
    // no pale fringe survives the white transparency.
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(Qt::white);
    constexpr int kSub = 5;
    const double radius = size / 2.0;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const double cx = (px + 0.5 - size / 2.0) / radius;
            const double cy = -(py + 0.5 - size / 2.0) / radius;
            if (cx * cx + cy * cy > 0.97) continue;
            double sum[3] = {0, 0, 0};
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const double x = (px + (sx + 0.5) / kSub - size / 2.0) / radius;
                    const double y = -(py + (sy + 0.5) / kSub - size / 2.0) / radius;
                    const QRgb c = faceColour(x, y, isLit(x, y, phase), detailed);
                    sum[0] += qRed(c); sum[1] += qGreen(c); sum[2] += qBlue(c);
                }
            }
            img.setPixel(px, py, average(sum, kSub * kSub));
        }
    }
    return img;
}

QImage sunIcon(int size)
{
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(Qt::white);
    const double c = size / 2.0;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const double dx = px + 0.5 - c, dy = py + 0.5 - c;
            const double d = std::hypot(dx, dy);
            const double ang = std::atan2(dy, dx);
            const double nearestRay = std::abs(std::remainder(ang, kPi / 4.0));
            if (d <= c * 0.50) img.setPixel(px, py, qRgb(255, 206, 20));
            else if (d <= c * 0.64) img.setPixel(px, py, qRgb(232, 128, 0));
            else if (d > c * 0.74 && d <= c * 1.0 && nearestRay * d < 0.6)
                img.setPixel(px, py, qRgb(240, 150, 10));
        }
    }
    return img;
}

QImage makerLogo(int width, int height)
{
    // Drawn four times larger, then reduced; then every pale pixel is made
    // pure white so the white transparency leaves a clean edge.
    constexpr int kScale = 4;
    QImage big(width * kScale, height * kScale, QImage::Format_RGB32);
    big.fill(Qt::white);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);

    const QColor ink(24, 78, 96);
    const QColor reed(70, 120, 60);
    // Marsh reeds and water line.
    p.setPen(QPen(reed, 1.3, Qt::SolidLine, Qt::RoundCap));
    for (double x : {4.0, 7.5, 11.0, 20.0, 23.0}) {
        QPainterPath stalk;
        stalk.moveTo(x, 24.0);
        stalk.quadTo(x + 0.6, 17.0, x + (x < 12 ? -1.2 : 1.5), 10.0 + std::fmod(x * 3, 5.0));
        p.drawPath(stalk);
    }
    p.setPen(QPen(QColor(40, 100, 150), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(1.5, 24.5), QPointF(26.5, 24.5));
    // The quill: a feather vane with its shaft, leaning right.
    QPainterPath vane;
    vane.moveTo(13.0, 23.0);
    vane.cubicTo(12.0, 15.0, 16.0, 6.0, 25.0, 1.5);
    vane.cubicTo(22.5, 8.0, 20.5, 16.0, 13.0, 23.0);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(vane);
    p.setPen(QPen(QColor(200, 225, 230), 0.6));
    p.drawLine(QPointF(13.6, 21.5), QPointF(23.5, 3.5));

    // The name from the one file of Liberation Serif 2 Bold Italic, not from
    // a family name: where fontconfig also knows Liberation 1 (Debian's
    // fonts-liberation), the family name may give that one, and the logo
    // would come out different from the committed picture.
    const QRawFont font(QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf"), 21);
    if (!font.isValid()) {
        qFatal("Liberation Serif Bold Italic of fonts-liberation2 not found");
    }
    const QString name = QStringLiteral("Quillmarsh");
    const QVector<quint32> glyphs = font.glyphIndexesForString(name);
    const QVector<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    QPainterPath text;
    QPointF pen(31, height / 2.0 + (font.ascent() - font.descent()) / 2.0);
    for (int i = 0; i < glyphs.size(); ++i) {
        text.addPath(font.pathForGlyph(glyphs[i]).translated(pen));
        pen += advances[i];
    }
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(text);
    p.end();

    QImage img = big.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb c = img.pixel(x, y);
            if (std::min({qRed(c), qGreen(c), qBlue(c)}) > 205) img.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    return img;
}

}  // namespace resgen
