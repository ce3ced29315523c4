#pragma once
// The coefficients of one term of Table 47.A (Meeus, Astronomical Algorithms
// 2nd ed.). Whole numbers held as double.

struct MoonCoefficient2 {
    double A = 0.0;  // sine coefficient in the longitude sum, 0.000001 degree
    double B = 0.0;  // cosine coefficient in the distance sum, 0.001 km
};
