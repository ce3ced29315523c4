// Sked Maker: opening the window with a 20,000-station list (both call lists
// filled and sorted, the first activation's station look-ups) until it
// shows, the offscreen platform standing in for a display.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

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

}  // namespace
