#pragma once
// Test and benchmark set-up of the station arrays: the program fills them
// only by loading a station list; tests and benchmarks place stations by
// hand in arrays of a chosen size. Calls written by hand after a lookup
// need GlobalsModule::stationListChanged() before the next one.

#include "GlobalsModule.h"

namespace qxtest {

// Empties all nine arrays and gives them the one upper bound (size
// upperBound + 1; below -1 reads as -1, no entry).
inline void resetStationArrays(int upperBound)
{
    namespace G = GlobalsModule;
    const int size = upperBound < -1 ? 0 : upperBound + 1;
    G::gcallsign = QVector<QString>(size);
    G::glatitude = QVector<double>(size, 0.0);
    G::glongitude = QVector<double>(size, 0.0);
    G::gEMEflag = QVector<bool>(size, false);
    G::gState = QVector<QString>(size);
    G::gFirstName = QVector<QString>(size);
    G::gEmail = QVector<QString>(size);
    G::gStationInfo = QVector<QString>(size);
    G::gUpdate = QVector<QString>(size);
    G::stationListChanged();
}

}  // namespace qxtest
