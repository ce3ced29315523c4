#pragma once
// How the rest of the program reaches the station list and the Call Finder.

namespace AppHooks {
struct Hooks;
}

// Fills start-up's station-list step and the Call Finder's opener, and binds
// the two station-list menu commands ("Viza3 File Location...", "Reset Viza3...").
void registerStationsHooks(AppHooks::Hooks& hooks);
