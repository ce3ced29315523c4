/*
 * Defines the shared variables declared in GlobalsModule.h with their starting values, and keeps
 * the station list's change counter. The counter sits in an unnamed namespace, so
 * stationListChanged is the only way to advance it and stationListVersion the only way to read it.
 * Because it only grows, whoever holds an earlier value can tell that the list changed by
 * comparing the two.
 */
#include "GlobalsModule.h"

#include "Dialogs.h"
#include "Guard.h"

namespace GlobalsModule {

double gBeamwidth = 0.0;
std::int32_t gBand = 0;
bool gBigMap = false;
bool gAudio = false;
bool gBigMoonTrackWin = false;
std::int32_t gTrackingInterval = 0;
bool gAZELdat = false;
bool gTrackOnlyDuringTXPeriods = false;
QString gStation;
std::int32_t gPeriod = 0;

double gHomeLatitude = 0.0;
double gHomeLongitude = 0.0;
QString gHomeLocator;
QString gHomeCallsign;

QString gDXCallsign;
double gDXLatitude = 0.0;
double gDXLongitude = 0.0;
QString gDxLocator;
QString gDXinfo;
QString gDXfirstname;
QString gDXState;
QString gDXEME;
QString gDXemail;
QString gDXUpdate;

QString gACallsign;
double gAlatitude = 0.0;
double gAlongitude = 0.0;
QString gAlocator;
QString gAinfo;
QString gBCallsign;
double gBLatitude = 0.0;
double gBLongitude = 0.0;
QString gBlocator;
QString gBInfo;

bool gOpenSkedMaker = false;
bool gOpenMoonTracking = false;
bool gOpenNoiseSources = false;
bool gOpenWorldMap = false;
bool gOpenCallFinder = false;
bool gOpenMoonGraph = false;

bool gSkedMakerWinOpen = false;
bool gRealTimeWinOpen = false;
bool gSmallRealtimeWinOpen = false;
bool gRSourceWinOpen = false;
bool gWorldOpen = false;
bool gWorldBigOpen = false;
bool gCallFinderWinOpen = false;
bool gMoonGraphOpen = false;

bool gPauseRealtimeSpread = false;

// Sized to the upper bound plus one because stations sit at indices 1 through the upper bound and
// index 0 stays empty. All nine arrays get the same size, so any index valid in gcallsign is valid
// in each.
QVector<QString> gcallsign(kInitialStationUpperBound + 1);
QVector<double> glatitude(kInitialStationUpperBound + 1, 0.0);
QVector<double> glongitude(kInitialStationUpperBound + 1, 0.0);
QVector<bool> gEMEflag(kInitialStationUpperBound + 1, false);
QVector<QString> gState(kInitialStationUpperBound + 1);
QVector<QString> gFirstName(kInitialStationUpperBound + 1);
QVector<QString> gEmail(kInitialStationUpperBound + 1);
QVector<QString> gStationInfo(kInitialStationUpperBound + 1);
QVector<QString> gUpdate(kInitialStationUpperBound + 1);

namespace {
std::uint64_t stationListChanges = 0;
}

void stationListChanged()
{
    ++stationListChanges;
}

std::uint64_t stationListVersion()
{
    return stationListChanges;
}

std::optional<QPageLayout> gPrinterSettings;

MyIPCSocket* Sock1 = nullptr;
MyIPCSocket* Sock2 = nullptr;

void ExceptionHandler(const std::exception& exception, const QString& method, const QString& module,
                      const QString& info)
{
    // The exception's text is read as UTF-8 before qx::exceptionHandlerText joins it with the
    // method, module and info.
    qx::showMessageBox(qx::exceptionHandlerText(QString::fromUtf8(exception.what()), method, module, info));
}

}  // namespace GlobalsModule
