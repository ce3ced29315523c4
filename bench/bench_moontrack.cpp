// Moon tracking: one tick of the compact and of the large Moon Track window
// in a new UTC second (Moon record, Doppler, read-outs, tracking schedule,
// sequencer; the large one with Spreading on, so with libration and the
// Sun), offscreen, with no tracker connected.

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QTimer>

#include "AstroDate.h"
#include "AstroInitialise.h"
#include "BenchApplication.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "ObjectPosition.h"
#include "PrefsModule.h"
#include "RealtimeWin.h"
#include "SmallRealtimeWin.h"
#include "UtcClock.h"

namespace {

void BM_CompactMoonTrackTick(benchmark::State& state)
{
    ensureApplication();
    AstroInitialise::initialise();
    AstroDate::AstroDate();
    QTemporaryDir folders;  // the window stores its position: never in the user's folders
    qx::Folders::setRootsForTesting(folders.path(), folders.path(), folders.path());
    PrefsModule::resetForTesting();
    namespace G = GlobalsModule;
    G::gHomeLatitude = 40.0;
    G::gHomeLongitude = 75.0;
    G::gDXLatitude = 52.0;
    G::gDXLongitude = -5.0;
    G::gBand = 144;
    G::gTrackingInterval = 15;
    G::gPeriod = 2;
    G::gStation = QStringLiteral("EAST");
    QDateTime now(QDate(2000, 1, 1), QTime(12, 0, 0), Qt::UTC);
    qx::UtcClock::setForTesting([&now] { return now; });
    SmallRealtimeWin* window = SmallRealtimeWin::instance();
    window->CalcTimer()->stop();  // ticks come from the loop below only
    for (auto _ : state) {
        now = now.addSecs(1);
        window->CalcTimer_Action();
    }
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qx::UtcClock::reset();
    PrefsModule::resetForTesting();
    qx::Folders::resetForTesting();
}
BENCHMARK(BM_CompactMoonTrackTick);

void BM_LargeMoonTrackTick(benchmark::State& state)
{
    ensureApplication();
    AstroInitialise::initialise();
    AstroDate::AstroDate();
    QTemporaryDir folders;  // the window stores its keys: never in the user's folders
    qx::Folders::setRootsForTesting(folders.path(), QString(), folders.path());
    PrefsModule::resetForTesting();
    namespace G = GlobalsModule;
    G::gHomeLatitude = 40.0;
    G::gHomeLongitude = 75.0;
    G::gDXLatitude = 52.0;
    G::gDXLongitude = -5.0;
    G::gBand = 144;
    G::gBeamwidth = 16.0;
    G::gTrackingInterval = 15;
    G::gPeriod = 2;
    G::gStation = QStringLiteral("EAST");
    G::gPauseRealtimeSpread = false;
    QDateTime now(QDate(2000, 1, 1), QTime(12, 0, 0), Qt::UTC);
    qx::UtcClock::setForTesting([&now] { return now; });
    RealtimeWin* window = RealtimeWin::instance();
    window->CalcTimer()->stop();  // ticks come from the loop below only
    window->SpreadingCheckbox()->setChecked(true);
    window->CalcTimer_Action();
    for (auto _ : state) {
        now = now.addSecs(1);
        window->CalcTimer_Action();
    }
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ObjectPosition::gLibCalc = false;
    qx::UtcClock::reset();
    PrefsModule::resetForTesting();
    qx::Folders::resetForTesting();
}
BENCHMARK(BM_LargeMoonTrackTick);

}  // namespace
