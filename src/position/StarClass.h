#pragma once
// Azimuth and elevation of a fixed right ascension and declination at a
// station, made new by each ObjectPosition::StarAzEl call.

struct StarClass {
    double StarAzDegrees = 0.0;  // azimuth, degrees, 0 to below 360, North through East
    double StarELDegrees = 0.0;  // geocentric elevation, degrees, no refraction
};
