#pragma once
// The compact Moon Track window's layout: its controls in creation order,
// with the text colours and the italic read-outs the control rows do not
// carry. Places are pixels in the content area (also inside a group box).

#include <QSize>

#include <cstddef>
#include <iterator>

#include "MoonTrackForm.h"
#include "WindowControls.h"

namespace SmallRealtimeWinLayout {

inline constexpr QSize kContentSize(478, 211);

using K = qx::ControlKind;
using qx::TextAlign;

// The controls in creation order; places in content coordinates.
inline constexpr qx::ControlRow kControls[] = {
    qx::control(K::GroupBox, "GroupBox4", "Azimuth").at(18, 109, 214, 85).size(12),
    qx::control(K::Label, "AzResult").in("GroupBox4").at(28, 132, 183, 54).size(48).font("Helvetica").bold(),
    qx::control(K::GroupBox, "GroupBox5", "Elevation").at(242, 109, 214, 85).size(12),
    qx::control(K::Label, "ElResult").in("GroupBox5").at(259, 132, 187, 54).size(48).font("Helvetica").bold(),
    qx::control(K::GroupBox, "GroupBox9", "UTC").at(111, 4, 235, 79).size(12),
    qx::control(K::Label, "UTCresult").in("GroupBox9").at(128, 25, 205, 54).size(48).font("Helvetica").bold(),
    qx::control(K::Label, "DopplerHometext", "Doppler")
        .at(8, 83, 97, 16)
        .size(14)
        .font("Monaco")
        .bold()
        .aligned(TextAlign::Centre)
        .tip("Doppler Shift of your Moon Echo"),
    qx::control(K::Custom, "CalcTimer"),
    qx::control(K::Label, "titletext", "Quorvane X").at(358, 4, 113, 26).size(18),
    qx::control(K::Label, "Bandtext", "BandMHz").at(8, 62, 97, 17).size(10).aligned(TextAlign::Centre),
    qx::control(K::PushButton, "PushButton1", "Preferences").at(366, 57, 88, 23).size(12).tabOrder(0),
    qx::control(K::Label, "StatusField", "RX").at(16, 30, 72, 24).size(24).aligned(TextAlign::Centre),
    qx::control(K::Label, "Stationtext", "WEST").at(16, 12, 33, 16).size(10),
    qx::control(K::Label, "Periodtext", "2 Mins").at(60, 12, 45, 16).size(10),
    qx::control(K::Custom, "DisclosureTriangle1").at(377, 90, 12, 12).tip("Expand Window to show full details")
        .tabOrder(1).labelledBy("StaticText1"),
    qx::control(K::Label, "StaticText1", "More Detail").at(395, 88, 70, 16).size(10).font("Helvetica"),
};
static_assert(std::size(kControls) == 16, "the compact Moon Track window has 16 controls");

// The large read-outs are bold italic.
inline constexpr const char* kItalicLabels[] = {"AzResult", "ElResult", "UTCresult"};

// Each read-out's widest value, from the ranges of what it shows.
inline constexpr moontrack::WidestText kWidestReadouts[] = {
    {"AzResult", "359.99°"},   {"ElResult", "-89.99°"},           {"UTCresult", "23:59:59"},
    {"DopplerHometext", "-160000Hz"}, {"Bandtext", "47088MHz Doppler"}, {"StatusField", "TX"},
    {"Stationtext", "WEST"},   {"Periodtext", "2.5 Mins"},
};

inline constexpr moontrack::TextColourRow kTextColours[] = {
    {"AzResult", 204, 204, 204},  {"ElResult", 204, 204, 204},  {"UTCresult", 0, 0, 255},
    {"DopplerHometext", 0, 0, 0}, {"titletext", 51, 54, 255},   {"Bandtext", 0, 0, 0},
    {"StatusField", 0, 0, 0},     {"Stationtext", 0, 0, 0},     {"Periodtext", 0, 0, 0},
    {"StaticText1", 0, 0, 0},
};


// The disclosure triangle's row: the window builds that control itself.
inline constexpr std::size_t kTriangleRow = 14;

}  // namespace SmallRealtimeWinLayout
