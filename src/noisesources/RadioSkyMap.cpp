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
// A box under two pixels wide or high would be empty for Qt: it gets one
// pixel, so a narrow beam still shows where it points.
void strokeOval(QPainter& painter, int left, int top, int w, int h)
{
    if (w < 2 || h < 2) {
        painter.drawPoint(left, top);
        return;
    }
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

void drawBeamCircle(QImage& map, MapPixel centre, Beam beam, const QColor& colour)
{
    QPainter painter(&map);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    const int left = centre.x - beam.radius;
    const int top = centre.y - beam.radius;
    strokeOval(painter, left, top, beam.size, beam.size);
    const int copyLeft = centre.x < 180 ? left + kMapWidth : left - kMapWidth;
    strokeOval(painter, copyLeft, top, beam.size, beam.size);
}

}  // namespace noisesources
