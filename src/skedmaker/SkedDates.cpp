/*
 * Date arithmetic behind the Sked Maker's date fields and range buttons, working in whole QDate
 * days. dateOf carries month overflow into the year by floor division, then adds the day offset
 * from the first of that month; fieldsOf gives the fields back with an astronomical year. stepped
 * and today build Range values whose finish is the day after the last day covered.
 */
#include "SkedDates.h"

#include "CalendarDays.h"

namespace SkedDates {

namespace {

// Beyond this many years from year 0 no date is made: far past anything a
// sked needs, and well inside what QDate and 64-bit day counts hold.
constexpr std::int64_t kYearReach = 1000000;

using qx::floorDiv;

const WeekendStep& weekendStepOf(const QDate& date)
{
    const int number = dayNumber(date);
    for (const WeekendStep& step : kWeekendSteps) {
        if (step.dayNumber == number) {
            return step;
        }
    }
    return kWeekendSteps[0];  // unreachable for a valid date
}

}  // namespace

std::int32_t arrowUp(std::int32_t number, ArrowLimits limits)
{
    // Computed in 64 bits so INT32_MAX + 1 cannot overflow. With the day limits 1 to 31, 40 goes
    // up to 31 but down to 39.
    const std::int64_t next = std::int64_t{number} + 1;
    return next < limits.upper ? static_cast<std::int32_t>(next) : limits.upper;
}

std::int32_t arrowDown(std::int32_t number, ArrowLimits limits)
{
    const std::int64_t next = std::int64_t{number} - 1;
    return next > limits.lower ? static_cast<std::int32_t>(next) : limits.lower;
}

std::optional<QDate> dateOf(const DateFields& fields)
{
    const std::int64_t monthsFromJanuary = std::int64_t{fields.month} - 1;
    // Month 0: monthsFromJanuary is -1 and its floor quotient is -1, so the year drops by one and
    // the month is -1 + 12 + 1 = 12. Month 13 gives quotient 1 and month 1.
    const std::int64_t year = std::int64_t{fields.year} + floorDiv(monthsFromJanuary, 12);
    const int month = static_cast<int>(monthsFromJanuary - 12 * floorDiv(monthsFromJanuary, 12)) + 1;
    if (year < -kYearReach || year > kYearReach) {
        return std::nullopt;
    }
    // Adding day - 1 to the first of the month does the normalising: day 0 gives the month
    // before's last day, and 31 February 2010 gives 1 February + 30 = 3 March.
    const QDate date = QDate(qx::qtYear(year), month, 1).addDays(std::int64_t{fields.day} - 1);
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date;
}

DateFields fieldsOf(const QDate& date)
{
    return DateFields{qx::astronomicalYear(date.year()), date.month(), date.day()};
}

Range stepped(const QDate& start, Unit unit, Direction direction)
{
    const bool next = direction == Direction::Next;
    if (unit == Unit::Day) {
        const QDate moved = start.addDays(next ? 1 : -1);
        return Range{moved, moved.addDays(1)};
    }
    const WeekendStep& step = weekendStepOf(start);
    const QDate saturday = start.addDays(next ? step.nextDays : -step.previousDays);
    // Saturday plus two days is Monday, so the range covers Saturday and Sunday.
    return Range{saturday, saturday.addDays(2)};
}

Range today(const QDateTime& utcNow)
{
    // Converted to UTC first, so the local zone cannot move the date.
    const QDate date = utcNow.toUTC().date();
    return Range{date, date.addDays(1)};
}

}  // namespace SkedDates
