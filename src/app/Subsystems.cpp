#include "Subsystems.h"

void registerSubsystems(AppHooks::Hooks& hooks)
{
    // One line per subsystem that provides hooks, e.g. registerStationsHooks(hooks);
    (void)hooks;
}
