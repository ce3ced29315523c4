#include "MoonTrackHooks.h"

#include "SmallRealtimeWin.h"

void registerMoonTrackHooks(AppHooks::Hooks& hooks)
{
    hooks.showMoonTrackCompact = [] { SmallRealtimeWin::showWindow(); };
    // Only the compact form is built so far: "Moon Track" opens it whichever
    // form the settings name.
    hooks.showMoonTrackLarge = [] { SmallRealtimeWin::showWindow(); };
}
