#include "SkedDates.h"

namespace SkedDates {

namespace {

// Beyond this many years from year 0 no date is made: far past anything a
// sked needs, and well inside what QDate and 64-bit day counts hold.
constexpr std::int64_t kYearReach = 1000000;

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// QDate counts 1 BC as year -1; the fields count it as 0.
int qtYear(std::int64_t astronomicalYear)
{
    return static_cast<int>(astronomicalYear > 0 ? astronomicalYear : astronomicalYear - 1);
}

std::int32_t astronomicalYear(int qtYearNumber)
{
    return qtYearNumber > 0 ? qtYearNumber : qtYearNumber + 1;
}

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
    const std::int64_t year = std::int64_t{fields.year} + floorDiv(monthsFromJanuary, 12);
    const int month = static_cast<int>(monthsFromJanuary - 12 * floorDiv(monthsFromJanuary, 12)) + 1;
    if (year < -kYearReach || year > kYearReach) {
        return std::nullopt;
    }
    const QDate date = QDate(qtYear(year), month, 1).addDays(std::int64_t{fields.day} - 1);
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date;
}

DateFields fieldsOf(const QDate& date)
{
    return DateFields{astronomicalYear(date.year()), date.month(), date.day()};
}

int dayNumber(const QDate& date)
{
    return date.dayOfWeek() % 7 + 1;  // Qt: Monday 1 .. Sunday 7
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
    return Range{saturday, saturday.addDays(2)};
}

Range today(const QDateTime& utcNow)
{
    const QDate date = utcNow.toUTC().date();
    return Range{date, date.addDays(1)};
}

}  // namespace SkedDates
