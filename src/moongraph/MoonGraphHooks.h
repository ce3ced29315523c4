#pragma once
// Wires the Moon Graph window into the application core.

#include "AppHooks.h"

// Fills the opener of the Moon Graph window.
void registerMoonGraphHooks(AppHooks::Hooks& hooks);
