#pragma once
// Wires the World Map windows into the application core.

#include "AppHooks.h"

// Window > World Map and start-up's "OpenWorldMap" open the large or the
// normal map through these openers.
void registerWorldMapHooks(AppHooks::Hooks& hooks);
