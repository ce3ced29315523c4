#pragma once
// How the application core reaches the Sked Maker.

namespace AppHooks {
struct Hooks;
}

// Fills the Sked Maker's opener (Window > Sked Maker, start-up, the window
// reset) and the emptying of its result list (Preferences OK).
void registerSkedMakerHooks(AppHooks::Hooks& hooks);
