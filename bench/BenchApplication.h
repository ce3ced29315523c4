#pragma once
// The application object that benchmarks of widgets need, on the offscreen
// platform (no display), made once.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

inline void ensureApplication()
{
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "qx_bench";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QApplication>(argc, argv);
    }();
    benchmark::DoNotOptimize(app.get());
}
