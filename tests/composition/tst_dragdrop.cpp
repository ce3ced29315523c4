// Drags out of the program with real X input: the program itself runs on its
// own Xvfb display with openbox, with its own HOME, the Call Finder, the Sked
// Maker and the Moon Track open at start; xdotool presses, moves and releases
// as a person does. A call sign double-clicked in the Call Finder's Stations
// box is pressed again and dragged straight out of the box onto a field, a
// window's background and both Moon Track forms; a sked row is dragged out
// onto the Call Finder. After every release a second X client must be able
// to grab the pointer (a drag that never ended holds it), a click on a check
// box must tick or clear it, and at the end the program's error output holds
// no "possibly invalid state" line. Offscreen drags cannot show any of this.
//
// The steps build on each other in declaration order (the stations dropped,
// the sked calculated), as the person's session does.
//
// QX_CALLFINDER_DRAGS and QX_SKEDROW_DRAGS ask for that many more drags of
// each kind in a row (repeatedDrags), for a longer run by hand.
#include <QtTest>

#include <QRegularExpression>

#include "CallFinderLayout.h"
#include "PrefsModule.h"
#include "RealtimeWinLayout.h"
#include "SkedMakerLayout.h"
#include "SmallRealtimeWinLayout.h"
#include "DragWindowsOnX.h"  // last: Xlib's macros

namespace {

using namespace qxtest;
// Where the windows stand and how large their contents are (stored before
// the start): side by side, nothing the test uses covered by another window.
using Windows = DragWindowsOnX;


QPoint middleOf(const QRect& control) { return control.center(); }

}  // namespace

class DragDropXTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QXTEST_SKIP_WITHOUT_X_TOOLS();
        writePreferences();
        const QString failed = program_.startShowing({kCallFinderTitle, kSkedMakerTitle, kMoonTrackTitle});
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    void init() { program_.skipAfterAFailedStep(); }
    void cleanup() { program_.noteStepEnd(); }

    void cleanupTestCase() { program_.kill(); }

    // The call double-clicked in the Stations box, pressed again a moment
    // later and dragged straight out of the box onto the Sked Maker.
    void callFinderDrops_data()
    {
        QTest::addColumn<int>("line");  // the line of the Stations box whose first call is dragged
        QTest::addColumn<QString>("target");
        struct Case {
            const char* name;
            int line;
            const char* target;
        };
        const Case cases[] = {
            {"onto station B's Lat field", 2, "DXLatitude"},
            {"onto station A's Loc field", 1, "HomeLocator"},
            {"onto the Sked Maker's background", 2, ""},
        };
        for (const Case& c : cases) {
            QTest::newRow(c.name) << c.line << QString::fromLatin1(c.target);
        }
    }
    void callFinderDrops()
    {
        QFETCH(int, line);
        QFETCH(QString, target);
        if (!searched_) {
            searchForN6();
        }
        const QString call = selectCall(line);
        QVERIFY2(!call.isEmpty(),
                 qPrintable(QStringLiteral("no call selected in the Stations box; the tries copied ") + copiesSeen_));
        const QPoint drop = target.isEmpty() ? skedMaker(kSkedBackground)
                                             : skedMaker(inside(placeIn(skedmaker::kControls, qPrintable(target))));
        dragFromStations(line, drop);
        checkPointerFreeAndClicksAct();
        QCOMPARE(stationB(), call);
    }

    // A drag cancelled with Esc drops nothing and leaves the pointer free.
    void escapeCancelsTheDrag()
    {
        const QString before = stationB();
        int line = 1;
        QString call = selectCall(line);
        if (call == before) {
            line = 2;
            call = selectCall(line);
        }
        QVERIFY(!call.isEmpty() && call != before);
        QTest::qWait(kAfterDoubleClickMs);
        const QPoint from = stationsLine(line);
        program_.press(from);
        moveOutAndTo(from, skedMaker(inside(placeIn(skedmaker::kControls, "DXLatitude"))));
        QVERIFY(x_.xdotool({"key", "Escape"}));
        program_.release();
        checkPointerFreeAndClicksAct();
        QCOMPARE(stationB(), before);
    }

    // Both Moon Track forms take a dropped call as their DX station.
    void moonTrackForms()
    {
        const QRect dxCall = placeIn(RealtimeWinLayout::kControls, "DXCallsign");
        const QImage emptyDx = x_.pixels(largeMoonTrackRect(dxCall));
        const QString call = selectCall(2);
        dragFromStations(2, largeMoonTrack(middleOf(placeIn(RealtimeWinLayout::kControls, "GroupBox2"))));
        checkPointerFreeAndClicksAct();
        QVERIFY2(program_.waitFor([&] { return x_.pixels(largeMoonTrackRect(dxCall)) != emptyDx; }),
                 "the large Moon Track shows no DX call after the drop");
        // A click on "Spreading" ticks it instead of dropping the call again.
        QVERIFY(clickToggles(largeMoonTrackRect(placeIn(RealtimeWinLayout::kControls, "SpreadingCheckbox"))));

        const QRect triangle = placeIn(RealtimeWinLayout::kControls, "DisclosureTriangle1");
        click(largeMoonTrack(middleOf(triangle)));
        QVERIFY2(program_.waitFor([this] { return compactMoonTrack() != 0; }), "no compact Moon Track");
        compactCall_ = selectCall(1);
        QVERIFY(compactCall_ != call);
        const QRect group = placeIn(SmallRealtimeWinLayout::kControls, "GroupBox5");
        dragFromStations(1, inCompactMoonTrack(middleOf(group)));
        checkPointerFreeAndClicksAct();
        // The compact form shows no DX call: the quit stores it (quitLeavesNoInvalidState).
    }

    // A sked row dragged out of the result list onto another window's field.
    void skedRowDrags()
    {
        windows_.calculateSked();
        dragSkedRowOntoPartialCall();
    }

    void repeatedDrags()
    {
        const int callFinderDrags = qEnvironmentVariableIntValue("QX_CALLFINDER_DRAGS");
        const int skedRowDrags = qEnvironmentVariableIntValue("QX_SKEDROW_DRAGS");
        if (callFinderDrags == 0 && skedRowDrags == 0) {
            return;  // only asked for by hand
        }
        searchForN6();
        for (int i = 0; i < callFinderDrags; ++i) {
            const int line = 1 + i % 2;  // the two first calls take turns, so each drop shows
            const QString call = selectCall(line);
            dragFromStations(line, skedMaker(inside(placeIn(skedmaker::kControls, "DXLatitude"))));
            checkPointerFreeAndClicksAct();
            QCOMPARE(stationB(), call);
            qInfo("Call Finder drag %d of %d ended at its drop", i + 1, callFinderDrags);
        }
        for (int i = 0; i < skedRowDrags; ++i) {
            dragSkedRowOntoPartialCall();
            qInfo("sked-row drag %d of %d ended at its drop", i + 1, skedRowDrags);
        }
    }

    // Ctrl+Q still quits; the DX station of the last drop is stored; no
    // drag ran in an invalid state.
    void quitLeavesNoInvalidState()
    {
        click(skedMaker(kSkedBackground));
        QVERIFY(x_.xdotool({"key", "ctrl+q"}));
        QVERIFY2(program_.process().waitForFinished(qxtest::msToDeadline()), "Ctrl+Q did not quit");
        const QString output = errorsWritten();
        QVERIFY2(!output.contains(QStringLiteral("possibly invalid state")), qPrintable(output.left(2000)));
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
        QCOMPARE(PrefsModule::GetStringValue(QStringLiteral("DXCallsign"), QString(), false), compactCall_);
        PrefsModule::resetForTesting();
    }

private:
    static constexpr QPoint kSkedBackground = Windows::kSkedBackground;

    QString errorsWritten() const { return program_.errorsWritten(); }

    static void writePreferences()
    {
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
        {
            PrefsModule::OneRewrite together;
            PrefsModule::SetStringValue(QStringLiteral("HomeLocator"), QStringLiteral("JO65MR"), false);
            PrefsModule::SetStringValue(QStringLiteral("HomeCallsign"), QStringLiteral("OZ1TE"), false);
            for (const char* open : {"OpenCallFinder", "OpenSkedMaker", "OpenMoonTracking", "BigMoon"}) {
                PrefsModule::SetBooleanValue(QString::fromLatin1(open), true, false);
            }
            PrefsModule::SetBooleanValue(QStringLiteral("autoupdate"), false, false);
            Windows::storePlaces({{"Realtimetop", 470}, {"Realtimeleft", 230}});
        }
        PrefsModule::resetForTesting();
    }

    QPoint contentOrigin(const QString& title, int contentHeight, int contentWidth = 0) const
    {
        return program_.contentOrigin(title, contentHeight, contentWidth);
    }
    QPoint callFinder(QPoint at) const { return windows_.callFinder(at); }
    QPoint skedMaker(QPoint at) const { return windows_.skedMaker(at); }
    QPoint largeMoonTrack(QPoint at) const
    {
        const QSize size = RealtimeWinLayout::kContentSize;
        return contentOrigin(kMoonTrackTitle, size.height(), size.width()) + at;
    }
    QRect largeMoonTrackRect(const QRect& control) const
    {
        return control.translated(largeMoonTrack(QPoint(0, 0)));
    }
    Window compactMoonTrack() const
    {
        for (Window window : x_.windowsTitled(kMoonTrackTitle)) {
            if (x_.clientRect(window).width() == SmallRealtimeWinLayout::kContentSize.width()) {
                return window;
            }
        }
        return 0;
    }
    QPoint inCompactMoonTrack(QPoint at) const
    {
        const QSize size = SmallRealtimeWinLayout::kContentSize;
        return contentOrigin(kMoonTrackTitle, size.height(), size.width()) + at;
    }

    void click(QPoint at) const { program_.click(at); }

    QPoint stationsLine(int line) const { return windows_.stationsLine(line); }

    // The search for "n6", noted so that the drops after it search no more.
    void searchForN6()
    {
        windows_.searchForN6();
        searched_ = true;
    }

    // Double-clicks the first call of that line in the Stations box and
    // returns it, as Ctrl+C copies it. On a loaded machine xdotool's second
    // click may come after the double-click time (two single clicks select
    // nothing), and a search just made may not have listed its calls yet:
    // the double-click is made again, past the double-click time, until a
    // call is copied. Empty when none was in kCopyTries; copiesSeen_
    // then holds what each try copied.
    QString selectCall(int line)
    {
        constexpr int kCopyMs = 5000;  // for one try's copy; a late one is read by the next try
        static const QRegularExpression aCall(QStringLiteral("^[A-Z0-9/]+$"));
        const QPoint at = stationsLine(line);
        constexpr int kCopyTries = 8;
        QStringList copies;
        do {
            if (!copies.isEmpty()) {
                QTest::qWait(kAfterDoubleClickMs);
            }
            x_.clearClipboard();
            program_.doubleClick(at);
            x_.xdotool({"key", "ctrl+c"});
            const QString call = x_.clipboardText(kCopyMs);
            if (aCall.match(call).hasMatch()) {
                return call;
            }
            copies << QLatin1Char('"') + call.left(40) + QLatin1Char('"');
        } while (copies.size() < kCopyTries && program_.running() && qxtest::msToDeadline() > 0);
        copiesSeen_ = copies.join(QStringLiteral(", "));
        return {};
    }

    // The press on the selected call, straight out of the box, on to the
    // target, the release.
    void dragFromStations(int line, QPoint target)
    {
        QTest::qWait(kAfterDoubleClickMs);
        const QPoint from = stationsLine(line);
        program_.press(from);
        moveOutAndTo(from, target);
        program_.release();
    }

    // The moves of a drag out of the Stations box: the first one already
    // outside it (just right of the Call Finder), then on to the target.
    void moveOutAndTo(QPoint from, QPoint target) const
    {
        movesTo(QPoint(callFinder(QPoint(CallFinderLayout::kLayoutSize.width() + 12, 0)).x(), from.y()), target);
    }

    void movesTo(QPoint first, QPoint target) const { program_.movesTo(first, target); }

    // After a release: the pointer is free for another client, and a click on
    // the "Echo Width" box ticks or clears it instead of dropping again.
    void checkPointerFreeAndClicksAct()
    {
        QVERIFY2(program_.waitFor([this] { return x_.pointerFree(); }),
                 "the program still holds the pointer after the release");
        const QRect echoWidth = placeIn(skedmaker::kControls, "LibrationCheckbox");
        QVERIFY2(clickToggles(echoWidth.translated(skedMaker(QPoint(0, 0)))), "a click on a check box did not tick it");
        QVERIFY2(x_.pointerFree(), "the program took the pointer again after a click");
    }

    bool clickToggles(const QRect& checkBox) { return program_.clickToggles(checkBox); }

    // Station B's call sign, as Ctrl+C copies it from its field.
    QString stationB()
    {
        x_.clearClipboard();
        click(skedMaker(inside(placeIn(skedmaker::kControls, "DxCallsign"))));
        x_.xdotool({"key", "ctrl+a", "ctrl+c"});
        return x_.clipboardText();
    }

    // A sked row selected, pressed again and dragged onto the Call Finder's
    // partial call, which then holds the dragged text.
    void dragSkedRowOntoPartialCall()
    {
        const QPoint field = callFinder(inside(placeIn(CallFinderLayout::kControls, "PartialField")));
        click(field);
        QVERIFY(x_.xdotool({"key", "ctrl+a", "BackSpace"}));
        windows_.pressAndDragSkedRow(field);
        program_.release();
        checkPointerFreeAndClicksAct();
        x_.clearClipboard();
        click(field);
        QVERIFY(x_.xdotool({"key", "ctrl+a", "ctrl+c"}));
        QVERIFY2(x_.clipboardText().startsWith(QStringLiteral("Quorvane X")),
                 "the partial call did not take the dragged sked rows");
    }

    qxtest::XvfbSession x_;
    qxtest::ProgramOnX program_{x_};
    Windows windows_{x_, program_};
    bool searched_ = false;
    QString compactCall_;
    QString copiesSeen_;  // what selectCall's tries copied when none copied a call
};

int main(int argc, char** argv)
{
    return qxtest::programOrTestMain<DragDropXTest>(argc, argv);
}
#include "tst_dragdrop.moc"
