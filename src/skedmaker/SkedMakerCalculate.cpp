// Where the sked calculation and its printout plug into the Sked Maker.
//
// Calculate_Action (SkedMakerEvents.cpp) runs MoonDataCalculate with
// GlobalsModule::gPauseRealtimeSpread set and ObjectPosition::gLibCalc set
// to the "Echo Width" box, and clears both however the run ends; it never
// starts a run inside a running one (isCalculating()). File > Print while
// the window is in front runs PrintResults.
//
// The calculation itself lives in src/skedcalc/: the schedule loop as a
// plain class, and the result list's model and behaviour in
// MultiColumnCopyBox. These two methods are its seam in the window.
#include "SkedMakerWin.h"

// Copies both station panels into the station globals (then
// noteStationTaken for A and B, so that the next activation does not refill
// the panels from what they just gave), empties ResultList
// and fills it from the start date 00:00 UTC up to the finish date 00:00 UTC
// at the chosen interval, keeping the rows where both Moon elevations lie
// within their sliders' limits. Not built yet: a run changes nothing.
void SkedMakerWin::MoonDataCalculate()
{
}

// Prints the result list page by page under the stations' heading lines,
// with the page setup of gPrinterSettings. Not built yet: prints nothing.
void SkedMakerWin::PrintResults()
{
}
