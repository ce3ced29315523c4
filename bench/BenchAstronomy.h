#pragma once
// Fills the astronomy library's tables once, as start-up does, for the
// benchmarks that compute Moon records.

#include <benchmark/benchmark.h>

#include "AstroDate.h"
#include "AstroInitialise.h"

inline void initialiseAstronomy()
{
    static const bool done = [] {
        AstroInitialise::initialise();
        AstroDate::AstroDate();
        return true;
    }();
    benchmark::DoNotOptimize(done);
}
