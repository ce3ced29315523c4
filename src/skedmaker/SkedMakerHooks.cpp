/*
 * Fills two hooks: one opens the Sked Maker window, the other empties the result list, but only
 * when a window is open.
 */
#include "SkedMakerHooks.h"

#include "AppHooks.h"
#include "MultiColumnCopyBox.h"
#include "SkedMakerWin.h"

void registerSkedMakerHooks(AppHooks::Hooks& hooks)
{
    hooks.showSkedMaker = [] { SkedMakerWin::showWindow(); };
    hooks.clearSkedResults = [] {
        if (SkedMakerWin* window = SkedMakerWin::openInstance()) {
            window->ResultList()->deleteAllRows();
        }
    };
}
