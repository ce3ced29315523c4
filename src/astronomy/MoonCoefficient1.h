#pragma once
// The argument of one periodic term of the abridged ELP-2000/82 lunar series
// (Meeus, Astronomical Algorithms 2nd ed., Tables 47.A and 47.B): the term's
// argument is D*D + M*M + Mdash*M' + F*F. Whole numbers held as double.

struct MoonCoefficient1 {
    double D = 0.0;      // multiplier of the Moon's mean elongation D
    double M = 0.0;      // multiplier of the Sun's mean anomaly M
    double Mdash = 0.0;  // multiplier of the Moon's mean anomaly M'
    double F = 0.0;      // multiplier of the Moon's argument of latitude F
};
