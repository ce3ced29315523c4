/*
 * Runs long work on the calling thread: runPaced builds a RunPacer, yields once, then gives the
 * work a stop check that yields whenever a period has passed since the last yield, and takes the
 * remaining input after the work ends.
 */
#include "RunPacer.h"

#include <QCoreApplication>

#include <utility>

namespace skedcalc {

RunPacer::RunPacer(std::function<void()> atPeriodYield) : atPeriodYield_(std::move(atPeriodYield))
{
    sinceYield_.start();
}

void RunPacer::yieldNow()
{
    qx::yieldToFramework();
    // Restarting here makes each period count from the latest yield, including the first one that
    // runPaced makes.
    sinceYield_.restart();
}

void RunPacer::takeLastInput()
{
    // Timers stay for after the work: this is no yield of its own.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
}

bool RunPacer::stopRequested()
{
    if (sinceYield_.elapsed() >= qx::kYieldPeriodMs) {
        if (atPeriodYield_) {
            atPeriodYield_();
        }
        yieldNow();
    }
    // The cancel state is read after any yield, so a cancel key taken in during that yield is
    // answered by this same check.
    return cancel_.cancelled();
}

void runPaced(const std::function<void(const StopCheck&)>& work, std::function<void()> atPeriodYield)
{
    RunPacer pacer(std::move(atPeriodYield));
    pacer.yieldNow();
    work([&pacer] { return pacer.stopRequested(); });
    pacer.takeLastInput();
}

}  // namespace skedcalc
