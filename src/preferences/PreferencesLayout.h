/*
 * Describes the Preferences dialog as one constexpr table of 71 ControlRow values, each made by
 * control() with a kind, an object name and sometimes a caption, then chained setters for parent,
 * rectangle, text size, keyboard order, length limit, label, help tag and starting check. Rows
 * refer to one another by object name, so a field may point at a label declared after it, as
 * DXLatitude does with StaticText4 three rows later. The window size, tab row height and captions
 * fix the frame those rectangles must fit in. The static_assert stops the build when a row is
 * added or dropped without its count changing.
 */
#pragma once
// The controls of the Preferences dialog as shared control rows: kind,
// container, text, place, text size, keyboard order, tab and help tag, in the
// order in which the dialog creates them. Places are pixels from the top-left
// corner of the window's content area, also for controls inside a group box
// or on a tab. "order" counts within each parent: the window, a group box, or
// the tab panel for the controls on its tabs.

#include <cstddef>
#include <iterator>

#include "WindowControls.h"

namespace qx::preferences {

// The window.
inline constexpr const char* kWindowTitle = "Preferences";
// Every rectangle in kControls fits inside this width and the height below. The rightmost edge is
// GroupBox3's, 299 + 292 = 591, and the lowest is TabPanel1's, 161 + 178 = 339. No row's place is
// derived from these numbers, so a narrower window needs GroupBox3 and its children moved by hand.
inline constexpr int kWindowWidth = 600;
// OK and Cancel share the bottom strip at y 307 and end at 327, leaving 23 pixels. The tab panel's
// bottom at 339 leaves 11. Cancel (x 426 to 486) stands left of OK (x 505 to 565) on screen, yet
// OK comes first in the window's keyboard order, 3 before 4.
inline constexpr int kWindowHeight = 350;
// Height of the row of small tabs at the top of the tab panel; its pages start below it.
inline constexpr int kTabBarHeight = 20;
// The number passed after "TabPanel1" in in() runs from 1 to 4 and follows this array's order. The
// band buttons and the Other field take 1, the interval buttons and the two tracking boxes 2, the
// side and period buttons with their boxes and Audio Alerts 3, and the Auto Open box with its
// three neighbours 4. Pages begin kTabBarHeight below the panel's top, at 161 + 20 = 181, and
// every row on a tab lies between there and 339. Through checked(), a new dialog starts on 144, 15
// Seconds, East and 2 Min.
inline constexpr const char* kTabCaptions[] = {"Band", "Tracking", "Sequence", "Defaults"};

// Help tags of the station fields.
inline constexpr const char* kHomeLatitudeTip =
    "Your Latitude in degrees.degrees (+ North)\nIf you know the locator just enter it below and I will work out Lat Lon.";
// HomeLongitude in GroupBox1 uses this tag. Its "+ West" matches the small size-9 hint
// StaticText10, as the latitude tag's "+ North" matches StaticText11. HomeLocator below these
// fields is limited to 6 characters, and so is DXLocator.
inline constexpr const char* kHomeLongitudeTip =
    "Your Longitude in Degrees. Degrees (+ West)\nIf you know the locator just enter it below and I will work out Lat Lon.";
// DXLatitude in GroupBox3 uses this tag, and the size-9 hint StaticText12 repeats its sign rule.
// The three DX position fields stack at x 505. Their right-aligned labels sit at x 440 and are 60
// wide, so each caption ends 5 pixels before its field.
inline constexpr const char* kDxLatitudeTip =
    "Latitude in degrees.degrees (+ North)\nIf you know the locator just enter it below and I will work out Lat Lon.";
// DXLongitude uses this tag. Keyboard order within GroupBox3 runs DXCallsign 0, CallList 1, the
// three position fields 2 to 4, then Find 5. So the list comes after the call field in keyboard
// order although it sits above it on screen (y 27 against 144).
inline constexpr const char* kDxLongitudeTip =
    "Longitude in Degrees. Degrees (+ West)\nIf you know the locator just enter it below and I will work out Lat Lon.";

using K = qx::ControlKind;
using A = qx::TextAlign;

// The Defaults tab's captions outside its Auto Open box read at one size.
inline constexpr const char* kDefaultsTexts = "Defaults";

// Declaration order is creation order; "order" counts within each parent.
inline constexpr qx::ControlRow kControls[] = {
    // "DX Location"
    control(K::GroupBox, "GroupBox3", "DX Location").at(299, 8, 292, 206).size(12).tabOrder(0),
    control(K::TextField, "DXCallsign").in("GroupBox3").at(314, 144, 109, 22).size(12).tabOrder(0)
        .labelledBy("GroupBox3", "call").tip("DX Callsign to find"),
    control(K::List, "CallList").in("GroupBox3").at(314, 27, 124, 110).size(12).tabOrder(1)
        .labelledBy("GroupBox3", "call list").tip("List of stations in VIZA3.TXT"),
    control(K::TextField, "DXLatitude").in("GroupBox3").at(505, 30, 80, 22).size(12).tabOrder(2).labelledBy("StaticText4")
        .tip(kDxLatitudeTip),
    control(K::TextField, "DXLongitude").in("GroupBox3").at(505, 69, 80, 22).size(12).tabOrder(3).labelledBy("StaticText5")
        .tip(kDxLongitudeTip),
    control(K::TextField, "DXLocator").in("GroupBox3").at(505, 106, 80, 22).size(12).tabOrder(4).limit(6).labelledBy("StaticText6")
        .tip("Grid Locator - enter it  or it is calculated from the Lat and Lon."),
    control(K::Label, "StaticText4", "Latitude").in("GroupBox3").at(440, 33, 60, 16).size(12).aligned(A::Right),
    control(K::Label, "StaticText5", "Longitude").in("GroupBox3").at(440, 72, 60, 16).size(12).aligned(A::Right),
    control(K::Label, "StaticText6", "Locator").in("GroupBox3").at(440, 109, 60, 16).size(12).aligned(A::Right),
    control(K::Label, "Info", "No Info").in("GroupBox3").at(314, 180, 271, 19).size(12),
    control(K::PushButton, "PushButton1", "Find").in("GroupBox3").at(445, 144, 80, 20).tabOrder(5)
        .tip("Find DX Callsign"),
    control(K::Label, "StaticText12", "+ is North").in("GroupBox3").at(445, 49, 56, 19).size(9).aligned(A::Centre),
    control(K::Label, "StaticText13", "+ is West").in("GroupBox3").at(444, 86, 56, 19).size(9).aligned(A::Centre),
    // "My Location"
    control(K::GroupBox, "GroupBox1", "My Location").at(13, 8, 207, 144).size(12).tabOrder(1),
    control(K::TextField, "HomeLatitude").in("GroupBox1").at(104, 44, 80, 22).size(12).tabOrder(0).labelledBy("StaticText1")
        .tip(kHomeLatitudeTip),
    control(K::TextField, "HomeLongitude").in("GroupBox1").at(104, 79, 80, 22).size(12).tabOrder(1).labelledBy("StaticText2")
        .tip(kHomeLongitudeTip),
    control(K::TextField, "HomeLocator").in("GroupBox1").at(104, 118, 80, 22).size(12).tabOrder(2).limit(6).labelledBy("StaticText3")
        .tip("Your Grid Locator - enter it  or it is calculated from the Lat and Lon."),
    control(K::Label, "StaticText1", "Latitude").in("GroupBox1").at(39, 47, 60, 16).size(12).aligned(A::Right),
    control(K::Label, "StaticText2", "Longitude").in("GroupBox1").at(33, 82, 66, 16).size(12).aligned(A::Right),
    control(K::Label, "StaticText3", "Locator").in("GroupBox1").at(39, 121, 60, 16).size(12).aligned(A::Right),
    control(K::Label, "StaticText10", "+ is West").in("GroupBox1").at(40, 96, 56, 19).size(9).aligned(A::Centre),
    control(K::Label, "StaticText11", "+ is North").in("GroupBox1").at(43, 63, 56, 19).size(9).aligned(A::Centre),
    // The operator's own call sign, under the Moon picture.
    control(K::Label, "MyCallLabel", "My Call").at(224, 116, 70, 16).size(9).aligned(A::Centre),
    control(K::TextField, "MyCallsign").at(224, 132, 70, 22).size(12).tabOrder(2).labelledBy("MyCallLabel"),
    // Buttons and pictures on the window.
    control(K::PushButton, "OK", "OK").at(505, 307, 60, 20).size(12).tabOrder(3),
    control(K::PushButton, "Cancel", "Cancel").at(426, 307, 60, 20).size(12).tabOrder(4),
    control(K::Canvas, "Canvas1").at(321, 231, 196, 27).tabOrder(5),
    // The tab panel.
    control(K::TabPanel, "TabPanel1").at(12, 161, 275, 178).size(10).tabOrder(6).font("Helvetica"),
    control(K::RadioButton, "Button144", "144").in("TabPanel1", 1).at(62, 194, 51, 19).size(12).tabOrder(0).checked(),
    control(K::RadioButton, "Button432", "432").in("TabPanel1", 1).at(172, 194, 57, 20).size(12).tabOrder(1),
    control(K::RadioButton, "Button1296", "1296").in("TabPanel1", 1).at(62, 218, 57, 20).size(12).tabOrder(2),
    control(K::RadioButton, "Button2320", "2320").in("TabPanel1", 1).at(172, 219, 57, 20).size(12).tabOrder(3),
    control(K::RadioButton, "Button3456", "3456").in("TabPanel1", 1).at(62, 242, 57, 20).size(12).tabOrder(4),
    control(K::RadioButton, "Button5760", "5760").in("TabPanel1", 1).at(172, 242, 57, 20).size(12).tabOrder(5),
    control(K::RadioButton, "Button10368", "10368").in("TabPanel1", 1).at(62, 264, 57, 20).size(12).tabOrder(6),
    control(K::RadioButton, "Button24G", "24G").in("TabPanel1", 1).at(172, 264, 57, 20).size(12).tabOrder(7),
    control(K::RadioButton, "Button15sec", "15 Seconds").in("TabPanel1", 2).at(30, 218, 89, 20).size(12).tabOrder(0)
        .checked(),
    control(K::RadioButton, "Button1min", "1 Minute").in("TabPanel1", 2).at(125, 194, 80, 20).size(12).tabOrder(1),
    control(K::RadioButton, "Button2min", "2 Minutes").in("TabPanel1", 2).at(125, 218, 80, 20).size(12).tabOrder(2),
    control(K::RadioButton, "Button5min", "5 Minutes").in("TabPanel1", 2).at(125, 243, 80, 20).size(12).tabOrder(3),
    control(K::RadioButton, "Button30sec", "30 Seconds").in("TabPanel1", 2).at(30, 243, 89, 20).size(12).tabOrder(4),
    control(K::RadioButton, "Button5sec", "5 Seconds").in("TabPanel1", 2).at(30, 194, 83, 20).size(12).tabOrder(5),
    control(K::RadioButton, "ButtonOff", "Off").in("TabPanel1", 2).at(30, 267, 80, 20).size(12).tabOrder(6),
    control(K::CheckBox, "BigMapBtn", "Big Map").in("TabPanel1", 4).at(158, 274, 61, 20).size(10).tabOrder(0)
        .font("Helvetica").sharesSizeWith(kDefaultsTexts).tip("Large or small World Map"),
    control(K::RadioButton, "EastBtn", "East").in("TabPanel1", 3).at(36, 237, 48, 18).size(12).tabOrder(0).checked(),
    control(K::RadioButton, "WestBtn", "West").in("TabPanel1", 3).at(36, 263, 56, 18).size(12).tabOrder(1),
    control(K::RadioButton, "Period1Btn", "1 Min").in("TabPanel1", 3).at(122, 215, 60, 23).size(12).tabOrder(2),
    control(K::RadioButton, "Period2Btn", "2 Min").in("TabPanel1", 3).at(122, 238, 80, 20).size(12).tabOrder(3)
        .checked(),
    control(K::RadioButton, "Period25Btn", "2.5 Min").in("TabPanel1", 3).at(122, 262, 80, 20).size(12).tabOrder(4),
    control(K::GroupBox, "GroupBox4", "Period").in("TabPanel1", 3).at(111, 194, 116, 93).size(12).tabOrder(5),
    control(K::GroupBox, "GroupBox2", "Station").in("TabPanel1", 3).at(25, 218, 76, 69).size(12).tabOrder(6),
    control(K::CheckBox, "AudioCheckBox", "Audio Alerts").in("TabPanel1", 3).at(20, 196, 85, 17).size(10).tabOrder(7)
        .tip("Make sound at end of sequences"),
    control(K::RadioButton, "Button222", "222").in("TabPanel1", 1).at(114, 194, 49, 20).size(12).tabOrder(8),
    control(K::RadioButton, "Button50", "50").in("TabPanel1", 1).at(20, 194, 42, 17).size(12).tabOrder(9),
    control(K::TextField, "beamwidthfield", "13").in("TabPanel1", 4).at(114, 274, 22, 19).size(10).tabOrder(1)
        .labelledBy("StaticText7")
        .tip("Beamwidth of antenna in degrees between 3dB points. This is used to check if the Sun is within "
             "the beam of the antenna at NewMoon."),
    control(K::Label, "StaticText7", "Antena Beamwidth").in("TabPanel1", 4).at(20, 274, 91, 21).size(10).tabOrder(2)
        .aligned(A::Right).sharesSizeWith(kDefaultsTexts),
    control(K::GroupBox, "GroupBox5", "Auto Open").in("TabPanel1", 4).at(17, 188, 262, 81).size(12).tabOrder(3),
    control(K::CheckBox, "MoonTrackCheckBox", "Moon Track").in("GroupBox5").at(22, 223, 80, 20).size(10).tabOrder(0),
    control(K::CheckBox, "CallFinderCheckBox", "CallFinder").in("GroupBox5").at(22, 243, 80, 20).size(10).tabOrder(1),
    control(K::CheckBox, "NoiseSourceCheckBox", "Noise Source").in("GroupBox5").at(107, 205, 91, 20).size(10)
        .tabOrder(2),
    control(K::CheckBox, "WorldMapCheckBox", "World Map").in("GroupBox5").at(107, 226, 75, 16).size(10).tabOrder(3),
    control(K::CheckBox, "MoonGraphCheckBox", "Moon Graph").in("GroupBox5").at(107, 243, 91, 20).size(10).tabOrder(4),
    control(K::CheckBox, "SkedMakerCheckBox", "Sked Maker").in("GroupBox5").at(22, 205, 80, 20).size(10).tabOrder(5),
    control(K::RadioButton, "Button47G", "47G").in("TabPanel1", 1).at(231, 264, 48, 20).size(12).tabOrder(10),
    control(K::RadioButton, "ButtonOther", "Other").in("TabPanel1", 1).at(62, 286, 57, 20).size(12).tabOrder(11),
    control(K::TextField, "OtherField").in("TabPanel1", 1).at(122, 285, 80, 22).size(12).tabOrder(12)
        .labelledBy("ButtonOther", "MHz"),
    control(K::Label, "StaticText8", "MHz").in("TabPanel1", 1).at(208, 286, 49, 20).size(12).tabOrder(13),
    control(K::CheckBox, "autoupdatecheckbox", "Auto check for updates to Quorvane").in("TabPanel1", 4)
        .at(20, 293, 251, 20).size(10).tabOrder(4).sharesSizeWith(kDefaultsTexts),
    control(K::CheckBox, "Trackfilecheckbox", "AZEL.DAT").in("TabPanel1", 2).at(125, 266, 100, 20).tabOrder(7)
        .tip("Produce AZEL.DAT file in Quorvane folder for 3rd party rotator drivers."),
    control(K::CheckBox, "TXTrackCheckbox", "Only during TX Periods").in("TabPanel1", 2).at(65, 297, 181, 20)
        .tabOrder(8)
        .tip("Option to only update tracking data during Transmit periods, to eliminate noise from rotor during "
             "Receive periods."),
    control(K::Canvas, "Canvas2").at(229, 48, 64, 64).tabOrder(7),
};

// 69 controls of the dialog plus the "My Call" label and field.
static_assert(std::size(kControls) == 71, "every control of the Preferences dialog, once");

}  // namespace qx::preferences
