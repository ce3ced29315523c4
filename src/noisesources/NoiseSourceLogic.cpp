/*
 * Turns sky positions, map clicks and typed text into the Noise Source Track window's map pixels
 * and accepted custom positions. Every position, whatever its unit, is brought to degrees and
 * passed through mapPixel at one pixel a degree. Typed text must match a number pattern before
 * qx::readNumber reads it.
 */
#include "NoiseSourceLogic.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "Format.h"
#include "IntegerConversion.h"
#include "ObjectPosition.h"
#include "PhysicalConstants.h"

namespace noisesources {

namespace {

using qx::constants::kPi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr std::int32_t kDefaultBeam = 16;
constexpr std::int32_t kMaxBeam = 180;

// One number and nothing else but blanks around it.
bool isWholeNumber(const QString& text)
{
    // The pattern is static, so it is compiled once. Its anchors make any extra character, such as
    // a second number or a unit, fail the match.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?\\s*$"));
    return number.match(text).hasMatch();
}

std::optional<double> acceptedWithin(const QString& text, double low, double high)
{
    if (!isWholeNumber(text)) {
        return std::nullopt;
    }
    const double value = qx::readNumber(text);
    // The pattern admits large exponents, so a value that reads as infinite is refused along with
    // an out-of-range one.
    if (!std::isfinite(value) || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// The map pixel of a right ascension and declination in degrees, one pixel
// a degree: x = 360 - floor(ra), y = floor(|dec - 90|).
MapPixel mapPixel(double raDegrees, double decDegrees)
{
    MapPixel pixel;
    // An ra of 0 gives x 360, one beyond the last column; ra 359.5 gives 1.
    pixel.x = qx::toInt32(360.0 - std::floor(raDegrees));
    // Dec 90 gives row 0 and dec -90 gives 180. The absolute value folds a declination above 90
    // back: dec 100 gives row 10.
    pixel.y = qx::toInt32(std::floor(std::fabs(decDegrees - 90.0)));
    return pixel;
}

}  // namespace

Beam beamFromText(const QString& beamText)
{
    Beam beam;
    beam.size = qx::toInt32(qx::readNumber(beamText));
    // The text "200" reads as 200, which is above 180, so the beam becomes 16.
    if (beam.size <= 0 || beam.size > kMaxBeam) {
        beam.size = kDefaultBeam;
    }
    // A size of 16 gives radius 8.
    beam.radius = qx::toInt32(static_cast<double>(beam.size) / 2.0);
    return beam;
}

MapPixel markerPixel(double raRadians, double decRadians)
{
    return mapPixel(raRadians * 360.0 / kTwoPi, decRadians * 360.0 / kTwoPi);
}

double customRaRadians(double hours)
{
    return hours * 15.0 * 2.0 * kPi / 360.0;
}

double customDecRadians(double degrees)
{
    return degrees * 2.0 * kPi / 360.0;
}

MapPixel moonPixel(double raRadians, double decDegrees)
{
    return mapPixel(raRadians * 360.0 / kTwoPi, decDegrees);
}

MapPixel sunPixel(double raHours, double decDegrees)
{
    // At 15 degrees an hour, 6 h becomes 90 degrees, which is column 270.
    return mapPixel(raHours * 15.0, decDegrees);
}

std::int32_t eclipticRow(std::int32_t x)
{
    // 57.3 stands in for degrees per radian. So x 90 gives sin about 1, and floor(23.5) is 23, row
    // 113; x 270 gives floor(-23.5), which is -24, row 66.
    return 90 + qx::toInt32(std::floor(23.5 * std::sin(static_cast<double>(x) / 57.3)));
}

QString clickRightAscensionText(std::int32_t x)
{
    // The clamp comes first, so a release at x -5 gives column 0 and "24", and x 400 gives column
    // 359 and "0.07".
    const std::int32_t column = std::clamp(x, 0, kMapWidth - 1);
    const double hours = 24.0 - ObjectPosition::Round2(static_cast<double>(column) / 15.0);
    // 24 - 23.93 is 0.07000000000000028 in binary: the sum is rounded to the
    // two decimals it stands for.
    return qx::numberToText(ObjectPosition::Round2(hours));
}

QString clickDeclinationText(std::int32_t y)
{
    const std::int32_t row = std::clamp(y, 0, kMapHeight - 1);
    // y 0 gives "90" and y 179 gives "-89"; row 180 is never reached, so -90 can only be typed.
    return qx::numberToText(static_cast<double>(90 - row));
}

std::optional<double> acceptedRightAscension(const QString& text)
{
    return acceptedWithin(text, 0.0, kMaxRightAscensionHours);
}

std::optional<double> acceptedDeclination(const QString& text)
{
    // Both limits are inclusive, so "90" and "-90" are accepted.
    return acceptedWithin(text, -kMaxDeclinationDeg, kMaxDeclinationDeg);
}

}  // namespace noisesources
