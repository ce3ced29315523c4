#pragma once
// Keeps long work inside a handler (a sked run, an export, a copy, a print)
// responsive: asked before every step, it lets pending events run every
// 40 ms (not at every step, which would cost more than the step), watches
// the cancel key (Esc, Ctrl+.) meanwhile, and says when the work should
// stop: once the cancel key was pressed, or a quit asked the long work to
// stop (qx::stopLongWorkThen). A window closed under a sked run stops it
// through the run's own check; a window closed under other long work closes
// after it.
//
//   runPaced([&](const StopCheck& stop) { run.run(rows, stop); },
//            [&] { model.publish(); });

#include <QElapsedTimer>

#include <functional>

#include "EventLoopHelpers.h"
#include "SkedRow.h"

namespace skedcalc {

class RunPacer {
public:
    // atPeriodYield runs just before each yield that the period brings (to
    // show what the work has made, or that it is long), not before yieldNow.
    explicit RunPacer(std::function<void()> atPeriodYield = {});

    // Yields when the period has passed; true once the work should stop.
    bool stopRequested();
    // Lets pending events run now (once, before the loop).
    void yieldNow();
    // Once the work has ended, with the cancel key still watched: the input
    // that came during its last step (a quit key pressed right after Esc
    // chooses Quit before the work shows how it ended, so its message says
    // the program quits); timers wait for the event loop.
    void takeLastInput();

private:
    qx::LongWorkScope scope_;
    qx::CancelKeyWatcher cancel_;
    QElapsedTimer sinceYield_;
    std::function<void()> atPeriodYield_;
};

// Runs work paced: a yield at its start, so that a key, a close or a quit
// sent before it is seen at that known point, then a yield each period,
// atPeriodYield before each of those, and the input sent during its last
// step taken (takeLastInput). work gets the stop check to ask after every
// step.
void runPaced(const std::function<void(const StopCheck&)>& work, std::function<void()> atPeriodYield = {});

}  // namespace skedcalc
