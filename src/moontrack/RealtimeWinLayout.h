#pragma once
// The large Moon Track window's layout: its 80 controls in creation order
// (three blocks of 30, 30 and 20), the text colours and italic read-outs the
// control rows do not carry, and the labels its Open empties. Places are
// pixels in the content area (also inside a group box).

#include <QSize>

#include <cstddef>
#include <iterator>

#include "MoonTrackForm.h"
#include "WindowControls.h"

namespace RealtimeWinLayout {

inline constexpr QSize kContentSize(635, 425);

using K = qx::ControlKind;
using qx::TextAlign;

// A label as the layout makes most of them: "System" 12, black, left-aligned.
constexpr qx::ControlRow label(const char* name, const char* text, int x, int y, int w, int h)
{
    return qx::control(K::Label, name, text).at(x, y, w, h).size(12);
}
// A read-out in the monospaced font.
constexpr qx::ControlRow monaco(const char* name, const char* text, int x, int y, int w, int h)
{
    return label(name, text, x, y, w, h).font("Monaco");
}
constexpr qx::ControlRow group(const char* name, const char* caption, int x, int y, int w, int h)
{
    return qx::control(K::GroupBox, name, caption).at(x, y, w, h).size(12);
}

inline constexpr const char* kSpreadingHelp =
    "Maximum spectral broadening due to the total topocentric libration of the Moon for the Home and DX station.";

// Five Monaco read-outs are 2 to 5 pixels wider than first laid out
// (GHAtopotext, DecTopoText, DopplerDX, DXLonText, HomeLonText), within their
// group boxes: so each group's widest value reads whole at 12.
inline constexpr qx::ControlRow kControls[] = {
    // First block: coordinates, polarisation, the large read-outs, the DX row's first fields.
    group("GroupBox11", "Topocentric", 6, 345, 101, 69),
    label("StaticText19", "LHA", 10, 362, 26, 16).in("GroupBox11").aligned(TextAlign::Right),
    monaco("LHAtopotext", "LHA", 47, 362, 53, 16).in("GroupBox11").tip("Topocentric Local Hour Angle of the Moon"),
    monaco("DecTopoText", "Dec", 47, 396, 53, 16).in("GroupBox11").tip("Topocentric Declination of the Moon"),
    monaco("GHAtopotext", "GHA", 47, 379, 53, 16).in("GroupBox11").tip("Topocentric Greenwich Hour Angle of the Moon"),
    label("StaticText20", "GHA", 11, 379, 26, 16).in("GroupBox11").aligned(TextAlign::Right),
    label("StaticText21", "Decl", 8, 396, 30, 16).in("GroupBox11").aligned(TextAlign::Right),
    group("GroupBox10", "Geocentric", 445, 8, 104, 66).tip("Geocentric values (at the centre of the Earth)."),
    label("StaticText15", "Decl", 451, 49, 33, 16).in("GroupBox10").aligned(TextAlign::Right),
    label("StaticText12", "GHA", 450, 28, 33, 16).in("GroupBox10").aligned(TextAlign::Right),  // 10
    monaco("GHAtext", "GHA", 491, 28, 53, 16).in("GroupBox10").tip("Geocentric Greenwich Hour Angle of the Moon"),
    monaco("DecText", "Dec", 493, 49, 53, 16).in("GroupBox10").tip("Geocentric Declination of the Moon"),
    group("GroupBox6", "RX Polarisation", 111, 345, 133, 69),
    qx::control(K::RadioButton, "HButton", "H").in("GroupBox6").at(124, 363, 35, 20).size(12).checked().tip("Horizontal"),
    qx::control(K::RadioButton, "VButton", "V").in("GroupBox6").at(169, 364, 31, 20).size(12).tip("Vertical"),
    qx::control(K::TextField, "RXPolfield").in("GroupBox6").at(201, 382, 40, 21).size(12).limit(4).tabOrder(0)
        .labelledBy("GroupBox6", "degrees").tip("Enter RX Pol angle"),
    qx::control(K::RadioButton, "EnterButton", "Degrees").in("GroupBox6").at(124, 385, 74, 20).size(12),
    group("GroupBox7", "TX Polarisation", 267, 358, 123, 56),
    // The angle takes the box's empty right part (laid out 44 wide, the
    // degree sign at 351): its widest value reads whole at the group's size.
    label("TXPoltext", "TX Pol", 301, 384, 55, 16).in("GroupBox7").aligned(TextAlign::Right)
        .tip("Calculated Best TX Polarisation Angle."),
    label("TX", "TX", 277, 384, 23, 16).in("GroupBox7").aligned(TextAlign::Centre),  // 20
    label("StaticText17", "°", 358, 384, 21, 13).in("GroupBox7"),
    group("GroupBox5", "Elevation", 395, 258, 214, 82),
    qx::control(K::Label, "ElResult").in("GroupBox5").at(404, 279, 194, 54).size(48).font("Helvetica").bold(),
    group("GroupBox4", "Azimuth", 22, 258, 214, 82),
    qx::control(K::Label, "AzResult").in("GroupBox4").at(32, 281, 195, 54).size(48).font("Helvetica").bold(),
    group("GroupBox3", "DX", 6, 184, 622, 69),
    label("StaticText10", "Elevation", 137, 207, 70, 16).in("GroupBox3"),
    label("StaticText13", "MNR", 542, 207, 31, 16).in("GroupBox3"),
    label("StaticText14", "Polarity", 436, 207, 55, 16).in("GroupBox3").aligned(TextAlign::Right),
    monaco("DopplerDX", "TotDop", 376, 207, 66, 16).in("GroupBox3").tip("Doppler shift of DX station at your QTH"),  // 30

    // Second block: the DX row, the DX and home stations, the time, the range.
    monaco("AzDXtext", "DX Az", 79, 207, 51, 16).in("GroupBox3"),
    monaco("ELDXtext", "DX El", 203, 207, 59, 16).in("GroupBox3"),
    monaco("MNRdBtext", "MNR", 578, 207, 45, 16).in("GroupBox3").tip("Maximum Non Repriprocity in dB"),
    monaco("TotalPoltext", "Pol", 497, 207, 37, 16).in("GroupBox3").tip("Spatial Polarity Offset Angle"),
    label("Bandtext", "Band MHz Doppler", 245, 206, 122, 18).in("GroupBox3").aligned(TextAlign::Right),
    label("StaticText9", "Azimuth", 16, 207, 63, 16).in("GroupBox3"),
    monaco("DXStatinfotext", "DX station info", 120, 229, 399, 18).in("GroupBox3").aligned(TextAlign::Centre)
        .tip("DX Station details"),
    monaco("DxState", "State", 542, 229, 49, 18).in("GroupBox3").aligned(TextAlign::Centre).tip("US State"),
    monaco("DXname", "Name", 22, 229, 85, 18).in("GroupBox3").tip("Operator Name"),
    group("GroupBox2", "DX", 445, 100, 157, 78),  // 40
    label("DXLocator", "DX Loc", 537, 121, 60, 16).in("GroupBox2").aligned(TextAlign::Centre),
    label("DXCallsign", "DX Call", 450, 121, 78, 16).in("GroupBox2").bold().aligned(TextAlign::Centre),
    monaco("DXLatText", "Lat", 467, 156, 49, 16).in("GroupBox2").aligned(TextAlign::Centre),
    monaco("DXLonText", "Lon", 531, 156, 52, 16).in("GroupBox2").aligned(TextAlign::Centre),
    monaco("StaticText8", "Lat", 467, 141, 49, 16).in("GroupBox2").aligned(TextAlign::Centre),
    monaco("StaticText11", "Lon", 531, 141, 49, 16).in("GroupBox2").aligned(TextAlign::Centre),
    group("GroupBox1", "Home", 16, 100, 108, 78),
    label("HomeLocator", "Loc", 40, 121, 60, 16).in("GroupBox1").aligned(TextAlign::Centre),
    monaco("Homelattext", "Lat", 22, 156, 49, 16).in("GroupBox1").aligned(TextAlign::Centre),
    monaco("HomeLonText", "Lon", 70, 156, 52, 16).in("GroupBox1").aligned(TextAlign::Centre),  // 50
    monaco("StaticText1", "Lat", 22, 141, 49, 16).in("GroupBox1").aligned(TextAlign::Centre),
    monaco("StaticText3", "Lon", 69, 141, 49, 16).in("GroupBox1").aligned(TextAlign::Centre),
    group("GroupBox9", "UTC", 168, 100, 250, 78),
    qx::control(K::Label, "UTCresult").in("GroupBox9").at(180, 121, 227, 54).size(48).font("Helvetica").bold()
        .aligned(TextAlign::Centre),
    group("GroupBox8", "Range", 6, 8, 175, 66),
    monaco("RangeText", "Range", 15, 26, 92, 19).in("GroupBox8").tip("Moon-Earth Distance"),
    monaco("dBLosstext", "(dB)", 105, 27, 65, 15).in("GroupBox8").aligned(TextAlign::Centre)
        .tip("Path loss increase due to moon further from earth than perigee."),
    qx::control(K::Custom, "Lossometer").in("GroupBox8").at(16, 54, 104, 12),
    monaco("StaticText5", "Days since Perigee", 44, 80, 146, 16),
    label("StaticText6", "Sky Temp", 245, 37, 60, 16).aligned(TextAlign::Right),  // 60

    // Third block: figures, status, the buttons, the timer, the phase picture, spreading.
    label("StaticText7", "Total DGR", 245, 17, 60, 16),
    label("StaticText2", "Home Echo", 280, 310, 83, 16).aligned(TextAlign::Centre),
    qx::control(K::Label, "DopplerHometext", "Doppler").at(264, 332, 122, 16).size(14).font("Monaco").bold()
        .aligned(TextAlign::Centre).tip("Doppler shift of your Moon Echo"),
    monaco("Agetext", "New Moon", 450, 80, 90, 16).bold().aligned(TextAlign::Centre)
        .tip("New Moon means Sun Noise can be a problem"),
    monaco("per", "Perigee", 11, 80, 26, 16).aligned(TextAlign::Right),
    monaco("DGRtext", "Total DGR", 309, 17, 80, 16).tip("Total EME Degradation figure"),
    monaco("Temp", "temp", 309, 38, 55, 16).tip("Sky Temperature behind the Moon."),
    qx::control(K::Custom, "CalcTimer"),
    qx::control(K::Label, "Titletext", "Quorvane X").at(404, 366, 113, 26).size(18),
    qx::control(K::PushButton, "PushButton1", "Preferences").at(525, 371, 88, 23).size(12).tabOrder(1)
        .tip("Change DX Station etc."),  // 70
    label("DateText", "Date", 206, 80, 184, 16).aligned(TextAlign::Centre),
    qx::control(K::Custom, "Separator1").at(246, 389, 17, 3),
    qx::control(K::Label, "StatusField", "RX").at(287, 279, 72, 24).size(24).aligned(TextAlign::Centre),
    qx::control(K::Label, "Stationtext", "WEST").at(287, 261, 33, 16).size(10),
    qx::control(K::Label, "Periodtext", "2 Mins").at(331, 261, 45, 16).size(10),
    qx::control(K::Custom, "DisclosureTriangle1").at(530, 402, 12, 12).tip("Collapse Window to show minimal info.")
        .tabOrder(2).labelledBy("StaticText4"),
    qx::control(K::Label, "StaticText4", "Less Detail").at(548, 402, 60, 16).size(10).font("Helvetica"),
    qx::control(K::Custom, "MoonPhase").at(565, 26, 44, 44),
    qx::control(K::CheckBox, "SpreadingCheckbox", "Spreading").at(217, 54, 86, 20).size(12).tip(kSpreadingHelp)
        .locked(qx::kLeftEdge | qx::kTopEdge),
    monaco("SpreadingText", "Total Spread", 307, 55, 100, 20).tip(kSpreadingHelp)
        .locked(qx::kLeftEdge | qx::kTopEdge),  // 80
};
static_assert(std::size(kControls) == 80, "the large Moon Track window has 80 controls");

// Where the second and third blocks begin.
inline constexpr std::size_t kSecondBlock = 30;
inline constexpr std::size_t kThirdBlock = 60;

// The large read-outs are bold italic.
inline constexpr const char* kItalicLabels[] = {"ElResult", "AzResult", "UTCresult"};

// Each read-out's widest value, from the ranges of what it shows; the
// station details (info, name, state, call) are the stations list's texts.
// The TX polarisation is written with up to seven significant digits, a sign
// and a point. The read-outs of one group box share one size
// (moontrack::fitReadouts).
inline constexpr moontrack::WidestText kWidestReadouts[] = {
    {"GHAtext", "359.9°"},          {"DecText", "-89.9°"},          {"GHAtopotext", "359.99°"},
    {"DecTopoText", "-89.99°"},     {"LHAtopotext", "359.99°"},     {"RangeText", "406720 Km"},
    {"AzResult", "359.99°"},        {"ElResult", "-89.99°"},        {"UTCresult", "23:59:59"},
    {"AzDXtext", "359.99°"},        {"ELDXtext", "-89.99°"},        {"Agetext", "New Moon!"},
    {"per", "29"},                  {"Temp", "99999°K"},            {"dBLosstext", "(9.99dB)"},
    {"DGRtext", "99.99dB"},         {"MNRdBtext", "25dB"},          {"TotalPoltext", "-90°"},
    {"DopplerHometext", "-160000Hz"}, {"DopplerDX", "-160000Hz"},   {"SpreadingText", "9999.99 Hz"},
    {"Homelattext", "-89.99"},      {"HomeLonText", "-179.99"},     {"DXLatText", "-89.99"},
    {"DXLonText", "-179.99"},       {"TXPoltext", "-1179.999"},     {"TX", "H"},
    {"Bandtext", "47088MHz Doppler"}, {"HomeLocator", "MM99WW"},    {"DXLocator", "MM99WW"},
    {"DateText", "Wed, 28 Sep 2000"}, {"StatusField", "TX"},        {"Stationtext", "WEST"},
    {"Periodtext", "2.5 Mins"},
};

// Labels not drawn in black.
inline constexpr moontrack::TextColourRow kTextColours[] = {
    {"ElResult", 204, 204, 204},      {"AzResult", 204, 204, 204}, {"DXStatinfotext", 24, 34, 205},
    {"DxState", 24, 34, 205},         {"DXname", 24, 34, 205},     {"DXCallsign", 24, 34, 205},
    {"UTCresult", 0, 0, 255},         {"Agetext", 237, 24, 30},    {"Titletext", 51, 54, 255},
};

// The labels the window's Open empties, in that order.
inline constexpr const char* kEmptiedAtOpen[] = {
    "DXStatinfotext", "Bandtext",     "HomeLocator",     "DXLocator",  "DXCallsign",   "DateText",
    "Homelattext",    "DXLatText",    "HomeLonText",     "DXLonText",  "GHAtext",      "DecText",
    "RangeText",      "AzDXtext",     "ELDXtext",        "Agetext",    "per",          "Temp",
    "dBLosstext",     "DopplerHometext", "DopplerDX",    "DGRtext",    "MNRdBtext",    "TotalPoltext",
    "TXPoltext",      "StatusField",  "Stationtext",     "Periodtext", "LHAtopotext",  "GHAtopotext",
    "DecTopoText",    "SpreadingText",
};
static_assert(std::size(kEmptiedAtOpen) == 32, "the window's Open empties 32 labels");

}  // namespace RealtimeWinLayout
