#include "AstroNutation.h"

#include <cmath>
#include <cstdint>
#include <iterator>

#include "AngleMultiples.h"
#include "AstroCoordinateTransformation.h"
#include "AstroNutationTable.h"
#include "JulianCenturies.h"
#include "PhysicalConstants.h"

namespace AstroNutation {

std::vector<NutationCoefficient> G_NutationCoefficients;

namespace {

using AstroCoordinateTransformation::DegreesToradians;
using AstroCoordinateTransformation::DMSToDegrees;
using AstroCoordinateTransformation::MapTo0To360Range;

// The fundamental arguments of the IAU 1980 nutation, degrees in 0 to 360.
struct FundamentalArguments {
    double D;      // mean elongation of the Moon from the Sun
    double M;      // mean anomaly of the Sun
    double Mprime; // mean anomaly of the Moon
    double F;      // argument of latitude of the Moon
    double Omega;  // longitude of the ascending node of the Moon's mean orbit
};

// Returns the fundamental arguments for T Julian centuries from J2000.0;
// Meeus ch. 22, each polynomial evaluated left to right, then reduced.
FundamentalArguments fundamentalArguments(double T)
{
    const double T2 = T * T;
    const double T3 = T2 * T;
    FundamentalArguments a;
    a.D = MapTo0To360Range(((297.85036 + 445267.11148 * T) - 0.0019142 * T2) + T3 / 189474.0);
    a.M = MapTo0To360Range(((357.52772 + 35999.05034 * T) - 0.0001603 * T2) - T3 / 300000.0);
    a.Mprime = MapTo0To360Range(((134.96298 + 477198.867398 * T) + 0.0086972 * T2) + T3 / 56250.0);
    a.F = MapTo0To360Range(((93.27191 + 483202.017538 * T) - 0.0036825 * T2) + T3 / 327270.0);
    a.Omega = MapTo0To360Range(((125.04452 - 1934.136261 * T) + 0.0020708 * T2) + T3 / 450000.0);
    return a;
}

// Returns the argument of one term in radians; the five products are added
// left to right and the sum is not reduced.
double termArgument(const NutationCoefficient& r, const FundamentalArguments& a)
{
    const double argument = static_cast<double>(r.D) * a.D + static_cast<double>(r.M) * a.M
                            + static_cast<double>(r.Mprime) * a.Mprime
                            + static_cast<double>(r.F) * a.F
                            + static_cast<double>(r.omega) * a.Omega;
    return DegreesToradians(argument);
}

// The largest multiplier of an argument in Table 22.A.
constexpr int kMostTableMultiple = 3;

// Sets k to the multiplier m and returns true when it lies within the
// multiples filled.
bool tableMultiple(std::int32_t m, int& k)
{
    k = static_cast<int>(m);
    return -kMostTableMultiple <= m && m <= kMostTableMultiple;
}

// The multiples of the five fundamental arguments (radians) at one instant.
struct ArgumentMultiples {
    explicit ArgumentMultiples(const FundamentalArguments& a)
        : D(DegreesToradians(a.D), kMostTableMultiple),
          M(DegreesToradians(a.M), kMostTableMultiple),
          Mprime(DegreesToradians(a.Mprime), kMostTableMultiple),
          F(DegreesToradians(a.F), kMostTableMultiple),
          Omega(DegreesToradians(a.Omega), kMostTableMultiple)
    {
    }
    qx::astro::AngleMultiples D;
    qx::astro::AngleMultiples M;
    qx::astro::AngleMultiples Mprime;
    qx::astro::AngleMultiples F;
    qx::astro::AngleMultiples Omega;
};

// Returns the sine and cosine of a term's argument: from the multiples,
// combined in the order D, M, M', F, Omega of the argument, when the
// multipliers lie within them; else from the argument directly.
qx::astro::SinCos termSinCos(const NutationCoefficient& r, const FundamentalArguments& a,
                             const ArgumentMultiples& m)
{
    int kD = 0;
    int kM = 0;
    int kMprime = 0;
    int kF = 0;
    int kOmega = 0;
    if (tableMultiple(r.D, kD) && tableMultiple(r.M, kM) && tableMultiple(r.Mprime, kMprime)
        && tableMultiple(r.F, kF) && tableMultiple(r.omega, kOmega)) {
        using qx::astro::addAngles;
        return addAngles(addAngles(addAngles(addAngles(m.D[kD], m.M[kM]), m.Mprime[kMprime]), m.F[kF]),
                         m.Omega[kOmega]);
    }
    const double argument = termArgument(r, a);
    return qx::astro::SinCos{std::sin(argument), std::cos(argument)};
}

// Returns the term's contribution, arcseconds: (constant + perCentury * T)
// * trig * 0.0001, in that order.
double termValue(std::int32_t constant, double perCentury, double T, double trig)
{
    return ((constant + perCentury * T) * trig) * 0.0001;
}

}  // namespace

// Both sums over the table, terms added in row order; Meeus ch. 22.
Nutation NutationAt(double JD)
{
    const double T = qx::astro::centuriesFromJ2000(JD);
    const FundamentalArguments a = fundamentalArguments(T);
    const ArgumentMultiples m(a);
    Nutation n;
    for (const NutationCoefficient& r : G_NutationCoefficients) {
        const qx::astro::SinCos v = termSinCos(r, a, m);
        n.longitude = n.longitude + termValue(r.sincoeff1, r.sincoeff2, T, v.sin);
        n.obliquity = n.obliquity + termValue(r.coscoeff1, r.coscoeff2, T, v.cos);
    }
    return n;
}

// The same with a call of sin and cos per term; Meeus ch. 22.
Nutation NutationTermByTerm(double JD)
{
    const double T = qx::astro::centuriesFromJ2000(JD);
    const FundamentalArguments a = fundamentalArguments(T);
    Nutation n;
    for (const NutationCoefficient& r : G_NutationCoefficients) {
        const double argument = termArgument(r, a);
        n.longitude = n.longitude + termValue(r.sincoeff1, r.sincoeff2, T, std::sin(argument));
        n.obliquity = n.obliquity + termValue(r.coscoeff1, r.coscoeff2, T, std::cos(argument));
    }
    return n;
}


// Copies Table 22.A into the module array, one record per row.
void fillG_NutationCoefficients()
{
    G_NutationCoefficients.assign(std::begin(kTable22A), std::end(kTable22A));
}

// Delta-psi, arcseconds; Meeus ch. 22, Table 22.A sine terms.
double NutationInLongitude(double JD)
{
    return NutationAt(JD).longitude;
}

// Delta-epsilon, arcseconds; Meeus ch. 22, Table 22.A cosine terms.
double NutationInObliquity(double JD)
{
    return NutationAt(JD).obliquity;
}

// Epsilon-0, degrees; Meeus ch. 22, eq. 22.3, U in units of 10000 Julian years.
double MeanObliquityOfEcliptic(double JD)
{
    const double U = (JD - qx::constants::kJ2000JulianDay) / (100.0 * qx::constants::kDaysPerJulianCentury);
    const double U2 = U * U;
    const double U3 = U2 * U;
    const double U4 = U3 * U;
    const double U5 = U4 * U;
    const double U6 = U5 * U;
    const double U7 = U6 * U;
    const double U8 = U7 * U;
    const double U9 = U8 * U;
    const double U10 = U9 * U;
    return DMSToDegrees(23.0, 26.0, 21.448) - DMSToDegrees(0.0, 0.0, 4680.93) * U
           - DMSToDegrees(0.0, 0.0, 1.55) * U2 + DMSToDegrees(0.0, 0.0, 1999.25) * U3
           - DMSToDegrees(0.0, 0.0, 51.38) * U4 - DMSToDegrees(0.0, 0.0, 249.67) * U5
           - DMSToDegrees(0.0, 0.0, 39.05) * U6 + DMSToDegrees(0.0, 0.0, 7.12) * U7
           + DMSToDegrees(0.0, 0.0, 27.87) * U8 + DMSToDegrees(0.0, 0.0, 5.79) * U9
           + DMSToDegrees(0.0, 0.0, 2.45) * U10;
}

}  // namespace AstroNutation
