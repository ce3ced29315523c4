#include "SkedCells.h"

#include <cmath>
#include <iterator>

#include "CalendarDays.h"
#include "Format.h"
#include "IntegerConversion.h"

namespace skedcalc {

namespace {

// Weekday names by day number, Sunday first.
struct DayName {
    std::int32_t number;
    const char* name;
};
constexpr DayName kDayNames[] = {
    {1, "Sunday"}, {2, "Monday"}, {3, "Tuesday"}, {4, "Wednesday"},
    {5, "Thursday"}, {6, "Friday"}, {7, "Saturday"},
};
static_assert(std::size(kDayNames) == 7, "one name per day of the week");

using qx::floorDiv;
using qx::kSecondsPerDay;
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerMinute = 60;

// MNR thresholds of the text colour, in the whole decibels the cell shows.
constexpr double kMnrRedFromDb = 6.0;
constexpr double kMnrMagentaFromDb = 3.0;

const QString kTwoDigits = QStringLiteral("0#");
const QString kAzimuthMask = QStringLiteral("000\\°");
const QString kSignedDegreesMask = QStringLiteral("+##\\°");
const QString kMnrMask = QStringLiteral("##\\ \\d\\B");
const QString kGhaMask = QStringLiteral("###\\°");
const QString kDegradationMask = QStringLiteral("##.0\\d\\B");
const QString kSkyTempMask = QStringLiteral("###\\°\\K");
const QString kRangeMask = QStringLiteral("######");
const QString kDopplerMask = QStringLiteral("+#####\\ \\H\\z");
const QString kEchoWidthFineMask = QStringLiteral("####.00\\ \\H\\z");
const QString kEchoWidthWholeMask = QStringLiteral("####\\ \\H\\z");

// The widest text of each cell, from the range of what it shows. Digits are
// of one width in the list's and the printout's fonts, "+" is wider than
// "-", so the widest value is the longest one with a plus sign.
struct WidestCell {
    int column;
    const char* text;
    const char* why;
};
constexpr WidestCell kWidestCells[] = {
    {kDateColumn, "2000-01-01 Wednesday", "the longest weekday name"},
    {kUtcColumn, "00:00", "hour:minute"},
    {kAzimuthAColumn, "359°", "three digits"},
    {kElevationAColumn, "+90°", "-90 to +90 degrees"},
    {kMnrColumn, "25 dB", "the MNR table runs from 0 to 25 dB"},
    {kPolarisationColumn, "+90°", "the offset runs from -90 to +90 degrees"},
    {kAzimuthBColumn, "359°", "three digits"},
    {kElevationBColumn, "+90°", "-90 to +90 degrees"},
    {kGhaColumn, "359°", "three digits"},
    {kDeclinationColumn, "+90°", "-90 to +90 degrees"},
    {kDegradationColumn, "99.9dB", "two digits of decibels and one decimal"},
    {kSkyTempColumn, "99999°K", "five digits: 50 MHz behind the galactic centre"},
    {kRangeColumn, "406720", "six digits: the Moon's greatest distance"},
    {kDopplerColumn, "+999999 Hz", "six digits: 47 GHz echoes shift up to some 150 kHz"},
    {kEchoWidthColumn, "9999.00 Hz", "four digits and two decimals below 1500 MHz"},
};
static_assert(std::size(kWidestCells) == kColumnsWithEchoWidth, "one widest text per column");

// The year as the date fields number it: the year before 1 is 0.
QString dateText(std::int64_t utcSecond)
{
    const QDate date = qx::utcDateOf(utcSecond);
    return QString::number(qx::astronomicalYear(date.year())) + QLatin1Char('-')
           + qx::formatNumber(date.month(), kTwoDigits) + QLatin1Char('-') + qx::formatNumber(date.day(), kTwoDigits)
           + QLatin1Char(' ') + DOW(qx::dayNumber(date));
}

QString timeText(std::int64_t utcSecond)
{
    const std::int64_t secondOfDay = utcSecond - floorDiv(utcSecond, kSecondsPerDay) * kSecondsPerDay;
    const double hour = double(secondOfDay / kSecondsPerHour);
    const double minute = double(secondOfDay % kSecondsPerHour / kSecondsPerMinute);
    return qx::formatNumber(hour, kTwoDigits) + QLatin1Char(':') + qx::formatNumber(minute, kTwoDigits);
}

}  // namespace

QString widestCellText(int column)
{
    for (const WidestCell& cell : kWidestCells) {
        if (cell.column == column) {
            return QString::fromUtf8(cell.text);
        }
    }
    return QString();
}

QString DOW(std::int32_t dayNumber)
{
    for (const DayName& day : kDayNames) {
        if (day.number == dayNumber) {
            return QString::fromLatin1(day.name);
        }
    }
    return QString();
}

QString cellText(const SkedRow& row, int column, std::int32_t bandMHz)
{
    switch (column) {
    case kDateColumn:
        return dateText(row.utcSecond);
    case kUtcColumn:
        return timeText(row.utcSecond);
    case kAzimuthAColumn:
        return qx::formatNumber(row.azimuthA, kAzimuthMask);
    case kElevationAColumn:
        return qx::formatNumber(row.elevationA, kSignedDegreesMask);
    case kMnrColumn:
        return qx::formatNumber(row.mnrDb, kMnrMask);
    case kPolarisationColumn:
        return qx::formatNumber(row.polarisation, kSignedDegreesMask);
    case kAzimuthBColumn:
        return qx::formatNumber(row.azimuthB, kAzimuthMask);
    case kElevationBColumn:
        return qx::formatNumber(row.elevationB, kSignedDegreesMask);
    case kGhaColumn:
        return qx::formatNumber(row.ghaDeg, kGhaMask);
    case kDeclinationColumn:
        return qx::formatNumber(row.declinationDeg, kSignedDegreesMask);
    case kDegradationColumn:
        return qx::formatNumber(row.degradationDb, kDegradationMask);
    case kSkyTempColumn:
        return row.sun ? kSunText : qx::formatNumber(double(row.skyTempK), kSkyTempMask);
    case kRangeColumn:
        return qx::formatNumber(row.rangeKm, kRangeMask);
    case kDopplerColumn:
        return qx::formatNumber(row.dopplerHz, kDopplerMask);
    case kEchoWidthColumn:
        return qx::formatNumber(row.echoWidthHz, bandMHz < kWholeHertzEchoWidthBandMHz ? kEchoWidthFineMask
                                                                                      : kEchoWidthWholeMask);
    default:
        return QString();
    }
}

std::int32_t displayedWholeDegrees(double elevationDeg)
{
    // The number the cell "+##\°" shows and reads back as, worked out
    // without writing the text (a run asks at every step): the elevation
    // rounded, halves away from zero, as the mask rounds; what is no finite
    // number shows "NaN" or "Inf", which reads back as 0. The tests sweep
    // this against the cell's text read back.
    if (!std::isfinite(elevationDeg)) {
        return 0;
    }
    return qx::toInt32(std::round(elevationDeg));
}

bool isBoldColumn(int column)
{
    return column == kUtcColumn || column == kAzimuthAColumn || column == kElevationAColumn;
}

QColor cellTextColour(int column, const QString& text)
{
    if (column == kAzimuthAColumn || column == kElevationAColumn) {
        return QColor(0, 0, 255);
    }
    if (column == kMnrColumn) {
        const double mnr = qx::readNumber(text);
        if (mnr >= kMnrRedFromDb) {
            return QColor(255, 0, 0);
        }
        if (mnr >= kMnrMagentaFromDb) {
            return QColor(255, 0, 255);
        }
        return QColor(0, 153, 0);
    }
    if (column == kSkyTempColumn && text == kSunText) {
        return QColor(255, 0, 0);
    }
    return QColor(0, 0, 0);
}

QColor rowBackground(int row)
{
    return row % 2 == 0 ? QColor(230, 230, 230) : QColor(255, 255, 255);
}

}  // namespace skedcalc
