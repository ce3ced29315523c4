#pragma once
// The contents of the one menu bar: menus left to right, items top to bottom.
// Shortcuts are written the platform's way ("Ctrl" for the command key).
// autoEnable: the item is enabled at every menu update by itself; otherwise
// it is disabled unless an EnableMenuItems handler enables it.

#include <array>

namespace MenuTable {

enum class ItemKind {
    Title,      // a menu's title item
    Plain,      // MenuItem
    AppleMenu,  // AppleMenuItem: belongs in an application menu where there is one
    Prefs,      // PrefsMenuItem: the preferences command
    Quit,       // QuitMenuItem: the quit command
};

struct ItemRow {
    const char* name;      // unique in the bar
    ItemKind kind;
    const char* caption;   // "&" marks the access key; "-" is a separator
    const char* shortcut;  // empty for none
    bool autoEnable;
};

inline constexpr std::array kItems{
    // File
    ItemRow{"UntitledMenu5", ItemKind::Title, "&File", "", false},
    ItemRow{"FilePageSetup", ItemKind::Plain, "Page Setup...", "", false},
    ItemRow{"FilePrint", ItemKind::Plain, "&Print...", "Ctrl+P", false},
    ItemRow{"UntitledMenu6", ItemKind::Plain, "-", "", false},
    ItemRow{"FileQuit", ItemKind::Quit, "Quit", "Ctrl+Q", true},
    // Edit
    ItemRow{"UntitledMenu3", ItemKind::Title, "&Edit", "", false},
    ItemRow{"EditUndo", ItemKind::Plain, "&Undo", "Ctrl+Z", false},
    ItemRow{"UntitledMenu4", ItemKind::Plain, "-", "", false},
    ItemRow{"EditCut", ItemKind::Plain, "Cu&t", "Ctrl+X", false},
    ItemRow{"EditCopy", ItemKind::Plain, "&Copy", "Ctrl+C", false},
    // 10
    ItemRow{"EditPaste", ItemKind::Plain, "&Paste", "Ctrl+V", false},
    ItemRow{"EditClear", ItemKind::Plain, "Clear", "", false},
    ItemRow{"EditSelectAll", ItemKind::Plain, "Select &All", "Ctrl+A", false},
    ItemRow{"EditQuorvaneXPreferences", ItemKind::Prefs, "Quorvane X Preferences...", "Ctrl+,", false},
    ItemRow{"UntitledSeparator", ItemKind::Plain, "-", "", false},
    ItemRow{"EditPreferences", ItemKind::Plain, "Pr&eferences...", "Ctrl+E", true},
    ItemRow{"EditViza3Location", ItemKind::Plain, "Viza3 File &Location...", "Ctrl+Shift+L", true},
    // Window
    ItemRow{"UntitledMenu1", ItemKind::Title, "&Window", "", false},
    ItemRow{"WindowSkedMaker", ItemKind::Plain, "&Sked Maker", "Ctrl+L", false},
    ItemRow{"WindowMoonTrack", ItemKind::Plain, "&Moon Track", "Ctrl+Shift+M", false},
    // 20
    ItemRow{"WindowNoiseSources", ItemKind::Plain, "&Noise Sources", "Ctrl+N", false},
    ItemRow{"WindowWorldMap", ItemKind::Plain, "&World Map", "Ctrl+Shift+W", false},
    ItemRow{"WindowCallFinder", ItemKind::Plain, "Call &Finder", "Ctrl+F", false},
    ItemRow{"WindowMoonGraph", ItemKind::Plain, "Moon &Graph", "Ctrl+Shift+G", false},
    // Help
    ItemRow{"UntitledMenu0", ItemKind::Title, "&Help", "", false},
    ItemRow{"HelpCheckforupdates", ItemKind::Plain, "&Check for updates...", "", true},
    ItemRow{"AppleAbout", ItemKind::AppleMenu, "About Quorvane X...", "", false},
    ItemRow{"UntitledMenu8", ItemKind::AppleMenu, "-", "", false},
    ItemRow{"HelpResetViza3", ItemKind::Plain, "Reset Viza3...", "", true},
    ItemRow{"HelpResetWindowDefaults", ItemKind::Plain, "Reset Quorvane...", "", true},
};
static_assert(kItems.size() == 30, "four menus with 26 items");

}  // namespace MenuTable
