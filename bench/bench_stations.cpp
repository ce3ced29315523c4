// Station list and Call Finder: reading a 20,000-line VIZA3.TXT (the bare
// parse, and the whole load from the file under its progress window), the
// first show of a 2,000,000-line load's window and the longest hold of the
// events when such a list replaces another, one
// Call Finder search over that list (the search, and the window's keystroke
// handler that shows it), and the Call Finder on lists at the program's
// limits: the whole search shown, the longest hold of the event loop and the
// memory it takes; and "Check" on those lists.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>

#include "WholeStationList.h"
#include "BenchApplication.h"
#include "BenchMeasures.h"
#include "BenchStationList.h"
#include "CallFinderSearch.h"
#include "CallFinderWin.h"
#include "EventLoopHelpers.h"
#include "GlobalsModule.h"
#include "StationListFile.h"
#include "StationListParser.h"
#include "StationLookup.h"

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

// loadcall3 as the program runs it: read the file, progress window, the
// events given their turns, the station arrays replaced at the end.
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

// The longest list the program reads, 2,000,000 stations in some 50 MB,
// written as VIZA3.TXT in the folder; its path.
QString writeLongestList(const QTemporaryDir& dir)
{
    const QString path = QDir(dir.path()).filePath(QStringLiteral("VIZA3.TXT"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray bytes;
    for (int i = 1; i <= 2000000; ++i) {
        bytes += "QA" + QByteArray::number(i) + ",JO65mr,EME,MA,Ann\n";
    }
    file.write(bytes);
    return path;
}

// A load of the longest list the program reads, 2,000,000 stations in
// some 50 MB: from loadcall3's start to the first turn it gives the events,
// with its "Loading Database" window up: the time the user waits for the
// window and for the program's first answer. The load is stopped there as a
// quit stops it.
void BM_LoadStationListFirstShow(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir dir;
    const QString path = writeLongestList(dir);
    double shownMs = 0.0;
    bool windowUp = false;
    for (auto _ : state) {
        QElapsedTimer clock;
        QTimer firstTurn;
        firstTurn.setSingleShot(true);
        QObject::connect(&firstTurn, &QTimer::timeout, [&] {
            shownMs = double(clock.nsecsElapsed()) / 1e6;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                windowUp = windowUp || (w->isVisible() && w->windowTitle() == QLatin1String("Loading Database"));
            }
            qx::stopLongWorkThen({});  // as a quit stops it
        });
        firstTurn.start(0);
        clock.start();
        StationList::loadcall3(path);
        state.SetIterationTime(shownMs / 1e3);
    }
    state.counters["window up"] = windowUp ? 1.0 : 0.0;
}
BENCHMARK(BM_LoadStationListFirstShow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The longest list loaded over another as long: the longest the events wait
// for their turn, from the choice to the window's close, while the lines
// are read, the new list's index is built and the old list is freed.
void BM_ReplaceLongestListLongestHold(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir dir;
    const QString path = writeLongestList(dir);
    StationList::loadcall3(path);
    for (auto _ : state) {
        state.SetIterationTime(longestTimerGapDuring([&path] { StationList::loadcall3(path); }) / 1e3);
    }
}
BENCHMARK(BM_ReplaceLongestListLongestHold)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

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
        while (window.searching()) {
            QCoreApplication::processEvents();
        }
        state.PauseTiming();
        window.PartialField()->clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    window.close();
}
BENCHMARK_CAPTURE(BM_CallFinderWindowKeystroke, many_matches, "Q1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CallFinderWindowKeystroke, few_matches, "QX1A")->Unit(benchmark::kMillisecond);

// Lists at both limits of the station list: 2,000,000 lines, and 64 MiB of
// 255-character calls (262,144 lines). Calls are "QA" and a number, padded
// with Z to the length; three lines in four start with QA, the fourth with
// QB, so "QA" matches three quarters of the list. From the two letters to
// the full count shown: the time, the longest gap between the ticks of a
// 10 ms timer, the resident memory the window added at its most; and the
// time a wider window takes to wrap the whole match list anew.
void BM_CallFinderLongList(benchmark::State& state, int lines, int callLength)
{
    ensureApplication();
    qxtest::resetStationArrays(lines);
    for (int i = 1; i <= lines; ++i) {
        QString call = QStringLiteral("%1%2").arg(i % 4 == 0 ? "QB" : "QA").arg(i);
        GlobalsModule::gcallsign[i] = call.leftJustified(callLength, QLatin1Char('Z'));
    }
    CallFinderWin& window = *CallFinderWin::instance();
    window.show();
    QCoreApplication::processEvents();
    double longestMs = 0.0;
    double grownMB = 0.0;
    double matches = 0.0;
    double rewrapMs = 0.0;
    for (auto _ : state) {
        const double before = residentBytes();
        double most = before;
        longestMs = std::max(longestMs, longestTimerGapDuring([&] {
            window.PartialField()->setText(QStringLiteral("QA"));
            while (window.searching()) {
                QCoreApplication::processEvents();
                most = std::max(most, residentBytes());
            }
        }));
        grownMB = std::max(grownMB, (most - before) / 1e6);
        matches = window.FoundNumber()->text().toDouble();
        state.PauseTiming();
        // A wider window: the whole match list wrapped anew.
        QElapsedTimer rewrap;
        rewrap.start();
        window.resize(window.width() + 40, window.height());
        QCoreApplication::processEvents();
        rewrapMs = std::max(rewrapMs, double(rewrap.elapsed()));
        window.resize(window.width() - 40, window.height());
        QCoreApplication::processEvents();
        window.PartialField()->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["matches"] = matches;
    state.counters["longest gap ms"] = longestMs;
    state.counters["MB"] = grownMB;
    state.counters["rewrap ms"] = rewrapMs;
    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qxtest::resetStationArrays(-1);
}
BENCHMARK_CAPTURE(BM_CallFinderLongList, two_million_lines, 2000000, 8)
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CallFinderLongList, sixty_four_MiB_of_long_calls, 262144, 255)
    ->Unit(benchmark::kMillisecond)->Iterations(3);

// "Check" on the same two lists: every call of "QA" (three quarters of the
// list) looked up and judged for the Moon, stations spread over the globe so
// that about half see it. From the press to the count shown: the time and
// the longest gap between the ticks of a 10 ms timer.
void BM_CallFinderCheckLongList(benchmark::State& state, int lines, int callLength)
{
    ensureApplication();
    qxtest::resetStationArrays(lines);
    for (int i = 1; i <= lines; ++i) {
        QString call = QStringLiteral("%1%2").arg(i % 4 == 0 ? "QB" : "QA").arg(i);
        GlobalsModule::gcallsign[i] = call.leftJustified(callLength, QLatin1Char('Z'));
        GlobalsModule::glatitude[i] = double(i % 179) - 89.0;
        GlobalsModule::glongitude[i] = double((i * 7) % 359) - 179.0;
    }
    GlobalsModule::stationListChanged();
    GlobalsModule::indexCallsigns();  // as the loader does
    CallFinderWin& window = *CallFinderWin::instance();
    window.show();
    window.PartialField()->setText(QStringLiteral("QA"));
    while (window.searching()) {
        QCoreApplication::processEvents();
    }
    double longestMs = 0.0;
    for (auto _ : state) {
        longestMs = std::max(longestMs, longestTimerGapDuring([&] {
            window.PushButton2()->click();
            while (window.checking()) {
                QCoreApplication::processEvents();
            }
        }));
    }
    state.counters["matches"] = window.FoundNumber()->text().toDouble();
    state.counters["with Moon"] = window.WithMoonNumber()->text().toDouble();
    state.counters["longest gap ms"] = longestMs;
    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qxtest::resetStationArrays(-1);
}
BENCHMARK_CAPTURE(BM_CallFinderCheckLongList, two_million_lines, 2000000, 8)
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CallFinderCheckLongList, sixty_four_MiB_of_long_calls, 262144, 255)
    ->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
