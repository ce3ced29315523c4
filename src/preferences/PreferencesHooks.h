#pragma once
// How the rest of the program reaches the Preferences dialog.

namespace AppHooks {
struct Hooks;
}

// Fills the hook that shows the dialog modally (the two Preferences menu
// commands and the first run).
void registerPreferencesHooks(AppHooks::Hooks& hooks);
