/*
 * Connects the station-list code to the rest of the program: two hook slots get lambdas that
 * forward to StationList and CallFinderWin, and the menu singleton gets handlers for two
 * StationList command items.
 */
#include "StationsHooks.h"

#include "AppHooks.h"
#include "CallFinderWin.h"
#include "Menu.h"
#include "StationListFile.h"

void registerStationsHooks(AppHooks::Hooks& hooks)
{
    hooks.getcallfile = [] { StationList::getcallfileAtStartUp(); };
    hooks.showCallFinder = [] { CallFinderWin::showWindow(); };
    Menu& menu = Menu::instance();
    menu.addApplicationCommandHandler(StationList::kEditLocationItem,
                                      [] { return StationList::EditViza3Location_Action(); });
    menu.addApplicationCommandHandler(StationList::kResetItem, [] { return StationList::HelpResetViza3_Action(); });
}
