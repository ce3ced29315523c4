#pragma once
// The controls of the Noise Source Track window as data, in the order the
// window creates them (later ones lie above earlier ones where they
// overlap). Places are pixels of the 620 x 420 content area, also for the
// controls inside the group box. The window builds the map (kind Picture),
// the frame lines (Line) from their places here, in grey, and the timers
// (Timer) with the periods of kTimers.

#include <cstddef>
#include <iterator>

#include "WindowControls.h"

namespace noisesources {

inline constexpr int kContentWidth = 620;
inline constexpr int kContentHeight = 420;

using K = qx::ControlKind;
using A = qx::TextAlign;

inline constexpr qx::ControlRow kControls[] = {
    qx::control(K::GroupBox, "GroupBox1", "Source").at(15, 135, 186, 268).size(12).tabOrder(0),
    qx::control(K::RadioButton, "CassButton", "Cassiopeia A").in("GroupBox1").at(34, 156, 108, 20).size(12).tabOrder(1),
    qx::control(K::RadioButton, "CygButton", "Cygnus A").in("GroupBox1").at(34, 178, 80, 20).size(12).tabOrder(2),
    qx::control(K::RadioButton, "ColdNButton", "Cold Sky North (Leo)").in("GroupBox1").at(34, 201, 149, 20).size(12)
        .tabOrder(3),
    qx::control(K::RadioButton, "ColdSButton", "Cold Sky South (Pictor)").in("GroupBox1").at(34, 223, 159, 20)
        .size(12).tabOrder(4),
    qx::control(K::RadioButton, "TauButton", "Taurus A").in("GroupBox1").at(34, 246, 108, 20).size(12).tabOrder(5),
    qx::control(K::RadioButton, "SagButton", "Sagittarius A").in("GroupBox1").at(34, 268, 108, 20).size(12)
        .tabOrder(6),
    qx::control(K::RadioButton, "SunButton", "Sun").in("GroupBox1").at(34, 289, 80, 20).size(12).tabOrder(7),
    qx::control(K::RadioButton, "CustomButton", "Custom").in("GroupBox1").at(34, 331, 80, 20).size(12).tabOrder(8),
    // 10
    qx::control(K::TextField, "RAField").in("GroupBox1").at(23, 372, 80, 21).size(12).tabOrder(9)
        .labelledBy("RAStatic"),
    qx::control(K::TextField, "DECField").in("GroupBox1").at(111, 372, 80, 21).size(12).tabOrder(10)
        .labelledBy("DecStatic"),
    qx::control(K::Label, "RAStatic", "RA h").in("GroupBox1").at(28, 350, 65, 16).size(12).tabOrder(11),
    qx::control(K::Label, "DecStatic", "Dec °").in("GroupBox1").at(123, 350, 60, 16).size(12).tabOrder(12),
    qx::control(K::RadioButton, "MoonButton", "Moon").in("GroupBox1").at(34, 311, 80, 20).size(12).checked()
        .tabOrder(0),
    qx::control(K::Label, "StaticText1", "Azimuth").at(275, 42, 73, 16).size(16).tabOrder(1),
    qx::control(K::Label, "StaticText3", "Elevation").at(456, 42, 80, 16).size(16).tabOrder(2),
    qx::control(K::Timer, "CalcTimer"),
    qx::control(K::Label, "sourcetext", "Source").at(15, 5, 250, 32).size(24).bold().tabOrder(4),
    qx::control(K::Label, "StaticText15", "UTC").at(75, 42, 60, 16).size(16).aligned(A::Centre).tabOrder(5),
    // 20
    qx::control(K::Label, "HomeLocator", "Loc").at(272, 377, 60, 16).size(12).font("Monaco").tabOrder(6),
    qx::control(K::Label, "StaticText2", "Locator:").at(213, 377, 55, 16).size(12).tabOrder(7),
    qx::control(K::Picture, "RadioSkyCanvas").at(226, 173, 360, 180).tabOrder(9),
    // The frame lines, two pixels wide, from their end points: (226, 173) to
    // (586, 173), (226, 351) to (226, 173), (226, 353) to (586, 353) and
    // (586, 352) to (586, 174). They stand on the content area, since two of
    // them run just outside the canvas.
    qx::control(K::Line, "Line1").at(226, 173, 361, 2).tabOrder(0),
    qx::control(K::Line, "Line3").at(226, 173, 2, 179).tabOrder(0),
    qx::control(K::Line, "Line2").at(226, 353, 361, 2).tabOrder(1),
    qx::control(K::Line, "Line4").at(586, 174, 2, 179).tabOrder(2),
    qx::control(K::Timer, "MapUpdateTimer"),
    qx::control(K::Label, "StaticText4", "24h").at(223, 355, 24, 16).size(9).tabOrder(10),
    qx::control(K::Label, "StaticText5", "0°").at(213, 254, 14, 16).size(9).tabOrder(11),
    // 30
    qx::control(K::Label, "StaticText6", "+90°").at(205, 166, 22, 16).size(9).tabOrder(12),
    qx::control(K::Label, "StaticText7", "-90°").at(205, 343, 22, 16).size(9).tabOrder(13),
    qx::control(K::Label, "StaticText8", "12h").at(397, 355, 24, 16).size(9).tabOrder(14),
    qx::control(K::Label, "StaticText9", "0h").at(578, 355, 14, 16).size(9).tabOrder(15),
    qx::control(K::Label, "StaticText11", "RA").at(592, 355, 24, 16).size(9).tabOrder(16),
    qx::control(K::Label, "StaticText12", "DEC").at(205, 152, 24, 16).size(9).tabOrder(17),
    qx::control(K::Label, "StaticText13", "18h").at(309, 355, 24, 16).size(9).tabOrder(18),
    qx::control(K::Label, "StaticText14", "6h").at(486, 355, 24, 16).size(9).tabOrder(19),
    qx::control(K::Label, "StaticText16", "Radio Sky Map").at(338, 151, 129, 17).size(12).aligned(A::Centre)
        .tabOrder(20),
    qx::control(K::Label, "StaticText17", "Antenna Beamwidth").at(213, 9, 144, 20).size(12).aligned(A::Right)
        .tabOrder(21),
    // 40
    qx::control(K::Label, "StaticText18", "°").at(392, 4, 18, 21).size(12).tabOrder(22),
    qx::control(K::Label, "UTCresult").at(15, 67, 205, 54).size(48).font("Helvetica").bold().tabOrder(23),
    qx::control(K::Label, "AzResult").at(234, 67, 183, 54).size(48).font("Helvetica").bold().tabOrder(24),
    qx::control(K::Label, "ElResult").at(429, 67, 187, 54).size(48).font("Helvetica").bold().tabOrder(25),
    qx::control(K::Label, "beamtext", "016").at(362, 9, 26, 20).size(12).aligned(A::Right).tabOrder(26),
};
static_assert(std::size(kControls) == 44, "the window has 44 controls");

// The read-outs are italic as well as bold.
inline constexpr const char* kItalicLabels[] = {"UTCresult", "AzResult", "ElResult"};

// Text colours other than black, as laid out.
struct LabelColour {
    const char* name;
    int red;
    int green;
    int blue;
};
inline constexpr LabelColour kLabelColours[] = {
    {"sourcetext", 255, 146, 24},
    {"HomeLocator", 24, 34, 205},
    {"UTCresult", 0, 0, 255},
    {"AzResult", 204, 204, 204},
    {"ElResult", 204, 204, 204},
};

// Colour of the frame lines.
inline constexpr LabelColour kLineColour{"Line", 86, 86, 86};

struct TimerRow {
    const char* name;
    int periodMs;
};
inline constexpr TimerRow kTimers[] = {
    {"CalcTimer", 500},
    {"MapUpdateTimer", 1000},
};

static_assert(qx::rowsOfKindListed(kControls, K::Timer, kTimers),
              "every timer of the Noise Source Track window has its period in kTimers");

}  // namespace noisesources
