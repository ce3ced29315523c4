#pragma once
// Keeps a long run inside a handler responsive: asked before every step, it
// lets pending events run every 40 ms (not at every step, which would cost
// more than the step), watches the cancel key (Esc, Ctrl+.) meanwhile, and
// says when the run should stop: once the cancel key was pressed. (A window
// closed under the run closes after it, so nothing else stops a run.)
//
//   RunPacer pacer([&] { model.publish(); });
//   run.run(rows, [&] { return pacer.stopRequested(); });

#include <QElapsedTimer>

#include <functional>

#include "EventLoopHelpers.h"

namespace skedcalc {

// How often a run yields to the event loop, in milliseconds.
constexpr qint64 kYieldPeriodMs = 40;

// The yield alone, for a long loop that cannot be stopped (the texts of a
// long sked): called once per pass, it lets pending events other than the
// user's run every 40 ms.
class YieldPacer {
public:
    YieldPacer() { sinceYield_.start(); }
    void operator()()
    {
        if (sinceYield_.elapsed() >= kYieldPeriodMs) {
            qx::yieldToFramework();
            sinceYield_.restart();
        }
    }

private:
    QElapsedTimer sinceYield_;
};

class RunPacer {
public:
    // atYield runs just before each yield (to show what the run has made).
    explicit RunPacer(std::function<void()> atYield = {});

    // Yields when the period has passed; true once the cancel key was
    // pressed.
    bool stopRequested();
    // Lets pending events run now (once, before the loop).
    void yieldNow();

private:
    qx::CancelKeyWatcher cancel_;
    QElapsedTimer sinceYield_;
    std::function<void()> atYield_;
};

}  // namespace skedcalc
