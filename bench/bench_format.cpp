// Numbers as text: one display mask and the number-to-text form, on values
// like those a Moon Track tick writes (azimuth, elevation, positions).

#include <benchmark/benchmark.h>

#include <QString>

#include "Format.h"

namespace {

void BM_FormatNumberElevationMask(benchmark::State& state)
{
    const QString mask = QStringLiteral("+##.00\\°");
    double value = -4.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(qx::formatNumber(value, mask));
        value += 0.013;
    }
}
BENCHMARK(BM_FormatNumberElevationMask);

void BM_NumberToTextPosition(benchmark::State& state)
{
    double value = 40.729166666666664;
    for (auto _ : state) {
        benchmark::DoNotOptimize(qx::numberToText(value));
        value += 0.000123;
    }
}
BENCHMARK(BM_NumberToTextPosition);

void BM_ReadNumberStoredText(benchmark::State& state)
{
    const QString text = QStringLiteral("40.72917");
    for (auto _ : state) {
        benchmark::DoNotOptimize(qx::readNumber(text));
    }
}
BENCHMARK(BM_ReadNumberStoredText);

}  // namespace
