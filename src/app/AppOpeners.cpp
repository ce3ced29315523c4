// The six window openers, called by start-up and by the Window menu.
#include "AppClass.h"

#include "AppHooks.h"
#include "GlobalsModule.h"

namespace G = GlobalsModule;

void AppClass::OpenSkedMaker()
{
    // Station A is the home station as it stands now (so a station just set
    // in Preferences, the first run's included, shows at once), with the
    // operator's call sign. Station B is left alone.
    G::gAlatitude = G::gHomeLatitude;
    G::gAlongitude = G::gHomeLongitude;
    G::gAlocator = G::gHomeLocator;
    G::gACallsign = G::gHomeCallsign;
    AppHooks::call(AppHooks::hooks().showSkedMaker);
}

void AppClass::OpenMoonTracking()
{
    AppHooks::call(G::gBigMoonTrackWin ? AppHooks::hooks().showMoonTrackLarge : AppHooks::hooks().showMoonTrackCompact);
}

void AppClass::OpenNoiseSources()
{
    AppHooks::call(AppHooks::hooks().showNoiseSources);
}

void AppClass::OpenWorldMap()
{
    AppHooks::call(G::gBigMap ? AppHooks::hooks().showWorldMapLarge : AppHooks::hooks().showWorldMapSmall);
}

void AppClass::OpenCallfinder()
{
    AppHooks::call(AppHooks::hooks().showCallFinder);
}

void AppClass::OpenMoonGraph()
{
    AppHooks::call(AppHooks::hooks().showMoonGraph);
}
