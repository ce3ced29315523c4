// Station list and Call Finder: reading a 20,000-line VIZA3.TXT (the bare
// parse, and the whole load from the file under its progress window), and
// one Call Finder search over that list (the search, and the window's
// keystroke handler that shows it).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "WholeStationList.h"
#include "BenchApplication.h"
#include "BenchStationList.h"
#include "CallFinderSearch.h"
#include "CallFinderWin.h"
#include "GlobalsModule.h"
#include "StationListFile.h"
#include "StationListParser.h"

namespace {

void BM_ParseStationList(benchmark::State& state)
{
    const std::string& bytes = stationListBytes();
    for (auto _ : state) {
        qxtest::StationTable table = qxtest::parseStationList(bytes);
        benchmark::DoNotOptimize(table.data());
    }
    state.SetItemsProcessed(state.iterations() * kStationLines);
}
BENCHMARK(BM_ParseStationList)->Unit(benchmark::kMillisecond);

// loadcall3 as the program runs it: read the file, progress window, a yield
// per line, the station arrays replaced at the end.
void BM_LoadStationListFile(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("VIZA3.TXT"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const std::string& bytes = stationListBytes();
    file.write(bytes.data(), qint64(bytes.size()));
    file.close();
    for (auto _ : state) {
        StationList::loadcall3(path);
        benchmark::DoNotOptimize(GlobalsModule::gcallsign.data());
    }
    state.SetItemsProcessed(state.iterations() * kStationLines);
}
BENCHMARK(BM_LoadStationListFile)->Unit(benchmark::kMillisecond);

// The match list for a partial call: "Q1" matches about a tenth of the list,
// "QX1A" a few calls.
void BM_CallFinderSearch(benchmark::State& state, const char* partial)
{
    loadBenchmarkList();
    const QString typed = QString::fromLatin1(partial);
    for (auto _ : state) {
        CallFinderSearch::CallList matches = CallFinderSearch::matchingCalls(typed, GlobalsModule::gcallsign);
        benchmark::DoNotOptimize(matches.count);
    }
}
BENCHMARK_CAPTURE(BM_CallFinderSearch, many_matches, "Q1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CallFinderSearch, few_matches, "QX1A")->Unit(benchmark::kMillisecond);

// The window's keystroke handler: the search and the lists and counters shown.
void BM_CallFinderWindowKeystroke(benchmark::State& state, const char* partial)
{
    ensureApplication();
    loadBenchmarkList();
    CallFinderWin& window = *CallFinderWin::instance();
    window.show();
    const QString typed = QString::fromLatin1(partial);
    for (auto _ : state) {
        window.PartialField()->setText(typed);
        QApplication::processEvents();
        state.PauseTiming();
        window.PartialField()->clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    window.close();
}
BENCHMARK_CAPTURE(BM_CallFinderWindowKeystroke, many_matches, "Q1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CallFinderWindowKeystroke, few_matches, "QX1A")->Unit(benchmark::kMillisecond);

}  // namespace
