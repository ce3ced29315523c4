// The six window openers, called by start-up and by the Window menu.
#include "AppClass.h"

#include "AppHooks.h"
#include "Format.h"
#include "GlobalsModule.h"
#include "PrefsModule.h"

namespace G = GlobalsModule;

void AppClass::OpenSkedMaker()
{
    // Station A is the home station as last stored, with the operator's call sign.
    G::gAlatitude = qx::readNumber(PrefsModule::GetStringValue(QStringLiteral("HomeLatitude"), QString(), false));
    G::gAlongitude = qx::readNumber(PrefsModule::GetStringValue(QStringLiteral("HomeLongitude"), QString(), false));
    G::gAlocator = PrefsModule::GetStringValue(QStringLiteral("HomeLocator"), QString(), false);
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
