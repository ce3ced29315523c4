#pragma once
// The Sked Maker's date range as dates: reading the six date fields, the
// arrows' limits, the Day and Weekend steps of ">>" and "<<", and Today.
// Plain logic, no widget: the window reads its fields into numbers, asks
// here, and writes the answer back.
//
// Dates are whole calendar days (QDate), so a step never depends on the
// local clock or on a daylight-saving change: one day on is addDays(1).

#include <QDate>
#include <QDateTime>

#include <cstdint>
#include <iterator>
#include <optional>

#include "CalendarDays.h"

namespace SkedDates {

// The limits of one date field's arrows. Up stops at the upper limit, Down
// at the lower one; each enforces only its own limit, so a number out of
// range moves one step towards the range on one arrow and jumps to the
// limit on the other. No carry, no month-length check.
struct ArrowLimits {
    std::int32_t lower;
    std::int32_t upper;
};
inline constexpr ArrowLimits kYearLimits{1904, 2099};
inline constexpr ArrowLimits kMonthLimits{1, 12};
inline constexpr ArrowLimits kDayLimits{1, 31};

std::int32_t arrowUp(std::int32_t number, ArrowLimits limits);
std::int32_t arrowDown(std::int32_t number, ArrowLimits limits);

// A date as the three fields hold it: year (astronomical numbering, so the
// year before 1 is 0), month and day.
struct DateFields {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
};

// The date the fields name, normalised: a day beyond the month's end runs
// into the next month (31 February 2010 is 3 March), day 0 is the last day of
// the month before, month 13 is January of the next year, month 0 December
// of the year before. Nothing when the numbers lie beyond any calendar
// (a year or day count in the millions).
std::optional<QDate> dateOf(const DateFields& fields);
DateFields fieldsOf(const QDate& date);

// The day of the week numbered 1 = Sunday to 7 = Saturday.
using qx::dayNumber;

// What ">>" and "<<" do, by the popup's choice.
enum class Unit { Day, Weekend };
enum class Direction { Next, Previous };

// Days that ">>" adds and "<<" takes away in Weekend steps, by the start's
// day of the week: ">>" lands on the first Saturday after the start, "<<"
// on the last Saturday before it; a Saturday moves a whole week.
struct WeekendStep {
    int dayNumber;  // 1 = Sunday
    int nextDays;
    int previousDays;
};
inline constexpr WeekendStep kWeekendSteps[] = {
    {1, 6, 1},  // Sunday
    {2, 5, 2},  // Monday
    {3, 4, 3},  // Tuesday
    {4, 3, 4},  // Wednesday
    {5, 2, 5},  // Thursday
    {6, 1, 6},  // Friday
    {7, 7, 7},  // Saturday
};
static_assert(std::size(kWeekendSteps) == 7, "one row per day of the week");

struct Range {
    QDate start;
    QDate finish;  // the calculation runs up to, not including, 00:00 UTC of this day
};

// The range after ">>" or "<<" from this start date: a Day step moves the
// start one day and makes the range one day long; a Weekend step moves the
// start to a Saturday and makes the range Saturday and Sunday.
Range stepped(const QDate& start, Unit unit, Direction direction);

// Today's range: the UTC date of the instant and the day after.
Range today(const QDateTime& utcNow);

}  // namespace SkedDates
