/*
 * Points the application's noise-sources opener at RSourceWin::showWindow.
 */
#include "NoiseSourcesHooks.h"

#include "AppHooks.h"
#include "RSourceWin.h"

void registerNoiseSourcesHooks(AppHooks::Hooks& hooks)
{
    hooks.showNoiseSources = [] { RSourceWin::showWindow(); };
}
