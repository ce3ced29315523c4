// The radio-sky map: 360 x 180 pixels in right ascension and declination,
// 24 h at the left edge, 0 h at the right, +90 degrees at the top, the way
// the Noise Source Track window maps it (column c holds right ascension
// 360 - c to 361 - c degrees, row r declination 90 - r down to 89 - r).
//
// The brightness comes from a simple model of the galactic radio emission
// at metre wavelengths: a thin and a thick disc along the galactic plane, the
// bright central bulge towards Sagittarius A, a faint halo, the North Polar
// Spur, and the strong discrete sources as small Gaussian spots.
#include "ResGen.h"

#include "IntegerConversion.h"

#include <algorithm>
#include <cmath>

namespace resgen {
namespace {

constexpr double kDeg = 3.141592653589793 / 180.0;

// J2000 north galactic pole and the galactic longitude of the north
// celestial pole (IAU 1958 system, precessed to J2000; Hipparcos vol. 1, 1.5.3).
constexpr double kPoleRaDeg = 192.85948;
constexpr double kPoleDecDeg = 27.12825;
constexpr double kNcpLonDeg = 122.93192;

struct Galactic { double lDeg, bDeg; };

Galactic toGalactic(double raDeg, double decDeg)
{
    const double a = (raDeg - kPoleRaDeg) * kDeg, d = decDeg * kDeg, dp = kPoleDecDeg * kDeg;
    const double sinB = std::sin(d) * std::sin(dp) + std::cos(d) * std::cos(dp) * std::cos(a);
    const double y = std::cos(d) * std::sin(a);
    const double x = std::sin(d) * std::cos(dp) - std::cos(d) * std::sin(dp) * std::cos(a);
    double l = kNcpLonDeg - std::atan2(y, x) / kDeg;
    l = std::fmod(l + 720.0, 360.0);
    return {l, std::asin(std::clamp(sinB, -1.0, 1.0)) / kDeg};
}

// Angle in degrees between two directions given in degrees.
double separationDeg(double ra1, double dec1, double ra2, double dec2)
{
    const double c = std::sin(dec1 * kDeg) * std::sin(dec2 * kDeg)
                   + std::cos(dec1 * kDeg) * std::cos(dec2 * kDeg) * std::cos((ra1 - ra2) * kDeg);
    return std::acos(std::clamp(c, -1.0, 1.0)) / kDeg;
}

// Strong discrete radio sources (positions J2000, rounded).
struct Source {
    const char* name;
    double raDeg, decDeg;
    double peak;       // model units at the centre
    double widthDeg;   // Gaussian sigma
};

constexpr Source kSources[] = {
    {"Cassiopeia A", 350.85, 58.81, 900.0, 1.3},
    {"Cygnus A", 299.87, 40.73, 800.0, 1.3},
    {"Taurus A", 83.63, 22.01, 700.0, 1.3},
    {"Virgo A", 187.71, 12.39, 200.0, 1.3},
    {"Centaurus A", 201.37, -43.02, 260.0, 2.0},
    {"Large Magellanic Cloud", 80.9, -69.8, 60.0, 3.5},
};

// Sky brightness in model units (about a kelvin scale at 150 MHz / 10).
double skyModel(double raDeg, double decDeg)
{
    const Galactic g = toGalactic(raDeg, decDeg);
    const double l = g.lDeg > 180.0 ? g.lDeg - 360.0 : g.lDeg;  // -180 .. 180
    const double absB = std::abs(g.bDeg);
    const double inner = std::exp(-(l / 60.0) * (l / 60.0));
    const double cygnusX = std::exp(-((l - 80.0) / 12.0) * ((l - 80.0) / 12.0));

    double t = 14.0;                                                         // extragalactic floor
    t += 200.0 * std::exp(-absB / 3.0) * (0.20 + 0.80 * inner + 0.35 * cygnusX); // thin disc
    t += 60.0 * std::exp(-absB / 12.0) * (0.25 + 0.75 * inner);                  // thick disc
    t += 22.0 * std::exp(-absB / 30.0) * (0.5 + 0.5 * std::cos(l * kDeg));       // halo
    t += 600.0 * std::exp(-(l * l + 1.6 * g.bDeg * g.bDeg) / (2.0 * 5.0 * 5.0)); // bulge
    // North Polar Spur: a ring of radius 58 degrees about l = 329, b = 17.5.
    const double spur = separationDeg(g.lDeg, g.bDeg, 329.0, 17.5);
    t += (g.bDeg > 0.0 ? 30.0 : 6.0) * std::exp(-((spur - 58.0) / 6.0) * ((spur - 58.0) / 6.0));
    for (const Source& s : kSources) {
        const double d = separationDeg(raDeg, decDeg, s.raDeg, s.decDeg) / s.widthDeg;
        t += s.peak * std::exp(-0.5 * d * d);
    }
    return t;
}

// Dark navy through blue, purple, red and orange to pale yellow: brightness
// rises at every step, so "bright on the map" means "bright in the radio sky".
struct Stop { double at; int r, g, b; };
constexpr Stop kPalette[] = {
    {0.00, 8, 8, 40},
    {0.22, 26, 38, 132},
    {0.42, 118, 40, 150},
    {0.60, 212, 52, 54},
    {0.80, 250, 140, 32},
    {1.00, 255, 230, 130},
};

QRgb paletteColour(double v)
{
    v = std::clamp(v, 0.0, 1.0);
    for (size_t i = 1; i < std::size(kPalette); ++i) {
        const Stop& a = kPalette[i - 1];
        const Stop& b = kPalette[i];
        if (v <= b.at) {
            const double t = (v - a.at) / (b.at - a.at);
            return qRgb(qx::toInt32(a.r + (b.r - a.r) * t + 0.5), qx::toInt32(a.g + (b.g - a.g) * t + 0.5),
                        qx::toInt32(a.b + (b.b - a.b) * t + 0.5));
        }
    }
    return qRgb(kPalette[5].r, kPalette[5].g, kPalette[5].b);
}

}  // namespace

QImage radioSky()
{
    constexpr int kW = 360, kH = 180, kSub = 3;
    constexpr double kFloor = 16.0, kTop = 900.0;
    QImage img(kW, kH, QImage::Format_RGB32);
    for (int row = 0; row < kH; ++row) {
        for (int col = 0; col < kW; ++col) {
            double sum = 0.0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const double ra = 361.0 - (col + (sx + 0.5) / kSub);
                    const double dec = 90.0 - (row + (sy + 0.5) / kSub);
                    sum += std::log(std::max(skyModel(ra, dec), kFloor) / kFloor) / std::log(kTop / kFloor);
                }
            }
            img.setPixel(col, row, paletteColour(sum / (kSub * kSub)));
        }
    }
    return img;
}

}  // namespace resgen
