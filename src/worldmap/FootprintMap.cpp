#include "FootprintMap.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "IntegerConversion.h"
#include "PhysicalConstants.h"

namespace FootprintMap {

namespace {

// The map's own conversion factor, both ways (see the header).
constexpr double kDegreesPerRadian = 57.3;
// Beyond this |cos H| a row counts as all dark or all bright: a visible span
// or a dark gap narrower than about 0.81 degrees of hour angle is none.
constexpr double kHorizonThreshold = 0.9999;
// Icons and the Sun disc stand with their top-left corner this far left of
// and above their point.
constexpr int kMarkerOffset = 5;
constexpr int kSunDiscSize = 10;
constexpr int kStationDotSize = 2;

constexpr QRgb kStationDotColour = qRgb(255, 0, 0);
constexpr QRgb kSunColour = qRgb(255, 255, 0);

// The fallback base map: an even sea with a grid every 30 degrees.
constexpr QRgb kFallbackSea = qRgb(46, 84, 138);
constexpr QRgb kFallbackGrid = qRgb(104, 140, 190);
constexpr int kFallbackGridDegrees = 30;

// Moon-phase icon by age: from (inclusive) up to (exclusive) days; any other
// age (around New Moon, or not a number) takes icon 0.
struct PhaseBand {
    double fromDays;
    double toDays;
    int icon;
};
constexpr PhaseBand kPhaseBands[] = {
    {2.0, 5.7, 1}, {5.7, 9.4, 2}, {9.4, 13.1, 3}, {13.1, 16.8, 4},
    {16.8, 20.5, 5}, {20.5, 24.2, 6}, {24.2, 28.0, 7},
};
static_assert(std::size(kPhaseBands) == 7, "seven bands besides New Moon's");

// A drawing position; 64 bits so that offsets added to a saturated
// coordinate never overflow.
struct Point {
    std::int64_t x;
    std::int64_t y;
};

// The picture being drawn and its mask: one byte per pixel, 0 where the
// picture is left as drawn, else the grey the pixel was painted with.
class MaskedPicture {
public:
    MaskedPicture(QImage picture, int grey)
        : image_(std::move(picture)), width_(image_.width()), height_(image_.height()),
          mask_(std::size_t(width_) * std::size_t(height_), 0), grey_(std::uint8_t(grey))
    {
    }

    int width() const { return width_; }
    int height() const { return height_; }

    // A mask line on row y from column a to column b, both included.
    void maskLine(std::int64_t y, std::int64_t a, std::int64_t b)
    {
        if (y < 0 || y >= height_) {
            return;
        }
        const std::int64_t from = std::max<std::int64_t>(std::min(a, b), 0);
        const std::int64_t to = std::min<std::int64_t>(std::max(a, b), width_ - 1);
        if (from > to) {
            return;
        }
        std::uint8_t* row = mask_.data() + std::size_t(y) * std::size_t(width_);
        std::fill(row + from, row + to + 1, grey_);
    }

    // A filled oval in the box of that size with its top-left corner at
    // `corner`; a 2 x 2 box fills its four pixels.
    void fillOval(Point corner, int w, int h, QRgb colour)
    {
        const double rx = w / 2.0;
        const double ry = h / 2.0;
        for (int j = 0; j < h; ++j) {
            const std::int64_t y = corner.y + j;
            if (y < 0 || y >= height_) {
                continue;
            }
            const double dy = (j + 0.5 - ry) / ry;
            auto* line = reinterpret_cast<QRgb*>(image_.scanLine(int(y)));
            for (int i = 0; i < w; ++i) {
                const std::int64_t x = corner.x + i;
                const double dx = (i + 0.5 - rx) / rx;
                if (x >= 0 && x < width_ && dx * dx + dy * dy <= 1.0) {
                    line[x] = colour;
                }
            }
        }
    }

    // An icon at its own size with its top-left corner at `corner`, its
    // transparent pixels letting the map show through.
    void drawIcon(Point corner, const QImage& icon)
    {
        for (int j = 0; j < icon.height(); ++j) {
            const std::int64_t y = corner.y + j;
            if (y < 0 || y >= height_) {
                continue;
            }
            const auto* source = reinterpret_cast<const QRgb*>(icon.constScanLine(j));
            auto* line = reinterpret_cast<QRgb*>(image_.scanLine(int(y)));
            for (int i = 0; i < icon.width(); ++i) {
                const std::int64_t x = corner.x + i;
                if (x < 0 || x >= width_) {
                    continue;
                }
                line[x] = over(source[i], line[x]);
            }
        }
    }

    // The picture with every painted mask pixel darkened toward black.
    QImage composed()
    {
        for (int y = 0; y < height_; ++y) {
            const std::uint8_t* maskRow = mask_.data() + std::size_t(y) * std::size_t(width_);
            auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
            for (int x = 0; x < width_; ++x) {
                if (maskRow[x] != 0) {
                    const QRgb p = line[x];
                    line[x] = qRgb(darkenedChannel(qRed(p), maskRow[x]), darkenedChannel(qGreen(p), maskRow[x]),
                                   darkenedChannel(qBlue(p), maskRow[x]));
                }
            }
        }
        return std::move(image_);
    }

private:
    // A premultiplied source pixel over an opaque one.
    static QRgb over(QRgb source, QRgb destination)
    {
        const int alpha = qAlpha(source);
        if (alpha == 255) {
            return source;
        }
        if (alpha == 0) {
            return destination;
        }
        const int keep = 255 - alpha;
        const auto blend = [keep](int s, int d) { return s + (d * keep + 127) / 255; };
        return qRgb(blend(qRed(source), qRed(destination)), blend(qGreen(source), qGreen(destination)),
                    blend(qBlue(source), qBlue(destination)));
    }

    QImage image_;
    int width_;
    int height_;
    std::vector<std::uint8_t> mask_;
    std::uint8_t grey_;
};

// The working picture: the base map (or its stand-in) on a map-sized picture.
QImage startingPicture(const QImage* baseMap, int k)
{
    const QSize size(360 * k, 180 * k);
    if (baseMap == nullptr || baseMap->isNull()) {
        return fallbackBaseMap(k);
    }
    if (baseMap->size() == size) {
        QImage picture = baseMap->convertToFormat(QImage::Format_RGB32);
        picture.detach();  // never draw into the caller's picture
        return picture;
    }
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.drawImage(0, 0, *baseMap);
    return picture;
}

// Where a marker at latitude phi, West longitude lambda stands: both map
// coordinates snapped to whole degrees, then scaled.
Point markerPoint(double latitudeDeg, double westLongitudeDeg, int k)
{
    return {std::int64_t(qx::toInt32(std::floor(mapColumn(westLongitudeDeg)) * k)),
            std::int64_t(qx::toInt32(std::floor(mapRow(latitudeDeg)) * k))};
}

// The x of a marker's second drawing, one map width to the right or left.
std::int64_t copyX(std::int64_t x, int k)
{
    return x < 180 * k ? x + 360 * k : x - 360 * k;
}

// Every marker is drawn twice: where it stands and one map width away, so
// one near the 180 degree meridian shows at both side edges.
template <class Draw>
void drawTwice(Point p, const Draw& draw, int k)
{
    draw(p);
    draw({copyX(p.x, k), p.y});
}

void drawFootprint(MaskedPicture& drawing, const Inputs& in, int k)
{
    const double declination = in.moonDecDeg / kDegreesPerRadian;
    const double s = std::sin(declination);
    const double t = std::cos(declination);
    // Sine of the Moon's horizontal parallax.
    const double c = qx::constants::kEarthRadiusKm / in.moonRangeKm;
    const int fullWidth = 360 * k;
    // Rows phi = -90 .. 90 in steps of 1 / k (exact in binary for k = 1, 2).
    for (int i = 0; i <= 180 * k; ++i) {
        const double latitude = -90.0 + double(i) / k;
        const double latitudeRad = latitude / kDegreesPerRadian;
        const double cosH = (c - s * std::sin(latitudeRad)) / (t * std::cos(latitudeRad));
        const std::int64_t y = qx::toInt32(mapRow(latitude) * k);
        if (std::fabs(cosH) > kHorizonThreshold) {
            if (cosH > 0.0) {
                drawing.maskLine(y, 0, fullWidth);  // the Moon is down along the whole row
            }
            continue;
        }
        const double hourAngle = std::acos(cosH) * kDegreesPerRadian;
        const auto intoRange = [](double lambda) {
            if (lambda > 360.0) {
                lambda -= 360.0;
            }
            if (lambda < 0.0) {
                lambda += 360.0;
            }
            return lambda;
        };
        // The Moon is up from West longitude lambda2 to lambda1, eastward on
        // the map from x1 to x2.
        const double x1 = mapColumn(intoRange(in.moonGHADeg + hourAngle));
        const double x2 = mapColumn(intoRange(in.moonGHADeg - hourAngle));
        if (x2 < x1) {
            drawing.maskLine(y, qx::toInt32(x2 * k), qx::toInt32(x1 * k));
        } else {
            drawing.maskLine(y, 0, qx::toInt32(x1 * k));
            drawing.maskLine(y, qx::toInt32(x2 * k), fullWidth);
        }
    }
}

void drawStationDots(MaskedPicture& drawing, const MapStyle& style, const QVector<double>& latitudes,
                     const QVector<double>& longitudes)
{
    const int k = style.pixelsPerDegree;
    const qsizetype last = std::min(latitudes.size(), longitudes.size()) - 1;
    for (qsizetype i = 1; i <= last; ++i) {
        const double latitude = latitudes[i];
        const double longitude = longitudes[i];
        if (latitude == 0.0 && longitude == 0.0) {
            continue;  // no position: comment lines, lines without a locator, empty entries
        }
        const Point p = markerPoint(latitude, longitude, k);
        drawTwice({p.x + style.dotOffsetX, p.y - 1},
                  [&drawing](Point q) { drawing.fillOval(q, kStationDotSize, kStationDotSize, kStationDotColour); }, k);
    }
}

void drawIconAt(MaskedPicture& drawing, const QImage* icon, double latitude, double westLongitude, int k)
{
    if (icon == nullptr || icon->isNull()) {
        return;
    }
    const QImage premultiplied = icon->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const Point p = markerPoint(latitude, westLongitude, k);
    drawTwice({p.x - kMarkerOffset, p.y - kMarkerOffset},
              [&drawing, &premultiplied](Point q) { drawing.drawIcon(q, premultiplied); }, k);
}

void drawMarkers(MaskedPicture& drawing, const Inputs& in, const Icons& icons, int k)
{
    drawIconAt(drawing, icons.phases[std::size_t(phaseIcon(in.moonAgeDays))], in.moonDecDeg, in.moonGHADeg, k);
    const Point sun = markerPoint(in.sunDecDeg, in.sunGHAHours * 15.0, k);
    drawTwice({sun.x - kMarkerOffset, sun.y - kMarkerOffset},
              [&drawing](Point q) { drawing.fillOval(q, kSunDiscSize, kSunDiscSize, kSunColour); }, k);
    drawIconAt(drawing, icons.home, in.homeLatitude, in.homeLongitude, k);
    drawIconAt(drawing, icons.dx, in.dxLatitude, in.dxLongitude, k);
}

}  // namespace

double mapColumn(double westLongitudeDeg)
{
    return westLongitudeDeg < 180.0 ? 180.0 - westLongitudeDeg : 540.0 - westLongitudeDeg;
}

double mapRow(double latitudeDeg)
{
    return std::fabs(latitudeDeg - 90.0);
}

int phaseIcon(double ageDays)
{
    for (const PhaseBand& band : kPhaseBands) {
        if (ageDays >= band.fromDays && ageDays < band.toDays) {
            return band.icon;
        }
    }
    return 0;
}

int darkenedChannel(int channel, int grey)
{
    return (channel * (255 - grey) + 127) / 255;
}

QImage fallbackBaseMap(int pixelsPerDegree)
{
    const int k = pixelsPerDegree;
    QImage map(360 * k, 180 * k, QImage::Format_RGB32);
    map.fill(kFallbackSea);
    const int step = kFallbackGridDegrees * k;
    for (int y = 0; y < map.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(map.scanLine(y));
        for (int x = 0; x < map.width(); ++x) {
            if (x % step == 0 || y % step == 0) {
                line[x] = kFallbackGrid;
            }
        }
    }
    return map;
}

QImage PlotMapandDetails(const Inputs& inputs, const MapStyle& style, const QImage* baseMap, const Icons& icons,
                         bool plotall, const QVector<double>& latitudes, const QVector<double>& longitudes)
{
    const int k = style.pixelsPerDegree;
    MaskedPicture drawing(startingPicture(baseMap, k), style.darkGrey);
    drawFootprint(drawing, inputs, k);
    if (plotall && style.dotsUnderMarkers) {
        drawStationDots(drawing, style, latitudes, longitudes);
    }
    drawMarkers(drawing, inputs, icons, k);
    if (plotall && !style.dotsUnderMarkers) {
        drawStationDots(drawing, style, latitudes, longitudes);
    }
    return drawing.composed();
}

}  // namespace FootprintMap
