#pragma once
// The Moon record: one new record per ObjectPosition::MoonCalc call, owned
// by the caller. Angles in degrees unless the name says radians; latitudes
// North positive, longitudes West positive; azimuth from North through East.

#include <cstdint>

struct MoonClass {
    double MoonAge = 0.0;                 // days since New Moon at 0h UT of the date, 0 to below 29.53
    double DaysSincePerigee = 0.0;        // whole days since the last noon-sampled perigee, 0 to 29
    std::int32_t SkyTemp = 0;             // sky temperature behind the Moon at the band, K
    double dBPathLoss = 0.0;              // path loss relative to a Moon distance of 356410 km, dB
    double MNRdB = 0.0;                   // loss from the polarisation offset, dB, 0 to 25
    double TotalPol = 0.0;                // polarisation offset home - DX, whole degrees, -90 to 90
    double AzHome = 0.0;                  // topocentric azimuth at the home station, 0 to below 360
    double ElHome = 0.0;                  // topocentric elevation at the home station, -90 to 90
    double AzDX = 0.0;                    // topocentric azimuth at the DX station, 0 to below 360
    double ELDX = 0.0;                    // topocentric elevation at the DX station, -90 to 90
    double GHA = 0.0;                     // geocentric Greenwich hour angle, 0 to below 360
    double MoonDecDegrees = 0.0;          // geocentric declination
    double DGR = 0.0;                     // degradation at the band: path loss plus sky-noise penalty, dB
    double Range = 0.0;                   // geocentric distance, km
    double RAradians = 0.0;               // geocentric right ascension, radians, 0 to below 2 pi
    double MoonGHAtopocentric = 0.0;      // Greenwich hour angle seen from home, 0 to below 360
    double MoonLHAtopocentric = 0.0;      // local hour angle seen from home, 0 to 360
    double MoonDecTopocentric = 0.0;      // declination seen from home
    double MoonLibrationLongTopo = 0.0;   // libration in longitude seen from home (0 while libration is off)
    double MoonLibrationLatTopo = 0.0;    // libration in latitude seen from home (0 while libration is off)
    double DXMoonLibrationLatTopo = 0.0;  // libration in latitude seen from DX (0 while libration is off)
    double DXMoonLibrationLongTopo = 0.0; // libration in longitude seen from DX (0 while libration is off)
};
