#pragma once
// The radio-sky map as a picture: background, grid, ecliptic, the Moon with
// a circle as wide as the antenna beam, and the Sun; and the tracked
// source's marker drawn over it. No widget: the window keeps the picture and
// copies it onto its canvas.
//
// Pictures are 32 bits per pixel, so every colour lands exactly as given.

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QSize>

#include "NoiseSourceLogic.h"

namespace noisesources {

// Where the map puts the Moon and the Sun at one instant.
struct SkyObjects {
    double moonRaRadians = 0.0;   // 0 up to 2 pi
    double moonDecDegrees = 0.0;
    double sunRaHours = 0.0;      // 0 up to 24
    double sunDecDegrees = 0.0;
};

// The Moon's and the Sun's positions for a UTC instant (whole seconds), from
// the position engine.
SkyObjects skyObjectsAt(const QDateTime& utc);

// Colours of the map's elements.
inline const QColor kGridColour(128, 128, 128);
inline const QColor kEclipticColour(128, 255, 140);
inline const QColor kMoonColour(255, 255, 255);
inline const QColor kSunColour(255, 255, 0);

// A new map picture of the given size (the canvas's), in this order: the
// background unscaled at (0, 0) (black where there is none), the grid every
// 30 pixels, the ecliptic one pixel per column, the Moon's centre pixel and
// beam circle with its copy across the map's side, the Sun's 12-pixel disc
// with its copy. Drawing outside the picture is clipped.
QImage drawRadioSkyMap(QSize size, const QImage* background, const SkyObjects& sky, Beam beam);

// The outline of a beam-sized circle centred on a map pixel, in the given
// colour, plus its copy 360 pixels to the right (x < 180) or to the left
// (x >= 180), so a circle crossing one side of the map shows on the other.
// A beam under kNarrowestBeamCircle pixels across would be a dot nobody
// sees: it is drawn as the narrow-beam mark instead (drawNarrowBeamMark),
// and so is its copy, so a mark crossing a side shows on the other.
void drawBeamCircle(QImage& map, MapPixel centre, Beam beam, const QColor& colour);

// The narrowest beam drawn as a circle, in pixels.
constexpr int kNarrowestBeamCircle = 3;

// The narrow-beam mark, 7 pixels across: a 3 x 3 square in the mark's own
// colour, ringed by a dark ring and that by a light one, so one of the two
// stands out from any map under it (the dark one on the bright blobs of the
// strong sources, the light one on the dark sky), and drawing it again at
// the same place changes nothing. Parts outside the map are left out.
void drawNarrowBeamMark(QImage& map, MapPixel centre, const QColor& colour);
inline const QColor kNarrowBeamDark(0, 0, 0);
inline const QColor kNarrowBeamLight(255, 255, 255);

}  // namespace noisesources
