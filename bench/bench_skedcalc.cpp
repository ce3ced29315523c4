// The sked: a run's computation (engine and row test) over a month and a
// year at one-minute steps, with and without Echo Width; the result list
// with 200,000 rows filled and shown, scrolled to the end and selected
// whole; the memory a million rows take in a shown list; how soon a run
// stops after Esc and how long timers wait during one; a print of 100,000
// rows and an Export All into a file, with the timers' longest wait.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "BenchAstronomy.h"
#include "BenchApplication.h"
#include "BenchMeasures.h"
#include "MultiColumnCopyBox.h"
#include "RunPacer.h"
#include "SkedCells.h"
#include "SkedPrintout.h"
#include "SkedResultModel.h"
#include "SkedRun.h"
#include "SkedText.h"

namespace {

// A 40 N 75 W, B 52 N 5 E, 144 MHz, limits 0 to 90, one-minute steps.
skedcalc::SkedInputs runOver(int days, bool echoWidth)
{
    skedcalc::SkedInputs in;
    in.aLatitude = 40.0;
    in.aLongitude = 75.0;
    in.bLatitude = 52.0;
    in.bLongitude = -5.0;
    in.stepSeconds = skedcalc::kOneMinuteStepSeconds;
    in.start = QDate(2000, 1, 1);
    in.finish = in.start.addDays(days);
    in.echoWidth = echoWidth;
    return in;
}

// args: days, Echo Width (0 or 1)
void BM_SkedRun(benchmark::State& state)
{
    initialiseAstronomy();
    const skedcalc::SkedRun run(runOver(int(state.range(0)), state.range(1) != 0));
    std::size_t rows = 0;
    for (auto _ : state) {
        skedcalc::SkedRows made;
        run.run(made, [] { return false; });
        rows = made.size();
        benchmark::DoNotOptimize(made);
    }
    state.counters["steps"] = double(run.stepCount());
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_SkedRun)
    ->Args({30, 0})
    ->Args({30, 1})
    ->Args({365, 0})
    ->Args({365, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

skedcalc::SkedRow syntheticRow(int i)
{
    skedcalc::SkedRow row;
    row.utcSecond = 946684800LL + std::int64_t(i) * 60;
    row.azimuthA = i % 360;
    row.elevationA = i % 90;
    row.mnrDb = i % 13;
    row.polarisation = i % 90 - 45;
    row.azimuthB = (i * 7) % 360;
    row.elevationB = (i * 3) % 90;
    row.ghaDeg = (i * 11) % 360;
    row.declinationDeg = i % 50 - 25;
    row.degradationDb = (i % 100) / 10.0;
    row.rangeKm = 360000 + i % 45000;
    row.dopplerHz = i % 600 - 300;
    row.echoWidthHz = (i % 5000) / 7.0;
    row.skyTempK = 200 + i % 300;
    row.sun = i % 997 == 0;
    return row;
}

struct ShownList {
    QWidget window;
    MultiColumnCopyBox* list;
    ShownList() : list(new MultiColumnCopyBox(&window))
    {
        window.resize(638, 455);
        list->setGeometry(0, 0, 638, 455);
        window.show();
        QCoreApplication::processEvents();
    }
    void fill(int rows)
    {
        skedcalc::SkedResultModel* table = list->rows();
        table->startRun(skedcalc::kColumnsWithEchoWidth, 144, skedcalc::SkedHeader{});
        list->setColumnCount(skedcalc::kColumnsWithEchoWidth);
        for (int i = 0; i < rows; ++i) {
            table->store().push_back(syntheticRow(i));
        }
    }
    void show()
    {
        list->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    void fillAndShow(int rows)
    {
        fill(rows);
        list->rows()->publish();
        show();
    }
};

constexpr int kListRows = 200000;

void BM_ListFillAndShow(benchmark::State& state)
{
    ensureApplication();
    ShownList shown;
    for (auto _ : state) {
        state.PauseTiming();
        shown.fill(kListRows);
        state.ResumeTiming();
        shown.list->rows()->publish();
        shown.show();
    }
    state.counters["rows"] = double(shown.list->rowCount());
}
BENCHMARK(BM_ListFillAndShow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ListScrollToEnd(benchmark::State& state)
{
    ensureApplication();
    ShownList shown;
    shown.fillAndShow(kListRows);
    for (auto _ : state) {
        state.PauseTiming();
        shown.list->scrollToTop();
        shown.show();
        state.ResumeTiming();
        shown.list->scrollToBottom();
        shown.show();
    }
    state.counters["at end"] =
        shown.list->verticalScrollBar()->value() == shown.list->verticalScrollBar()->maximum() ? 1 : 0;
}
BENCHMARK(BM_ListScrollToEnd)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ListSelectAll(benchmark::State& state)
{
    ensureApplication();
    ShownList shown;
    shown.fillAndShow(kListRows);
    for (auto _ : state) {
        state.PauseTiming();
        shown.list->clearSelection();
        shown.show();
        state.ResumeTiming();
        shown.list->_EditSelectAll_Action();
        shown.show();
    }
    const skedcalc::RowSelection selected = shown.list->selectedRows();
    state.counters["selected"] = selected.empty() ? 0 : double(selected.front().last - selected.front().first + 1);
}
BENCHMARK(BM_ListSelectAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MillionRowsMemory(benchmark::State& state)
{
    ensureApplication();
    double grown = 0.0;
    for (auto _ : state) {
        const double before = residentBytes();
        ShownList shown;
        shown.fillAndShow(1000000);
        grown = residentBytes() - before;
    }
    state.counters["MB"] = grown / 1e6;
}
BENCHMARK(BM_MillionRowsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

namespace {

// The texts of a long sked: Export All of 200,000 rows into a file (the
// copy and the drag of them all are the same work).
void BM_ExportAllText(benchmark::State& state)
{
    ensureApplication();
    ShownList shown;
    shown.fillAndShow(kListRows);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("all.txt"));
    for (auto _ : state) {
        skedcalc::exportTextFile(path, *shown.list->rows(), skedcalc::SkedHeader{}, false);
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_ExportAllText)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

namespace {

// A run's answer to a stop: from the moment Esc is posted (while the run
// holds the event loop) to the run's return, which waits for the run's next
// yield; and the longest gap between the ticks of a 10 ms timer during a run
// of a second. The tests check that these happen; here is how fast.

// A year at one-minute steps: far longer than any iteration lasts.
skedcalc::SkedInputs yearRun()
{
    return runOver(366, false);
}

void BM_RunStopAfterEsc(benchmark::State& state)
{
    ensureApplication();
    initialiseAstronomy();
    QWidget window;
    window.show();
    QCoreApplication::processEvents();
    const skedcalc::SkedRun run(yearRun());
    for (auto _ : state) {
        skedcalc::SkedRows rows;
        skedcalc::RunPacer pacer;
        std::int64_t steps = 0;
        std::chrono::steady_clock::time_point posted;
        run.run(rows, [&] {
            if (pacer.stopRequested()) {
                return true;
            }
            if (++steps == 600) {
                posted = std::chrono::steady_clock::now();
                QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            }
            return false;
        });
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - posted).count());
    }
}
BENCHMARK(BM_RunStopAfterEsc)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RunLongestTimerGap(benchmark::State& state)
{
    ensureApplication();
    initialiseAstronomy();
    const skedcalc::SkedRun run(yearRun());
    double longestMs = 0.0;
    for (auto _ : state) {
        longestMs = std::max(longestMs, longestTimerGapDuring([&run] {
            QElapsedTimer clock;
            clock.start();
            skedcalc::SkedRows rows;
            skedcalc::RunPacer pacer;
            run.run(rows, [&] { return pacer.stopRequested() || clock.elapsed() > 1000; });
        }));
    }
    state.counters["longest gap ms"] = longestMs;
    state.counters["yield period ms"] = double(qx::kYieldPeriodMs);
}
BENCHMARK(BM_RunLongestTimerGap)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

// Printing 100,000 rows to a PDF file and writing Export All of 200,000 rows
// into a file, each through the pacer as the Sked Maker does: the whole
// job, and the longest gap between the ticks of a 10 ms timer meanwhile
// (a tracking line due during the job waits at most this long).
void BM_PrintSkedToPdf(benchmark::State& state)
{
    constexpr int kPrintRows = 100000;
    ensureApplication();
    ShownList shown;
    shown.fillAndShow(kPrintRows);
    QTemporaryDir folder;
    double longestMs = 0.0;
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("sked.pdf")));
        const std::optional<skedcalc::PrintFigures> figures = skedcalc::printFiguresFor(printer, kPrintRows);
        longestMs = std::max(longestMs, longestTimerGapDuring([&] {
            skedcalc::RunPacer pacer;
            pages = skedcalc::printSked(printer, *figures, *shown.list->rows(), skedcalc::SkedHeader{},
                                        [&pacer] { return pacer.stopRequested(); })
                        .pagesPrinted;
        }));
    }
    state.counters["pages"] = double(pages);
    state.counters["longest gap ms"] = longestMs;
}
BENCHMARK(BM_PrintSkedToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportAllToFile(benchmark::State& state)
{
    ensureApplication();
    ShownList shown;
    shown.fillAndShow(kListRows);
    QTemporaryDir folder;
    double longestMs = 0.0;
    for (auto _ : state) {
        longestMs = std::max(longestMs, longestTimerGapDuring([&] {
            skedcalc::RunPacer pacer;
            skedcalc::exportTextFile(folder.filePath(QStringLiteral("all.txt")), *shown.list->rows(),
                                     skedcalc::SkedHeader{}, false, [&pacer] { return pacer.stopRequested(); });
        }));
    }
    state.counters["longest gap ms"] = longestMs;
}
BENCHMARK(BM_ExportAllToFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
