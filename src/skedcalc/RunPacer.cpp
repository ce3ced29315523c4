#include "RunPacer.h"

#include <utility>

namespace skedcalc {

RunPacer::RunPacer(std::function<void()> atYield) : atYield_(std::move(atYield))
{
    sinceYield_.start();
}

void RunPacer::yieldNow()
{
    if (atYield_) {
        atYield_();
    }
    qx::yieldToFramework();
    sinceYield_.restart();
}

bool RunPacer::stopRequested()
{
    if (sinceYield_.elapsed() >= kYieldPeriodMs) {
        yieldNow();
    }
    return cancel_.cancelled();
}

}  // namespace skedcalc
