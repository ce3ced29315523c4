#pragma once
// What the Preferences dialog knows without any widget: which radio button
// stands for which setting value, how the "Other" band field reads, the
// checks an accepted OK makes, whether a typed locator can be read, and the
// copy of the DX station that Cancel puts back.

#include <QString>

#include <optional>

#include "GlobalsModule.h"

namespace qx::preferences {

// One radio button and the Int32 setting value it stands for.
struct IntChoice {
    const char* button;
    int value;
};

// Band buttons (MHz). "Other" is not in the table: it takes any value that
// matches none of these, with the number shown in OtherField.
inline constexpr IntChoice kBandChoices[] = {
    {"Button50", 50},       {"Button144", 144},     {"Button222", 222},
    {"Button432", 432},     {"Button1296", 1296},   {"Button2320", 2320},
    {"Button3456", 3456},   {"Button5760", 5760},   {"Button10368", 10368},
    {"Button24G", 24192},   {"Button47G", 47088},
};
inline constexpr const char* kBandOtherButton = "ButtonOther";

// Tracking-output interval buttons (seconds, 0 = no output). Any stored value
// not in the table shows as "Off".
inline constexpr IntChoice kIntervalChoices[] = {
    {"Button5sec", 5},   {"Button15sec", 15}, {"Button30sec", 30}, {"Button1min", 60},
    {"Button2min", 120}, {"Button5min", 300}, {"ButtonOff", 0},
};

// Sequence period buttons (25 stands for 2.5 minutes). Any other stored value
// leaves the button that is on ("2 Min" in a new dialog) on.
inline constexpr IntChoice kPeriodChoices[] = {
    {"Period1Btn", 1},
    {"Period2Btn", 2},
    {"Period25Btn", 25},
};

// Station side in the transmit/receive sequence.
inline constexpr const char* kEastButton = "EastBtn";
inline constexpr const char* kWestButton = "WestBtn";
inline constexpr const char* kEastSide = "EAST";
inline constexpr const char* kWestSide = "WEST";

// Check boxes and the Booleans they edit: Open sets each box from its global,
// an accepted OK the global from its box. The six start-up boxes come first,
// in the order Open fills them. "autoupdate" is a stored setting, not a
// global, and is handled on its own.
struct FlagChoice {
    const char* box;
    bool* global;
};
inline constexpr FlagChoice kFlagChoices[] = {
    {"MoonTrackCheckBox", &GlobalsModule::gOpenMoonTracking},
    {"CallFinderCheckBox", &GlobalsModule::gOpenCallFinder},
    {"NoiseSourceCheckBox", &GlobalsModule::gOpenNoiseSources},
    {"WorldMapCheckBox", &GlobalsModule::gOpenWorldMap},
    {"MoonGraphCheckBox", &GlobalsModule::gOpenMoonGraph},
    {"SkedMakerCheckBox", &GlobalsModule::gOpenSkedMaker},
    {"Trackfilecheckbox", &GlobalsModule::gAZELdat},
    {"TXTrackCheckbox", &GlobalsModule::gTrackOnlyDuringTXPeriods},
    {"BigMapBtn", &GlobalsModule::gBigMap},
    {"AudioCheckBox", &GlobalsModule::gAudio},
};
inline constexpr const char* kAutoUpdateBox = "autoupdatecheckbox";
inline constexpr const char* kAutoUpdateKey = "autoupdate";

// The band stored when "Other" is chosen with an empty field.
inline constexpr int kDefaultBandMHz = 144;
// The range an "Other" band must lie in, whole MHz.
inline constexpr int kOtherBandMinMHz = 1;
inline constexpr int kOtherBandMaxMHz = 1000000;
// The antenna beamwidth must be above 0 and at most this, degrees.
inline constexpr double kMaxBeamwidthDeg = 180.0;

// The call sign of a DX station given only by its position or locator.
inline constexpr const char* kLocatorOnlyCallsign = "DXstation";

// Texts of the refused OK, one per field.
inline constexpr const char* kNeedHomeLocatorText = "Please Enter HomeLocator";
inline constexpr const char* kHomeLatitudeText = "My Location Latitude must be between -90 and 90 degrees.";
inline constexpr const char* kHomeLongitudeText = "My Location Longitude must be between -180 and 180 degrees.";
inline constexpr const char* kDxLatitudeText = "DX Location Latitude must be between -90 and 90 degrees.";
inline constexpr const char* kDxLongitudeText = "DX Location Longitude must be between -180 and 180 degrees.";
inline constexpr const char* kOtherBandText =
    "The Other band must be a whole number of MHz from 1 to 1000000, or empty for 144.";
inline constexpr const char* kBeamwidthText =
    "Antena Beamwidth must be above 0 and at most 180 degrees.";

// What an OK is about to store, as read from the dialog's fields.
struct Entries {
    QString homeLocator;
    double homeLatitudeDeg = 0.0;
    double homeLongitudeDeg = 0.0;
    bool dxPositionTyped = true;  // false when the station list supplies the DX position
    double dxLatitudeDeg = 0.0;
    double dxLongitudeDeg = 0.0;
    bool otherBandChosen = false;
    QString otherBandText;
    double beamwidthDeg = 0.0;
};

// The DX station as the global state holds it: what Cancel puts back.
struct DxStation {
    QString callsign;
    double latitudeDeg = 0.0;
    double longitudeDeg = 0.0;
    QString locator;
    QString info;
    QString eme;
    QString state;
    QString firstName;
    QString update;
    QString email;

    static DxStation fromGlobals();
    void toGlobals() const;
};

// What a lookup takes from one entry of the station list.
struct StationEntry {
    double latitudeDeg = 0.0;
    double longitudeDeg = 0.0;
    QString info;
    QString eme;  // "EME" or empty
    QString state;
    QString firstName;
    QString update;
    QString email;

    // Entry `index` of the station arrays; an index outside them reads as an
    // empty entry, as index 0 does.
    static StationEntry at(int index);
};

class PreferencesLogic {
public:
    // Button of the band, or nullptr when only "Other" can show it.
    static const char* bandButton(int bandMHz);
    // Button of the tracking interval; "ButtonOff" for any unknown value.
    static const char* intervalButton(int seconds);
    // Button of the period, or nullptr when no button stands for it.
    static const char* periodButton(int period);
    // True when the stored side reads as East (letter case ignored).
    static bool isEastSide(const QString& station);

    // The band an "Other" field gives: empty text gives 144, a whole number
    // from 1 to 1,000,000 (blanks around it allowed) gives itself, anything
    // else gives nothing.
    static std::optional<int> otherBand(const QString& text);

    // The first refusal of an OK, or an empty text when the entries may be
    // stored. The home locator comes first, then the positions, the band and
    // the beamwidth.
    static QString refusal(const Entries& entries);

    // True when the call sign marks a station given only by its locator.
    static bool isLocatorOnly(const QString& callsign);

    // Writes the DX station details of a station-list entry into the global
    // state: position, information, EME mark, state, name, update, e-mail.
    static void writeDxDetails(const StationEntry& entry);
    // Forgets the details that only a station-list entry gives: EME mark,
    // state, name, update and e-mail.
    static void clearDxDetails();
};

}  // namespace qx::preferences
