#include "RadioSkyMap.h"

#include <QPainter>

#include "ObjectPosition.h"

namespace noisesources {

namespace {

constexpr int kGridStep = 30;
constexpr int kSunDiameter = 12;
constexpr int kSunRadius = 6;

// The outline of the oval in a w x h box whose top-left pixel is (left, top).
// With a one-pixel pen Qt strokes one pixel wider than the box it is given.
void strokeOval(QPainter& painter, int left, int top, int w, int h)
{
    painter.drawEllipse(QRect(left, top, w - 1, h - 1));
}

}  // namespace

SkyObjects skyObjectsAt(const QDateTime& utc)
{
    const QDate date = utc.date();
    const QTime time = utc.time();
    SkyObjects sky;
    const MoonClass moon = ObjectPosition::MoonCalc(date.day(), date.month(), date.year(), time.hour(),
                                                    time.minute(), time.second(), 0.0, 0.0, 0.0, 0.0, 144);
    sky.moonRaRadians = moon.RAradians;
    sky.moonDecDegrees = moon.MoonDecDegrees;
    const SunClass sun = ObjectPosition::SunRADEC(date.year(), date.month(), date.day(), time.hour(),
                                                  time.minute(), time.second());
    sky.sunRaHours = sun.SunRAHours;
    sky.sunDecDegrees = sun.SunDecDegrees;
    return sky;
}

QImage drawRadioSkyMap(QSize size, const QImage* background, const SkyObjects& sky, Beam beam)
{
    QImage map(size, QImage::Format_RGB32);
    map.fill(Qt::black);
    QPainter painter(&map);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (background != nullptr && !background->isNull()) {
        painter.drawImage(0, 0, *background);
    }

    // Grid: every 2 hours of right ascension and every 30 degrees of
    // declination; the last lines (x 360, y 180) lie just outside the map.
    painter.setPen(kGridColour);
    for (int x = kGridStep; x <= kMapWidth; x += kGridStep) {
        painter.drawLine(x, 0, x, kMapHeight);
    }
    for (int y = kGridStep; y <= kMapHeight; y += kGridStep) {
        painter.drawLine(0, y, kMapWidth, y);
    }
    painter.end();

    // Ecliptic.
    for (int x = 0; x < kMapWidth; ++x) {
        const int y = eclipticRow(x);
        if (map.valid(x, y)) {
            map.setPixelColor(x, y, kEclipticColour);
        }
    }

    // Moon: its centre and the beam circle around it.
    const MapPixel moon = moonPixel(sky.moonRaRadians, sky.moonDecDegrees);
    if (map.valid(moon.x, moon.y)) {
        map.setPixelColor(moon.x, moon.y, kMoonColour);
    }
    drawBeamCircle(map, moon, beam, kMoonColour);

    // Sun: a filled disc and its copy across the side.
    const MapPixel sun = sunPixel(sky.sunRaHours, sky.sunDecDegrees);
    painter.begin(&map);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSunColour);
    painter.drawEllipse(QRect(sun.x - kSunRadius, sun.y - kSunRadius, kSunDiameter, kSunDiameter));
    const int copyLeft = sun.x < 180 ? sun.x + 354 : sun.x - 366;
    painter.drawEllipse(QRect(copyLeft, sun.y - kSunRadius, kSunDiameter, kSunDiameter));
    painter.end();
    return map;
}

void drawNarrowBeamMark(QImage& map, MapPixel centre, const QColor& colour)
{
    // Each pixel of the 7 x 7 square by its squared distance from the
    // centre: the 3 x 3 square (up to 2), the dark ring (4, 5), the light
    // ring (8 to 13); the four corners (18) are left as they are.
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const int distance = dx * dx + dy * dy;
            if (!map.valid(centre.x + dx, centre.y + dy) || distance > 13) {
                continue;
            }
            const QColor& ink = distance <= 2 ? colour : distance <= 5 ? kNarrowBeamDark : kNarrowBeamLight;
            map.setPixelColor(centre.x + dx, centre.y + dy, ink);
        }
    }
}

void drawBeamCircle(QImage& map, MapPixel centre, Beam beam, const QColor& colour)
{
    const MapPixel copy{centre.x < 180 ? centre.x + kMapWidth : centre.x - kMapWidth, centre.y};
    if (beam.size < kNarrowestBeamCircle) {
        drawNarrowBeamMark(map, centre, colour);
        drawNarrowBeamMark(map, copy, colour);
        return;
    }
    QPainter painter(&map);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    const int left = centre.x - beam.radius;
    const int top = centre.y - beam.radius;
    strokeOval(painter, left, top, beam.size, beam.size);
    strokeOval(painter, copy.x - beam.radius, top, beam.size, beam.size);
}

}  // namespace noisesources
