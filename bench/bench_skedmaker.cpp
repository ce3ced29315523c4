// Sked Maker: opening the window with a 20,000-station list (both call lists
// filled and sorted, the first activation's station look-ups) until it
// shows, and with the largest list until its call lists are full, the
// offscreen platform standing in for a display.

#include <benchmark/benchmark.h>

#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>

#include "StationArrays.h"
#include "BenchApplication.h"
#include "BenchStationList.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "PrefsModule.h"
#include "SkedMakerWin.h"

namespace {

void BM_SkedMakerOpen(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir folders;  // the preference file the window reads and writes
    qx::Folders::setRootsForTesting(folders.path(), folders.path(), folders.path());
    PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
    loadBenchmarkList();
    GlobalsModule::gACallsign = GlobalsModule::gcallsign.value(kStationLines / 2);
    GlobalsModule::gBCallsign = GlobalsModule::gcallsign.value(kStationLines - 1);
    for (auto _ : state) {
        SkedMakerWin::showWindow();
        QApplication::processEvents();
        state.PauseTiming();
        SkedMakerWin::openInstance()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kStationLines);
    qx::Folders::resetForTesting();
}
BENCHMARK(BM_SkedMakerOpen)->Unit(benchmark::kMillisecond);

// The largest list the loader reads: 2,000,000 stations. Until the window
// shows (shown_ms), until both call lists hold every call (filled_ms), and
// the longest the event loop waited for its turn meanwhile (longest_turn_ms).
void BM_SkedMakerOpenLargestList(benchmark::State& state)
{
    constexpr int kLargest = 2000000;
    ensureApplication();
    QTemporaryDir folders;
    qx::Folders::setRootsForTesting(folders.path(), folders.path(), folders.path());
    PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
    qxtest::resetStationArrays(kLargest);
    unsigned seed = 12345;
    for (int i = 1; i <= kLargest; ++i) {
        seed = seed * 1103515245u + 12345u;
        GlobalsModule::gcallsign[i] = QStringLiteral("Q%1%2").arg(QChar(u'A' + (seed >> 16) % 26)).arg((seed >> 8) % 99991);
    }
    double shownMs = 0;
    double filledMs = 0;
    double longestTurnMs = 0;
    for (auto _ : state) {
        QElapsedTimer sinceOpen;
        sinceOpen.start();
        SkedMakerWin::showWindow();
        QApplication::processEvents();
        shownMs = double(sinceOpen.elapsed());
        SkedMakerWin* window = SkedMakerWin::openInstance();
        while (window->DXCallList()->count() < kLargest) {
            QElapsedTimer turn;
            turn.start();
            QApplication::processEvents();
            longestTurnMs = std::max(longestTurnMs, double(turn.elapsed()));
        }
        filledMs = double(sinceOpen.elapsed());
        state.PauseTiming();
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["shown_ms"] = shownMs;
    state.counters["filled_ms"] = filledMs;
    state.counters["longest_turn_ms"] = longestTurnMs;
    qxtest::resetStationArrays(GlobalsModule::kInitialStationUpperBound);
    qx::Folders::resetForTesting();
}
BENCHMARK(BM_SkedMakerOpenLargestList)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
