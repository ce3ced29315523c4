// A window closed under its own drag, with real X input: the program runs on
// its own Xvfb display with openbox, the Call Finder, the Sked Maker, the
// Moon Graph and the compact Moon Track open. A drag begun in a window runs
// while the window manager closes that window (as its close button does);
// the window must go from the screen while the button is still held. (Once
// the window closed is another's drag target instead.) After
// the release the window is opened again by its shortcut, and the Moon
// Graph's picture (or, for the Moon Graph, a sked row) is dragged over the
// new window and dropped there. The program must live through it all, leave
// the pointer free and answer a click; at the end Ctrl+Q ends it normally.
//
// QX_CLOSED_SOURCE_ROUNDS asks for that many rounds of every case, for a
// longer run by hand (one by default).
#include <QtTest>

#include <functional>
#include <vector>

#include "CallFinderLayout.h"
#include "MoonGraphLayout.h"
#include "PrefsModule.h"
#include "SkedMakerLayout.h"
#include "DragWindowsOnX.h"  // last: Xlib's macros

namespace {

using namespace qxtest;
using Windows = DragWindowsOnX;


// Where the windows stand and how large their contents are (stored before
// the start): nothing the test uses covered by another window. The Call
// Finder's and the Sked Maker's places are Windows'.
constexpr int kMoonGraphContentHeight = 300;
constexpr QPoint kSkedBackground = Windows::kSkedBackground;

// The window a case closes during a drag: under its own drag, or (the Sked
// Maker under a drag from the Call Finder) while another window's drag is
// over it.
enum class Source { SkedMaker, CallFinder, MoonGraph, SkedMakerUnderCallFinderDrag };

}  // namespace

Q_DECLARE_METATYPE(Source)

class ClosedDragSourceXTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QXTEST_SKIP_WITHOUT_X_TOOLS();
        writePreferences();
        // Freed memory is scribbled over, so that a freed object still
        // reached fails at once in the sanitizer build (read inside Qt,
        // which is not instrumented, it would otherwise read as it was).
        const QString failed =
            program_.startShowing({kCallFinderTitle, kSkedMakerTitle, kMoonGraphTitle, kMoonTrackTitle},
                                  QStringLiteral("max_free_fill_size=1048576"));
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    void init() { program_.skipAfterAFailedStep(); }
    void cleanup() { program_.noteStepEnd(); }

    void cleanupTestCase() { program_.kill(); }

    // The window closed under its drag, opened again, and a drag from
    // another window dropped on the new one.
    void closedUnderItsOwnDrag_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<QString>("target");  // a control of the new Sked Maker, empty: its background
        struct Case {
            const char* name;
            Source source;
            const char* target;
        };
        const Case cases[] = {
            {"Sked Maker, then the picture onto station B's Lat field", Source::SkedMaker, "DXLatitude"},
            {"Sked Maker, then the picture onto station A's Loc field", Source::SkedMaker, "HomeLocator"},
            {"Sked Maker, then the picture onto its background", Source::SkedMaker, ""},
            {"Call Finder, then the picture over it", Source::CallFinder, ""},
            {"Moon Graph, then a sked row over it", Source::MoonGraph, ""},
            {"Sked Maker under a call's drag, then the picture onto station B's Lat field",
             Source::SkedMakerUnderCallFinderDrag, "DXLatitude"},
        };
        const int rounds = std::max(1, qEnvironmentVariableIntValue("QX_CLOSED_SOURCE_ROUNDS"));
        for (int round = 1; round <= rounds; ++round) {
            for (const Case& c : cases) {
                const QString name = rounds == 1
                                         ? QString::fromLatin1(c.name)
                                         : QStringLiteral("%1 (round %2)").arg(QLatin1String(c.name)).arg(round);
                QTest::newRow(qPrintable(name)) << c.source << QString::fromLatin1(c.target);
            }
        }
    }
    void closedUnderItsOwnDrag()
    {
        QFETCH(Source, source);
        QFETCH(QString, target);
        // Each step's failure ends the case (a step's own QVERIFY ends only the step).
        std::vector<std::function<void()>> steps;
        switch (source) {
        case Source::SkedMaker:
            steps = {
                [&] { windows_.calculateSked(); },
                [&] { windows_.pressAndDragSkedRow(skedMaker(kSkedBackground)); },
                [&] { closeDuringTheDrag(kSkedMakerTitle); },
                [&] { reopen(kSkedMakerTitle, QStringLiteral("ctrl+l")); },
                [&] {
                    dragPicture(target.isEmpty()
                                    ? skedMaker(kSkedBackground)
                                    : skedMaker(inside(placeIn(skedmaker::kControls, qPrintable(target)))));
                },
            };
            break;
        case Source::CallFinder:
            steps = {
                [&] { pressAndDragCall(callFinder(QPoint(100, 350))); },
                [&] { closeDuringTheDrag(kCallFinderTitle); },
                [&] { reopen(kCallFinderTitle, QStringLiteral("ctrl+f")); },
                [&] { dragPicture(callFinder(inside(placeIn(CallFinderLayout::kControls, "PartialField")))); },
            };
            break;
        case Source::SkedMakerUnderCallFinderDrag:
            steps = {
                [&] { pressAndDragCall(skedMaker(kSkedBackground)); },
                [&] { closeDuringTheDrag(kSkedMakerTitle); },
                [&] { reopen(kSkedMakerTitle, QStringLiteral("ctrl+l")); },
                [&] { dragPicture(skedMaker(inside(placeIn(skedmaker::kControls, qPrintable(target))))); },
            };
            break;
        case Source::MoonGraph:
            steps = {
                [&] { pressAndDragPicture(moonGraph(QPoint(300, 150))); },
                [&] { closeDuringTheDrag(kMoonGraphTitle); },
                [&] { reopen(kMoonGraphTitle, QStringLiteral("ctrl+shift+g")); },
                [&] { windows_.calculateSked(); },
                [&] { windows_.pressAndDragSkedRow(moonGraph(QPoint(300, 150))); },
                [&] { program_.release(); },
            };
            break;
        }
        for (const std::function<void()>& step : steps) {
            step();
            if (QTest::currentTestFailed()) {
                if (!program_.running()) {
                    qWarning("%s", qPrintable(ended()));  // a step that waited for an effect says only that
                }
                return;
            }
        }
        QVERIFY2(program_.running(), qPrintable(ended()));
        QVERIFY2(program_.waitFor([this] { return x_.pointerFree(); }),
                 "the program still holds the pointer after the release");
        // The program still answers: a click on "Echo Width" ticks or clears it.
        const QRect echoWidth = placeIn(skedmaker::kControls, "LibrationCheckbox").translated(skedMaker(QPoint(0, 0)));
        QVERIFY2(program_.clickToggles(echoWidth),
                 qPrintable(QStringLiteral("a click on a check box did not tick it; ") + ended()));
    }

    // Ctrl+Q ends the program normally.
    void quitEndsNormally()
    {
        program_.click(skedMaker(kSkedBackground));
        QVERIFY(x_.xdotool({"key", "ctrl+q"}));
        QProcess& program = program_.process();
        QVERIFY2(program.waitForFinished(qxtest::msToDeadline()), "Ctrl+Q did not quit");
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, qPrintable(ended()));
    }

private:
    // How the program ended, for a failure's message.
    QString ended()
    {
        const QProcess& program = program_.process();
        if (program.state() != QProcess::NotRunning) {
            return QStringLiteral("the program runs");
        }
        return QStringLiteral("the program ended (%1, code %2); errors: %3")
            .arg(program.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed") : QStringLiteral("exit"))
            .arg(program.exitCode())
            .arg(program_.errorsWritten());
    }

    static void writePreferences()
    {
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
        {
            PrefsModule::OneRewrite together;
            const struct {
                const char* key;
                const char* value;
            } texts[] = {
                {"HomeLocator", "JO65MR"}, {"HomeCallsign", "OZ1TE"}, {"DXLocator", "FN20XR"}, {"DXCallsign", "W2ABC"},
            };
            for (const auto& text : texts) {
                PrefsModule::SetStringValue(QString::fromLatin1(text.key), QString::fromLatin1(text.value), false);
            }
            for (const char* open : {"OpenCallFinder", "OpenSkedMaker", "OpenMoonTracking", "OpenMoonGraph"}) {
                PrefsModule::SetBooleanValue(QString::fromLatin1(open), true, false);
            }
            PrefsModule::SetBooleanValue(QStringLiteral("BigMoon"), false, false);
            PrefsModule::SetBooleanValue(QStringLiteral("autoupdate"), false, false);
            Windows::storePlaces({
                {"MoonGraphtop", 520}, {"MoonGraphleft", 230}, {"MoonGraphwidth", 630},
                {"MoonGraphheight", kMoonGraphContentHeight}, {"Realtimetop", 520}, {"Realtimeleft", 880},
            });
        }
        PrefsModule::resetForTesting();
    }

    QPoint callFinder(QPoint at) const { return windows_.callFinder(at); }
    QPoint skedMaker(QPoint at) const { return windows_.skedMaker(at); }
    QPoint moonGraph(QPoint at) const { return program_.contentOrigin(kMoonGraphTitle, kMoonGraphContentHeight) + at; }

    // A call searched for, double-clicked in the Stations box, pressed again
    // and dragged out of the box and on to the point; the button stays down.
    void pressAndDragCall(QPoint to)
    {
        windows_.searchForN6();
        const QRect box = placeIn(CallFinderLayout::kControls, "ResultField");
        const QPoint call = windows_.stationsLine(1);
        QTest::qWait(kAfterDoubleClickMs);
        QVERIFY(program_.doubleClick(call));
        QTest::qWait(kAfterDoubleClickMs);
        program_.press(call);
        program_.movesTo(QPoint(callFinder(QPoint(box.right() + 12, 0)).x(), call.y()), to);
    }

    // The Moon Graph's picture pressed and dragged on to the point; the
    // button stays down.
    void pressAndDragPicture(QPoint to)
    {
        const QPoint from = moonGraph(placeIn(MoonGraphLayout::kControls, "PlotCanvas").center());
        program_.press(from);
        program_.movesTo(from + QPoint(30, 0), to);
    }

    // The Moon Graph's picture dragged onto the point and dropped there.
    void dragPicture(QPoint to)
    {
        pressAndDragPicture(to);
        program_.release();
    }

    // The window manager closes the window while the button is still held:
    // the window goes from the screen before the release. Then a few moves
    // over where it stood, and the release.
    void closeDuringTheDrag(const QString& title)
    {
        const std::vector<Window> windows = x_.windowsTitled(title);
        QVERIFY2(!windows.empty(), qPrintable(title + QStringLiteral(" is not open")));
        const QRect where = x_.clientRect(windows.back());
        x_.closeByWindowManager(windows.back());
        const bool gone = program_.waitFor([&] { return x_.windowsTitled(title).empty(); });
        const QPoint middle = where.center();
        program_.movesTo(middle, middle + QPoint(20, 10));
        program_.release();
        QVERIFY2(program_.running(), qPrintable(ended()));
        QVERIFY2(gone, qPrintable(title + QStringLiteral(" stayed on the screen during its drag")));
    }

    // The window's shortcut, sent to the Moon Track (always open), opens it
    // again. A shortcut the program did not see yet is sent again.
    void reopen(const QString& title, const QString& shortcut)
    {
        const bool opened = program_.waitFor(
            [&] {
                if (!program_.running()) {
                    return true;
                }
                const std::vector<Window> track = x_.windowsTitled(kMoonTrackTitle);
                if (!track.empty()) {
                    x_.xdotool({"windowactivate", "--sync", QString::number(track.back()), "key", shortcut});
                }
                return program_.waitFor([&] { return !x_.windowsTitled(title).empty(); }, qxtest::Retry::IfSettled);
            });
        QVERIFY2(program_.running(), qPrintable(ended()));
        QVERIFY2(opened, qPrintable(shortcut + QStringLiteral(" did not open ") + title));
        // The new window drawn: its controls take the drag.
        QTest::qWait(kAfterDoubleClickMs);
    }

    qxtest::XvfbSession x_;
    qxtest::ProgramOnX program_{x_};
    Windows windows_{x_, program_};
};

int main(int argc, char** argv)
{
    return qxtest::programOrTestMain<ClosedDragSourceXTest>(argc, argv);
}
#include "tst_closeddragsource.moc"
