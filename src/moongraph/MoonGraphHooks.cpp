/*
 * Registers the Moon Graph window's opener with the application hooks.
 */
#include "MoonGraphHooks.h"

#include "MoonGraph.h"

void registerMoonGraphHooks(AppHooks::Hooks& hooks)
{
    hooks.showMoonGraph = [] { MoonGraph::showWindow(); };
}
