#include "Subsystems.h"

#include "TrackingHooks.h"

void registerSubsystems(AppHooks::Hooks& hooks)
{
    // One line per subsystem that provides hooks, e.g. registerStationsHooks(hooks);
    TrackingHooks::registerTrackingHooks(hooks);
}
