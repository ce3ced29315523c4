/*
 * Describes the window as constant data: kControls holds one row per control, built with
 * qx::control and chained setters for parent group, place, a size value, keyboard position, label,
 * tip, alignment and locked edges. Rows refer to one another by control name, so renaming a
 * control means renaming it in every in() and labelledBy() that names it. The size limits, tips,
 * popup items, result headings, column shares and halt text colour sit beside it as further
 * constants. Static asserts keep the control, heading and share counts in step.
 */
#pragma once
// The Sked Maker's 70 controls as data, in the order the window creates them
// (a group box before its members). Places are pixels from the top-left
// corner of the content area, also inside a group box; the content area is
// laid out at 638 x 475. Only the result list follows the window's size.
// Keyboard order runs: result list, Finish, Start, Station B, Station A,
// ">>" and "<<", the interval buttons, the popup, Calculate, "Echo Width".

#include <QSize>

#include <iterator>

#include "WindowControls.h"

namespace skedmaker {

using K = qx::ControlKind;
using qx::control;

// Every place in kControls fits this size, e.g. the result list ends at 302 + 153 = 455 and the
// Finish group at 203 + 192 = 395.
inline constexpr QSize kLayoutSize(638, 475);
// The window is never narrower than its layout, so every control it places
// stays within it (Station B's group ends at 635). A window stored narrower
// than kPlaceKeptFromWidth opens at the default place.
inline constexpr QSize kMinimumSize(kLayoutSize.width(), 300);
// Below the minimum width of 638, so a stored width of 630 to 637 keeps its place while 629 opens
// at the default.
inline constexpr int kPlaceKeptFromWidth = 630;
// The window may be shorter than the layout: the minimum height is 300 against a layout height of
// 475.
inline constexpr QSize kMaximumSize(2000, 1200);

// The latitude and longitude tips are shared by both station panels; "\n" breaks a tip into lines.
inline constexpr char kLatitudeTip[] =
    "North is +ve\nIf you know the locator just enter it below and I will work out Lat Lon.";
inline constexpr char kLongitudeTip[] =
    "West is +ve\nIf you know the locator just enter it below and I will work out Lat Lon.";
inline constexpr char kLocatorTip[] =
    "You can enter the locator if you know it. Or enter the Lat lon and I will calculate the locator.";
// stepRange compares the popup text with "day" and "weekend" ignoring case, so an item with other
// text leaves the range unchanged.
inline constexpr char kPopupItems[] = "Day\nWeekend";  // one item per line

// The result list is the only row locked to all four edges; Calculate and Echo Width lock only the
// left and top edges.
inline constexpr unsigned kAllEdges = qx::kLeftEdge | qx::kTopEdge | qx::kRightEdge | qx::kBottomEdge;

// The tabOrder numbers run from 0 to 29 and each is used once, so 30 rows take part: 0 result
// list, 1–3 Finish, 4–6 Start, 7–13 Station B, 14–20 Station A, 21–22 the step buttons, 23–26 the
// interval buttons, 27 popup, 28 Calculate, 29 Echo Width. Group boxes, labels, arrows, the two
// bevel buttons, BarberPole1 and HaltText carry none. The numbered comments give row indices, and
// only halfHourButton starts checked.
inline constexpr qx::ControlRow kControls[] = {
    // Finish
    control(K::GroupBox, "GroupBox2", "Finish").at(203, 10, 192, 78).size(12),
    control(K::TextField, "finishYear").in("GroupBox2").at(213, 54, 41, 22).size(12).tabOrder(1).labelledBy("StaticText4"),
    control(K::TextField, "finishMonth").in("GroupBox2").at(273, 54, 41, 22).size(12).tabOrder(2).labelledBy("StaticText5"),
    control(K::TextField, "finishDay").in("GroupBox2").at(330, 54, 41, 22).size(12).tabOrder(3).labelledBy("StaticText6"),
    control(K::Label, "StaticText4", "Year").in("GroupBox2").at(224, 30, 40, 16).size(12),
    control(K::Label, "StaticText5", "Month").in("GroupBox2").at(276, 30, 41, 16).size(12),
    control(K::Label, "StaticText6", "Day").in("GroupBox2").at(329, 30, 50, 16).size(12),
    control(K::Custom, "LittleArrows4").in("GroupBox2").at(256, 54, 16, 23),
    control(K::Custom, "LittleArrows5").in("GroupBox2").at(315, 54, 16, 23),
    control(K::Custom, "LittleArrows6").in("GroupBox2").at(373, 54, 16, 23),
    // 10: Start
    control(K::GroupBox, "GroupBox1", "Start").at(15, 10, 185, 78).size(12),
    control(K::TextField, "StartYear").in("GroupBox1").at(20, 54, 41, 22).size(12).tabOrder(4).labelledBy("StaticText1"),
    control(K::TextField, "StartMonth").in("GroupBox1").at(78, 54, 41, 22).size(12).tabOrder(5).labelledBy("StaticText2"),
    control(K::TextField, "StartDay").in("GroupBox1").at(138, 54, 41, 22).size(12).tabOrder(6).labelledBy("StaticText3"),
    control(K::Label, "StaticText1", "Year").in("GroupBox1").at(28, 30, 40, 16).size(12),
    control(K::Label, "StaticText2", "Month").in("GroupBox1").at(78, 30, 41, 16).size(12),
    control(K::Label, "StaticText3", "Day").in("GroupBox1").at(137, 30, 46, 16).size(12),
    control(K::Custom, "LittleArrows2").in("GroupBox1").at(121, 54, 16, 23),
    control(K::Custom, "LittleArrows1").in("GroupBox1").at(62, 54, 16, 23),
    control(K::Custom, "LittleArrows3").in("GroupBox1").at(181, 54, 16, 23),
    // 20: Station A
    control(K::GroupBox, "GroupBox4", "Station A").at(16, 94, 254, 197).size(12),
    control(K::List, "HomeCallList").in("GroupBox4").at(29, 118, 100, 95).size(12).tabOrder(14)
        .labelledBy("GroupBox4", "call list"),
    control(K::TextField, "HomeCallsign").in("GroupBox4").at(29, 223, 110, 22).size(12).tabOrder(15)
        .labelledBy("GroupBox4", "call"),
    control(K::TextField, "HomeLatitude").in("GroupBox4").at(177, 119, 80, 22).size(12).tabOrder(16)
        .labelledBy("StaticText12")
        .tip(kLatitudeTip),
    control(K::TextField, "HomeLongitude").in("GroupBox4").at(177, 148, 80, 22).size(12).tabOrder(17)
        .labelledBy("StaticText13")
        .tip(kLongitudeTip),
    control(K::TextField, "HomeLocator").in("GroupBox4").at(177, 176, 80, 22).size(12).tabOrder(18)
        .labelledBy("StaticText14")
        .tip(kLocatorTip),
    control(K::Label, "HomeInfo", "Station A Info").in("GroupBox4").at(27, 267, 235, 16).size(10),
    control(K::Label, "StaticText12", "Lat").in("GroupBox4").at(138, 122, 30, 16).size(12),
    control(K::Label, "StaticText13", "Lon").in("GroupBox4").at(138, 151, 30, 16).size(12),
    control(K::Label, "StaticText14", "Loc").in("GroupBox4").at(138, 179, 30, 19).size(12),
    // 30
    control(K::Slider, "HomeSlider").in("GroupBox4").at(151, 223, 100, 16).tabOrder(19).labelledBy("StaticText17")
        .tip("Set Maximum Elevation of antenna at Station A"),
    control(K::Label, "HomeMaxEltext", "90°").in("GroupBox4").at(186, 206, 55, 15).size(12)
        .aligned(qx::TextAlign::Centre),
    control(K::Label, "StaticText17", "Max EL").in("GroupBox4").at(158, 205, 45, 17).size(12),
    control(K::Slider, "HomeSliderMin").in("GroupBox4").at(151, 256, 100, 16).tabOrder(20).labelledBy("StaticText18")
        .tip("Set Minimum Elevation of antenna at Station A"),
    control(K::Label, "HomeMinEltext", "0°").in("GroupBox4").at(186, 240, 55, 15).size(12)
        .aligned(qx::TextAlign::Centre),
    control(K::Label, "StaticText18", "Min EL").in("GroupBox4").at(158, 239, 45, 17).size(12),
    // More
    control(K::GroupBox, "GroupBox6", "More").at(274, 94, 98, 76).size(12),
    control(K::PushButton, "NextBtn", ">>").in("GroupBox6").at(325, 117, 34, 20).size(12).tabOrder(21)
        .tip("Next Day or Weekend"),
    control(K::PushButton, "PrevBtn", "<<").in("GroupBox6").at(283, 117, 34, 20).size(12).tabOrder(22)
        .tip("Previous Day or Weekend"),
    // Interval
    control(K::GroupBox, "GroupBox3", "Interval").at(399, 9, 134, 78).size(12),
    // 40
    control(K::RadioButton, "hourButton", "1 hour").in("GroupBox3").at(405, 27, 71, 20).size(12).tabOrder(23),
    control(K::RadioButton, "halfHourButton", "30 mins").in("GroupBox3").at(405, 46, 71, 20).size(12)
        .tabOrder(24).checked(),
    control(K::RadioButton, "tenMinuteButton", "10 mins").in("GroupBox3").at(405, 65, 71, 20).size(12)
        .tabOrder(25),
    control(K::RadioButton, "OneMinuteButton", "1 min").in("GroupBox3").at(476, 65, 55, 20).size(12).tabOrder(26),
    // Results and the centre column
    control(K::Custom, "ResultList").at(0, 302, 638, 153).size(12).tabOrder(0).tip("Results table\n")
        .labelledBy("", "Results")
        .locked(kAllEdges),
    control(K::Label, "HaltText").at(537, 35, 95, 21).size(10).aligned(qx::TextAlign::Centre),
    control(K::Label, "StaticText7", "Moon Position").at(277, 255, 95, 17).size(12).bold()
        .aligned(qx::TextAlign::Centre),
    control(K::Label, "BandText", "Band").at(277, 233, 95, 17).size(12).bold().aligned(qx::TextAlign::Centre),
    control(K::PopupMenu, "PopupSelect", kPopupItems).at(283, 145, 80, 25).size(10).tabOrder(27)
        .tip("Step one day or weekend"),
    control(K::Custom, "BarberPole1").at(539, 22, 93, 12),
    // 50: Station B
    control(K::GroupBox, "GroupBox5", "Station B").at(381, 94, 254, 197).size(12),
    control(K::List, "DXCallList").in("GroupBox5").at(394, 118, 100, 95).size(12).tabOrder(7)
        .labelledBy("GroupBox5", "call list"),
    control(K::TextField, "DxCallsign").in("GroupBox5").at(394, 223, 110, 22).size(12).tabOrder(8)
        .labelledBy("GroupBox5", "call"),
    control(K::TextField, "DXLatitude").in("GroupBox5").at(544, 122, 80, 22).size(12).tabOrder(9)
        .labelledBy("StaticText8")
        .tip(kLatitudeTip),
    control(K::TextField, "DXLongitude").in("GroupBox5").at(544, 151, 80, 22).size(12).tabOrder(10)
        .labelledBy("StaticText9")
        .tip(kLongitudeTip),
    control(K::TextField, "DXLocator").in("GroupBox5").at(544, 179, 80, 22).size(12).tabOrder(11)
        .labelledBy("StaticText11")
        .tip(kLocatorTip),
    control(K::Label, "DXInfo", "Station B Info").in("GroupBox5").at(392, 267, 235, 16).size(10),
    control(K::Label, "StaticText8", "Lat").in("GroupBox5").at(506, 125, 30, 16).size(12),
    control(K::Label, "StaticText9", "Lon").in("GroupBox5").at(506, 154, 30, 16).size(12),
    control(K::Label, "StaticText11", "Loc").in("GroupBox5").at(506, 182, 30, 19).size(12),
    // 60
    control(K::Slider, "DXSlider").in("GroupBox5").at(518, 223, 100, 16).tabOrder(12).labelledBy("StaticText15")
        .tip("Set Maximum Elevation of antenna at Station B"),
    control(K::Label, "DXMaxEltext", "90°").in("GroupBox5").at(558, 206, 55, 15).size(12)
        .aligned(qx::TextAlign::Centre),
    control(K::Label, "StaticText15", "Max EL").in("GroupBox5").at(528, 205, 45, 17).size(12),
    control(K::Slider, "DXSliderMin").in("GroupBox5").at(519, 256, 100, 16).tabOrder(13).labelledBy("StaticText16")
        .tip("Set Minimum Elevation of antenna at Station B"),
    control(K::Label, "StaticText16", "Min El").in("GroupBox5").at(528, 239, 45, 17).size(12),
    control(K::Label, "DXMinEltext", "0°").in("GroupBox5").at(553, 240, 55, 15).size(12)
        .aligned(qx::TextAlign::Centre),
    // Action buttons
    control(K::BevelButton, "TodayBevelBtn", "Today").at(296, 175, 55, 22).size(12).tip("Calculate for today"),
    control(K::BevelButton, "HomeBevelBtn", " Home").at(290, 203, 68, 24).size(12)
        .tip("Set Station A & B to the Home Callsign"),
    control(K::PushButton, "Calculate", "Calculate").at(545, 54, 80, 20).tabOrder(28)
        .locked(qx::kLeftEdge | qx::kTopEdge),
    control(K::CheckBox, "LibrationCheckbox", "Echo Width").at(544, 81, 86, 20).size(10).tabOrder(29)
        .tip("Calculate spectral width of echo caused by total libration rate of Moon. ")
        .locked(qx::kLeftEdge | qx::kTopEdge),
};
// Adding or removing a row means changing this count and the row index comments too.
static_assert(std::size(kControls) == 70, "the Sked Maker has 70 controls");

// The result list's headings, column 0 to 14, and its column shares: the
// first column three times as wide as each of the others.
inline constexpr const char* kResultHeadings[] = {
    "DATE", "UTC", "AZ A", "EL A", "MNR", "POL", "AZ B", "EL B",
    "GHA", "DEC", "DGR", "TSky", "RGE Km", "DOP", "Echo Width",
};
// Headings and shares are matched by position, and the assert below keeps the two arrays the same
// length.
static_assert(std::size(kResultHeadings) == 15, "fifteen result columns");
// The shares total 17: if all 638 pixels were shared, the first column would get 3/17, about 113
// pixels, and each other column about 38.
inline constexpr int kResultColumnShares[] = {3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
static_assert(std::size(kResultColumnShares) == std::size(kResultHeadings), "one share per column");

// Three components of one colour for HaltText, read as red, green and blue.
inline constexpr int kHaltTextRed = 102;
inline constexpr int kHaltTextGreen = 102;
inline constexpr int kHaltTextBlue = 255;

}  // namespace skedmaker
