#pragma once
// Whole days and years as the program counts them, mapped onto QDate.
//
// The program numbers years astronomically (the year before 1 is 0, the one
// before that -1); QDate has no year 0 and calls 1 BC -1. Days of the week
// are numbered 1 = Sunday to 7 = Saturday. UTC seconds count from
// 1970-01-01 00:00, whose Julian Day number is 2440588.

#include <QDate>

#include <cstdint>

namespace qx {

// Julian Day number of 1970-01-01, the day UTC second 0 falls on.
inline constexpr std::int64_t kUnixEpochJulianDay = 2440588;
inline constexpr std::int64_t kSecondsPerDay = 86400;

// a / b rounded down (towards minus infinity), for b != 0: -1 / 86400 is -1.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The astronomical year of a QDate year: 1 BC (QDate -1) is 0.
constexpr std::int32_t astronomicalYear(int qtYear)
{
    return qtYear > 0 ? qtYear : qtYear + 1;
}

// The QDate year of an astronomical year: 0 is 1 BC (QDate -1).
constexpr int qtYear(std::int64_t astronomicalYear)
{
    return static_cast<int>(astronomicalYear > 0 ? astronomicalYear : astronomicalYear - 1);
}

// The day of the week of a date, 1 = Sunday to 7 = Saturday.
inline int dayNumber(const QDate& date)
{
    return date.dayOfWeek() % 7 + 1;  // Qt: Monday 1 .. Sunday 7
}

// The UTC date of a UTC second count.
inline QDate utcDateOf(std::int64_t utcSecond)
{
    return QDate::fromJulianDay(kUnixEpochJulianDay + floorDiv(utcSecond, kSecondsPerDay));
}

// The UTC second count of a second of a UTC date.
inline std::int64_t utcSecondOf(const QDate& date, std::int64_t secondOfDay)
{
    return (date.toJulianDay() - kUnixEpochJulianDay) * kSecondsPerDay + secondOfDay;
}

}  // namespace qx
