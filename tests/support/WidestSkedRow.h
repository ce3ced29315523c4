#pragma once
// A sked row whose every cell shows its column's widest text
// (skedcalc::widestCellText): a Wednesday and the far end of each range.

#include "SkedRow.h"

namespace qxtest {

inline skedcalc::SkedRow widestSkedRow(bool sun)
{
    skedcalc::SkedRow row;
    row.utcSecond = 947030400;  // 2000-01-05 00:00 UTC, a Wednesday
    row.azimuthA = row.azimuthB = row.ghaDeg = 359.0;
    row.elevationA = row.elevationB = row.declinationDeg = row.polarisation = 90.0;
    row.mnrDb = 25.0;
    row.degradationDb = 99.9;
    row.rangeKm = 406720.0;
    row.dopplerHz = 999999.0;
    row.echoWidthHz = 9999.0;
    row.skyTempK = 99999;
    row.sun = sun;
    return row;
}

}  // namespace qxtest
