#pragma once
// The Call Finder and the Sked Maker of the program on X (ProgramOnX) as the
// drag tests place them, side by side at the top left with contents of the
// heights stored before the start: points in their contents, and the steps
// in them that come before a drag out of them.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QtTest>

#include <initializer_list>

#include "CallFinderLayout.h"
#include "PrefsModule.h"
#include "SkedMakerLayout.h"
#include "ProgramOnX.h"  // last: Xlib's macros

namespace qxtest {

class DragWindowsOnX {
public:
    // How high the windows' contents are (stored with their places).
    static constexpr int kCallFinderContentHeight = 500;
    static constexpr int kSkedMakerContentHeight = 400;
    // The Sked Maker's background right of the "Interval" box: no control there.
    static constexpr QPoint kSkedBackground{600, 20};

    // A stored window place or size, in pixels.
    struct Place {
        const char* key;
        int value;
    };

    DragWindowsOnX(XvfbSession& x, const ProgramOnX& program) : x_(x), program_(program) {}

    // Stores where the Call Finder and the Sked Maker stand and how large
    // they are, then the other places given, in that order (in the test's
    // preferences, before the start).
    static void storePlaces(std::initializer_list<Place> others)
    {
        const Place places[] = {
            {"Callfindertop", 30}, {"Callfinderleft", 10}, {"Callfinderwidth", 200},
            {"Callfinderheight", kCallFinderContentHeight}, {"SkedMakertop", 30}, {"SkedMakerleft", 230},
            {"SkedMakerwidth", 638}, {"SkedMakerheight", kSkedMakerContentHeight},
        };
        const auto store = [](const Place& place) {
            PrefsModule::SetIntegerValue(QString::fromLatin1(place.key), place.value, false);
        };
        for (const Place& place : places) {
            store(place);
        }
        for (const Place& place : others) {
            store(place);
        }
    }

    // A point in the content of the newest window of each.
    QPoint callFinder(QPoint at) const
    {
        return program_.contentOrigin(kCallFinderTitle, kCallFinderContentHeight) + at;
    }
    QPoint skedMaker(QPoint at) const { return program_.contentOrigin(kSkedMakerTitle, kSkedMakerContentHeight) + at; }

    // A point on the given line (1 or 2) of the Stations box, in its first call.
    QPoint stationsLine(int line) const
    {
        const QRect box = placeIn(CallFinderLayout::kControls, "ResultField");
        // Frame and margin take the first few pixels; a line is about 14 high.
        return callFinder(box.topLeft() + QPoint(20, line == 1 ? 11 : 25));
    }

    // Types "n6" as the partial call and presses "Check".
    void searchForN6() const
    {
        program_.click(callFinder(inside(placeIn(CallFinderLayout::kControls, "PartialField"))));
        QVERIFY(x_.xdotool({"key", "ctrl+a", "BackSpace", "type", "n6"}));
        program_.click(callFinder(placeIn(CallFinderLayout::kControls, "PushButton2").center()));
    }

    // "Calculate", and the rows it lists.
    void calculateSked() const { program_.calculateSked(skedMaker(QPoint(0, 0))); }

    // A sked row selected, pressed again and dragged out of the list (to
    // the left) and on to the point; the button stays down.
    void pressAndDragSkedRow(QPoint to) const
    {
        const QRect list = placeIn(skedmaker::kControls, "ResultList");
        const QPoint row = skedMaker(list.topLeft() + QPoint(80, 32));
        program_.click(row);
        QTest::qWait(kAfterDoubleClickMs);
        program_.press(row);
        program_.movesTo(QPoint(row.x() - 60, row.y()), to);
    }

private:
    XvfbSession& x_;
    const ProgramOnX& program_;
};

}  // namespace qxtest
