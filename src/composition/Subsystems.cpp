/*
 * Hands the one AppHooks structure to each linked subsystem's register function in turn, astronomy
 * first. runProgram calls it before the application object is built, so every hook is filled
 * before start-up uses any.
 */
#include "Subsystems.h"

#include "AstronomyHooks.h"
#include "MoonTrackHooks.h"
#include "MoonGraphHooks.h"
#include "NoiseSourcesHooks.h"
#include "PreferencesHooks.h"
#include "SkedMakerHooks.h"
#include "StationsHooks.h"
#include "TrackingHooks.h"
#include "UpdateHooks.h"
#include "WorldMapHooks.h"

void registerSubsystems(AppHooks::Hooks& hooks)
{
    // One line per subsystem that provides hooks.
    registerAstronomyHooks(hooks);
    registerTrackingHooks(hooks);
    registerStationsHooks(hooks);
    registerPreferencesHooks(hooks);
    registerUpdateHooks(hooks);
    registerWorldMapHooks(hooks);
    registerMoonTrackHooks(hooks);
    registerMoonGraphHooks(hooks);
    registerNoiseSourcesHooks(hooks);
    registerSkedMakerHooks(hooks);
}
