#pragma once
// How start-up and the Help menu reach the "Update" window.

namespace AppHooks {
struct Hooks;
}

// Fills the hook that start-up and Help > Check for updates call.
void registerUpdateHooks(AppHooks::Hooks& hooks);
