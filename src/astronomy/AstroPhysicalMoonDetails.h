#pragma once
// Libration of the Moon and position angle of its axis, all in degrees
// (Meeus, Astronomical Algorithms 2nd ed., ch. 53). A topocentric record keeps
// the geocentric ldash, bdash, ldash2 and bdash2; only l, b and P carry the
// observer's corrections.

struct AstroPhysicalMoonDetails {
    double ldash = 0.0;   // optical libration in longitude l', above -180, at most +180
    double bdash = 0.0;   // optical libration in latitude b'
    double ldash2 = 0.0;  // physical libration in longitude l''
    double bdash2 = 0.0;  // physical libration in latitude b''
    double l = 0.0;       // total libration in longitude l' + l'' (+ topocentric correction)
    double b = 0.0;       // total libration in latitude b' + b'' (+ topocentric correction)
    double P = 0.0;       // position angle of the axis of rotation (+ topocentric correction)
};
