#pragma once
// How start-up reaches the astronomy tables.

namespace AppHooks {
struct Hooks;
}

// Fills start-up's step that fills the astronomy tables and resets the date state.
void registerAstronomyHooks(AppHooks::Hooks& hooks);
