// Where the sked calculation, its results and its printout plug into the
// Sked Maker.
//
// Calculate_Action (SkedMakerEvents.cpp) runs MoonDataCalculate with
// GlobalsModule::gPauseRealtimeSpread set and ObjectPosition::gLibCalc set
// to the "Echo Width" box, and clears both however the run ends; it never
// starts a run inside a running one (isCalculating()). File > Print while
// the window is in front runs PrintResults.
//
// The work itself lives in src/skedcalc/: the run as a plain class
// (SkedRun), the rows and their texts (SkedResultModel, SkedText), the
// printout's pages (SkedPrintout), and the list (MultiColumnCopyBox). Here
// the window reads its controls into them and shows what they give.
#include "SkedMakerWin.h"

#include <QCheckBox>
#include <QDrag>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <optional>

#include "Dialogs.h"
#include "EventLoopHelpers.h"
#include "Format.h"
#include "GlobalsModule.h"
#include "Guard.h"
#include "IntegerConversion.h"
#include "LabelText.h"
#include "MultiColumnCopyBox.h"
#include "QuitKeyInStopBox.h"
#include "RegularFile.h"
#include "Resources.h"
#include "RunPacer.h"
#include "SkedCells.h"
#include "SkedPrintout.h"
#include "SkedResultModel.h"
#include "SkedRun.h"
#include "SkedText.h"
#include "Sound.h"

namespace G = GlobalsModule;

namespace {

const QString kExportSpread = QStringLiteral("Export Spread");
const QString kExportAll = QStringLiteral("Export All");

// What a stopped export or print says; a quit that stopped it says so too.
void showStopped(const QString& text)
{
    const QString quits = text + QStringLiteral(" Quorvane X now quits.");
    if (qx::longWorkStopAsked()) {
        qx::showMessageBox(quits);
        return;
    }
    // Ctrl+Q pressed right after Esc may reach the box: it quits after it.
    const QuitKeyInStopBox lateQuit([&quits] { qx::retextMessageBox(quits); });
    qx::showMessageBox(text);
}

QDate dateOfFields(const QLineEdit* year, const QLineEdit* month, const QLineEdit* day)
{
    const SkedDates::DateFields fields{qx::toInt32(qx::readNumber(year->text())),
                                       qx::toInt32(qx::readNumber(month->text())),
                                       qx::toInt32(qx::readNumber(day->text()))};
    return SkedDates::dateOf(fields).value_or(QDate());
}

}  // namespace

void SkedMakerWin::connectResultList()
{
    MultiColumnCopyBox* list = ResultList();
    list->setContextualMenuActionHandler(
        [this](const QString& itemText) { return ResultList_ContextualMenuAction(itemText); });
    list->setDragRowHandler([this](QDrag& drag) { return ResultList_DragRow(drag); });
    list->setLongWorkRunner([this](const std::function<void(const skedcalc::StopCheck&)>& work) { runLongWork(work); });
}

skedcalc::SkedHeader SkedMakerWin::headerFromControls() const
{
    return skedcalc::SkedHeader{HomeCallsign()->text(), HomeLocator()->text(), BandText()->text(),
                                DxCallsign()->text(),   DXLocator()->text(),   LibrationCheckbox()->isChecked()};
}

skedcalc::SkedHeader SkedMakerWin::resultHeader() const
{
    const std::optional<skedcalc::SkedHeader>& kept = ResultList()->rows()->header();
    return kept.has_value() ? *kept : headerFromControls();
}

SkedMakerWin::BusyIndication::BusyIndication(SkedMakerWin* window) : window_(window)
{
    window_->showRunning(true);
}

SkedMakerWin::BusyIndication::~BusyIndication()
{
    qx::guarded([this] { window_->showRunning(false); });
}

SkedMakerWin::LongWork::LongWork(SkedMakerWin* window) : window_(window)
{
    window_->calculating_ = true;
}

SkedMakerWin::LongWork::~LongWork()
{
    window_->calculating_ = false;
    if (window_->closeAfterRun_) {
        window_->finishClose();
        window_->deleteLater();
        if (window_->showAfterClose_) {
            qx::guarded([] { showWindow(); });
        }
    }
}

bool SkedMakerWin::runLongWork(const std::function<void(const skedcalc::StopCheck&)>& work,
                               const std::function<void()>& report)
{
    if (calculating_) {
        return false;
    }
    const LongWork longWork(this);
    {
        // The busy indication once the work has lasted a yield period: work
        // that ends sooner shows none.
        std::optional<BusyIndication> busy;
        skedcalc::runPaced(work, [this, &busy] {
            if (!busy.has_value()) {
                busy.emplace(this);
            }
        });
    }
    if (report) {
        report();
    }
    return true;
}

void SkedMakerWin::showRunning(bool running)
{
    Calculate()->setEnabled(!running);
    LibrationCheckbox()->setEnabled(!running);
    BarberPole1()->setVisible(running);
    if (running) {
        HaltText()->setText(QStringLiteral("Press Esc to Abort"));
    }
    HaltText()->setVisible(running);
    if (running) {
        HaltText()->repaint();
    }
}

// Every input is read once, before anything changes; a refused run leaves
// the list as it was.
void SkedMakerWin::MoonDataCalculate()
{
    skedcalc::SkedInputs in;
    in.echoWidth = LibrationCheckbox()->isChecked();
    in.aLimits = {HomeSliderMin()->value(), HomeSlider()->value()};
    in.bLimits = {DXSliderMin()->value(), DXSlider()->value()};
    if (hourButton()->isChecked()) {
        in.stepSeconds = skedcalc::kHourStepSeconds;
    } else if (halfHourButton()->isChecked()) {
        in.stepSeconds = skedcalc::kHalfHourStepSeconds;
    } else if (tenMinuteButton()->isChecked()) {
        in.stepSeconds = skedcalc::kTenMinuteStepSeconds;
    } else {
        in.stepSeconds = skedcalc::kOneMinuteStepSeconds;
    }
    in.bandMHz = G::gBand;
    in.beamwidthDeg = G::gBeamwidth;
    in.aLatitude = qx::readNumber(HomeLatitude()->text());
    in.aLongitude = qx::readNumber(HomeLongitude()->text());
    in.bLatitude = qx::readNumber(DXLatitude()->text());
    in.bLongitude = qx::readNumber(DXLongitude()->text());
    G::gAlatitude = in.aLatitude;
    G::gAlongitude = in.aLongitude;
    G::gBLatitude = in.bLatitude;
    G::gBLongitude = in.bLongitude;
    G::gAlocator = HomeLocator()->text();
    G::gBlocator = DXLocator()->text();
    G::gAinfo = qx::wholeText(HomeInfo());
    G::gBInfo = qx::wholeText(DXInfo());
    G::gACallsign = HomeCallsign()->text();
    G::gBCallsign = DxCallsign()->text();
    // The panels gave these: the next activation need not refill them.
    noteStationTaken(Station::A);
    noteStationTaken(Station::B);
    in.start = dateOfFields(StartYear(), StartMonth(), StartDay());
    in.finish = dateOfFields(finishYear(), finishMonth(), finishDay());

    const skedcalc::SkedRun run(in);
    const skedcalc::RunCheck check = run.check();
    if (check != skedcalc::RunCheck::Ready) {
        qx::Sound::beep();
        qx::showMessageBox(skedcalc::refusalText(check));
        return;
    }

    MultiColumnCopyBox* list = ResultList();
    skedcalc::SkedResultModel* table = list->rows();
    skedcalc::SkedHeader header = headerFromControls();
    header.band = QString::number(in.bandMHz) + QStringLiteral(" MHz");
    header.echoWidth = in.echoWidth;
    const int columns = skedcalc::columnsFor(in.echoWidth);
    table->startRun(columns, in.bandMHz, header);
    list->setColumnCount(columns);

    const BusyIndication running(this);  // it goes however the run ends
    // The start's yield shows the busy indication before the loop holds the
    // event loop; each later one shows the rows made so far.
    skedcalc::runPaced(
        [this, &run, table](const skedcalc::StopCheck& stop) {
            run.run(table->store(), [this, &stop] { return stop() || closeAfterRun_; });
        },
        [table] { table->publish(); });
    table->publish();
    if (const Resources::SoundClip* done = Resources::OpenDone()) {
        done->play();
    }
}

void SkedMakerWin::PrintResults()
{
    if (calculating_) {
        return;
    }
    MultiColumnCopyBox* list = ResultList();
    const skedcalc::SkedResultModel& table = *list->rows();
    const skedcalc::SkedHeader header = resultHeader();
    // The dialog's page count from the page setup as it stands; the pages
    // themselves from the printer the dialog gives.
    const std::optional<skedcalc::PrintFigures> expected =
        skedcalc::printFiguresFor(G::gPrinterSettings, table.rowCount());
    const std::unique_ptr<QPrinter> printer =
        qx::choosePrinter(G::gPrinterSettings, expected.has_value() ? expected->pageCount : 1);
    if (!printer) {
        return;
    }
    const std::optional<skedcalc::PrintFigures> figures = skedcalc::printFiguresFor(*printer, table.rowCount());
    if (!figures.has_value()) {
        qx::Sound::beep();
        qx::showMessageBox(skedcalc::noRoomText());
        return;
    }
    // Page after page with the event loop running: Esc or a quit stops the
    // job with the pages printed so far, a close waits for its end.
    skedcalc::PrintOutcome outcome;
    runLongWork(
        [&](const skedcalc::StopCheck& stop) { outcome = skedcalc::printSked(*printer, *figures, table, header, stop); },
        [&outcome] {
            if (outcome.end == skedcalc::PrintEnd::NotPrinted || outcome.end == skedcalc::PrintEnd::Failed) {
                qx::Sound::beep();
                qx::showMessageBox(outcome.message);
            } else if (outcome.end == skedcalc::PrintEnd::Stopped) {
                showStopped(skedcalc::printStoppedText(outcome.pagesPrinted));
            }
        });
}

bool SkedMakerWin::ResultList_ContextualMenuAction(const QString& itemText)
{
    if (itemText.compare(kExportSpread, Qt::CaseInsensitive) == 0) {
        exportResults(true);
    } else if (itemText.compare(kExportAll, Qt::CaseInsensitive) == 0) {
        exportResults(false);
    }
    return true;
}

// The save dialog first; then the rows go into the file a piece at a time,
// the event loop running meanwhile. Esc or a quit stops the export with
// nothing written; a failed write says why. Either way an old file stays as
// it was.
void SkedMakerWin::exportResults(bool spread)
{
    if (calculating_) {
        return;
    }
    const QString path = qx::chooseSaveFile(spread ? QStringLiteral("spread.txt") : QStringLiteral("export.txt"),
                                            FileTypes::TextPlain().filterText(), this);
    if (path.isEmpty()) {
        return;
    }
    if (const std::optional<QString> refusal = qx::refuseNonRegularOutput(path)) {
        qx::Sound::beep();
        qx::showMessageBox(*refusal);
        return;
    }
    skedcalc::ExportOutcome outcome;
    runLongWork(
        [&](const skedcalc::StopCheck& stop) {
            outcome = skedcalc::exportTextFile(path, *ResultList()->rows(), resultHeader(), spread, stop);
        },
        [&outcome, &path] {
            if (outcome.end == skedcalc::ExportEnd::Failed) {
                qx::Sound::beep();
                qx::showMessageBox(outcome.message);
            } else if (outcome.end == skedcalc::ExportEnd::Stopped) {
                showStopped(skedcalc::exportStoppedText(path));
            }
        });
}

// What is dragged is the whole selection, whichever row the drag began on;
// Alt or Shift held as it begins (window managers take Alt-drag) gives the
// date, time and echo width alone.
bool SkedMakerWin::ResultList_DragRow(QDrag& drag)
{
    const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
    const bool spread = held.testFlag(Qt::AltModifier) || held.testFlag(Qt::ShiftModifier);
    MultiColumnCopyBox* list = ResultList();
    auto* data = new QMimeData;
    qx::YieldPacer pacer;
    data->setText(skedcalc::dragText(*list->rows(), resultHeader(), list->selectedRows(), spread, [&pacer] { pacer(); }));
    drag.setMimeData(data);
    if (const QCursor* grab = Resources::Grab()) {
        drag.setDragCursor(grab->pixmap(), Qt::CopyAction);
    }
    return true;
}
