#include "AstroMoon.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "AngleMultiples.h"
#include "AstroCoordinateTransformation.h"
#include "AstroEarth.h"
#include "AstroMoonTables.h"
#include "AstroNutation.h"
#include "JulianCenturies.h"
#include "PhysicalConstants.h"

namespace AstroMoon {

std::vector<MoonCoefficient1> g_MoonCoefficients1;
std::vector<MoonCoefficient2> g_MoonCoefficients2;
std::vector<MoonCoefficient1> g_MoonCoefficients3;
std::vector<std::int32_t> g_MoonCoefficients4;

namespace {

using AstroCoordinateTransformation::DegreesToradians;
using AstroCoordinateTransformation::MapTo0To360Range;
using qx::astro::centuriesFromJ2000;

// The arguments every series needs, in radians, with the eccentricity factor
// and its square; Meeus ch. 47.
struct SeriesArguments {
    double LdashDeg;  // mean longitude L', degrees as MeanLongitude returns it
    double Ldash;     // L', radians
    double D;         // mean elongation, radians
    double M;         // Sun's mean anomaly, radians
    double Mdash;     // Moon's mean anomaly M', radians
    double F;         // argument of latitude, radians
    double E;         // eccentricity factor
    double E2;        // its square
    double T;         // Julian centuries from J2000.0
};

// Returns the fundamental arguments of the lunar series for the Julian Day JD.
SeriesArguments seriesArguments(double JD)
{
    SeriesArguments a;
    a.LdashDeg = MeanLongitude(JD);
    a.Ldash = DegreesToradians(a.LdashDeg);
    a.D = DegreesToradians(MeanElongation(JD));
    a.M = DegreesToradians(AstroEarth::SunMeanAnomaly(JD));
    a.Mdash = DegreesToradians(MeanAnomaly(JD));
    a.F = DegreesToradians(ArgumentOfLatitude(JD));
    a.E = AstroEarth::Eccentricity(JD);
    a.E2 = a.E * a.E;
    a.T = centuriesFromJ2000(JD);
    return a;
}

// Returns the argument of a term in radians, the products added in order.
double termArgument(const MoonCoefficient1& r, const SeriesArguments& a)
{
    return ((r.D * a.D + r.M * a.M) + r.Mdash * a.Mdash) + r.F * a.F;
}

// Applies the eccentricity factor: E for a term with M = +-1, E squared for
// M = +-2, nothing otherwise (exact comparisons of the whole-number multiplier).
double withEccentricity(double term, double multiplierM, const SeriesArguments& a)
{
    if (multiplierM == 1.0 || multiplierM == -1.0) {
        return term * a.E;
    }
    if (multiplierM == 2.0 || multiplierM == -2.0) {
        return term * a.E2;
    }
    return term;
}

// The largest multiplier of D, M, M' or F in Tables 47.A and 47.B.
constexpr int kMostTableMultiple = 4;

// The multiples of D, M, M' and F at one instant, up to the tables' largest.
struct SeriesMultiples {
    explicit SeriesMultiples(const SeriesArguments& a)
        : D(a.D, kMostTableMultiple),
          M(a.M, kMostTableMultiple),
          Mdash(a.Mdash, kMostTableMultiple),
          F(a.F, kMostTableMultiple)
    {
    }
    qx::astro::AngleMultiples D;
    qx::astro::AngleMultiples M;
    qx::astro::AngleMultiples Mdash;
    qx::astro::AngleMultiples F;
};

// True, with k set, when the multiplier m is a whole number within the
// multiples filled; false for anything else (k then unset).
bool tableMultiple(double m, int& k)
{
    if (!(m >= -kMostTableMultiple && m <= kMostTableMultiple)) {
        return false;
    }
    k = static_cast<int>(m);
    return k == m;
}

// Returns the sine and cosine of a term's argument: from the multiples,
// combined in the order D, M, M', F of the argument, when the row's
// multipliers are whole numbers within them; else from its argument directly.
qx::astro::SinCos termSinCos(const MoonCoefficient1& r, const SeriesArguments& a, const SeriesMultiples& m)
{
    int kD = 0;
    int kM = 0;
    int kMdash = 0;
    int kF = 0;
    if (tableMultiple(r.D, kD) && tableMultiple(r.M, kM) && tableMultiple(r.Mdash, kMdash)
        && tableMultiple(r.F, kF)) {
        using qx::astro::addAngles;
        return addAngles(addAngles(addAngles(m.D[kD], m.M[kM]), m.Mdash[kMdash]), m.F[kF]);
    }
    const double theta = termArgument(r, a);
    return qx::astro::SinCos{std::sin(theta), std::cos(theta)};
}

// The two sums of Table 47.A: longitude (sine terms, 0.000001 degree) and
// distance (cosine terms, 0.001 km).
struct LongitudeDistanceSums {
    double L = 0.0;
    double R = 0.0;
};

// Returns both sums of Table 47.A, each term weighted by the eccentricity
// factor and added in row order; the rows of array 1 are walked, never past
// the end of array 2. Sines and cosines from the multiples.
LongitudeDistanceSums longitudeDistanceSums(const SeriesArguments& a)
{
    const SeriesMultiples m(a);
    const std::size_t rows = std::min(g_MoonCoefficients1.size(), g_MoonCoefficients2.size());
    LongitudeDistanceSums sums;
    for (std::size_t i = 0; i < rows; ++i) {
        const MoonCoefficient1& r = g_MoonCoefficients1[i];
        const MoonCoefficient2& c = g_MoonCoefficients2[i];
        const qx::astro::SinCos v = termSinCos(r, a, m);
        sums.L = sums.L + withEccentricity(c.A * v.sin, r.M, a);
        sums.R = sums.R + withEccentricity(c.B * v.cos, r.M, a);
    }
    return sums;
}

// Returns the sum of Table 47.B (0.000001 degree), as above.
double latitudeSum(const SeriesArguments& a)
{
    const SeriesMultiples m(a);
    const std::size_t rows = std::min(g_MoonCoefficients3.size(), g_MoonCoefficients4.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < rows; ++i) {
        const MoonCoefficient1& r = g_MoonCoefficients3[i];
        const double term = static_cast<double>(g_MoonCoefficients4[i]) * termSinCos(r, a, m).sin;
        sum = sum + withEccentricity(term, r.M, a);
    }
    return sum;
}

// The two periodic functions of the series, as plain functions: the sine
// and the cosine of an angle in radians.
double sine(double x)
{
    return std::sin(x);
}

// Returns the cosine of x (radians).
double cosine(double x)
{
    return std::cos(x);
}

// Returns the sum of coefficient * trig(argument) over the rows of a series,
// each term weighted by the eccentricity factor, added in row order, with a
// call of trig per term. The rows of the multiplier array are walked, never
// past the end of the partner array; an empty table adds nothing.
template <typename Coefficients, typename CoefficientOf>
double periodicSum(const SeriesArguments& a, const std::vector<MoonCoefficient1>& multipliers,
                   const Coefficients& coefficients, CoefficientOf coefficientOf, double (*trig)(double))
{
    const std::size_t rows = std::min(multipliers.size(), coefficients.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < rows; ++i) {
        const MoonCoefficient1& r = multipliers[i];
        sum = sum + withEccentricity(coefficientOf(coefficients[i]) * trig(termArgument(r, a)), r.M, a);
    }
    return sum;
}

// Returns an additive-term angle (constant + rate * T, degrees) in radians.
double additiveArgument(double constantDeg, double rateDegPerCentury, double T)
{
    return DegreesToradians(MapTo0To360Range(constantDeg + rateDegPerCentury * T));
}

// Returns the polynomial of a mean element, evaluated left to right and
// reduced into 0 to 360: constant + rate*T, then + c2*T^2, + T^3/d3, + T^4/d4
// (the sign of a T^3 or T^4 term is carried by its divisor).
double meanElement(double JD, double constant, double rate, double c2, double d3, double d4)
{
    const double T = centuriesFromJ2000(JD);
    const double T2 = T * T;
    const double T3 = T2 * T;
    const double T4 = T3 * T;
    return MapTo0To360Range((((constant + rate * T) + c2 * T2) + T3 / d3) + T4 / d4);
}

// Returns lambda, degrees 0 to 360: the sum of the sine terms of Table 47.A
// (0.000001 degree), then the three additive terms (Venus, Jupiter,
// flattening of the Earth), then the nutation in longitude deltaPsi
// (arcseconds). Meeus ch. 47.
double longitudeFrom(const SeriesArguments& a, double tableSum, double deltaPsi)
{
    const double A1 = additiveArgument(119.75, 131.849, a.T);
    const double A2 = additiveArgument(53.09, 479264.29, a.T);
    double sumL = tableSum;
    sumL = sumL + 3958.0 * std::sin(A1);
    sumL = sumL + 1962.0 * std::sin(a.Ldash - a.F);
    sumL = sumL + 318.0 * std::sin(A2);
    return MapTo0To360Range((a.LdashDeg + sumL / 1000000.0) + deltaPsi / 3600.0);
}

// Returns the distance, km, from the sum of the cosine terms of Table 47.A
// (0.001 km). Meeus ch. 47.
double distanceFrom(double tableSum)
{
    return qx::constants::kMoonMeanDistanceKm + tableSum / 1000.0;
}

// Returns beta, degrees: the sum of Table 47.B (0.000001 degree), then the
// six additive terms. Meeus ch. 47.
double latitudeFrom(const SeriesArguments& a, double tableSum)
{
    const double A1 = additiveArgument(119.75, 131.849, a.T);
    const double A3 = additiveArgument(313.45, 481266.484, a.T);
    double sumB = tableSum;
    sumB = sumB - 2235.0 * std::sin(a.Ldash);
    sumB = sumB + 382.0 * std::sin(A3);
    sumB = sumB + 175.0 * std::sin(A1 - a.F);
    sumB = sumB + 175.0 * std::sin(A1 + a.F);
    sumB = sumB + 127.0 * std::sin(a.Ldash - a.Mdash);
    sumB = sumB - 115.0 * std::sin(a.Ldash + a.Mdash);
    return sumB / 1000000.0;
}

// Returns the argument multipliers of a printed row as a new record.
template <typename Row>
MoonCoefficient1 argumentsOf(const Row& row)
{
    return MoonCoefficient1{static_cast<double>(row.D), static_cast<double>(row.M),
                            static_cast<double>(row.Mdash), static_cast<double>(row.F)};
}

// Replaces the contents of a module array by one element per printed row.
template <typename Table, typename Array, typename Convert>
void fillFrom(const Table& table, Array& array, Convert convert)
{
    array.clear();
    for (const auto& row : table) {
        array.push_back(convert(row));
    }
}

}  // namespace

// Table 47.A arguments into array 1.
void fillg_MoonCoefficients1()
{
    fillFrom(kTable47A, g_MoonCoefficients1, argumentsOf<LongitudeDistanceTerm>);
}

// Table 47.A coefficients into array 2.
void fillg_MoonCoefficients2()
{
    fillFrom(kTable47A, g_MoonCoefficients2, [](const LongitudeDistanceTerm& row) {
        return MoonCoefficient2{static_cast<double>(row.sigmaL), static_cast<double>(row.sigmaR)};
    });
}

// Table 47.B arguments into array 3.
void fillg_MoonCoefficients3()
{
    fillFrom(kTable47B, g_MoonCoefficients3, argumentsOf<LatitudeTerm>);
}

// Table 47.B latitude coefficients into array 4.
void fillg_MoonCoefficients4()
{
    fillFrom(kTable47B, g_MoonCoefficients4, [](const LatitudeTerm& row) { return row.sigmaB; });
}

// L', degrees; Meeus eq. 47.1.
double MeanLongitude(double JD)
{
    return meanElement(JD, 218.3164477, 481267.88123421, -0.0015786, 538841.0, -65194000.0);
}

// D, degrees; Meeus eq. 47.2.
double MeanElongation(double JD)
{
    return meanElement(JD, 297.8501921, 445267.1114034, -0.0018819, 545868.0, -113065000.0);
}

// M', degrees; Meeus eq. 47.4.
double MeanAnomaly(double JD)
{
    return meanElement(JD, 134.9633964, 477198.8675055, 0.0087414, 69699.0, -14712000.0);
}

// F, degrees; Meeus eq. 47.5.
double ArgumentOfLatitude(double JD)
{
    return meanElement(JD, 93.272095, 483202.0175233, -0.0036539, -3526000.0, 863310000.0);
}

// Omega, degrees; Meeus eq. 47.7.
double MeanLongitudeAscendingNode(double JD)
{
    return meanElement(JD, 125.0445479, -1934.1362891, 0.0020754, 467441.0, -60616000.0);
}

// Lambda, degrees; Meeus ch. 47: Table 47.A sine terms, three additive terms
// (Venus, Jupiter, flattening of the Earth) and the nutation in longitude.
double EclipticLongitude(double JD)
{
    const SeriesArguments a = seriesArguments(JD);
    const double sumL = longitudeDistanceSums(a).L;
    return longitudeFrom(a, sumL, AstroNutation::NutationInLongitude(JD));
}

// Distance, km; Meeus ch. 47: Table 47.A cosine terms.
double RadiusVector(double JD)
{
    return distanceFrom(longitudeDistanceSums(seriesArguments(JD)).R);
}

// Beta, degrees; Meeus ch. 47: Table 47.B sine terms and six additive terms.
double EclipticLatitude(double JD)
{
    const SeriesArguments a = seriesArguments(JD);
    return latitudeFrom(a, latitudeSum(a));
}

// Lambda, beta and the distance in one pass over the arguments; Meeus ch. 47.
ApparentPlace ApparentPlaceAt(double JD, double deltaPsi)
{
    const SeriesArguments a = seriesArguments(JD);
    const LongitudeDistanceSums sums = longitudeDistanceSums(a);
    return ApparentPlace{longitudeFrom(a, sums.L, deltaPsi), latitudeFrom(a, latitudeSum(a)),
                         distanceFrom(sums.R)};
}

// The same, each term's sine or cosine taken of its own argument.
ApparentPlace ApparentPlaceTermByTerm(double JD, double deltaPsi)
{
    const SeriesArguments a = seriesArguments(JD);
    const double sumL = periodicSum(a, g_MoonCoefficients1, g_MoonCoefficients2,
                                    [](const MoonCoefficient2& c) { return c.A; }, sine);
    const double sumR = periodicSum(a, g_MoonCoefficients1, g_MoonCoefficients2,
                                    [](const MoonCoefficient2& c) { return c.B; }, cosine);
    const double sumB = periodicSum(a, g_MoonCoefficients3, g_MoonCoefficients4,
                                    [](std::int32_t c) { return static_cast<double>(c); }, sine);
    return ApparentPlace{longitudeFrom(a, sumL, deltaPsi), latitudeFrom(a, sumB), distanceFrom(sumR)};
}

// Horizontal parallax, degrees; Meeus ch. 47 (sin pi = 6378.14 / distance).
double RadiusVectorToHorizontalParallax(double RadiusVector)
{
    if (!(RadiusVector >= qx::constants::kEarthRadiusParallaxKm)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return AstroCoordinateTransformation::RadiansToDegrees(
        std::asin(qx::constants::kEarthRadiusParallaxKm / RadiusVector));
}

}  // namespace AstroMoon
