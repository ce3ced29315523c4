// The Moon footprint map: one render of the large map (720 x 360) without
// and with 20,000 station dots, and of the normal map (360 x 180), for the
// Moon of 2000-01-01 12:00 UTC.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QVector>

#include <vector>

#include "FootprintMap.h"

namespace {

constexpr int kStations = 20000;

// Fixed Moon, Sun and station inputs. Each iteration builds them afresh, so every timed render
// draws the same scene.
FootprintMap::Inputs j2000()
{
    FootprintMap::Inputs in;
    in.moonGHADeg = 58.0163;
    in.moonDecDeg = -10.9011;
    in.moonRangeKm = 402411.6;
    in.moonAgeDays = 23.93;
    in.sunDecDeg = -23.0363;
    in.sunGHAHours = -0.0552;
    in.homeLatitude = 40.0;
    in.homeLongitude = 75.0;
    in.dxLatitude = -30.0;
    in.dxLongitude = -150.0;
    return in;
}

struct Pictures {
    QImage icon;
    FootprintMap::Icons icons;
    // An 11 x 11 transparent icon with a grey cross on row and column 5, pixels 2 to 8. Every
    // phase, home and dx share its address, so the Pictures must outlive the Icons.
    Pictures() : icon(11, 11, QImage::Format_ARGB32)
    {
        icon.fill(qRgba(0, 0, 0, 0));
        for (int i = 2; i < 9; ++i) {
            icon.setPixel(i, 5, qRgb(200, 200, 200));
            icon.setPixel(5, i, qRgb(200, 200, 200));
        }
        icons.phases.fill(&icon);
        icons.home = &icon;
        icons.dx = &icon;
    }
};

// Stations spread over the land and sea, positions as locator centres give them.
void fillStations(QVector<double>& latitudes, QVector<double>& longitudes, int count)
{
    latitudes = QVector<double>(count + 1, 0.0);
    longitudes = QVector<double>(count + 1, 0.0);
    unsigned seed = 777;
    // Linear congruential step with a fixed seed of 777, so every run places the same stations.
    // Bits 16 and up are reduced modulo the range.
    const auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int i = 1; i < count; ++i) {
        // Latitudes run from -89.5 up to 88.5 in 1-degree steps. Longitudes run from -179 up to
        // 179 in 2-degree steps.
        latitudes[i] = -89.5 + double(next(179));
        longitudes[i] = -179.0 + 2.0 * double(next(180));
    }
}

// Icons, base map and station lists are built before the loop, so only PlotMapandDetails is timed.
// A station count of zero turns the dots off.
void render(benchmark::State& state, const FootprintMap::MapStyle& style, int stations)
{
    const Pictures pictures;
    const QImage base = FootprintMap::fallbackBaseMap(style.pixelsPerDegree);
    QVector<double> latitudes;
    QVector<double> longitudes;
    fillStations(latitudes, longitudes, stations);
    for (auto _ : state) {
        QImage map = FootprintMap::PlotMapandDetails(j2000(), style, &base, pictures.icons, stations > 0, latitudes,
                                                     longitudes);
        // Touching the pixels keeps the compiler from discarding the render.
        benchmark::DoNotOptimize(map.constBits());
    }
}

void BM_FootprintLargeNoDots(benchmark::State& state) { render(state, FootprintMap::kLargeMap, 0); }
void BM_FootprintLarge20000Stations(benchmark::State& state) { render(state, FootprintMap::kLargeMap, kStations); }
void BM_FootprintNormalNoDots(benchmark::State& state) { render(state, FootprintMap::kNormalMap, 0); }

}  // namespace

BENCHMARK(BM_FootprintLargeNoDots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FootprintLarge20000Stations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FootprintNormalNoDots)->Unit(benchmark::kMillisecond);
