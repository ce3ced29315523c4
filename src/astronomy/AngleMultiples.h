#pragma once
// Sines and cosines of whole-number multiples of an angle, for summing a
// periodic series at one instant: the sine and cosine of each mean argument
// are taken once, the multiples follow by the angle-addition formulas
//   sin((k+1)x) = sin kx cos x + cos kx sin x
//   cos((k+1)x) = cos kx cos x - sin kx sin x
// and a term's argument, a sum of multiples of a few mean arguments, is
// combined by the same formulas: a few multiplications per term instead of
// a call of sin or cos. Each step adds a rounding of about 1e-16, so a term
// of the series moves by some 1e-15 of its coefficient at the most.
// Source: the angle-addition theorem; the method is that of every
// analytical ephemeris (e.g. Meeus, Astronomical Algorithms 2nd ed., ch. 3).

#include <array>
#include <cmath>
#include <cstdint>

namespace qx::astro {

// The sine and the cosine of one angle. A plain pair, so that a table of
// them costs nothing until it is filled.
struct SinCos {
    double sin;
    double cos;
};

// The sine and cosine of the angle 0.
constexpr SinCos kZeroAngle{0.0, 1.0};

// Returns the sine and cosine of a + b from those of a and of b. Adding an
// angle whose sine is 0 and cosine 1 leaves the other exactly as it was.
inline SinCos addAngles(const SinCos& a, const SinCos& b)
{
    return SinCos{a.sin * b.cos + a.cos * b.sin, a.cos * b.cos - a.sin * b.sin};
}

// The sines and cosines of k x for k = -kMostMultiple .. kMostMultiple, of
// which those up to the multiple asked for at construction are filled; the
// others are left unset and must not be read.
class AngleMultiples {
public:
    static constexpr int kMostMultiple = 18;
    static_assert(kMostMultiple < 32, "fillWanted doubles up to 16x");

    // Holds only the multiple 0 (sine 0, cosine 1).
    AngleMultiples() { values_[kZero] = kZeroAngle; }

    // Fills the multiples -upTo .. upTo (0 <= upTo <= kMostMultiple) of the
    // angle x (radians): one sine and cosine, then the recurrence.
    AngleMultiples(double x, int upTo) { fill(x, upTo); }

    // Refills the table for the angle x (radians), multiples -upTo .. upTo.
    void fill(double x, int upTo) { fillFrom(SinCos{std::sin(x), std::cos(x)}, upTo); }

    // Refills the table from the sine and cosine of the angle itself.
    void fillFrom(const SinCos& one, int upTo)
    {
        SinCos value = kZeroAngle;
        values_[kZero] = value;
        for (int k = 1; k <= upTo; ++k) {
            value = addAngles(value, one);
            values_[kZero + k] = value;
            values_[kZero - k] = SinCos{-value.sin, value.cos};
        }
    }

    // Fills only the multiples k and -k whose bit k is set in wanted
    // (1 <= k <= kMostMultiple), each from the doubled angles x, 2x, 4x, 8x,
    // 16x: fewer steps than the recurrence for a few large multiples.
    void fillWanted(double x, std::uint32_t wanted)
    {
        values_[kZero] = kZeroAngle;
        SinCos doubled[5] = {SinCos{std::sin(x), std::cos(x)}};
        for (int j = 1; j < 5; ++j) {
            doubled[j] = addAngles(doubled[j - 1], doubled[j - 1]);
        }
        for (int k = 1; k <= kMostMultiple; ++k) {
            if (((wanted >> k) & 1U) == 0U) {
                continue;
            }
            SinCos value = kZeroAngle;
            for (int j = 0; j < 5; ++j) {
                if (((k >> j) & 1) != 0) {
                    value = addAngles(value, doubled[j]);
                }
            }
            values_[kZero + k] = value;
            values_[kZero - k] = SinCos{-value.sin, value.cos};
        }
    }

    // True when the multiple k lies within the range this class can hold.
    static constexpr bool holds(int k) { return -kMostMultiple <= k && k <= kMostMultiple; }

    // Returns the sine and cosine of k x; k within the range filled.
    const SinCos& operator[](int k) const { return values_[kZero + k]; }

private:
    static constexpr int kZero = kMostMultiple;
    std::array<SinCos, 2 * kMostMultiple + 1> values_;
};

}  // namespace qx::astro
