#pragma once
// The Moon Track windows' openers for the application core.

#include "AppHooks.h"

void registerMoonTrackHooks(AppHooks::Hooks& hooks);
