#pragma once
// The Moon footprint map of the World Map windows: a world map on which every
// place where the Moon is below the horizon is darkened, with the Moon-phase
// icon at the point below the Moon, a yellow disc at the point below the Sun,
// the home and DX icons and, on request, a red dot for every listed station.
//
// A plain function of its inputs: no widget, no clock, no global state.
//
// Map geometry: equirectangular, k pixels per degree (2 on the large map, 1
// on the normal one), 360 k x 180 k pixels, North up, Greenwich at column
// 180 k, both side edges on the 180 degree meridian. Latitudes North
// positive and longitudes WEST positive, in degrees.
//
// Degrees and radians convert with 57.3 degrees per radian throughout (not
// 180 / pi): the map's footprint is defined with that factor.

#include <QImage>
#include <QVector>

#include <array>

namespace FootprintMap {

// The ten numbers one map is drawn from.
struct Inputs {
    double moonGHADeg = 0.0;     // West longitude of the point below the Moon, 0 to below 360
    double moonDecDeg = 0.0;     // latitude of the point below the Moon
    double moonRangeKm = 0.0;    // from the Earth's centre
    double moonAgeDays = 0.0;    // days since New Moon
    double sunDecDeg = 0.0;      // latitude of the point below the Sun
    double sunGHAHours = 0.0;    // -24 to 24; times 15 the West longitude below the Sun
    double homeLatitude = 0.0;
    double homeLongitude = 0.0;  // West positive
    double dxLatitude = 0.0;
    double dxLongitude = 0.0;    // West positive
};

// What differs between the large and the normal map.
struct MapStyle {
    int pixelsPerDegree;  // k
    int darkGrey;         // G: a darkened pixel keeps (255 - G) / 255 of its colour
    int dotOffsetX;       // a station dot's left edge from the station's x
    bool dotsUnderMarkers;  // dots drawn before the Moon, Sun, home and DX
};

inline constexpr MapStyle kLargeMap{2, 128, 1, true};
inline constexpr MapStyle kNormalMap{1, 50, -1, false};

// The icons drawn on the map (white already transparent). A missing icon
// (nullptr or a null image) is left out.
struct Icons {
    std::array<const QImage*, 8> phases{};  // p6000 .. p6007
    const QImage* home = nullptr;
    const QImage* dx = nullptr;
};

// The finished map: a new Format_RGB32 picture of 360 k x 180 k pixels.
// baseMap is drawn at its own size at the top-left corner; when it is
// missing, a plain sea with a 30 degree grid stands in. Station i (1 up to
// the last index of both arrays) gets a dot while plotall is set, unless its
// latitude and longitude are both 0 (an entry without a position).
QImage PlotMapandDetails(const Inputs& inputs, const MapStyle& style, const QImage* baseMap, const Icons& icons,
                         bool plotall, const QVector<double>& latitudes, const QVector<double>& longitudes);

// Map column in degrees of a West longitude: 180 - lambda below 180, else
// 540 - lambda (0 to 360 for -180 <= lambda < 540).
double mapColumn(double westLongitudeDeg);
// Map row in degrees of a latitude: |phi - 90|, 0 at the North Pole.
double mapRow(double latitudeDeg);

// Index 0 .. 7 of the Moon-phase icon for an age in days (0 around New Moon,
// 4 around Full Moon).
int phaseIcon(double ageDays);

// A colour channel (0 .. 255) under a mask pixel painted with grey G.
int darkenedChannel(int channel, int grey);

// The plain stand-in for a base map that cannot be loaded.
QImage fallbackBaseMap(int pixelsPerDegree);

}  // namespace FootprintMap
