#pragma once
// How the application opens the Noise Source Track window.

namespace AppHooks {
struct Hooks;
}

// Fills the opener of Window > Noise Sources and of start-up's
// "OpenNoiseSources" step.
void registerNoiseSourcesHooks(AppHooks::Hooks& hooks);
