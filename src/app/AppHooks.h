#pragma once
// How the application core reaches the parts of the program that live in
// other libraries (the station list, the tracking sockets, the windows, the
// Preferences dialog, the update window) without linking them: each is one
// hook below, filled by the library that provides it. AppClass calls its
// steps and openers through these; an empty hook makes its step do nothing.
//
// Wiring a subsystem: its folder has <Subsystem>Hooks.h/.cpp with one
// function that fills its hooks (and binds its application menu commands),
// e.g. src/stations/StationsHooks.cpp:
//
//     void registerStationsHooks(AppHooks::Hooks& hooks)
//     {
//         hooks.getcallfile = [] { StationList::getcallfile(); };
//         hooks.showCallFinder = [] { CallFinderWin::showWindow(); };
//     }
//
// called in one line from registerSubsystems() in src/composition/Subsystems.cpp
// (add the library to qx_composition's link list in
// src/composition/CMakeLists.txt). The tracking output and the update checker
// have theirs in their folders too (TrackingHooks, UpdateHooks); the astronomy
// tables, which know nothing of AppHooks, have theirs in src/composition
// (AstronomyHooks). Tests fill hooks directly with recorders.

#include <functional>

namespace AppHooks {

struct Hooks {
    // Start-up steps.
    std::function<void()> getcallfile;          // locate and load VIZA3.TXT under its progress window
    std::function<void()> initialiseAstronomy;  // fill the astronomy tables, reset the date state
    std::function<void()> startIPCSockets;      // create Sock1 and Sock2 and let them listen

    // Window openers: show the window (build it through its accessor when none is open).
    std::function<void()> showSkedMaker;
    std::function<void()> showMoonTrackLarge;    // RealtimeWin
    std::function<void()> showMoonTrackCompact;  // SmallRealtimeWin
    std::function<void()> showNoiseSources;
    std::function<void()> showWorldMapLarge;     // WorldBig
    std::function<void()> showWorldMapSmall;     // World
    std::function<void()> showCallFinder;
    std::function<void()> showMoonGraph;

    // Empties the Sked Maker's results list when its window is open
    // (Preferences OK: the stations may have changed under it).
    std::function<void()> clearSkedResults;

    // Modal windows. cancelEnabled false: the first run's Preferences.
    std::function<void(bool cancelEnabled)> showPreferencesModal;
    // automaticCheck true: start-up's check; false: Help > Check for updates.
    std::function<void(bool automaticCheck)> showUpdateWindowModal;
};

// Runs a hook when it is filled.
inline void call(const std::function<void()>& hook)
{
    if (hook) {
        hook();
    }
}

// The program's one set of hooks.
Hooks& hooks();

// Empties every hook (tests).
void resetForTesting();

}  // namespace AppHooks
