#pragma once
// A pair of coordinates; from AstroCoordinateTransformation::Ecliptic2Equatorial
// the right ascension (X, hours) and the declination (Y, degrees).

struct Astro2DCoordinate {
    double X = 0.0;  // first coordinate (right ascension, hours)
    double Y = 0.0;  // second coordinate (declination, degrees)
};
