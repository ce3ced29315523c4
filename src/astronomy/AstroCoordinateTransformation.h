#pragma once
// Angle and time conversions and the ecliptic-to-equatorial transformation
// used throughout the astronomy library. Angles are degrees at every
// interface and radians inside a computation; right ascension is in hours.

#include "Astro2DCoordinate.h"

namespace AstroCoordinateTransformation {

// Returns x (degrees) in radians: x * pi / 180.
double DegreesToradians(double x);

// Returns x (radians) in degrees: x * 180 / pi.
double RadiansToDegrees(double x);

// Returns x (radians) in hours of angle: x * 12 / pi.
double RadiansToHours(double x);

// Returns x (hours of angle) in radians: x * pi / 12.
double HoursToRadians(double x);

// Returns x (degrees) in hours of angle: x / 15.
double DegreesToHours(double x);

// Returns the angle x (degrees) brought into 0 to 360 inclusive by whole
// turns: a negative x comes into [0, 360), an x above 360 into (0, 360], and
// x within [0, 360] is returned unchanged (so 360 stays 360 and 720 gives 360).
// NaN or an infinite x gives NaN. Exact for any finite x (fmod).
double MapTo0To360Range(double x);

// Returns the time x (hours) brought into 0 to 24 inclusive by whole days, by
// the same rule as MapTo0To360Range (24 stays 24, 48 gives 24; NaN or an
// infinite x gives NaN).
double MapTo0To24Range(double x);

// Returns (degrees + minutes / 60) + seconds / 3600, in degrees. No sign
// handling: a negative angle carries its sign on every part.
double DMSToDegrees(double degrees, double minutes, double seconds);

// Returns the equatorial position of an ecliptic one: lambda (ecliptic
// longitude), beta (ecliptic latitude) and epsilon (obliquity of the
// ecliptic), all degrees. X is the right ascension in hours, 0 up to but not
// including 24; Y the declination in degrees.
// Source: Meeus, Astronomical Algorithms 2nd ed., ch. 13 (eq. 13.3, 13.4).
Astro2DCoordinate Ecliptic2Equatorial(double lambda, double beta, double epsilon);

}  // namespace AstroCoordinateTransformation
