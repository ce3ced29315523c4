// The Sun's place, the horizontal place of the Sun and of fixed sky
// positions, the Sun-near-Moon test and the slant range to the Moon.

#include <cmath>
#include <cstdint>

#include "EngineConstants.h"
#include "ObjectPosition.h"

namespace ObjectPosition {

using namespace detail;

namespace {

struct Horizontal {
    double elevationDeg;
    double azimuthDeg;
};

// Returns the geocentric elevation and azimuth (degrees) at latitude phi for
// a local hour angle H and declination delta (radians).
Horizontal horizontalFromHourAngle(double phi, double H, double delta)
{
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double sinDelta = std::sin(delta);
    const double cosDelta = std::cos(delta);
    const double s = cosPhi * std::cos(H) * cosDelta + sinDelta * sinPhi;
    const double e = angleFromSine(s);
    double A = directionOrNorth(-std::sin(H) * cosDelta * cosPhi, sinDelta - sinPhi * std::sin(e));
    if (A < 0.0) {
        A = A + kTwoPi;
    }
    return Horizontal{e * kDegPerRad, A * kDegPerRad};
}

}  // namespace

// Returns a new Sun record with right ascension (radians, hours),
// declination (radians, degrees) and Greenwich hour angle (hours, -24..24)
// for a UTC instant taken as UT and as the time of the series. Series:
// van Flandern & Pulkkinen (1979), 12 terms in longitude, fixed obliquity.
SunClass SunRADEC(std::int32_t year, std::int32_t month, std::int32_t day,
                  std::int32_t hour, std::int32_t minute, std::int32_t second)
{
    SunClass sun;
    const double N = static_cast<double>(JulianDate(day, month, year));
    const double f = DayFraction(hour, minute, second);
    const double t = daysAt0h(N) + f;

    const double Lm = Convert(0.606434 + 0.03660110129 * t);  // Moon's mean longitude
    const double Ls = Convert(0.779072 + 0.00273790931 * t);  // Sun's mean longitude
    const double Gs = Convert(0.993126 + 0.0027377785 * t);   // Sun's mean anomaly
    const double Gv = Convert(0.140023 + 0.00445036173 * t);  // mean anomaly of Venus
    const double G4 = Convert(0.053856 + 0.00145561327 * t);  // mean anomaly of Mars
    const double G5 = Convert(0.056531 + 0.00023080893 * t);  // mean anomaly of Jupiter
    const double T = t / 36525.0 + 1.0;

    const double S = 6910.0 * std::sin(Gs) + 72.0 * std::sin(2.0 * Gs) - 17.0 * T * std::sin(Gs)
                     - 7.0 * std::cos(Gs - G5) + 6.0 * std::sin(Lm - Ls)
                     + 5.0 * std::sin(4.0 * Gs - 8.0 * G4 + 3.0 * G5)
                     - 5.0 * std::cos(2.0 * Gs - 2.0 * Gv) - 4.0 * std::sin(Gs - Gv)
                     + 4.0 * std::cos(4.0 * Gs - 8.0 * G4 + 3.0 * G5)
                     + 3.0 * std::sin(2.0 * Gs - 2.0 * Gv) - 3.0 * std::sin(G5)
                     - 3.0 * std::sin(2.0 * Gs - 2.0 * G5);
    const double lambda = Ls + kTwoPi * S / kArcsecPerTurn;

    const double sd = std::sin(lambda) * kSinObliquity;
    const double delta = BombProofATN(sd, std::sqrt(1.0 - std::fabs(sd) * std::fabs(sd)));
    const double cosDelta = std::cos(delta);
    double alpha = BombProofATN(std::sin(lambda) * kCosObliquity / cosDelta, std::cos(lambda) / cosDelta);
    alpha = alpha - kTwoPi * std::floor(alpha / kTwoPi);
    if (alpha < 0.0) {
        alpha = alpha + kTwoPi;
    }
    if (alpha > kTwoPi) {
        alpha = alpha - kTwoPi;
    }

    sun.SunRARadians = alpha;
    sun.SunRAHours = sun.SunRARadians / kTwoPi * 24.0;
    sun.SunDecRadians = delta;
    sun.SunDecDegrees = delta * kDegPerRad;
    sun.SunGHAHours = GST(daysAt0h(N), f) - sun.SunRAHours;
    return sun;
}

// Returns a new Sun record with the geocentric elevation and azimuth
// (degrees) at a station (degrees, West positive) for the Sun's Greenwich
// hour angle (hours) and declination (radians).
SunClass SunAzEL(double latitude, double longitude, double ghaHours, double decRadians)
{
    SunClass sun;
    const double phi = latitude * kRadPerDeg;
    const double H = (ghaHours / 24.0) * kTwoPi - longitude * kRadPerDeg;
    const Horizontal place = horizontalFromHourAngle(phi, H, decRadians);
    sun.SunELDegrees = place.elevationDeg;
    sun.SunAzDegrees = place.azimuthDeg;
    return sun;
}

// Returns a new record with the geocentric azimuth and elevation (degrees)
// of a fixed right ascension and declination (radians) at a station
// (degrees, West positive) for a UTC instant, by mean sidereal time.
StarClass StarAzEl(std::int32_t year, std::int32_t month, std::int32_t day,
                   std::int32_t hour, std::int32_t minute, std::int32_t second,
                   double latitude, double longitude, double raRadians, double decRadians)
{
    StarClass star;
    const double N = static_cast<double>(JulianDate(day, month, year));
    const double f = DayFraction(hour, minute, second);
    const double g = GST(daysAt0h(N), f);
    const double G = ((g - raRadians / kTwoPi * 24.0) / 24.0) * kTwoPi;
    const double H = G - longitude * kRadPerDeg;
    const Horizontal place = horizontalFromHourAngle(latitude * kRadPerDeg, H, decRadians);
    star.StarELDegrees = place.elevationDeg;
    star.StarAzDegrees = place.azimuthDeg;
    return star;
}

// Returns true when the right ascensions (radians) differ, across 0 h where
// shorter, by less than half the beamwidth (degrees).
bool NewMoonCheck(double moonRaRadians, double sunRaRadians, double beamwidthDeg)
{
    double d = std::fabs(moonRaRadians - sunRaRadians);
    if (d > kPi) {
        d = std::fabs(d - kTwoPi);
    }
    return d < beamwidthDeg / 114.59155902616465;  // 360 / pi: half the beamwidth in radians
}

// Returns the distance in km from a station on a sphere of radius re to a
// body at geocentric distance R (km) seen at elevation e (radians):
// sqrt(R^2 - re^2 cos^2 e) - re sin e.
double SlantRange(double rangeKm, double earthRadiusKm, double elevationRad)
{
    const double cosE = std::cos(elevationRad);
    return std::sqrt(rangeKm * rangeKm - earthRadiusKm * earthRadiusKm * cosE * cosE)
           - earthRadiusKm * std::sin(elevationRad);
}

}  // namespace ObjectPosition
