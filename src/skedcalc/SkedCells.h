#pragma once
// The cells of a sked row as the list shows them, and their looks: each text
// made from the row's numbers through the display masks, the weekday names,
// the bold columns, the text colours and the striped background.
//
//   cell  heading      text                                  example
//   0     DATE         year-month-day weekday               "2000-01-01 Saturday"
//   1     UTC          hour:minute                          "12:00"
//   2, 6  AZ A, AZ B   "000\°"                               "159°"
//   3, 7  EL A, EL B   "+##\°"                               "+36°"
//   4     MNR          "##\ \d\B"                            "7 dB"
//   5     POL          "+##\°"                               "-12°"
//   8     GHA          "###\°"                               "27°"
//   9     DEC          "+##\°"                               "+9°"
//   10    DGR          "##.0\d\B"                            "2.3dB"
//   11    TSky         "###\°\K", or "SUN!" with the Sun in the beam
//   12    RGE Km       "######"                              "402412"
//   13    DOP          "+#####\ \H\z", whole hertz           "-103 Hz"
//   14    Echo Width   "####.00\ \H\z" below 1500 MHz, "####\ \H\z" from 1500 MHz

#include <QColor>
#include <QDate>
#include <QString>

#include <cstdint>

#include "SkedRow.h"

namespace skedcalc {

enum Column : int {
    kDateColumn = 0,
    kUtcColumn = 1,
    kAzimuthAColumn = 2,
    kElevationAColumn = 3,
    kMnrColumn = 4,
    kPolarisationColumn = 5,
    kAzimuthBColumn = 6,
    kElevationBColumn = 7,
    kGhaColumn = 8,
    kDeclinationColumn = 9,
    kDegradationColumn = 10,
    kSkyTempColumn = 11,
    kRangeColumn = 12,
    kDopplerColumn = 13,
    kEchoWidthColumn = 14,
};

// The list's columns: 14 without Echo Width, 15 with it.
constexpr int kColumnsWithoutEchoWidth = 14;
constexpr int kColumnsWithEchoWidth = 15;
constexpr int columnsFor(bool echoWidth)
{
    return echoWidth ? kColumnsWithEchoWidth : kColumnsWithoutEchoWidth;
}

// From this band up the echo width shows whole hertz.
constexpr std::int32_t kWholeHertzEchoWidthBandMHz = 1500;

// The TSky cell while the Sun stands in the beam.
inline const QString kSunText = QStringLiteral("SUN!");

// The widest text a cell of a column can show: what the list's and the
// printout's columns make room for. Empty for a column the rows do not have.
QString widestCellText(int column);

// The weekday name of a day number, 1 = Sunday to 7 = Saturday; any other
// number gives empty text.
QString DOW(std::int32_t dayNumber);

// The text of a cell; empty for a column a row does not have (below 0 or
// above 14). bandMHz chooses the echo width's mask.
QString cellText(const SkedRow& row, int column, std::int32_t bandMHz);

// The whole degrees an elevation cell ("+##\°") shows and reads back as:
// the elevation rounded, halves away from zero.
std::int32_t displayedWholeDegrees(double elevationDeg);

// Cells 1 to 3 (time, station A's azimuth and elevation) are bold.
bool isBoldColumn(int column);

// A cell's text colour, worked out from the cell's own text: A's azimuth and
// elevation blue; the MNR by the whole decibels it shows, red from 6 dB,
// magenta from 3 dB, green below (a text beginning with no number counts 0);
// "SUN!" red; everything else black.
QColor cellTextColour(int column, const QString& text);

// Even rows light grey, odd rows white.
QColor rowBackground(int row);

}  // namespace skedcalc
