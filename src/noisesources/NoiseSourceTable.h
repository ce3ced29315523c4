#pragma once
// The sources the Noise Source Track window follows, in the order in which
// its tick tests the radio buttons. The six fixed radio sources carry their
// catalogue positions for the equinox 1950.0 (radians); the tick precesses
// them to its own instant before it turns them into azimuth and elevation,
// while their map markers are placed from these constants as they stand.

#include <cstddef>
#include <iterator>

namespace noisesources {

enum class SourceKind {
    Custom,  // the right ascension and declination the user accepted
    Fixed,   // one of the six radio sources below
    Sun,
    Moon,
};

struct Rgb {
    int red;
    int green;
    int blue;
};

struct NoiseSource {
    const char* button;  // the radio button that chooses the source
    const char* label;   // its name on the window and in the tracking line
    SourceKind kind;
    Rgb colour;          // of the name and of the map marker
    double raRadians;    // fixed sources: right ascension, equinox 1950.0
    double decRadians;   // fixed sources: declination, equinox 1950.0
};

inline constexpr NoiseSource kSources[] = {
    {"CustomButton", "Custom", SourceKind::Custom, {255, 0, 0}, 0.0, 0.0},
    // Cygnus A, 19h57m42s +40 36' (1950.0)
    {"CygButton", "Cygnus A", SourceKind::Fixed, {255, 0, 0}, 5.2259521, 0.7086037},
    // Cassiopeia A, 23h21m06s +58 33.8' (1950.0)
    {"CassButton", "Cassiopeia A", SourceKind::Fixed, {255, 0, 0}, 6.113452, 1.022123},
    // Taurus A (Crab nebula), 5h31m30s +21 58' (1950.0)
    {"TauButton", "Taurus A", SourceKind::Fixed, {255, 0, 0}, 1.4464416, 0.3833907},
    // Cold sky in Leo, 9h30m +40 00' (1950.0): its short name goes on the line
    {"ColdNButton", "Cold Sky North", SourceKind::Fixed, {0, 0, 255}, 2.4870942, 0.6981317},
    // Cold sky in Pictor, 5h30m -40 00' (1950.0)
    {"ColdSButton", "Cold Sky South", SourceKind::Fixed, {0, 0, 255}, 1.4398966, -0.6981317},
    // Sagittarius A, 17h42m29s -29 00' (1950.0)
    {"SagButton", "Sagittarius A", SourceKind::Fixed, {255, 0, 0}, 4.63594, -0.506145},
    {"SunButton", "SUN", SourceKind::Sun, {255, 120, 24}, 0.0, 0.0},
    {"MoonButton", "MOON", SourceKind::Moon, {0, 0, 0}, 0.0, 0.0},
};
static_assert(std::size(kSources) == 9, "six fixed sources, the custom position, the Sun and the Moon");

}  // namespace noisesources
