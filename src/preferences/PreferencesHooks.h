#pragma once
// How the rest of the program reaches the Preferences dialog, and how the
// dialog reaches the Sked Maker's results without linking that window.

#include <functional>

namespace AppHooks {
struct Hooks;
}

namespace qx::preferences {

// Fills the application's hook that shows the dialog modally (the two
// Preferences menu commands and the first run).
void registerPreferencesHooks(AppHooks::Hooks& hooks);

// What an accepted OK runs while the Window menu's Sked Maker item is
// checked: empties the Sked Maker's result list. Set by the program's wiring;
// empty, it does nothing.
void setSkedResultsClearer(std::function<void()> clearer);
void clearSkedResults();

}  // namespace qx::preferences
