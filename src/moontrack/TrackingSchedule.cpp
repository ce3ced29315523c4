/*
 * Decides, tick by tick, how many tracking lines a window sends: an owed immediate line, a line in
 * each second divisible by a scheduled interval, and one catch-up line for due seconds skipped
 * between ticks. TrackingSchedule keeps only the owed flag and the previous tick's second.
 */
#include "TrackingSchedule.h"

#include <algorithm>
#include <iterator>

namespace moontrack {

namespace {

// a mod n for n > 0, never negative (seconds before 1970 count too).
std::int64_t floorMod(std::int64_t a, std::int64_t n)
{
    // C++ truncates toward zero, so -7 % 5 is -2; adding n gives 3, the distance back to the due
    // second -10.
    const std::int64_t r = a % n;
    return r < 0 ? r + n : r;
}

}  // namespace

bool hasSchedule(std::int32_t intervalSeconds)
{
    return std::find(std::begin(kScheduledIntervals), std::end(kScheduledIntervals), intervalSeconds)
           != std::end(kScheduledIntervals);
}

bool isDueSecond(std::int64_t utcSecond, std::int32_t intervalSeconds)
{
    return hasSchedule(intervalSeconds) && floorMod(utcSecond, intervalSeconds) == 0;
}

TrackingSchedule::Lines TrackingSchedule::tick(std::int64_t utcSecond, std::int32_t intervalSeconds, bool gated,
                                               bool* sock1Flag, bool* sock2Flag)
{
    const std::optional<std::int64_t> previous = previousSecond_;
    previousSecond_ = utcSecond;

    Lines lines;
    if (gated) {
        return lines;
    }
    for (bool* flag : {sock1Flag, sock2Flag}) {
        if (flag != nullptr && *flag) {
            justopened_ = true;
            *flag = false;
        }
    }
    // This is tested before hasSchedule, so an unscheduled interval other than 0 still releases
    // the owed line.
    if (justopened_ && intervalSeconds != 0) {
        lines.immediate = true;
        justopened_ = false;
    }
    if (!hasSchedule(intervalSeconds)) {
        return lines;
    }
    lines.scheduled = isDueSecond(utcSecond, intervalSeconds);
    if (previous && *previous < utcSecond) {
        // The first due second after the previous tick's.
        const std::int64_t firstDue = *previous - floorMod(*previous, intervalSeconds) + intervalSeconds;
        // With previous 62 and interval 15, firstDue is 62 - 2 + 15 = 75. A tick at 76 sets late;
        // a tick at 75 only sets scheduled.
        lines.late = firstDue < utcSecond;
    }
    return lines;
}

}  // namespace moontrack
