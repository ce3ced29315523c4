// Noise Source Track: one redraw of the radio-sky map (Moon and Sun for the
// instant, background picture, grid, ecliptic, circles, copy to the canvas),
// and one tick in a new UTC second for the Moon, a fixed source (precessed,
// with its marker) and a custom position, offscreen, with no tracker
// connected.

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include "AstroDate.h"
#include "AstroInitialise.h"
#include "BenchApplication.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "PrefsModule.h"
#include "RSourceWin.h"
#include "UtcClock.h"

namespace {

// The open window with its timers stopped: work comes from the loops only.
// The store and the position go to a temporary folder; the pictures come
// from the resources beside the benchmark.
class OpenWindow {
public:
    explicit OpenWindow(QDateTime& now)
    {
        ensureApplication();
        AstroInitialise::initialise();
        AstroDate::AstroDate();
        qx::Folders::setRootsForTesting(folders_.path(), QString(), folders_.path());
        PrefsModule::resetForTesting();
        namespace G = GlobalsModule;
        G::gHomeLatitude = 40.0;
        G::gHomeLongitude = 75.0;
        G::gHomeLocator = QStringLiteral("FN20ma");
        G::gBeamwidth = 16.0;
        G::gTrackingInterval = 15;
        G::gAZELdat = false;
        qx::UtcClock::setForTesting([&now] { return now; });
        window = RSourceWin::instance();
        window->CalcTimer()->stop();
        window->MapUpdateTimer()->stop();
    }
    ~OpenWindow()
    {
        window->close();
        qx::UtcClock::reset();
        PrefsModule::resetForTesting();
        qx::Folders::resetForTesting();
    }
    RSourceWin* window = nullptr;

private:
    QTemporaryDir folders_;
};

void BM_NoiseSourceMapRedraw(benchmark::State& state)
{
    QDateTime now(QDate(2026, 1, 15), QTime(3, 0, 0), Qt::UTC);
    OpenWindow open(now);
    for (auto _ : state) {
        now = now.addSecs(1);
        open.window->RadioSkyMapDraw();
    }
}

void tick(benchmark::State& state, const char* button)
{
    QDateTime now(QDate(2026, 1, 15), QTime(3, 0, 0), Qt::UTC);
    OpenWindow open(now);
    open.window->findChild<QRadioButton*>(QString::fromLatin1(button))->setChecked(true);
    open.window->CalcTimer_Action();
    for (auto _ : state) {
        now = now.addSecs(1);
        open.window->CalcTimer_Action();
    }
}

void BM_NoiseSourceTickMoon(benchmark::State& state) { tick(state, "MoonButton"); }
void BM_NoiseSourceTickCassiopeia(benchmark::State& state) { tick(state, "CassButton"); }
void BM_NoiseSourceTickCustom(benchmark::State& state) { tick(state, "CustomButton"); }

}  // namespace

BENCHMARK(BM_NoiseSourceMapRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoiseSourceTickMoon)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoiseSourceTickCassiopeia)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoiseSourceTickCustom)->Unit(benchmark::kMicrosecond);
