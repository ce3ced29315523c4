#pragma once
// The periodic terms of the abridged ELP-2000/82 lunar theory as printed in
// Meeus, Astronomical Algorithms 2nd ed., Tables 47.A and 47.B, row for row in
// the published order. AstroMoon's fill operations copy them into the module
// arrays: Table 47.A into g_MoonCoefficients1 (D, M, Mdash, F) and
// g_MoonCoefficients2 (A = sigmaL, B = sigmaR), Table 47.B into
// g_MoonCoefficients3 (D, M, Mdash, F) and g_MoonCoefficients4 (sigmaB).

#include <cstddef>
#include <cstdint>

namespace AstroMoon {

// One row of Table 47.A, columns as printed.
struct LongitudeDistanceTerm {
    std::int32_t D;       // multiplier of the Moon's mean elongation D
    std::int32_t M;       // multiplier of the Sun's mean anomaly M
    std::int32_t Mdash;   // multiplier of the Moon's mean anomaly M'
    std::int32_t F;       // multiplier of the Moon's argument of latitude F
    std::int32_t sigmaL;  // sine coefficient in the longitude sum, 0.000001 degree
    std::int32_t sigmaR;  // cosine coefficient in the distance sum, 0.001 km
};

// One row of Table 47.B, columns as printed.
struct LatitudeTerm {
    std::int32_t D;       // multiplier of D
    std::int32_t M;       // multiplier of M
    std::int32_t Mdash;   // multiplier of M'
    std::int32_t F;       // multiplier of F
    std::int32_t sigmaB;  // sine coefficient in the latitude sum, 0.000001 degree
};

constexpr std::size_t kTable47ARowCount = 60;
constexpr std::size_t kTable47BRowCount = 60;

// Table 47.A: periodic terms for the longitude and the distance of the Moon.
//  D   M   M'  F   sigmaL    sigmaR
constexpr LongitudeDistanceTerm kTable47A[] = {
    // rows 1 to 10 (indexes 0 to 9)
    { 0,  0,  1,  0,  6288774, -20905355},
    { 2,  0, -1,  0,  1274027,  -3699111},
    { 2,  0,  0,  0,   658314,  -2955968},
    { 0,  0,  2,  0,   213618,   -569925},
    { 0,  1,  0,  0,  -185116,     48888},
    { 0,  0,  0,  2,  -114332,     -3149},
    { 2,  0, -2,  0,    58793,    246158},
    { 2, -1, -1,  0,    57066,   -152138},
    { 2,  0,  1,  0,    53322,   -170733},
    { 2, -1,  0,  0,    45758,   -204586},
    // rows 11 to 20 (indexes 10 to 19)
    { 0,  1, -1,  0,   -40923,   -129620},
    { 1,  0,  0,  0,   -34720,    108743},
    { 0,  1,  1,  0,   -30383,    104755},
    { 2,  0,  0, -2,    15327,     10321},
    { 0,  0,  1,  2,   -12528,         0},
    { 0,  0,  1, -2,    10980,     79661},
    { 4,  0, -1,  0,    10675,    -34782},
    { 0,  0,  3,  0,    10034,    -23210},
    { 4,  0, -2,  0,     8548,    -21636},
    { 2,  1, -1,  0,    -7888,     24208},
    // rows 21 to 30 (indexes 20 to 29)
    { 2,  1,  0,  0,    -6766,     30824},
    { 1,  0, -1,  0,    -5163,     -8379},
    { 1,  1,  0,  0,     4987,    -16675},
    { 2, -1,  1,  0,     4036,    -12831},
    { 2,  0,  2,  0,     3994,    -10445},
    { 4,  0,  0,  0,     3861,    -11650},
    { 2,  0, -3,  0,     3665,     14403},
    { 0,  1, -2,  0,    -2689,     -7003},
    { 2,  0, -1,  2,    -2602,         0},
    { 2, -1, -2,  0,     2390,     10056},
    // rows 31 to 40 (indexes 30 to 39)
    { 1,  0,  1,  0,    -2348,      6322},
    { 2, -2,  0,  0,     2236,     -9884},
    { 0,  1,  2,  0,    -2120,      5751},
    { 0,  2,  0,  0,    -2069,         0},
    { 2, -2, -1,  0,     2048,     -4950},
    { 2,  0,  1, -2,    -1773,      4130},
    { 2,  0,  0,  2,    -1595,         0},
    { 4, -1, -1,  0,     1215,     -3958},
    { 0,  0,  2,  2,    -1110,         0},
    { 3,  0, -1,  0,     -892,      3258},
    // rows 41 to 50 (indexes 40 to 49)
    { 2,  1,  1,  0,     -810,      2616},
    { 4, -1, -2,  0,      759,     -1897},
    { 0,  2, -1,  0,     -713,     -2117},
    { 2,  2, -1,  0,     -700,      2354},
    { 2,  1, -2,  0,      691,         0},
    { 2, -1,  0, -2,      596,         0},
    { 4,  0,  1,  0,      549,     -1423},
    { 0,  0,  4,  0,      537,     -1117},
    { 4, -1,  0,  0,      520,     -1571},
    { 1,  0, -2,  0,     -487,     -1739},
    // rows 51 to 60 (indexes 50 to 59)
    { 2,  1,  0, -2,     -399,         0},
    { 0,  0,  2, -2,     -381,     -4421},
    { 1,  1,  1,  0,      351,         0},
    { 3,  0, -2,  0,     -340,         0},
    { 4,  0, -3,  0,      330,         0},
    { 2, -1,  2,  0,      327,         0},
    { 0,  2,  1,  0,     -323,      1165},
    { 1,  1, -1,  0,      299,         0},
    { 2,  0,  3,  0,      294,         0},
    { 2,  0, -1, -2,        0,      8752},
};
static_assert(sizeof(kTable47A) / sizeof(kTable47A[0]) == kTable47ARowCount,
              "Table 47.A has 60 rows");

// Table 47.B: periodic terms for the latitude of the Moon.
//  D   M   M'  F   sigmaB
constexpr LatitudeTerm kTable47B[] = {
    // rows 1 to 10 (indexes 0 to 9)
    { 0,  0,  0,  1,  5128122},
    { 0,  0,  1,  1,   280602},
    { 0,  0,  1, -1,   277693},
    { 2,  0,  0, -1,   173237},
    { 2,  0, -1,  1,    55413},
    { 2,  0, -1, -1,    46271},
    { 2,  0,  0,  1,    32573},
    { 0,  0,  2,  1,    17198},
    { 2,  0,  1, -1,     9266},
    { 0,  0,  2, -1,     8822},
    // rows 11 to 20 (indexes 10 to 19)
    { 2, -1,  0, -1,     8216},
    { 2,  0, -2, -1,     4324},
    { 2,  0,  1,  1,     4200},
    { 2,  1,  0, -1,    -3359},
    { 2, -1, -1,  1,     2463},
    { 2, -1,  0,  1,     2211},
    { 2, -1, -1, -1,     2065},
    { 0,  1, -1, -1,    -1870},
    { 4,  0, -1, -1,     1828},
    { 0,  1,  0,  1,    -1794},
    // rows 21 to 30 (indexes 20 to 29)
    { 0,  0,  0,  3,    -1749},
    { 0,  1, -1,  1,    -1565},
    { 1,  0,  0,  1,    -1491},
    { 0,  1,  1,  1,    -1475},
    { 0,  1,  1, -1,    -1410},
    { 0,  1,  0, -1,    -1344},
    { 1,  0,  0, -1,    -1335},
    { 0,  0,  3,  1,     1107},
    { 4,  0,  0, -1,     1021},
    { 4,  0, -1,  1,      833},
    // rows 31 to 40 (indexes 30 to 39)
    { 0,  0,  1, -3,      777},
    { 4,  0, -2,  1,      671},
    { 2,  0,  0, -3,      607},
    { 2,  0,  2, -1,      596},
    { 2, -1,  1, -1,      491},
    { 2,  0, -2,  1,     -451},
    { 0,  0,  3, -1,      439},
    { 2,  0,  2,  1,      422},
    { 2,  0, -3, -1,      421},
    { 2,  1, -1,  1,     -366},
    // rows 41 to 50 (indexes 40 to 49)
    { 2,  1,  0,  1,     -351},
    { 4,  0,  0,  1,      331},
    { 2, -1,  1,  1,      315},
    { 2, -2,  0, -1,      302},
    { 0,  0,  1,  3,     -283},
    { 2,  1,  1, -1,     -229},
    { 1,  1,  0, -1,      223},
    { 1,  1,  0,  1,      223},
    { 0,  1, -2, -1,     -220},
    { 2,  1, -1, -1,     -220},
    // rows 51 to 60 (indexes 50 to 59)
    { 1,  0,  1,  1,     -185},
    { 2, -1, -2, -1,      181},
    { 0,  1,  2,  1,     -177},
    { 4,  0, -2, -1,      176},
    { 4, -1, -1, -1,      166},
    { 1,  0,  1, -1,     -164},
    { 4,  0,  1, -1,      132},
    { 1,  0, -1, -1,     -119},
    { 4, -1,  0, -1,      115},
    { 2, -2,  0,  1,      107},
};
static_assert(sizeof(kTable47B) / sizeof(kTable47B[0]) == kTable47BRowCount,
              "Table 47.B has 60 rows");

}  // namespace AstroMoon
