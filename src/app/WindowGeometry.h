#pragma once
// Each window's geometry keys and their defaults, declared once: the window
// reads them when it opens and writes them when it closes, and "Reset
// Quorvane..." writes the defaults and closes the windows listed here.
// Both Moon Track forms share "Realtimetop"/"Realtimeleft", both World Maps
// "Worldtop"/"Worldleft"; only the large map keeps a size.

#include <array>
#include <cstdint>
#include <iterator>

#include <QPoint>
#include <QRect>

#include "GlobalsModule.h"

namespace WindowGeometry {

struct Keys {
    const char* topKey;
    const char* leftKey;
    const char* widthKey;   // nullptr: the window keeps no width
    const char* heightKey;  // nullptr: the window keeps no height
    std::int32_t top;
    std::int32_t left;
    std::int32_t width;
    std::int32_t height;
    bool heightBeforeWidth = false;  // the Call Finder writes its height first
};

// One key with its default.
struct Setting {
    const char* key;  // nullptr: a key the window does not keep
    std::int32_t value;
};

// A window's keys with their defaults, in the order they are written.
constexpr std::array<Setting, 4> defaultsOf(const Keys& k)
{
    const Setting width{k.widthKey, k.width};
    const Setting height{k.heightKey, k.height};
    return {Setting{k.topKey, k.top}, Setting{k.leftKey, k.left}, k.heightBeforeWidth ? height : width,
            k.heightBeforeWidth ? width : height};
}

inline constexpr Keys kSkedMaker{"SkedMakertop", "SkedMakerleft", "SkedMakerwidth", "SkedMakerheight", 50, 10, 630, 400};
inline constexpr Keys kRealtime{"Realtimetop", "Realtimeleft", nullptr, nullptr, 50, 10, 0, 0};
inline constexpr Keys kNoise{"Noisetop", "Noiseleft", nullptr, nullptr, 50, 10, 0, 0};
inline constexpr Keys kWorld{"Worldtop", "Worldleft", "Worldwidth", "Worldheight", 50, 10, 720, 360};
inline constexpr Keys kCallFinder{"Callfindertop", "Callfinderleft", "Callfinderwidth", "Callfinderheight",
                                  50, 10, 200, 500, true};
inline constexpr Keys kMoonGraph{"MoonGraphtop", "MoonGraphleft", "MoonGraphwidth", "MoonGraphheight", 50, 10, 630, 300};

// The farthest a window is placed from the origin either way: beyond any
// screen, near enough that Qt's geometry sums never overflow.
inline constexpr std::int32_t kFarthestPosition = 16777215;

// The stored top-left corner of a window, read top first, each coordinate
// taken within kFarthestPosition of the origin; a key missing from the store
// is stored with its default.
QPoint storedTopLeft(const Keys& keys);

// Stores the top-left corner of the frame when its top is 1 or more (a
// window dragged up under the top of the screen keeps its last place).
// Returns whether it stored it.
bool storeTopLeft(const Keys& keys, const QRect& frame);

// Every window's keys, in the order the reset writes them.
inline constexpr const Keys* kAllWindows[] = {&kSkedMaker, &kRealtime, &kNoise, &kWorld, &kCallFinder, &kMoonGraph};
static_assert(std::size(kAllWindows) == 6, "six kinds of window keep a geometry");

// The windows the reset closes, in this order, each only while its is-open
// flag is set (so no closed window is built merely to be closed).
struct ResetClose {
    bool* isOpen;
    const char* windowClass;
};

inline constexpr ResetClose kResetCloseOrder[] = {
    {&GlobalsModule::gRealTimeWinOpen, "RealtimeWin"},
    {&GlobalsModule::gRSourceWinOpen, "RSourceWin"},
    {&GlobalsModule::gSmallRealtimeWinOpen, "SmallRealtimeWin"},
    {&GlobalsModule::gWorldOpen, "World"},
    {&GlobalsModule::gWorldBigOpen, "WorldBig"},
    {&GlobalsModule::gCallFinderWinOpen, "CallFinderWin"},
    {&GlobalsModule::gMoonGraphOpen, "MoonGraph"},
    {&GlobalsModule::gSkedMakerWinOpen, "SkedMakerWin"},
};

}  // namespace WindowGeometry
