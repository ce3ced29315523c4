// The Moon's geocentric place from the low-precision series of
// T. C. van Flandern and K. F. Pulkkinen, "Low-precision formulae for
// planetary positions", Astrophysical Journal Supplement 41 (1979) 391:
// eight mean arguments linear in time, 55 terms in longitude, 38 in latitude
// and 29 in distance, and a fixed obliquity.

#include <cmath>
#include <cstddef>

#include "EngineConstants.h"
#include "ObjectPosition.h"
#include "PhysicalConstants.h"

namespace ObjectPosition {

using namespace detail;

namespace {

// Mean arguments in radians at t days from J2000.0.
struct MeanArguments {
    double Lm;    // Moon's mean longitude
    double Gm;    // Moon's mean anomaly
    double Fm;    // Moon's argument of latitude
    double D;     // Moon's mean elongation from the Sun
    double Node;  // longitude of the Moon's ascending node
    double Ls;    // Sun's mean longitude
    double Gs;    // Sun's mean anomaly
    double Lv;    // mean longitude of Venus
};

// Each argument as a + b t revolutions (a in revolutions, b per day).
MeanArguments meanArguments(double t)
{
    MeanArguments m{};
    m.Lm = Convert(0.606434 + 0.03660110129 * t);
    m.Gm = Convert(0.374897 + 0.03629164709 * t);
    m.Fm = Convert(0.259091 + 0.0367481952 * t);
    m.D = Convert(0.827362 + 0.03386319198 * t);
    m.Node = Convert(0.347343 + -0.00014709391 * t);
    m.Ls = Convert(0.779072 + 0.00273790931 * t);
    m.Gs = Convert(0.993126 + 0.0027377785 * t);
    m.Lv = Convert(0.505498 + 0.00445046867 * t);
    return m;
}

enum class Fn { Sin, Cos };

// One periodic term: coefficient (times T1 where timesT1 is set), sine or
// cosine, and whole-number multipliers of the mean arguments. The argument
// is summed in the order Gm, Fm, D, Gs, Ls, Lv, Node, which is the order in
// which every argument of the published tables is written.
struct Term {
    double coefficient;
    bool timesT1;
    Fn fn;
    int gm, fm, d, gs, ls, lv, node;
};

// Returns the term's argument in radians (not reduced to one turn): the
// multiples of the mean arguments added in the order Gm, Fm, D, Gs, Ls, Lv,
// Node, skipping those the term does not use.
double argumentOf(const Term& term, const MeanArguments& m)
{
    const int multipliers[] = {term.gm, term.fm, term.d, term.gs, term.ls, term.lv, term.node};
    const double values[] = {m.Gm, m.Fm, m.D, m.Gs, m.Ls, m.Lv, m.Node};
    double argument = 0.0;
    bool first = true;
    for (std::size_t i = 0; i < 7; ++i) {
        if (multipliers[i] == 0) {
            continue;
        }
        const double part = multipliers[i] == 1 ? values[i] : multipliers[i] * values[i];
        if (first) {
            argument = part;
            first = false;
        } else {
            argument = argument + part;
        }
    }
    return argument;
}

// Returns start plus the terms from index `from` up to (not including) `to`,
// each coefficient (times T1 where marked) times the sine or cosine of its
// argument, added one after the other in table order. Units of the table.
template <std::size_t Count>
double sumTerms(const Term (&terms)[Count], const MeanArguments& m, double t1, double start,
                std::size_t from, std::size_t to)
{
    double sum = start;
    for (std::size_t i = from; i < to && i < Count; ++i) {
        const Term& term = terms[i];
        const double coefficient = term.timesT1 ? term.coefficient * t1 : term.coefficient;
        const double argument = argumentOf(term, m);
        const double value = term.fn == Fn::Sin ? std::sin(argument) : std::cos(argument);
        sum = sum + coefficient * value;
    }
    return sum;
}

constexpr Fn S = Fn::Sin;
constexpr Fn C = Fn::Cos;

// Longitude, arcseconds.       coef  T1?  fn  Gm Fm  D Gs Ls  Lv Node
constexpr Term kLongitudeTerms[] = {
    {22640, false, S, 1, 0, 0, 0, 0, 0, 0},    // 1
    {-4586, false, S, 1, 0, -2, 0, 0, 0, 0},
    {2370, false, S, 0, 0, 2, 0, 0, 0, 0},
    {769, false, S, 2, 0, 0, 0, 0, 0, 0},
    {-668, false, S, 0, 0, 0, 1, 0, 0, 0},
    {-412, false, S, 0, 2, 0, 0, 0, 0, 0},
    {-212, false, S, 2, 0, -2, 0, 0, 0, 0},
    {-206, false, S, 1, 0, -2, 1, 0, 0, 0},
    {192, false, S, 1, 0, 2, 0, 0, 0, 0},
    {165, false, S, 0, 0, 2, -1, 0, 0, 0},
    {148, false, S, 1, 0, 0, -1, 0, 0, 0},      // 11
    {-125, false, S, 0, 0, 1, 0, 0, 0, 0},
    {-110, false, S, 1, 0, 0, 1, 0, 0, 0},
    {-55, false, S, 0, 2, -2, 0, 0, 0, 0},
    {-45, false, S, 1, 2, 0, 0, 0, 0, 0},
    {40, false, S, 1, -2, 0, 0, 0, 0, 0},
    {-38, false, S, 1, 0, -4, 0, 0, 0, 0},
    {36, false, S, 3, 0, 0, 0, 0, 0, 0},
    {-31, false, S, 2, 0, -4, 0, 0, 0, 0},
    {28, false, S, 1, 0, -2, -1, 0, 0, 0},
    {-24, false, S, 0, 0, 2, 1, 0, 0, 0},       // 21
    {19, false, S, 1, 0, -1, 0, 0, 0, 0},
    {18, false, S, 0, 0, 1, 1, 0, 0, 0},
    {15, false, S, 1, 0, 2, -1, 0, 0, 0},
    {14, false, S, 2, 0, 2, 0, 0, 0, 0},
    {14, false, S, 0, 0, 4, 0, 0, 0, 0},
    {-13, false, S, 3, 0, -2, 0, 0, 0, 0},
    {-11, false, S, 1, 0, 0, 0, 16, -18, 0},
    {10, false, S, 2, 0, 0, -1, 0, 0, 0},
    {9, false, S, 1, -2, -2, 0, 0, 0, 0},
    {9, false, C, 1, 0, 0, 0, 16, -18, 0},      // 31
    {-9, false, S, 2, 0, -2, 1, 0, 0, 0},
    {-8, false, S, 1, 0, 1, 0, 0, 0, 0},
    {8, false, S, 0, 0, 2, -2, 0, 0, 0},
    {-8, false, S, 2, 0, 0, 1, 0, 0, 0},
    {-7, false, S, 0, 0, 0, 2, 0, 0, 0},
    {-7, false, S, 1, 0, -2, 2, 0, 0, 0},
    {7, false, S, 0, 0, 0, 0, 0, 0, 1},
    {-6, false, S, 1, -2, 2, 0, 0, 0, 0},
    {-6, false, S, 0, 2, 2, 0, 0, 0, 0},
    {-4, false, S, 1, 0, -4, 1, 0, 0, 0},       // 41
    {4, true, C, 1, 0, 0, 0, 16, -18, 0},
    {-4, false, S, 2, 2, 0, 0, 0, 0, 0},
    {4, true, S, 1, 0, 0, 0, 16, -18, 0},
    {3, false, S, 1, 0, -3, 0, 0, 0, 0},
    {-3, false, S, 1, 0, 2, 1, 0, 0, 0},
    {-3, false, S, 2, 0, -4, 1, 0, 0, 0},
    {3, false, S, 1, 0, 0, -2, 0, 0, 0},
    {3, false, S, 1, 0, -2, -2, 0, 0, 0},
    {-2, false, S, 2, 0, -2, -1, 0, 0, 0},
    {-2, false, S, 0, 2, -2, 1, 0, 0, 0},       // 51
    {2, false, S, 1, 0, 4, 0, 0, 0, 0},
    {2, false, S, 4, 0, 0, 0, 0, 0, 0},
    {2, false, S, 0, 0, 4, -1, 0, 0, 0},
    {2, false, S, 2, 0, -1, 0, 0, 0, 0},
};
static_assert(sizeof(kLongitudeTerms) / sizeof(Term) == 55, "55 longitude terms");

// Latitude, arcseconds, all sines.   coef  T1?  fn  Gm Fm  D Gs Ls Lv Node
constexpr Term kLatitudeTerms[] = {
    {18461, false, S, 0, 1, 0, 0, 0, 0, 0},     // 1
    {1010, false, S, 1, 1, 0, 0, 0, 0, 0},
    {1000, false, S, 1, -1, 0, 0, 0, 0, 0},
    {-624, false, S, 0, 1, -2, 0, 0, 0, 0},
    {-199, false, S, 1, -1, -2, 0, 0, 0, 0},
    {-167, false, S, 1, 1, -2, 0, 0, 0, 0},
    {117, false, S, 0, 1, 2, 0, 0, 0, 0},
    {62, false, S, 2, 1, 0, 0, 0, 0, 0},
    {33, false, S, 1, -1, 2, 0, 0, 0, 0},
    {32, false, S, 2, -1, 0, 0, 0, 0, 0},
    {-30, false, S, 0, 1, -2, 1, 0, 0, 0},      // 11
    {-16, false, S, 2, 1, -2, 0, 0, 0, 0},
    {15, false, S, 1, 1, 2, 0, 0, 0, 0},
    {12, false, S, 0, 1, -2, -1, 0, 0, 0},
    {-9, false, S, 1, -1, -2, 1, 0, 0, 0},
    {-8, false, S, 0, 1, 0, 0, 0, 0, 1},
    {8, false, S, 0, 1, 2, -1, 0, 0, 0},
    {-7, false, S, 1, 1, -2, 1, 0, 0, 0},
    {7, false, S, 1, 1, 0, -1, 0, 0, 0},
    {-7, false, S, 1, 1, -4, 0, 0, 0, 0},
    {-6, false, S, 0, 1, 0, 1, 0, 0, 0},        // 21
    {-6, false, S, 0, 3, 0, 0, 0, 0, 0},
    {6, false, S, 1, -1, 0, -1, 0, 0, 0},
    {-5, false, S, 0, 1, 1, 0, 0, 0, 0},
    {-5, false, S, 1, 1, 0, 1, 0, 0, 0},
    {-5, false, S, 1, -1, 0, 1, 0, 0, 0},
    {5, false, S, 0, 1, 0, -1, 0, 0, 0},
    {5, false, S, 0, 1, -1, 0, 0, 0, 0},
    {4, false, S, 3, 1, 0, 0, 0, 0, 0},
    {-4, false, S, 0, 1, -4, 0, 0, 0, 0},
    {-3, false, S, 1, -1, -4, 0, 0, 0, 0},      // 31
    {3, false, S, 1, -3, 0, 0, 0, 0, 0},
    {-2, false, S, 2, -1, -4, 0, 0, 0, 0},
    {-2, false, S, 0, 3, -2, 0, 0, 0, 0},
    {2, false, S, 2, -1, 2, 0, 0, 0, 0},
    {2, false, S, 1, -1, 2, -1, 0, 0, 0},
    {2, false, S, 2, -1, -2, 0, 0, 0, 0},
    {2, false, S, 3, -1, 0, 0, 0, 0, 0},
};
static_assert(sizeof(kLatitudeTerms) / sizeof(Term) == 38, "38 latitude terms");

// Distance, Earth radii, all cosines.    coef  T1?  fn  Gm Fm  D Gs Ls Lv Node
constexpr Term kDistanceTerms[] = {
    {-3.27746, false, C, 1, 0, 0, 0, 0, 0, 0},   // 1
    {-0.57994, false, C, 1, 0, -2, 0, 0, 0, 0},
    {-0.46357, false, C, 0, 0, 2, 0, 0, 0, 0},
    {-0.08904, false, C, 2, 0, 0, 0, 0, 0, 0},
    {0.03865, false, C, 2, 0, -2, 0, 0, 0, 0},
    {-0.03237, false, C, 0, 0, 2, -1, 0, 0, 0},
    {-0.02688, false, C, 1, 0, 2, 0, 0, 0, 0},
    {-0.02358, false, C, 1, 0, -2, 1, 0, 0, 0},
    {-0.0203, false, C, 1, 0, 0, -1, 0, 0, 0},
    {0.01719, false, C, 0, 0, 1, 0, 0, 0, 0},
    {0.01671, false, C, 1, 0, 0, 1, 0, 0, 0},    // 11
    {0.01247, false, C, 1, -2, 0, 0, 0, 0, 0},
    {0.00704, false, C, 0, 0, 0, 1, 0, 0, 0},
    {0.00529, false, C, 0, 0, 2, 1, 0, 0, 0},
    {-0.00524, false, C, 1, 0, -4, 0, 0, 0, 0},
    {0.00398, false, C, 1, 0, -2, -1, 0, 0, 0},
    {-0.00366, false, C, 3, 0, 0, 0, 0, 0, 0},
    {-0.00295, false, C, 2, 0, -4, 0, 0, 0, 0},
    {-0.00263, false, C, 0, 0, 1, 1, 0, 0, 0},
    {0.00249, false, C, 3, 0, -2, 0, 0, 0, 0},
    {-0.00221, false, C, 1, 0, 2, -1, 0, 0, 0},  // 21
    {0.00185, false, C, 0, 2, -2, 0, 0, 0, 0},
    {-0.00161, false, C, 0, 0, 2, -2, 0, 0, 0},
    {0.00147, false, C, 1, 2, -2, 0, 0, 0, 0},
    {-0.00142, false, C, 0, 0, 4, 0, 0, 0, 0},
    {0.00139, false, C, 2, 0, -2, 1, 0, 0, 0},
    {-0.00118, false, C, 1, 0, -4, 1, 0, 0, 0},
    {-0.00116, false, C, 2, 0, 2, 0, 0, 0, 0},
    {-0.0011, false, C, 2, 0, 0, -1, 0, 0, 0},
};
static_assert(sizeof(kDistanceTerms) / sizeof(Term) == 29, "29 distance terms");

constexpr double kMeanDistanceEarthRadii = 60.36298;

}  // namespace

// Returns the geocentric distance in km at day count N and day fraction f;
// the series is summed in three runs (rows 1-11 from the constant, 12-21,
// 22-29) and then (first + second) + third, in Earth radii of 6378.135 km.
double MoonRange(double N, double f)
{
    const double t = daysAt0h(N) + f;
    const MeanArguments m = meanArguments(t);
    const double first = sumTerms(kDistanceTerms, m, 0.0, kMeanDistanceEarthRadii, 0, 11);
    const double second = sumTerms(kDistanceTerms, m, 0.0, 0.0, 11, 21);
    const double third = sumTerms(kDistanceTerms, m, 0.0, 0.0, 21, 29);
    const double earthRadii = (first + second) + third;
    return earthRadii * qx::constants::kEarthRadiusKm;
}

namespace detail {

// Returns the Moon's geocentric ecliptic longitude and latitude and its
// right ascension and declination (radians) at t days from J2000.0, for the
// fixed obliquity; mean equinox of date in the sense of the series.
MoonPlace moonPlace(double t)
{
    const MeanArguments m = meanArguments(t);
    const double t1 = t / 36525.0 + 1.0;  // Julian centuries from JD 2415020.0

    const double sumLongitude = sumTerms(kLongitudeTerms, m, t1, 0.0, 0, 55);
    const double lambda = m.Lm + kTwoPi * sumLongitude / kArcsecPerTurn;
    const double sumLatitude = sumTerms(kLatitudeTerms, m, t1, 0.0, 0, 38);
    const double beta = kTwoPi * sumLatitude / kArcsecPerTurn;

    const double cosBeta = std::cos(beta);
    const double sinBeta = std::sin(beta);
    const double sinLambda = std::sin(lambda);
    const double cosLambda = std::cos(lambda);
    const double s = cosBeta * sinLambda * kSinObliquity + sinBeta * kCosObliquity;
    const double delta = angleFromSine(s);
    const double cosDelta = std::cos(delta);
    const double x = cosBeta * cosLambda / cosDelta;
    const double y = (cosBeta * sinLambda * kCosObliquity - sinBeta * kSinObliquity) / cosDelta;
    double alpha = BombProofATN(y, x);
    if (alpha < 0.0) {
        alpha = alpha + kTwoPi;
    }
    return MoonPlace{lambda, beta, alpha, delta};
}

}  // namespace detail

}  // namespace ObjectPosition
