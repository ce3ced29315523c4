#pragma once
// The Sun record. ObjectPosition::SunRADEC fills the first five fields,
// ObjectPosition::SunAzEL the last two, each on a new record of its own;
// the fields an operation does not set stay 0.

struct SunClass {
    double SunRARadians = 0.0;   // right ascension, radians, 0 to 2 pi
    double SunDecRadians = 0.0;  // declination, radians
    double SunRAHours = 0.0;     // right ascension, hours, 0 to 24
    double SunGHAHours = 0.0;    // Greenwich hour angle, hours, -24 to +24, not reduced
    double SunDecDegrees = 0.0;  // declination, degrees
    double SunELDegrees = 0.0;   // elevation at a station (geocentric), degrees
    double SunAzDegrees = 0.0;   // azimuth at a station, degrees, 0 to below 360
};
