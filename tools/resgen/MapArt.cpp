// The two world maps: equirectangular, Greenwich at the centre, North up,
// drawn from the Natural Earth land outlines in data/.
#include "ResGen.h"

#include "IntegerConversion.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <vector>

namespace resgen {
namespace {

// Dry regions tinted sand-coloured on land: soft ellipses in degrees.
struct DryRegion {
    const char* name;
    double lon, lat;       // centre
    double halfLon, halfLat;
};

// landColour reads each entry as an ellipse with half-widths halfLon and halfLat in degrees. Its
// sand share is 0.7 out to 0.4 normalised radii, then falls linearly to zero at 1.4. The name
// field is not read in this code.
constexpr DryRegion kDryRegions[] = {
    {"Sahara", 12.0, 23.0, 28.0, 8.5},
    {"Arabia", 47.0, 23.0, 11.0, 7.0},
    {"Iran and Thar", 62.0, 29.0, 12.0, 5.0},
    {"Central Asia and Gobi", 85.0, 42.0, 28.0, 6.0},
    {"Australian interior", 131.0, -25.0, 13.0, 7.0},
    {"Kalahari and Namib", 19.0, -23.0, 6.0, 5.0},
    {"North American south-west", -111.0, 32.0, 7.0, 6.0},
    {"Atacama", -70.0, -23.0, 2.5, 6.0},
    {"Patagonia", -68.0, -45.0, 4.0, 6.0},
};

// Reads rings from a file of "ring N" headers, each followed by N lines of "lon lat", and skips
// blank and '#' lines. Points become pixels at k per degree: x = (lon + 180) * k, y = (90 - lat) *
// k, so with k = 2 the point lon 0, lat 0 lands at (360, 180).
QPainterPath readLand(const QString& polygonFile, double k)
{
    QPainterPath path;
    // With odd-even filling, a ring lying inside another ring cuts a hole in it instead of adding
    // to it.
    path.setFillRule(Qt::OddEvenFill);
    QFile file(polygonFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) qFatal("cannot read %s", qPrintable(polygonFile));
    QTextStream in(&file);
    QPolygonF ring;
    int remaining = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1String("ring "))) {
            // Counts the points still due for this ring; the ring joins the path only when the
            // count reaches zero.
            remaining = line.mid(5).toInt();
            ring.clear();
            continue;
        }
        const QStringList parts = line.split(QLatin1Char(' '));
        // Rings that cross the 180 degree meridian are unwrapped so that
        // their longitudes run on without a jump; they are drawn again one
        // turn east and west, and the picture's edges clip them.
        double lon = parts.at(0).toDouble();
        if (!ring.isEmpty()) {
            // Recovers the previous point's already unwrapped longitude from its pixel x. Example:
            // previous 179, next -179 gives a difference of -358, so next becomes 181.
            const double previous = ring.last().x() / k - 180.0;
            while (lon - previous > 180.0) lon -= 360.0;
            while (lon - previous < -180.0) lon += 360.0;
        }
        ring << QPointF((lon + 180.0) * k, (90.0 - parts.at(1).toDouble()) * k);
        if (--remaining == 0) {
            // Copies shifted by -360, 0 and +360 degrees bring any part unwrapped past ±180 back
            // in at the opposite edge.
            for (int turn = -1; turn <= 1; ++turn) path.addPolygon(ring.translated(turn * 360.0 * k, 0.0));
        }
    }
    return path;
}

// Fraction 0..1 of each map pixel covered by land.
std::vector<double> landCover(const QPainterPath& land, int w, int h)
{
    // Each map pixel is a 4 by 4 block of grey samples from 0 to 255. Dividing the block's sum by
    // 255 * 16 gives the land fraction, so 8 white samples give 0.5.
    constexpr int kSub = 4;
    QImage big(w * kSub, h * kSub, QImage::Format_Grayscale8);
    big.fill(0);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling lets the path, which is in map-pixel units, fill the larger image.
    p.scale(kSub, kSub);
    p.fillPath(land, Qt::white);
    p.end();
    std::vector<double> cover(size_t(w) * h, 0.0);
    for (int y = 0; y < h * kSub; ++y) {
        const uchar* row = big.constScanLine(y);
        for (int x = 0; x < w * kSub; ++x) cover[size_t(y / kSub) * w + x / kSub] += row[x];
    }
    for (double& c : cover) c /= 255.0 * kSub * kSub;
    return cover;
}

// Mean of the cover over a square of the given radius (wraps east-west).
std::vector<double> blurred(const std::vector<double>& cover, int w, int h, int radius)
{
    // The box holds (2 * radius + 1) squared cells. x wraps modulo w, and rows past the top or
    // bottom are skipped, with n counting only the cells actually used.
    std::vector<double> out(cover.size(), 0.0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double sum = 0.0;
            int n = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= h) continue;
                for (int dx = -radius; dx <= radius; ++dx) {
                    sum += cover[size_t(yy) * w + size_t((x + dx + w) % w)];
                    ++n;
                }
            }
            out[size_t(y) * w + x] = sum / n;
        }
    }
    return out;
}

// Linear interpolation: t = 0 gives a and t = 1 gives b.
double mix(double a, double b, double t) { return a + (b - a) * t; }

struct Rgb { double r, g, b; };

Rgb mix(const Rgb& a, const Rgb& b, double t)
{
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)};
}

Rgb landColour(double lon, double lat)
{
    const Rgb forest{72, 128, 62};
    const Rgb grass{118, 156, 84};
    const Rgb sand{196, 174, 118};
    const Rgb ice{212, 220, 228};
    const Rgb tundra{142, 150, 128};
    // Green near the equator, lighter green at mid latitudes.
    Rgb c = mix(forest, grass, std::clamp((std::abs(lat) - 8.0) / 30.0, 0.0, 1.0));
    double dry = 0.0;
    for (const DryRegion& d : kDryRegions) {
        const double u = (lon - d.lon) / d.halfLon, v = (lat - d.lat) / d.halfLat;
        dry = std::max(dry, 0.7 * std::clamp((1.4 - std::sqrt(u * u + v * v)) / 1.0, 0.0, 1.0));
    }
    c = mix(c, sand, dry);
    // Tundra blends in between 55 and 65 degrees north or south.
    c = mix(c, tundra, std::clamp((std::abs(lat) - 55.0) / 10.0, 0.0, 1.0));
    const bool greenland = lon > -60.0 && lon < -15.0 && lat > 66.0;
    // Ice covers everything south of -60 and inside the Greenland box. Elsewhere it ramps from 72
    // to 78 degrees, so at 75 degrees the share is 0.5.
    const double iceShare = lat < -60.0 || greenland ? 1.0 : std::clamp((std::abs(lat) - 72.0) / 6.0, 0.0, 1.0);
    return mix(c, ice, iceShare);
}

}  // namespace

QImage worldMap(const QString& polygonFile, int pixelsPerDegree, bool brighter)
{
    // The picture spans 360 by 180 degrees, so 2 pixels per degree give 720 by 360.
    const int w = 360 * pixelsPerDegree, h = 180 * pixelsPerDegree;
    const std::vector<double> cover = landCover(readLand(polygonFile, pixelsPerDegree), w, h);
    // Land share averaged within 2 degrees. Sea reaches the full shallow colour once that share is
    // 0.4, since 0.4 * 2.5 = 1.
    const std::vector<double> shelf = blurred(cover, w, h, 2 * pixelsPerDegree);
    const Rgb deep = brighter ? Rgb{36, 84, 156} : Rgb{26, 60, 122};
    const Rgb shallow = brighter ? Rgb{74, 136, 196} : Rgb{52, 104, 164};
    const double lift = brighter ? 1.12 : 1.0;

    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // Pixels are sampled at their centres, so row 0 at 1 pixel per degree sits at latitude
        // 89.5.
        const double lat = 90.0 - (y + 0.5) / pixelsPerDegree;
        for (int x = 0; x < w; ++x) {
            const double lon = (x + 0.5) / pixelsPerDegree - 180.0;
            const size_t i = size_t(y) * w + x;
            const Rgb sea = mix(deep, shallow, std::clamp(shelf[i] * 2.5, 0.0, 1.0));
            Rgb land = landColour(lon, lat);
            land = {land.r * lift, land.g * lift, land.b * lift};
            // A darker shore line where land meets sea.
            const double shore = cover[i] > 0.0 && cover[i] < 1.0 ? 0.82 : 1.0;
            const Rgb c = mix(sea, Rgb{land.r * shore, land.g * shore, land.b * shore}, cover[i]);
            // Each channel is capped at 250, so no map pixel is pure white, even after the 1.12
            // lift.
            img.setPixel(x, y, qRgb(std::min(250, qx::toInt32(c.r)), std::min(250, qx::toInt32(c.g)), std::min(250, qx::toInt32(c.b))));
        }
    }
    return img;
}

}  // namespace resgen
