// Sked Maker: opening the window with a 20,000-station list (both call lists
// over the sorted call index, the first activation's station look-ups)
// until it shows, and with the largest list with Preferences over it, the
// offscreen platform standing in for a display.

#include <benchmark/benchmark.h>

#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "StationArrays.h"
#include "BenchApplication.h"
#include "BenchMeasures.h"
#include "CallIndex.h"
#include "BenchStationList.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "Preferences.h"
#include "PrefsModule.h"
#include "SkedMakerWin.h"
#include "StationLookup.h"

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

// The largest list the loader reads: 2,000,000 stations, its call index
// made as its load makes it. Until the Sked Maker shows with both call
// lists whole (skedmaker_shown_ms), then until Preferences shows with its
// list whole over it (preferences_shown_ms), and the resident memory the
// two windows added to the program with the list loaded
// (resident_growth_mb): the lists share the one index.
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
    // What the load makes: the call lists' index and the look-ups' index.
    StationList::CallIndex::current();
    GlobalsModule::FindCallsign(GlobalsModule::gcallsign.value(1));
    double skedMakerMs = 0;
    double preferencesMs = 0;
    double growthMb = 0;
    for (auto _ : state) {
        const double before = residentBytes();
        QElapsedTimer sinceOpen;
        sinceOpen.start();
        SkedMakerWin::showWindow();
        SkedMakerWin* window = SkedMakerWin::openInstance();
        QApplication::processEvents();
        if (window->DXCallList()->count() != window->HomeCallList()->count()
            || window->DXCallList()->count() != int(StationList::CallIndex::current()->size())) {
            state.SkipWithError("the Sked Maker's lists are not whole as it shows");
            break;
        }
        skedMakerMs = double(sinceOpen.elapsed());
        sinceOpen.restart();
        Preferences* dialog = Preferences::instance();
        dialog->show();
        QApplication::processEvents();
        if (dialog->CallList()->count() != window->DXCallList()->count()) {
            state.SkipWithError("the Preferences list is not whole as it shows");
            break;
        }
        preferencesMs = double(sinceOpen.elapsed());
        growthMb = (residentBytes() - before) / 1e6;
        state.PauseTiming();
        dialog->reject();
        delete dialog;
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["skedmaker_shown_ms"] = skedMakerMs;
    state.counters["preferences_shown_ms"] = preferencesMs;
    state.counters["resident_growth_mb"] = growthMb;
    qxtest::resetStationArrays(GlobalsModule::kInitialStationUpperBound);
    qx::Folders::resetForTesting();
}
BENCHMARK(BM_SkedMakerOpenLargestList)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
