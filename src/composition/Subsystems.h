#pragma once
// Lets each subsystem linked into the program fill its AppHooks.

#include "AppHooks.h"

void registerSubsystems(AppHooks::Hooks& hooks);
