// Position engine: the Moon record with and without libration, on a cached
// and on a new date, the Sun's place and a fixed source's azimuth and
// elevation.

#include <benchmark/benchmark.h>

#include "BenchAstronomy.h"
#include "ObjectPosition.h"

namespace {

// One Moon Track tick after another: same date (perigee cached), the time
// running on by a second.
void BM_MoonCalc(benchmark::State& state)
{
    ObjectPosition::gLibCalc = false;
    int second = 0;
    for (auto _ : state) {
        MoonClass moon = ObjectPosition::MoonCalc(15, 6, 2010, 6, 30, second, 40.0, 75.0, 52.0, -5.0, 144);
        benchmark::DoNotOptimize(moon);
        second = (second + 1) % 60;
    }
}
BENCHMARK(BM_MoonCalc);

// The same with libration at both stations.
void BM_MoonCalcWithLibration(benchmark::State& state)
{
    initialiseAstronomy();
    ObjectPosition::gLibCalc = true;
    int second = 0;
    for (auto _ : state) {
        MoonClass moon = ObjectPosition::MoonCalc(15, 6, 2010, 6, 30, second, 40.0, 75.0, 52.0, -5.0, 144);
        benchmark::DoNotOptimize(moon);
        second = (second + 1) % 60;
    }
    ObjectPosition::gLibCalc = false;
}
BENCHMARK(BM_MoonCalcWithLibration);

// Every call on another date: the perigee search runs each time.
void BM_MoonCalcNewDate(benchmark::State& state)
{
    ObjectPosition::gLibCalc = false;
    int day = 1;
    for (auto _ : state) {
        MoonClass moon = ObjectPosition::MoonCalc(day, 6, 2010, 6, 30, 0, 40.0, 75.0, 52.0, -5.0, 144);
        benchmark::DoNotOptimize(moon);
        day = day % 28 + 1;
    }
}
BENCHMARK(BM_MoonCalcNewDate);

void BM_SunRADEC(benchmark::State& state)
{
    int second = 0;
    for (auto _ : state) {
        SunClass sun = ObjectPosition::SunRADEC(2010, 6, 15, 6, 30, second);
        benchmark::DoNotOptimize(sun);
        second = (second + 1) % 60;
    }
}
BENCHMARK(BM_SunRADEC);

// Cassiopeia A (RA 23h23m24s, Dec +58 48.9').
void BM_StarAzEl(benchmark::State& state)
{
    int second = 0;
    for (auto _ : state) {
        StarClass star = ObjectPosition::StarAzEl(2010, 6, 15, 6, 30, second, 40.0, 75.0, 6.123, 1.0265);
        benchmark::DoNotOptimize(star);
        second = (second + 1) % 60;
    }
}
BENCHMARK(BM_StarAzEl);

}  // namespace
