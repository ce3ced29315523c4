#pragma once
// The Noise Source Track window's rules that need no widget: the beam size
// read from the beam label, the map pixel of a sky position, the ecliptic
// curve, the values a click on the map writes, and which typed custom
// positions are accepted.
//
// The radio-sky map is one pixel per degree, 360 x 180: right ascension 24 h
// at column 0 falling to 0 h at column 360 (one beyond the last column),
// declination +90 at row 0 to -90 at row 180 (one beyond the last row).

#include <QString>

#include <cstdint>
#include <optional>

namespace noisesources {

// The map's size in pixels.
inline constexpr int kMapWidth = 360;
inline constexpr int kMapHeight = 180;

// Accepted ranges of the custom position.
inline constexpr double kMaxRightAscensionHours = 24.0;
inline constexpr double kMaxDeclinationDeg = 90.0;

// The antenna beam on the map: size (pixels = degrees) and radius.
struct Beam {
    std::int32_t size = 16;
    std::int32_t radius = 8;
};

// The beam of a beam label's text: the number it starts with, made an Int32
// by the program's one rule; 0 or less, above 180, or no number gives 16.
// The radius is half the size, made an Int32 the same way.
Beam beamFromText(const QString& beamText);

struct MapPixel {
    std::int32_t x = 0;  // column, 0 at the left edge
    std::int32_t y = 0;  // row, 0 at the top edge
};

// The map pixel of a right ascension and declination in radians:
// x = 360 - floor(ra * 360 / 2 pi), y = floor(|dec * 360 / 2 pi - 90|).
MapPixel markerPixel(double raRadians, double decRadians);

// A typed right ascension (hours) in radians, multiplied out in the order
// hours * 15 * 2 * pi / 360 (so 1 h lands on column 346, as it always has).
double customRaRadians(double hours);
// A typed declination (degrees) in radians: degrees * 2 * pi / 360.
double customDecRadians(double degrees);

// The Moon's map pixel from its right ascension (radians) and declination
// (degrees).
MapPixel moonPixel(double raRadians, double decDegrees);
// The Sun's map pixel from its right ascension (hours) and declination (degrees).
MapPixel sunPixel(double raHours, double decDegrees);

// Row of the ecliptic at a map column: 90 + floor(23.5 sin(x / 57.3)), the
// sine approximation of the ecliptic the map has always drawn.
std::int32_t eclipticRow(std::int32_t x);

// The custom position a release on the map writes. A release outside the
// map is taken at the nearest map pixel (x 0..359, y 0..179).
// Right ascension: 24 - Round2(x / 15) hours, with at most two decimals
// (x = 7 writes "23.53", x = 359 "0.07"); declination: 90 - y, a whole number.
QString clickRightAscensionText(std::int32_t x);
QString clickDeclinationText(std::int32_t y);

// The value of a typed custom position when it is acceptable: the whole
// text (blanks around it allowed) is one number, read as qx::readNumber
// reads it ("." or "," as the decimal separator, an exponent allowed), and
// it lies within 0 to 24 hours or -90 to 90 degrees. Otherwise nothing.
std::optional<double> acceptedRightAscension(const QString& text);
std::optional<double> acceptedDeclination(const QString& text);

}  // namespace noisesources
