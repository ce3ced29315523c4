/*
 * Fills the application's hook table. The astronomy setup is stored as a lambda, and each
 * subsystem then registers its own hooks in the order shown.
 */
#include "Subsystems.h"

#include "AstroDate.h"
#include "AstroInitialise.h"
#include "MoonTrackHooks.h"
#include "MoonGraphHooks.h"
#include "PreferencesHooks.h"
#include "StationListFile.h"
#include "TrackingHooks.h"
#include "UpdateWindow.h"
#include "WorldMapHooks.h"

void registerSubsystems(AppHooks::Hooks& hooks)
{
    // One line per subsystem that provides hooks, e.g. registerStationsHooks(hooks);
    hooks.initialiseAstronomy = [] {
        // The lambda runs only when the hook is called, and it initialises astronomy before
        // calling AstroDate::AstroDate.
        AstroInitialise::initialise();
        AstroDate::AstroDate();
    };
    TrackingHooks::registerTrackingHooks(hooks);
    StationList::registerHooks(hooks);
    registerPreferencesHooks(hooks);
    registerUpdateHooks(hooks);
    registerWorldMapHooks(hooks);
    registerMoonTrackHooks(hooks);
    registerMoonGraphHooks(hooks);
}
