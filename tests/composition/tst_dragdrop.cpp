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

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cstddef>

#include "CallFinderLayout.h"
#include "PrefsModule.h"
#include "ProgramInChild.h"
#include "RealtimeWinLayout.h"
#include "SkedMakerLayout.h"
#include "SmallRealtimeWinLayout.h"
#include "TestEnvironment.h"
#include "XvfbSession.h"  // last: Xlib's macros

namespace {

// The longest wait for an effect of the input on a busy machine.
constexpr int kEffectMs = 15000;
// The program's start. Now and then, on a machine busy with other displays,
// a program started on a fresh display keeps its windows unmapped for
// minutes; a try whose three windows have not shown within kShowMs is given
// up, and the next try runs on a fresh display. The tries together stay
// within kStartBudgetMs, which leaves the steps their time inside the
// test's CTest time-out (120 s).
constexpr int kShowMs = 25000;
constexpr int kStartBudgetMs = 55000;
// A pause longer than the double-click interval (400 ms), so that the next
// press at the same place is a press of its own, not a triple click.
constexpr int kAfterDoubleClickMs = 600;

const QString kCallFinder = QStringLiteral("Call Finder");
const QString kSkedMaker = QStringLiteral("Sked Maker");
const QString kMoonTrack = QStringLiteral("Moon Track");

// Where the windows stand and how large their contents are (stored before
// the start): side by side, nothing the test uses covered by another window.
constexpr int kCallFinderContentHeight = 500;
constexpr int kSkedMakerContentHeight = 400;

// A control's rectangle in its window's content, from the window's layout table.
template <std::size_t N>
QRect placeIn(const qx::ControlRow (&table)[N], const char* name)
{
    for (const qx::ControlRow& row : table) {
        if (qstrcmp(row.name, name) == 0) {
            return {row.left, row.top, row.width, row.height};
        }
    }
    qFatal("no control %s", name);
    return {};
}

// A point inside a text field or box, a little in from its left edge.
QPoint inside(const QRect& control) { return control.topLeft() + QPoint(8, control.height() / 2); }
QPoint middleOf(const QRect& control) { return control.center(); }

}  // namespace

class DragDropXTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QStringList missing = qxtest::XvfbSession::missingTools();
        if (!missing.isEmpty()) {
            QSKIP(qPrintable(QStringLiteral("needs %1 on the PATH (scripts/install-deps.sh installs them)")
                                 .arg(missing.join(QStringLiteral(", ")))));
        }
        writePreferences();
        qxtest::endsWithTheTest(program_);
        QElapsedTimer clock;
        clock.start();
        QStringList tries;
        for (int attempt = 1;; ++attempt) {
            endProgram();  // a try before's, before its display goes
            QString error;
            QVERIFY2(x_.start(&error), qPrintable(error + QLatin1Char(' ') + tries.join(QStringLiteral("; "))));
            const QString seen = startProgram();
            // A program that ended at its start is a fault of its own, not the display's.
            QVERIFY2(seen.isEmpty() || program_.state() == QProcess::Running, qPrintable(seen));
            if (seen.isEmpty()) {
                if (!tries.isEmpty()) {
                    qInfo("the program started on %s after %s", qPrintable(x_.displayName()),
                          qPrintable(tries.join(QStringLiteral("; "))));
                }
                break;
            }
            tries << QStringLiteral("try %1: %2").arg(attempt).arg(seen);
            if (clock.elapsed() + kShowMs > kStartBudgetMs) {
                QFAIL(qPrintable(QStringLiteral("the program's three windows never showed; ")
                                 + tries.join(QStringLiteral("; "))));
            }
        }
    }

    // A step that failed may leave the program holding the pointer: the
    // steps after it would only wait out their deadlines.
    void init()
    {
        if (failed_) {
            QSKIP("an earlier step failed");
        }
    }
    void cleanup() { failed_ = failed_ || QTest::currentTestFailed(); }

    void cleanupTestCase() { endProgram(); }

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
        QVERIFY(x_.xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"}));
        moveOutAndTo(from, skedMaker(inside(placeIn(skedmaker::kControls, "DXLatitude"))));
        QVERIFY(x_.xdotool({"key", "Escape"}));
        QVERIFY(x_.xdotool({"mouseup", "1"}));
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
        QVERIFY2(QTest::qWaitFor([&] { return x_.pixels(largeMoonTrackRect(dxCall)) != emptyDx; }, kEffectMs),
                 "the large Moon Track shows no DX call after the drop");
        // A click on "Spreading" ticks it instead of dropping the call again.
        QVERIFY(clickToggles(largeMoonTrackRect(placeIn(RealtimeWinLayout::kControls, "SpreadingCheckbox"))));

        const QRect triangle = placeIn(RealtimeWinLayout::kControls, "DisclosureTriangle1");
        click(largeMoonTrack(middleOf(triangle)));
        QVERIFY2(QTest::qWaitFor([this] { return compactMoonTrack() != 0; }, kEffectMs), "no compact Moon Track");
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
        calculateSked();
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
        QVERIFY2(program_.waitForFinished(kEffectMs), "Ctrl+Q did not quit");
        const QString output = errorsWritten();
        QVERIFY2(!output.contains(QStringLiteral("possibly invalid state")), qPrintable(output.left(2000)));
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
        QCOMPARE(PrefsModule::GetStringValue(QStringLiteral("DXCallsign"), QString(), false), compactCall_);
        PrefsModule::resetForTesting();
    }

private:
    // The Sked Maker's background right of the "Interval" box: no control there.
    static constexpr QPoint kSkedBackground{600, 20};

    static QString errorFile() { return QDir::homePath() + QStringLiteral("/stderr.txt"); }
    static QString errorsWritten()
    {
        QFile errors(errorFile());
        return errors.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(errors.readAll()) : QString();
    }

    QProcessEnvironment programEnvironment() const
    {
        QProcessEnvironment env = x_.environment();
        // The program is ended by its own quit; what it keeps then is by design.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        return env;
    }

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
            const struct {
                const char* key;
                int value;
            } places[] = {
                {"Callfindertop", 30}, {"Callfinderleft", 10}, {"Callfinderwidth", 200},
                {"Callfinderheight", kCallFinderContentHeight}, {"SkedMakertop", 30}, {"SkedMakerleft", 230},
                {"SkedMakerwidth", 638}, {"SkedMakerheight", kSkedMakerContentHeight}, {"Realtimetop", 470},
                {"Realtimeleft", 230},
            };
            for (const auto& place : places) {
                PrefsModule::SetIntegerValue(QString::fromLatin1(place.key), place.value, false);
            }
        }
        PrefsModule::resetForTesting();
    }

    void endProgram()
    {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(kEffectMs);
        }
    }

    // Starts the program on the session's display and waits for its three
    // windows; empty when they show, else what was seen.
    QString startProgram()
    {
        program_.setProcessEnvironment(programEnvironment());
        program_.setWorkingDirectory(QDir::homePath());
        program_.setStandardOutputFile(QProcess::nullDevice());
        program_.setStandardErrorFile(errorFile());
        // The program as main runs it, its tracking sockets in a folder of
        // the test's own.
        program_.start(QCoreApplication::applicationFilePath(),
                       qxtest::programRunArguments(QDir::homePath() + QStringLiteral("/sockets")));
        if (!program_.waitForStarted(qxtest::XvfbSession::kStartMs)) {
            return QStringLiteral("the program did not start: ") + program_.errorString();
        }
        QElapsedTimer clock;
        clock.start();
        const bool opened = waitForStart();
        if (program_.state() != QProcess::Running) {
            return QStringLiteral("the program ended at its start (exit code %1); errors: %2")
                .arg(program_.exitCode())
                .arg(errorsWritten().right(2000));
        }
        if (!opened) {
            return QStringLiteral("the three windows did not show within %1 ms; %2; errors: %3")
                .arg(clock.elapsed())
                .arg(x_.windowsSeen(), errorsWritten().right(2000));
        }
        return {};
    }

    // Waits for the three windows, as long as a try at the start lasts; a
    // message box the start may show is answered. Ends at once when the
    // program has ended.
    bool waitForStart()
    {
        return QTest::qWaitFor(
            [this] {
                if (program_.state() != QProcess::Running) {
                    return true;
                }
                for (Window window : x_.windowsTitled(QStringLiteral("Quorvane X"))) {
                    if (x_.isDialog(window)) {
                        x_.xdotool({"windowactivate", "--sync", QString::number(window), "key", "Return"});
                        return false;
                    }
                }
                return !x_.windowsTitled(kCallFinder).empty() && !x_.windowsTitled(kSkedMaker).empty()
                       && !x_.windowsTitled(kMoonTrack).empty();
            },
            kShowMs)
               && program_.state() == QProcess::Running;
    }

    // The content's top-left corner of the newest window with that title
    // whose content has that height (the menu bar above it takes the rest).
    QPoint contentOrigin(const QString& title, int contentHeight, int contentWidth = 0) const
    {
        const std::vector<Window> windows = x_.windowsTitled(title);
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            const QRect client = x_.clientRect(*it);
            if (contentWidth == 0 || client.width() == contentWidth) {
                return client.topLeft() + QPoint(0, client.height() - contentHeight);
            }
        }
        return {-1, -1};
    }
    QPoint callFinder(QPoint at) const { return contentOrigin(kCallFinder, kCallFinderContentHeight) + at; }
    QPoint skedMaker(QPoint at) const { return contentOrigin(kSkedMaker, kSkedMakerContentHeight) + at; }
    QPoint largeMoonTrack(QPoint at) const
    {
        const QSize size = RealtimeWinLayout::kContentSize;
        return contentOrigin(kMoonTrack, size.height(), size.width()) + at;
    }
    QRect largeMoonTrackRect(const QRect& control) const
    {
        return control.translated(largeMoonTrack(QPoint(0, 0)));
    }
    Window compactMoonTrack() const
    {
        for (Window window : x_.windowsTitled(kMoonTrack)) {
            if (x_.clientRect(window).width() == SmallRealtimeWinLayout::kContentSize.width()) {
                return window;
            }
        }
        return 0;
    }
    QPoint inCompactMoonTrack(QPoint at) const
    {
        const QSize size = SmallRealtimeWinLayout::kContentSize;
        return contentOrigin(kMoonTrack, size.height(), size.width()) + at;
    }

    void click(QPoint at) const
    {
        QVERIFY(x_.xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}));
    }

    // A point on the given line of the Stations box, in its first call.
    QPoint stationsLine(int line) const
    {
        const QRect box = placeIn(CallFinderLayout::kControls, "ResultField");
        // Frame and margin take the first few pixels; a line is about 14 high.
        return callFinder(box.topLeft() + QPoint(20, line == 1 ? 11 : 25));
    }

    // Types "n6" as the partial call and presses "Check".
    void searchForN6()
    {
        click(callFinder(inside(placeIn(CallFinderLayout::kControls, "PartialField"))));
        QVERIFY(x_.xdotool({"key", "ctrl+a", "BackSpace", "type", "n6"}));
        click(callFinder(middleOf(placeIn(CallFinderLayout::kControls, "PushButton2"))));
        searched_ = true;
    }

    // Double-clicks the first call of that line in the Stations box and
    // returns it, as Ctrl+C copies it. On a loaded machine xdotool's second
    // click may come after the double-click time (two single clicks select
    // nothing), and a search just made may not have listed its calls yet:
    // the double-click is made again, past the double-click time, until a
    // call is copied. Empty when none was within kEffectMs; copiesSeen_
    // then holds what each try copied.
    QString selectCall(int line)
    {
        constexpr int kCopyMs = 5000;  // for one try's copy; a late one is read by the next try
        static const QRegularExpression aCall(QStringLiteral("^[A-Z0-9/]+$"));
        const QPoint at = stationsLine(line);
        QElapsedTimer clock;
        clock.start();
        QStringList copies;
        do {
            if (!copies.isEmpty()) {
                QTest::qWait(kAfterDoubleClickMs);
            }
            x_.clearClipboard();
            x_.xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "--repeat", "2",
                        "--delay", "80", "1"});
            x_.xdotool({"key", "ctrl+c"});
            const QString call = x_.clipboardText(kCopyMs);
            if (aCall.match(call).hasMatch()) {
                return call;
            }
            copies << QLatin1Char('"') + call.left(40) + QLatin1Char('"');
        } while (clock.elapsed() < kEffectMs);
        copiesSeen_ = copies.join(QStringLiteral(", "));
        return {};
    }

    // The press on the selected call, straight out of the box, on to the
    // target, the release.
    void dragFromStations(int line, QPoint target)
    {
        QTest::qWait(kAfterDoubleClickMs);
        const QPoint from = stationsLine(line);
        QVERIFY(x_.xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"}));
        moveOutAndTo(from, target);
        QVERIFY(x_.xdotool({"mouseup", "1"}));
    }

    // The moves of a drag out of the Stations box: the first one already
    // outside it (just right of the Call Finder), then on to the target.
    void moveOutAndTo(QPoint from, QPoint target) const
    {
        movesTo(QPoint(callFinder(QPoint(CallFinderLayout::kLayoutSize.width() + 12, 0)).x(), from.y()), target);
    }

    // The moves of a drag at an ordinary speed: a jump to the first point,
    // then on to the target in steps, a few small moves over it so that it
    // takes the drag.
    void movesTo(QPoint first, QPoint target) const
    {
        QStringList moves{"mousemove", QString::number(first.x()), QString::number(first.y())};
        constexpr int kSteps = 8;
        for (int step = 1; step <= kSteps; ++step) {
            const QPoint p = first + (target - first) * step / kSteps;
            moves << "sleep" << "0.02" << "mousemove" << QString::number(p.x()) << QString::number(p.y());
        }
        for (int jiggle : {1, 0, 1, 0}) {
            moves << "sleep" << "0.1" << "mousemove" << QString::number(target.x() + jiggle)
                  << QString::number(target.y());
        }
        QVERIFY(x_.xdotool(moves));
    }

    // After a release: the pointer is free for another client, and a click on
    // the "Echo Width" box ticks or clears it instead of dropping again.
    void checkPointerFreeAndClicksAct()
    {
        QVERIFY2(QTest::qWaitFor([this] { return x_.pointerFree(); }, kEffectMs),
                 "the program still holds the pointer after the release");
        const QRect echoWidth = placeIn(skedmaker::kControls, "LibrationCheckbox");
        QVERIFY2(clickToggles(echoWidth.translated(skedMaker(QPoint(0, 0)))), "a click on a check box did not tick it");
        QVERIFY2(x_.pointerFree(), "the program took the pointer again after a click");
    }

    // Clicks the check box (its box, left) and waits for it to change.
    bool clickToggles(const QRect& checkBox)
    {
        const QRect box(checkBox.topLeft(), QSize(checkBox.height(), checkBox.height()));
        const QImage before = x_.pixels(box);
        click(box.center());
        return QTest::qWaitFor([&] { return x_.pixels(box) != before; }, kEffectMs);
    }

    // Station B's call sign, as Ctrl+C copies it from its field.
    QString stationB()
    {
        x_.clearClipboard();
        click(skedMaker(inside(placeIn(skedmaker::kControls, "DxCallsign"))));
        x_.xdotool({"key", "ctrl+a", "ctrl+c"});
        return x_.clipboardText();
    }

    // "Calculate", and the rows it lists.
    void calculateSked()
    {
        const QRect list = placeIn(skedmaker::kControls, "ResultList");
        const QRect rows = QRect(list.left() + 4, list.top() + 24, list.width() / 2, 40).translated(skedMaker({0, 0}));
        const QImage empty = x_.pixels(rows);
        click(skedMaker(middleOf(placeIn(skedmaker::kControls, "Calculate"))));
        QVERIFY2(QTest::qWaitFor([&] { return x_.pixels(rows) != empty; }, 3 * kEffectMs), "the sked lists no rows");
    }

    // A sked row selected, pressed again and dragged onto the Call Finder's
    // partial call, which then holds the dragged text.
    void dragSkedRowOntoPartialCall()
    {
        const QPoint field = callFinder(inside(placeIn(CallFinderLayout::kControls, "PartialField")));
        click(field);
        QVERIFY(x_.xdotool({"key", "ctrl+a", "BackSpace"}));
        const QRect list = placeIn(skedmaker::kControls, "ResultList");
        const QPoint row = skedMaker(list.topLeft() + QPoint(80, 32));
        click(row);
        QTest::qWait(kAfterDoubleClickMs);
        QVERIFY(x_.xdotool({"mousemove", QString::number(row.x()), QString::number(row.y()), "mousedown", "1"}));
        movesTo(QPoint(row.x() - 60, row.y()), field);  // out of the list to the left, then on to the field
        QVERIFY(x_.xdotool({"mouseup", "1"}));
        checkPointerFreeAndClicksAct();
        x_.clearClipboard();
        click(field);
        QVERIFY(x_.xdotool({"key", "ctrl+a", "ctrl+c"}));
        QVERIFY2(x_.clipboardText().startsWith(QStringLiteral("Quorvane X")),
                 "the partial call did not take the dragged sked rows");
    }

    qxtest::XvfbSession x_;
    QProcess program_;
    bool searched_ = false;
    bool failed_ = false;
    QString compactCall_;
    QString copiesSeen_;  // what selectCall's tries copied when none copied a call
};

int main(int argc, char** argv)
{
    if (qxtest::isProgramRun(argc, argv)) {
        return qxtest::runProgramInChild(argc, argv, [] {});
    }
    qxtest::TestEnvironment environment;
    QApplication app(argc, argv);
    DragDropXTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_dragdrop.moc"
