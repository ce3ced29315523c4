/*
 * Describes the Moon Graph window as constant data: the control rows with their kind, name,
 * caption, place, font size, tab order and locked edges, the window's layout, minimum and maximum
 * sizes, and two colour tables keyed by control name. Rows name their container with in(), and
 * each group box row comes before the controls placed in it. The colour tables use the same names
 * as the rows, and compile-time checks tie the row count and the Custom rows to those tables.
 */
#pragma once
// The 29 controls of the Moon Graph window as data, in creation order.
// Places are pixels from the top-left corner of the content area (also
// inside the group boxes); the content area is laid out at 630 x 300.
// "order" is the keyboard order among the controls of the same container.

#include <QColor>
#include <QSize>

#include <iterator>

#include "WindowControls.h"

namespace MoonGraphLayout {

using K = qx::ControlKind;
using qx::control;
using qx::kBottomEdge;
using qx::kLeftEdge;
using qx::kRightEdge;
using qx::kTopEdge;
using qx::TextAlign;

// Equals kMinimumSize, so the places in kControls are those of the smallest allowed content area.
inline constexpr QSize kLayoutSize(630, 300);
inline constexpr QSize kMinimumSize(630, 300);
// Ten times the layout size in each direction: 6300 = 10 x 630 and 3000 = 10 x 300.
inline constexpr QSize kMaximumSize(6300, 3000);

// The graph's extremes above and below it read at one size.
inline constexpr const char* kExtremes = "Extremes";

// Custom rows are the legend's ovals (LegendOval), in their kOvalColours.
inline constexpr qx::ControlRow kControls[] = {
    control(K::GroupBox, "GroupBox2", "Display").at(490, 223, 126, 48).size(12).tabOrder(0)
        .locked(kTopEdge | kRightEdge),
    control(K::CheckBox, "DotsBox", "Data Points").in("GroupBox2").at(505, 244, 80, 20).size(10).tabOrder(0)
        .locked(kTopEdge | kRightEdge),
    control(K::GroupBox, "GroupBox1", "Legend").at(490, 14, 126, 208).size(12).tabOrder(1)
        .locked(kTopEdge | kRightEdge),
    control(K::Arrows, "MonthArrows").in("GroupBox1").at(594, 190, 13, 23).tabOrder(0).locked(kRightEdge),
    control(K::Arrows, "YearArrows").in("GroupBox1").at(539, 190, 13, 23).tabOrder(1).locked(kRightEdge),
    control(K::TextField, "YearField").in("GroupBox1").at(496, 190, 39, 22).size(12).tabOrder(2).limit(4)
        .labelledBy("StaticText2").locked(kRightEdge),
    control(K::Label, "StaticText2", "Year").in("GroupBox1").at(499, 171, 45, 16).size(12).tabOrder(3)
        .locked(kRightEdge),
    control(K::Label, "StaticText5", "Month").in("GroupBox1").at(554, 171, 51, 16).size(12).tabOrder(4)
        .locked(kRightEdge),
    control(K::CheckBox, "TSkyBox", "TSky").in("GroupBox1").at(529, 75, 60, 19).size(10).tabOrder(5).checked()
        .locked(kRightEdge),
    control(K::CheckBox, "DGRBox", "DGR").in("GroupBox1").at(529, 98, 70, 20).size(10).tabOrder(6).checked()
        .locked(kRightEdge),
    control(K::CheckBox, "RangeBox", "Range").in("GroupBox1").at(529, 122, 60, 20).size(10).tabOrder(7).checked()
        .locked(kRightEdge),
    control(K::CheckBox, "DeclinationBox", "Declination").in("GroupBox1").at(529, 146, 74, 20).size(10)
        .tabOrder(8).locked(kRightEdge),
    // 10
    control(K::Custom, "Oval1").in("GroupBox1").at(505, 105, 6, 6).tabOrder(9).locked(kRightEdge),
    control(K::Custom, "Oval2").in("GroupBox1").at(505, 82, 6, 6).tabOrder(10).locked(kRightEdge),
    control(K::Custom, "Oval3").in("GroupBox1").at(505, 129, 6, 6).tabOrder(11).locked(kRightEdge),
    control(K::Custom, "Oval4").in("GroupBox1").at(505, 153, 6, 6).tabOrder(12).locked(kRightEdge),
    control(K::Picture, "Canvas1").in("GroupBox1").at(503, 58, 11, 15).tabOrder(13).locked(kRightEdge),
    control(K::Label, "StaticText1", "Sun near Moon").in("GroupBox1").at(521, 54, 76, 19).size(10).tabOrder(14)
        .locked(kRightEdge),
    control(K::Label, "StaticText3", "Weekend").in("GroupBox1").at(521, 37, 70, 15).size(10).bold().tabOrder(15)
        .locked(kRightEdge),
    control(K::TextField, "MonthField").in("GroupBox1").at(558, 190, 31, 23).size(12).tabOrder(16).limit(2)
        .labelledBy("StaticText5").locked(kRightEdge),
    control(K::Picture, "PlotCanvas").at(49, 24, 412, 240).tabOrder(2)
        .locked(kLeftEdge | kTopEdge | kRightEdge | kBottomEdge),
    control(K::Label, "DGRMaxtext", "DGR Max").at(53, 4, 48, 20).size(10).sharesSizeWith(kExtremes)
        .tabOrder(3).aligned(TextAlign::Right)
        .locked(kLeftEdge | kTopEdge),
    // 20
    control(K::Label, "DGRMinText", "DGR Min").at(49, 267, 46, 20).size(10).sharesSizeWith(kExtremes)
        .tabOrder(4).aligned(TextAlign::Right)
        .locked(kLeftEdge | kBottomEdge),
    control(K::Label, "TSkyMaxtext", "Max").at(405, 4, 50, 20).size(10).sharesSizeWith(kExtremes)
        .tabOrder(5).locked(kTopEdge | kRightEdge),
    control(K::Label, "TSkyMintext", "Min").at(405, 267, 56, 20).size(10).sharesSizeWith(kExtremes)
        .tabOrder(6)
        .locked(kRightEdge | kBottomEdge),
    control(K::Label, "DecMaxText", "Dec Max").at(119, 4, 42, 20).size(10).sharesSizeWith(kExtremes)
        .tabOrder(7).aligned(TextAlign::Right)
        .locked(kLeftEdge | kTopEdge),
    control(K::Label, "DecMinText", "Dec Min").at(115, 267, 46, 20).size(10).sharesSizeWith(kExtremes)
        .tabOrder(8).aligned(TextAlign::Right)
        .locked(kLeftEdge | kBottomEdge),
    control(K::Label, "RangeMaxText", "RangeMax").at(335, 4, 54, 20).size(10).sharesSizeWith(kExtremes)
        .tabOrder(9)
        .locked(kTopEdge | kRightEdge),
    control(K::Label, "RangeMinText", "Min").at(330, 267, 59, 20).size(10).sharesSizeWith(kExtremes)
        .tabOrder(10)
        .locked(kRightEdge | kBottomEdge),
};
// Adding or removing a row without changing this number fails the build; 29 is also the number of
// control accessors MoonGraph declares, from GroupBox2 to RangeMinText.
static_assert(std::size(kControls) == 29, "the Moon Graph window has 29 controls");

// Text colours of the coloured labels, and the legend dots' colours.
struct NamedColour {
    // Matched against a row's name, spelled exactly as in kControls, including the mixed cases of
    // names such as DGRMaxtext beside DGRMinText.
    const char* name;
    // Red, green and blue in the low three bytes, two hex digits each, as written in the literals
    // below.
    QRgb rgb;
};

// Nine labels: StaticText3 and the eight extremes labels, each Max/Min pair sharing one value; the
// DGR, Dec and Range pairs carry the same values as Oval1, Oval4 and Oval3, while the TSky pair
// differs from Oval2.
inline constexpr NamedColour kTextColours[] = {
    {"StaticText3", 0x3336FF},  {"DGRMaxtext", 0xFF00FF}, {"DGRMinText", 0xFF00FF},
    {"TSkyMaxtext", 0xFF0000},  {"TSkyMintext", 0xFF0000}, {"DecMaxText", 0x008000},
    {"DecMinText", 0x008000},   {"RangeMaxText", 0x3336FF}, {"RangeMinText", 0x3336FF},
};

// One entry per Custom row; the static_assert below rejects a Custom row missing here. Each oval
// sits 7 pixels below the top of the check box it marks: Oval2 at 82 beside TSkyBox at 75, Oval1
// at 105 beside DGRBox at 98, Oval3 at 129 beside RangeBox at 122, Oval4 at 153 beside
// DeclinationBox at 146.
inline constexpr NamedColour kOvalColours[] = {
    {"Oval1", 0xFF00FF},  // degradation
    {"Oval2", 0xED181E},  // sky temperature
    {"Oval3", 0x3336FF},  // distance
    {"Oval4", 0x008000},  // declination
};

// Every Custom row is an oval with its colour.
static_assert(qx::rowsOfKindListed(kControls, K::Custom, kOvalColours),
              "every Custom row of the Moon Graph is a legend oval with its colour");

}  // namespace MoonGraphLayout
