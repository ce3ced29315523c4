/*
 * Wires the modal Preferences hook, passing showModal the inverse of cancelEnabled.
 */
#include "PreferencesHooks.h"

#include "AppHooks.h"
#include "Preferences.h"

void registerPreferencesHooks(AppHooks::Hooks& hooks)
{
    hooks.showPreferencesModal = [](bool cancelEnabled) { Preferences::showModal(!cancelEnabled); };
}
