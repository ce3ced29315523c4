// The Moon's geocentric place from the low-precision series of
// T. C. van Flandern and K. F. Pulkkinen, "Low-precision formulae for
// planetary positions", Astrophysical Journal Supplement 41 (1979) 391:
// eight mean arguments linear in time, 55 terms in longitude, 38 in latitude
// and 29 in distance, and a fixed obliquity. The sums take the sine and
// cosine of each mean argument once per instant and build every term's from
// them by the angle-addition formulas; the term-by-term sums, a call of sin
// or cos per term, stay beside them as the reference for the tests.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "AngleMultiples.h"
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

// A mean argument a + b t in revolutions, t in days from J2000.0.
struct LinearArgument {
    double atJ2000;  // a, revolutions
    double perDay;   // b, revolutions per day
};
constexpr LinearArgument kLmTurns{0.606434, 0.03660110129};
constexpr LinearArgument kGmTurns{0.374897, 0.03629164709};
constexpr LinearArgument kFmTurns{0.259091, 0.0367481952};
constexpr LinearArgument kDTurns{0.827362, 0.03386319198};
constexpr LinearArgument kNodeTurns{0.347343, -0.00014709391};
constexpr LinearArgument kLsTurns{0.779072, 0.00273790931};
constexpr LinearArgument kGsTurns{0.993126, 0.0027377785};
constexpr LinearArgument kLvTurns{0.505498, 0.00445046867};

// Returns the argument in radians, 0 up to 2 pi, at t days from J2000.0.
double radiansAt(const LinearArgument& argument, double t)
{
    return Convert(argument.atJ2000 + argument.perDay * t);
}

// Each argument as a + b t revolutions (a in revolutions, b per day).
MeanArguments meanArguments(double t)
{
    MeanArguments m{};
    m.Lm = radiansAt(kLmTurns, t);
    m.Gm = radiansAt(kGmTurns, t);
    m.Fm = radiansAt(kFmTurns, t);
    m.D = radiansAt(kDTurns, t);
    m.Node = radiansAt(kNodeTurns, t);
    m.Ls = radiansAt(kLsTurns, t);
    m.Gs = radiansAt(kGsTurns, t);
    m.Lv = radiansAt(kLvTurns, t);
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

// The mean arguments in the order in which a term's argument is summed.
enum Column : int { kGm, kFm, kD, kGs, kLs, kLv, kNode, kColumnCount };

// One term's argument as its non-zero multiples, in the order Gm, Fm, D, Gs,
// Ls, Lv, Node of the sum.
struct Factor {
    int column;
    int multiple;
};
struct Argument {
    int count;
    Factor factors[kColumnCount];
};

// Returns the non-zero multipliers of a term, in summing order.
constexpr Argument argumentFactors(const Term& term)
{
    const int multipliers[kColumnCount] = {term.gm, term.fm, term.d, term.gs, term.ls, term.lv, term.node};
    Argument argument{0, {}};
    for (int c = 0; c < kColumnCount; ++c) {
        if (multipliers[c] != 0) {
            argument.factors[argument.count] = Factor{c, multipliers[c]};
            argument.count = argument.count + 1;
        }
    }
    return argument;
}

// The arguments of a table's terms, row for row.
template <std::size_t Count>
struct Arguments {
    Argument rows[Count];
};

// Returns the arguments of every term of a table, at compile time.
template <std::size_t Count>
constexpr Arguments<Count> argumentsOf(const Term (&terms)[Count])
{
    Arguments<Count> arguments{};
    for (std::size_t i = 0; i < Count; ++i) {
        arguments.rows[i] = argumentFactors(terms[i]);
    }
    return arguments;
}

// The largest multiple of each mean argument that a table uses (0 for an
// argument it leaves out), and which multiples it uses (bit k for +-k).
struct LargestMultiples {
    int of[kColumnCount];
    std::uint32_t wanted[kColumnCount];
};

// Returns the multiples of each mean argument that a table uses.
template <std::size_t Count>
constexpr LargestMultiples largestMultiples(const Term (&terms)[Count])
{
    LargestMultiples largest{};
    for (std::size_t i = 0; i < Count; ++i) {
        const Argument argument = argumentFactors(terms[i]);
        for (int j = 0; j < argument.count; ++j) {
            const Factor f = argument.factors[j];
            const int size = f.multiple < 0 ? -f.multiple : f.multiple;
            if (size > largest.of[f.column]) {
                largest.of[f.column] = size;
            }
            largest.wanted[f.column] = largest.wanted[f.column] | (std::uint32_t{1} << size);
        }
    }
    return largest;
}

// True when every term has an argument and every multiple fits the
// recurrence's range.
template <std::size_t Count>
constexpr bool fitsMultiples(const Term (&terms)[Count])
{
    const LargestMultiples largest = largestMultiples(terms);
    for (int c = 0; c < kColumnCount; ++c) {
        if (largest.of[c] > qx::astro::AngleMultiples::kMostMultiple) {
            return false;
        }
    }
    for (std::size_t i = 0; i < Count; ++i) {
        if (argumentFactors(terms[i]).count == 0) {
            return false;
        }
    }
    return true;
}

constexpr Arguments<55> kLongitudeArguments = argumentsOf(kLongitudeTerms);
constexpr Arguments<38> kLatitudeArguments = argumentsOf(kLatitudeTerms);
constexpr Arguments<29> kDistanceArguments = argumentsOf(kDistanceTerms);
static_assert(fitsMultiples(kLongitudeTerms) && fitsMultiples(kLatitudeTerms) && fitsMultiples(kDistanceTerms),
              "every term has an argument within the multiples");

// The larger of two tables' largest multiples, argument by argument.
constexpr LargestMultiples eitherOf(const LargestMultiples& a, const LargestMultiples& b)
{
    LargestMultiples largest{};
    for (int c = 0; c < kColumnCount; ++c) {
        largest.of[c] = a.of[c] > b.of[c] ? a.of[c] : b.of[c];
        largest.wanted[c] = a.wanted[c] | b.wanted[c];
    }
    return largest;
}

constexpr LargestMultiples kPlaceMultiples =
    eitherOf(eitherOf(largestMultiples(kLongitudeTerms), largestMultiples(kLatitudeTerms)),
             largestMultiples(kDistanceTerms));
constexpr LargestMultiples kDistanceMultiples = largestMultiples(kDistanceTerms);
static_assert(kGm == 0 && kFm == 1 && kD == 2 && kGs == 3 && kDistanceMultiples.of[kLs] == 0
                  && kDistanceMultiples.of[kLv] == 0 && kDistanceMultiples.of[kNode] == 0,
              "the distance uses the first four arguments only");

// Multiples up to this are built one after the other; an argument with
// larger ones (16 Ls and 18 Lv) gets only those it needs, by doubling.
constexpr int kMostRecurred = 4;

// The multiples of the mean arguments at one instant, each up to the
// largest one that the tables in use need.
struct ColumnMultiples {
    ColumnMultiples(const MeanArguments& m, const LargestMultiples& needed)
    {
        const double values[kColumnCount] = {m.Gm, m.Fm, m.D, m.Gs, m.Ls, m.Lv, m.Node};
        for (int c = 0; c < kColumnCount; ++c) {
            if (needed.of[c] > kMostRecurred) {
                of[c].fillWanted(values[c], needed.wanted[c]);
            } else if (needed.of[c] > 0) {
                of[c].fill(values[c], needed.of[c]);
            }
        }
    }
    // From the sines and cosines of the four arguments of the distance.
    explicit ColumnMultiples(const qx::astro::SinCos (&distanceArguments)[4])
    {
        for (int c = 0; c < 4; ++c) {
            of[c].fillFrom(distanceArguments[c], kDistanceMultiples.of[c]);
        }
    }
    qx::astro::AngleMultiples of[kColumnCount];
};

// Returns the sine and cosine of factor J of a term's argument added to
// value (the angle-addition formulas), then of the factors after it, in
// summing order. Unrolled at compile time for each term of a table.
template <const auto& Arguments, std::size_t I, int J>
qx::astro::SinCos addFactors(const qx::astro::SinCos& value, const ColumnMultiples& m)
{
    constexpr Argument argument = Arguments.rows[I];
    if constexpr (J < argument.count) {
        constexpr Factor f = argument.factors[J];
        return addFactors<Arguments, I, J + 1>(qx::astro::addAngles(value, m.of[f.column][f.multiple]), m);
    } else {
        return value;
    }
}

// Returns term I of a table (units of the table): its coefficient (times
// T1 where marked) times the sine or cosine of its argument, made from the
// multiples.
template <const auto& Terms, const auto& Arguments, std::size_t I>
double termFromMultiples(const ColumnMultiples& m, double t1)
{
    constexpr Term term = Terms[I];
    constexpr Factor first = Arguments.rows[I].factors[0];
    const qx::astro::SinCos v = addFactors<Arguments, I, 1>(m.of[first.column][first.multiple], m);
    const double coefficient = term.timesT1 ? term.coefficient * t1 : term.coefficient;
    return coefficient * (term.fn == Fn::Sin ? v.sin : v.cos);
}

// Returns start plus the terms From + I, added one after the other in
// table order (a left fold).
template <const auto& Terms, const auto& Arguments, std::size_t From, std::size_t... I>
double runFromMultiples(const ColumnMultiples& m, double t1, double start, std::index_sequence<I...>)
{
    double sum = start;
    ((sum = sum + termFromMultiples<Terms, Arguments, From + I>(m, t1)), ...);
    return sum;
}

// sumTerms with each term's sine or cosine from the multiples: start plus
// the terms from From up to (not including) To, added in table order.
template <const auto& Terms, const auto& Arguments, std::size_t From, std::size_t To>
double sumTermsFromMultiples(const ColumnMultiples& m, double t1, double start)
{
    return runFromMultiples<Terms, Arguments, From>(m, t1, start, std::make_index_sequence<To - From>{});
}

// How a series is summed: from the multiples, or term by term with a call of
// sin or cos per term (the reference).
enum class Summing { FromMultiples, TermByTerm };

// Returns the distance series in Earth radii, summed in three runs (rows
// 1-11 from the constant, 12-21, 22-29), then (first + second) + third;
// run(start, from, to) sums one run.
template <typename Run>
double inThreeRuns(Run run)
{
    const double first = run(kMeanDistanceEarthRadii, 0, 11);
    const double second = run(0.0, 11, 21);
    const double third = run(0.0, 21, 29);
    return (first + second) + third;
}

// The distance series in Earth radii from the multiples, in the three runs
// of inThreeRuns.
double distanceEarthRadii(const ColumnMultiples& m)
{
    const double first = sumTermsFromMultiples<kDistanceTerms, kDistanceArguments, 0, 11>(m, 0.0, kMeanDistanceEarthRadii);
    const double second = sumTermsFromMultiples<kDistanceTerms, kDistanceArguments, 11, 21>(m, 0.0, 0.0);
    const double third = sumTermsFromMultiples<kDistanceTerms, kDistanceArguments, 21, 29>(m, 0.0, 0.0);
    return (first + second) + third;
}

// The distance series in Earth radii, term by term.
double distanceEarthRadiiTermByTerm(const MeanArguments& m)
{
    return inThreeRuns([&](double start, std::size_t from, std::size_t to) {
        return sumTerms(kDistanceTerms, m, 0.0, start, from, to);
    });
}

// The Moon's place from the longitude and latitude sums (arcseconds) and the
// mean longitude; fixed obliquity. Also gives the sine and cosine of the
// declination.
MoonPlace placeFrom(double Lm, double sumLongitude, double sumLatitude, double& sinDelta, double& cosDelta)
{
    const double lambda = Lm + kTwoPi * sumLongitude / kArcsecPerTurn;
    const double beta = kTwoPi * sumLatitude / kArcsecPerTurn;

    const double cosBeta = std::cos(beta);
    const double sinBeta = std::sin(beta);
    const double sinLambda = std::sin(lambda);
    const double cosLambda = std::cos(lambda);
    const double s = cosBeta * sinLambda * kSinObliquity + sinBeta * kCosObliquity;
    const double delta = angleFromSine(s);
    sinDelta = std::sin(delta);
    cosDelta = std::cos(delta);
    const double x = cosBeta * cosLambda / cosDelta;
    const double y = (cosBeta * sinLambda * kCosObliquity - sinBeta * kSinObliquity) / cosDelta;
    double alpha = BombProofATN(y, x);
    if (alpha < 0.0) {
        alpha = alpha + kTwoPi;
    }
    return MoonPlace{lambda, beta, alpha, delta};
}

// Returns the place and distance (km) at t days from J2000.0, summed as asked.
MoonSeries moonSeriesBy(double t, Summing summing)
{
    const MeanArguments m = meanArguments(t);
    const double t1 = t / 36525.0 + 1.0;  // Julian centuries from JD 2415020.0
    double sumLongitude = 0.0;
    double sumLatitude = 0.0;
    double earthRadii = 0.0;
    if (summing == Summing::FromMultiples) {
        const ColumnMultiples multiples(m, kPlaceMultiples);
        sumLongitude = sumTermsFromMultiples<kLongitudeTerms, kLongitudeArguments, 0, 55>(multiples, t1, 0.0);
        sumLatitude = sumTermsFromMultiples<kLatitudeTerms, kLatitudeArguments, 0, 38>(multiples, t1, 0.0);
        earthRadii = distanceEarthRadii(multiples);
    } else {
        sumLongitude = sumTerms(kLongitudeTerms, m, t1, 0.0, 0, 55);
        sumLatitude = sumTerms(kLatitudeTerms, m, t1, 0.0, 0, 38);
        earthRadii = distanceEarthRadiiTermByTerm(m);
    }
    MoonSeries series{};
    series.place = placeFrom(m.Lm, sumLongitude, sumLatitude, series.sinDeclination, series.cosDeclination);
    series.rangeKm = earthRadii * qx::constants::kEarthRadiusKm;
    return series;
}

}  // namespace

namespace detail {

// The place and the distance (km) at t days from J2000.0 from one set of
// mean arguments and multiples.
MoonSeries moonSeries(double t)
{
    return moonSeriesBy(t, Summing::FromMultiples);
}

// The four distance arguments at day count N and day fraction f, and one
// day's motion of each, backwards.
DayByDayRange::DayByDayRange(double N, double f)
{
    const double t = daysAt0h(N) + f;
    const LinearArgument* arguments[4] = {&kGmTurns, &kFmTurns, &kDTurns, &kGsTurns};
    for (int c = 0; c < 4; ++c) {
        const double x = radiansAt(*arguments[c], t);
        arguments_[c] = qx::astro::SinCos{std::sin(x), std::cos(x)};
        const double back = -kTwoPi * arguments[c]->perDay;
        dayBack_[c] = qx::astro::SinCos{std::sin(back), std::cos(back)};
    }
}

// The distance series of moonSeries on the current day, km.
double DayByDayRange::rangeKm() const
{
    const ColumnMultiples multiples(arguments_);
    return distanceEarthRadii(multiples) * qx::constants::kEarthRadiusKm;
}

// Turns each argument back by one day's motion.
void DayByDayRange::previousDay()
{
    for (int c = 0; c < 4; ++c) {
        arguments_[c] = qx::astro::addAngles(arguments_[c], dayBack_[c]);
    }
}

// moonSeries summed term by term.
MoonSeries moonSeriesTermByTerm(double t)
{
    return moonSeriesBy(t, Summing::TermByTerm);
}

}  // namespace detail

}  // namespace ObjectPosition
