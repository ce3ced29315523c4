#pragma once
// The whole program on a test's own X display (XvfbSession), driven as a
// person drives it: started as main runs it (ProgramInChild) in the test's
// own HOME, its windows waited for, points in a window's content found from
// the window's layout table, clicks and drags made with xdotool. Its error
// output is kept in a file for the test's checks and failure messages.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <cstddef>
#include <vector>

#include "ProgramInChild.h"
#include "SkedMakerLayout.h"
#include "WindowControls.h"
#include "XvfbSession.h"  // last: Xlib's macros

namespace qxtest {

// A pause longer than the double-click interval (400 ms), so that the next
// press at the same place is a press of its own, not a triple click.
inline constexpr int kAfterDoubleClickMs = 600;

// The windows' titles.
inline const QString kCallFinderTitle = QStringLiteral("Call Finder");
inline const QString kSkedMakerTitle = QStringLiteral("Sked Maker");
inline const QString kMoonGraphTitle = QStringLiteral("Moon Graph");
inline const QString kMoonTrackTitle = QStringLiteral("Moon Track");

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
inline QPoint inside(const QRect& control) { return control.topLeft() + QPoint(8, control.height() / 2); }

class ProgramOnX {
public:
    // The waits for an effect of the input end on what the program does
    // (LoadProofWait.h): waitFor.

    explicit ProgramOnX(XvfbSession& x) : x_(x) {}
    ProgramOnX(const ProgramOnX&) = delete;
    ProgramOnX& operator=(const ProgramOnX&) = delete;
    ~ProgramOnX() { kill(); }

    // Starts the program with the display's environment, in the working
    // folder given (the HOME when none is); false when it did not start.
    // The sanitizer build looks for no leaks (the program is ended by its
    // own quit or killed; what it keeps then is by design) and takes the
    // given options too.
    bool start(const QString& sanitizerOptions = QString(), const QString& workingFolder = QString())
    {
        endsWithTheTest(program_);
        QProcessEnvironment env = x_.environment();
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")
                                                      + (sanitizerOptions.isEmpty() ? QString() : QStringLiteral(":"))
                                                      + sanitizerOptions);
        program_.setProcessEnvironment(env);
        program_.setWorkingDirectory(workingFolder.isEmpty() ? QDir::homePath() : workingFolder);
        program_.setStandardOutputFile(QProcess::nullDevice());
        program_.setStandardErrorFile(errorFile());
        // The program as main runs it, its tracking sockets in a folder of
        // the test's own.
        program_.start(QCoreApplication::applicationFilePath(),
                       programRunArguments(QDir::homePath() + QStringLiteral("/sockets")));
        return program_.waitForStarted(XvfbSession::startWaitMs());
    }

    // Waits for the effect of the program's work or of input to it: true
    // once it shows; false once the program has ended, or has used a
    // step's processor time without it, or (with Retry::IfSettled) once the
    // program, its server and its window manager have settled without it,
    // or at the test's deadline.
    template <typename Effect>
    bool waitFor(Effect effect, Retry retry = Retry::No) const
    {
        return running() && waitOnProgram(program_.processId(), x_.processes() + peers_, effect, retry);
    }

    // Processes besides the display that the program's answers may wait
    // on (a screen reader's buses, which the program asks at its start and
    // as it shows a window): a wait is settled only once they are too, so
    // that a starved peer is not taken for a program that has settled.
    void waitAlsoOn(const QList<qint64>& peers) { peers_ = peers; }

    // The text the program put on the clipboard since the display's
    // clearClipboard: each step waits on what the program does, and ends
    // once it has settled without a copy (then empty).
    QString copiedText() const
    {
        return x_.clipboardTextWaiting([this](auto effect) { return waitFor(effect, Retry::IfSettled); });
    }

    // Waits for windows with each of the titles, as long as the start takes
    // (see waitFor); a message box the start may show is answered. False
    // when the program has ended, or has settled without them.
    bool waitForWindows(const QStringList& titles)
    {
        return waitFor(
                   [&] {
                       if (!running()) {
                           return true;
                       }
                       for (Window window : x_.windowsTitled(QStringLiteral("Quorvane X"))) {
                           if (x_.isDialog(window)) {
                               x_.xdotool({"windowactivate", "--sync", QString::number(window), "key", "Return"});
                               return false;
                           }
                       }
                       for (const QString& title : titles) {
                           if (x_.windowsTitled(title).empty()) {
                               return false;
                           }
                       }
                       return true;
                   },
                   Retry::IfSettled)
               && running();
    }

    // Starts the display and the program on it (with start's sanitizer
    // options) and waits for windows with each of the titles. Now and then,
    // on a machine busy with other displays, a program started on a fresh
    // display kept its windows unmapped for minutes: a try whose program
    // settles without them is given up and the next runs on a fresh
    // display, while the test's time lasts. Empty when they showed, else
    // what each try saw (the windows on the display, mapped or not, and the
    // program's error output).
    QString startShowing(const QStringList& titles, const QString& sanitizerOptions = QString())
    {
        QStringList tries;
        for (int attempt = 1;; ++attempt) {
            kill();  // a try before's, before its display goes
            QString error;
            if (!x_.start(&error)) {
                return error + QLatin1Char(' ') + tries.join(QStringLiteral("; "));
            }
            if (!start(sanitizerOptions)) {
                return QStringLiteral("the program did not start: ") + program_.errorString();
            }
            const qint64 startedAt = testRunMs();
            const bool opened = waitForWindows(titles);
            // A program that ended at its start is a fault of its own, not the display's.
            if (!running()) {
                return QStringLiteral("the program ended at its start (exit code %1); errors: %2")
                    .arg(program_.exitCode())
                    .arg(errorsWritten().right(2000));
            }
            if (opened) {
                if (!tries.isEmpty()) {
                    qInfo("the program started on %s after %s", qPrintable(x_.displayName()),
                          qPrintable(tries.join(QStringLiteral("; "))));
                }
                return {};
            }
            tries << QStringLiteral("try %1: the windows did not show in %2 ms (%3 ms of the program's processor "
                                    "time); %4; errors: %5")
                         .arg(attempt)
                         .arg(testRunMs() - startedAt)
                         .arg(processorMs(program_.processId()))
                         .arg(x_.windowsSeen(), errorsWritten().right(2000));
            if (msToDeadline() == 0) {
                return QStringLiteral("the program's windows never showed; ") + tries.join(QStringLiteral("; "));
            }
        }
    }

    // For steps that build on each other, called by the test's init and
    // cleanup: once a step has failed (which may leave the program holding
    // the pointer, or gone) the steps after it are skipped rather than
    // waiting out their deadlines.
    void skipAfterAFailedStep() const
    {
        if (stepFailed_) {
            QSKIP("an earlier step failed");
        }
    }
    void noteStepEnd() { stepFailed_ = stepFailed_ || QTest::currentTestFailed(); }

    // A test function's cleanup: the program's error output shown when the
    // function failed, the program ended.
    void endAfterTestFunction()
    {
        if (QTest::currentTestFailed()) {
            qInfo("the program's error output:\n%s", qPrintable(errorsWritten().right(4000)));
        }
        kill();
    }

    QProcess& process() { return program_; }
    bool running() const { return program_.state() == QProcess::Running; }
    void kill()
    {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(XvfbSession::startWaitMs());
        }
    }

    // All the program's error output so far (a sanitizer's report names who
    // freed what).
    QString errorsWritten() const
    {
        QFile errors(errorFile());
        return errors.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(errors.readAll()) : QString();
    }

    // The content's top-left corner of the newest window with that title
    // (and, when given, that width) whose content has that height: the menu
    // bar above the content takes the rest. (-1, -1) when there is none.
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

    // A click of the mouse button (1 the left, 3 the right) at the point.
    void click(QPoint at, int button = 1) const
    {
        QVERIFY(x_.xdotool(
            {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", QString::number(button)}));
    }

    // The left button pressed at the point and held, and its release: the
    // ends of a drag.
    void press(QPoint at) const
    {
        QVERIFY(x_.xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "mousedown", "1"}));
    }
    void release() const { QVERIFY(x_.xdotool({"mouseup", "1"})); }

    // Two clicks 80 ms apart at the point, a double-click unless a loaded
    // machine holds the second back; true when xdotool made them.
    bool doubleClick(QPoint at) const
    {
        return x_.xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "--repeat", "2",
                           "--delay", "80", "1"});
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

    // Clicks the check box (its box, left) and waits for it to change.
    bool clickToggles(const QRect& checkBox) const
    {
        const QRect box(checkBox.topLeft(), QSize(checkBox.height(), checkBox.height()));
        const QImage before = x_.pixels(box);
        click(box.center());
        return waitFor([&] { return x_.pixels(box) != before; });
    }

    // "Calculate" in the Sked Maker whose content stands at the origin, and
    // the wait for the first rows of the result list to show.
    void calculateSked(QPoint skedMakerOrigin) const
    {
        const QRect list = placeIn(skedmaker::kControls, "ResultList");
        const QRect rows = QRect(list.left() + 4, list.top() + 24, list.width() / 2, 40).translated(skedMakerOrigin);
        const QImage empty = x_.pixels(rows);
        click(skedMakerOrigin + placeIn(skedmaker::kControls, "Calculate").center());
        QVERIFY2(waitFor([&] { return x_.pixels(rows) != empty; }), "the sked lists no rows");
    }

private:
    static QString errorFile() { return QDir::homePath() + QStringLiteral("/stderr.txt"); }

    XvfbSession& x_;
    QProcess program_;
    QList<qint64> peers_;
    bool stepFailed_ = false;
};

}  // namespace qxtest
