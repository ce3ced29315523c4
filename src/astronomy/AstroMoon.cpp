#include "AstroMoon.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
// each term weighted by the eccentricity factor, added in row order. The
// rows of the multiplier array are walked, never past the end of the
// partner array; an empty table adds nothing.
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
    const double A1 = additiveArgument(119.75, 131.849, a.T);
    const double A2 = additiveArgument(53.09, 479264.29, a.T);

    double sumL = periodicSum(a, g_MoonCoefficients1, g_MoonCoefficients2,
                              [](const MoonCoefficient2& c) { return c.A; }, sine);
    sumL = sumL + 3958.0 * std::sin(A1);
    sumL = sumL + 1962.0 * std::sin(a.Ldash - a.F);
    sumL = sumL + 318.0 * std::sin(A2);

    const double deltaPsi = AstroNutation::NutationInLongitude(JD);
    return MapTo0To360Range((a.LdashDeg + sumL / 1000000.0) + deltaPsi / 3600.0);
}

// Distance, km; Meeus ch. 47: Table 47.A cosine terms.
double RadiusVector(double JD)
{
    const SeriesArguments a = seriesArguments(JD);
    const double sumR = periodicSum(a, g_MoonCoefficients1, g_MoonCoefficients2,
                                    [](const MoonCoefficient2& c) { return c.B; }, cosine);
    return qx::constants::kMoonMeanDistanceKm + sumR / 1000.0;
}

// Beta, degrees; Meeus ch. 47: Table 47.B sine terms and six additive terms.
double EclipticLatitude(double JD)
{
    const SeriesArguments a = seriesArguments(JD);
    const double A1 = additiveArgument(119.75, 131.849, a.T);
    const double A3 = additiveArgument(313.45, 481266.484, a.T);

    double sumB = periodicSum(a, g_MoonCoefficients3, g_MoonCoefficients4,
                              [](std::int32_t c) { return static_cast<double>(c); }, sine);
    sumB = sumB - 2235.0 * std::sin(a.Ldash);
    sumB = sumB + 382.0 * std::sin(A3);
    sumB = sumB + 175.0 * std::sin(A1 - a.F);
    sumB = sumB + 175.0 * std::sin(A1 + a.F);
    sumB = sumB + 127.0 * std::sin(a.Ldash - a.Mdash);
    sumB = sumB - 115.0 * std::sin(a.Ldash + a.Mdash);
    return sumB / 1000000.0;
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
