#pragma once
// The Call Finder's layout: its content size and limits and its ten controls
// as data, in creation order, which is also their keyboard order. Places are
// pixels from the top-left corner of the content area.

#include <QSize>

#include <iterator>

#include "WindowControls.h"

namespace CallFinderLayout {

using K = qx::ControlKind;
using A = qx::TextAlign;

// Content size as laid out, and the limits of the content size.
inline constexpr QSize kLayoutSize(211, 506);
inline constexpr QSize kMinimumSize(150, 200);
inline constexpr QSize kMaximumSize(800, 600);

// The ten controls in creation order, which is also their keyboard order.
inline constexpr unsigned kWiden = qx::kLeftEdge | qx::kTopEdge | qx::kRightEdge;
inline constexpr qx::ControlRow kControls[] = {
    qx::control(K::TextField, "PartialField").at(5, 20, 137, 20).size(12).tabOrder(0).labelledBy("StaticText1"),
    qx::control(K::TextArea, "ResultField").at(5, 102, 203, 167).size(12).tabOrder(1).locked(kWiden)
        .labelledBy("StaticText3"),
    qx::control(K::Label, "StaticText1", "Partial Call").at(5, 2, 75, 16).size(12).tabOrder(2),
    qx::control(K::PushButton, "ClearBtn", "Clear").at(7, 52, 60, 20).size(12).tabOrder(3),
    qx::control(K::Label, "FoundNumber", "0").at(147, 83, 51, 16).size(10).tabOrder(4).aligned(A::Right)
        .locked(qx::kTopEdge | qx::kRightEdge),
    qx::control(K::PushButton, "PushButton2", "Check").at(86, 52, 58, 20).size(12).tabOrder(5),
    qx::control(K::TextArea, "HasMoon").at(5, 295, 203, 190).size(12).tabOrder(6)
        .locked(kWiden | qx::kBottomEdge).labelledBy("StaticText2"),
    qx::control(K::Label, "WithMoonNumber", "0").at(147, 276, 51, 16).size(10).tabOrder(7).aligned(A::Right)
        .locked(qx::kRightEdge),
    qx::control(K::Label, "StaticText2", "Moon now").at(5, 275, 75, 17).size(12).tabOrder(8),
    qx::control(K::Label, "StaticText3", "Stations").at(5, 82, 60, 16).size(12).tabOrder(9),
};
static_assert(std::size(kControls) == 10, "the ten controls of the Call Finder");

}  // namespace CallFinderLayout
