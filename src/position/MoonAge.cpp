// The Moon's age from a mean lunation, and the days since the last perigee
// found by walking back through the noon distances.

#include <cmath>
#include <cstdint>

#include "EngineConstants.h"
#include "ObjectPosition.h"

namespace ObjectPosition {

namespace {
constexpr double kDayCountToJulianDay = 2397547.5;   // JD at 0h UT = N + 2397547.5
constexpr double kReferenceNewMoonJD = 2451550.1;    // 2000 January 6, 14:24 UT
constexpr double kMeanLunationDays = 29.530588853;
constexpr double kAgeScaleDays = 29.53;
constexpr double kNoon = 0.5;
constexpr std::int32_t kLastSearchIndex = 28;
}  // namespace

// Returns the age in days (0 to below 29.53) at 0h UT of day count x: the
// fraction of mean lunations since the New Moon of JD 2451550.1, times 29.53.
double CalcAge(double dayCount)
{
    const double a = dayCount + kDayCountToJulianDay;
    const double b = a - kReferenceNewMoonJD;
    const double c = b / kMeanLunationDays;
    const double p = c - std::floor(c);
    return p * kAgeScaleDays;
}

// Returns the whole days from the first local minimum of the noon distance
// met going back from the day after day count x, 0 to 28; 29 when none is
// found within 31 distance evaluations. Strict comparisons throughout.
// The noon distances come day by day from one evaluation of the mean
// arguments (detail::DayByDayRange).
std::int32_t FindPerigee(double dayCount)
{
    detail::DayByDayRange noonRange(dayCount + 1.0, kNoon);
    bool first = true;
    return detail::perigeeSearch([&noonRange, &first] {
        if (!first) {
            noonRange.previousDay();
        }
        first = false;
        return noonRange.rangeKm();
    });
}

namespace detail {

// The search of FindPerigee over the distances nextRange gives.
std::int32_t perigeeSearch(const std::function<double()>& nextRange)
{
    double r = nextRange();
    bool descending = false;
    std::int32_t i = -1;
    while (i <= kLastSearchIndex) {
        const double previous = r;
        r = nextRange();
        if (r < previous) {
            descending = true;
        }
        if (previous < r && descending) {
            break;
        }
        i = i + 1;
    }
    return i;
}

}  // namespace detail

}  // namespace ObjectPosition
