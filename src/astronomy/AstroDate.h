#pragma once
// Calendar dates and Julian Days (Meeus, Astronomical Algorithms 2nd ed.,
// ch. 7). The module keeps one stored instant (a Julian Day and a calendar
// flag) from which it hands out the calendar date and time of day; mean
// sidereal time passes through it. Process-wide and unguarded: one thread,
// one computation at a time.

#include <cstdint>

namespace AstroDate {

// The stored Julian Day and calendar flag (true: Gregorian, false: Julian).
extern double m_dblJulian;
extern bool m_bGregorianCalendar;

// Resets the stored state to Julian Day 0.0 and the Gregorian flag. Start-up
// calls it once, after AstroInitialise::initialise().
void AstroDate();

// Returns the Julian Day of a calendar instant: Year (astronomical, the year
// before 1 is 0), Month (1 to 12; nothing is rejected), Day (day of the month
// with its fraction, 1.5 is noon of the 1st), in the Gregorian calendar if
// Gregorian is true, else the Julian calendar. The time scale is the caller's
// (the system passes UTC). Does not touch the stored state.
// Source: Meeus ch. 7, eq. 7.1.
double SetD(std::int32_t Year, std::int32_t Month, double Day, bool Gregorian);

// Stores the Julian Day JD and the calendar flag Gregorian.
void SetD(double JD, bool Gregorian);

// Returns, through its arguments, the calendar date and time of day of the
// stored Julian Day: from 1582-10-15 on a Gregorian date, before it a Julian
// one, whatever the stored flag. Second carries the inexactness of the
// double arithmetic and is not rounded. For a NaN or infinite Julian Day the
// whole-number fields come out 0 and Second NaN; far outside the Int32 range
// they saturate. Source: Meeus ch. 7 (calculation of the calendar date).
void Get(std::int32_t& Year, std::int32_t& Month, std::int32_t& Day, std::int32_t& Hour,
         std::int32_t& Minute, double& Second);

// Returns the stored calendar flag.
bool GregorianCalendar();

}  // namespace AstroDate
