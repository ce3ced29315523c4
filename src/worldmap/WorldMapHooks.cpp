/*
 * Puts the large map's and the normal map's openers into the application's hook table.
 */
#include "WorldMapHooks.h"

#include "World.h"
#include "WorldBig.h"

void registerWorldMapHooks(AppHooks::Hooks& hooks)
{
    hooks.showWorldMapLarge = [] { WorldBig::showWindow(); };
    hooks.showWorldMapSmall = [] { World::showWindow(); };
}
