#pragma once
// The one rule by which a Double becomes an integer anywhere in Quorvane X
// (pixels, sky temperature, day counts, stored values): truncation toward
// zero, saturating at the Int32 limits, NaN gives 0. A plain cast of an
// out-of-range or NaN double is undefined behaviour in C++, so nothing else
// converts. Standard library only: the computation libraries use it too.

#include <cmath>
#include <cstdint>
#include <limits>

namespace qx {

constexpr std::int32_t toInt32(double value) noexcept
{
    if (value != value) {  // NaN
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);  // in range: truncates toward zero
}

}  // namespace qx
