#include "MoonTrackHooks.h"

#include "RealtimeWin.h"
#include "SmallRealtimeWin.h"

void registerMoonTrackHooks(AppHooks::Hooks& hooks)
{
    hooks.showMoonTrackCompact = [] { SmallRealtimeWin::showWindow(); };
    hooks.showMoonTrackLarge = [] { RealtimeWin::showWindow(); };
    // The compact form's triangle shows the large one.
    SmallRealtimeWin::setLargeFormOpener([] { RealtimeWin::showWindow(); });
}
