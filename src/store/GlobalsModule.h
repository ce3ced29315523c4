#pragma once
// The program-wide state the windows share: settings mirrored from the
// preference store, the home and DX stations, the Sked Maker's stations A and
// B, the windows' open-at-start and is-open flags, the station list, the two
// tracking sockets and the page setup. Plain variables without accessors:
// everything runs on the one GUI thread, and windows read them at each use.
// Each starts at the zero of its type (0, 0.0, false, empty text, nothing).
//
// Latitudes are degrees north positive; longitudes degrees WEST positive.

#include <QPageLayout>
#include <QString>
#include <QVector>

#include <cstdint>
#include <exception>
#include <optional>

class MyIPCSocket;  // the tracking-output socket, defined with the tracking output

namespace GlobalsModule {

// Settings (stored under the keys of SettingsTable.h).
extern double gBeamwidth;                // antenna beamwidth, degrees
extern std::int32_t gBand;               // band in MHz
extern bool gBigMap;                     // Window > World Map opens the large map
extern bool gAudio;                      // beep at each TX/RX change
extern bool gBigMoonTrackWin;            // Window > Moon Track opens the large form
extern std::int32_t gTrackingInterval;   // seconds between tracking lines, 0 = none
extern bool gAZELdat;                    // tracking lines also go to AZEL.DAT
extern bool gTrackOnlyDuringTXPeriods;   // send tracking lines only while transmitting
extern QString gStation;                 // "EAST" or "WEST"
extern std::int32_t gPeriod;             // 1, 2 or 25 (2.5 minutes)

// Home station.
extern double gHomeLatitude;
extern double gHomeLongitude;
extern QString gHomeLocator;             // empty: no home station yet (first run)
extern QString gHomeCallsign;            // the operator's own call sign

// DX station.
extern QString gDXCallsign;
extern double gDXLatitude;
extern double gDXLongitude;
extern QString gDxLocator;
extern QString gDXinfo;
extern QString gDXfirstname;
extern QString gDXState;
extern QString gDXEME;                   // "EME" or empty
extern QString gDXemail;
extern QString gDXUpdate;

// Sked Maker stations A and B (not stored).
extern QString gACallsign;
extern double gAlatitude;
extern double gAlongitude;
extern QString gAlocator;
extern QString gAinfo;
extern QString gBCallsign;
extern double gBLatitude;
extern double gBLongitude;
extern QString gBlocator;
extern QString gBInfo;

// Open-at-start flags.
extern bool gOpenSkedMaker;
extern bool gOpenMoonTracking;
extern bool gOpenNoiseSources;
extern bool gOpenWorldMap;
extern bool gOpenCallFinder;
extern bool gOpenMoonGraph;

// Is-open flags, set by each window's Open and cleared by its Close.
extern bool gSkedMakerWinOpen;
extern bool gRealTimeWinOpen;
extern bool gSmallRealtimeWinOpen;
extern bool gRSourceWinOpen;
extern bool gWorldOpen;
extern bool gWorldBigOpen;
extern bool gCallFinderWinOpen;
extern bool gMoonGraphOpen;

// True while a sked calculation runs.
extern bool gPauseRealtimeSpread;

// The station list (VIZA3.TXT): nine parallel zero-based arrays, indexed by
// the line number of the station in the file, so index 0 never holds one.
// At program start each has upper bound 1800 with every entry empty.
constexpr int kInitialStationUpperBound = 1800;
extern QVector<QString> gcallsign;
extern QVector<double> glatitude;
extern QVector<double> glongitude;
extern QVector<bool> gEMEflag;
extern QVector<QString> gState;
extern QVector<QString> gFirstName;
extern QVector<QString> gEmail;
extern QVector<QString> gStationInfo;
extern QVector<QString> gUpdate;
// Says that gcallsign changed (a new list put in place, entries written by
// hand): the call-sign index of the lookups is built anew before its next
// use. The number counts the changes.
void stationListChanged();
std::uint64_t stationListVersion();

// The page setup accepted in File > Page Setup; nothing until then.
extern std::optional<QPageLayout> gPrinterSettings;

// The two tracking sockets; owned by the tracking output, null until it starts them.
extern MyIPCSocket* Sock1;
extern MyIPCSocket* Sock2;

// Shows a message box: the exception's message, " in ", method,
// " (Which is part of ", module, ") other info: ", info.
void ExceptionHandler(const std::exception& exception, const QString& method, const QString& module,
                      const QString& info);

}  // namespace GlobalsModule
