#pragma once
// Precession of a fixed equatorial position from one epoch to another, so
// that a catalogue position given for the equinox 1950.0 points at the
// source on the day it is tracked. Standard library only.

namespace noisesources {

// Julian Ephemeris Day of the Besselian epoch B1950.0.
// Source: Meeus, Astronomical Algorithms, 2nd ed., ch. 21.
inline constexpr double kB1950JulianEphemerisDay = 2433282.4235;

struct EquatorialRadians {
    double raRadians = 0.0;   // right ascension, 0 up to 2 pi
    double decRadians = 0.0;  // declination, -pi/2 to pi/2
};

// Returns the position referred to the mean equator and equinox of jdeTo,
// from one referred to those of jdeFrom (both Julian Ephemeris Days), by the
// rigorous method with the angles zeta, z and theta between two arbitrary
// epochs. Right ascension in 0 up to 2 pi; declination by a quadrant-safe arc
// tangent, so positions near the poles keep their precision. Proper motion
// is not applied (the noise sources have none worth counting).
// Source: Meeus, Astronomical Algorithms, 2nd ed., ch. 21, eq. 21.2 to 21.4.
EquatorialRadians precess(EquatorialRadians position, double jdeFrom, double jdeTo);

}  // namespace noisesources
