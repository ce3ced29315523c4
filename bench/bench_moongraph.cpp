// The Moon Graph's whole redraw: a 31-day month sampled (up to 62 Moon and
// 62 Sun computations) and drawn, on the default canvas and a large one.
#include <benchmark/benchmark.h>

#include <QImage>

#include "BenchApplication.h"
#include "MonthGraph.h"

namespace {

void BM_MonthGraphComputeAndDraw(benchmark::State& state)
{
    ensureApplication();
    QImage sun(11, 15, QImage::Format_RGB32);
    sun.fill(qRgb(255, 200, 0));
    MonthGraph::Request request;
    request.month = 3;  // March 2025: 31 days, Sun icons on two of them
    request.year = 2025;
    request.title = MonthGraph::title(3, QStringLiteral("2025"), 144);
    request.canvas = QSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    request.dots = true;
    request.declination = true;
    request.today = {2025, 3, 15};
    request.sun = &sun;
    for (auto _ : state) {
        const MonthGraph::DaySamples samples =
            MonthGraph::sampleMonth(request.month, request.year, request.bandMHz, 16.0);
        MonthGraph::Graph graph = MonthGraph::draw(samples, request);
        benchmark::DoNotOptimize(graph.picture.constBits());
    }
}
BENCHMARK(BM_MonthGraphComputeAndDraw)->Args({412, 240})->Args({1900, 1000})->Unit(benchmark::kMillisecond);

}  // namespace
