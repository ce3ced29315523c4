#pragma once
// Puts the sked's pages (SkedPrintLayout.h) on a printer: the fixed-pitch
// font at 9 points, every line at x = 0 with its baseline k x TH from the
// top of the printable area, in the printer's default colour.
//
// A line whose ink (its text without the blanks at its end) is wider than
// the printable width is not wrapped or cut: it is condensed, its letters
// narrower at their full height, just enough to fit. The column-name line
// and the page's rows share one font, condensed as far as the widest ink
// among them needs, so the columns stay aligned. A "Moon Data for" line
// still too wide at the narrowest its letters go (call signs of hundreds of
// letters) ends its longest pieces in "…" until it fits (moonDataLineWithin).

#include <QFont>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <optional>

#include "SkedPrintLayout.h"
#include "SkedRow.h"

class QPaintDevice;
class QPrinter;

namespace skedcalc {

class SkedResultModel;

// The printout's point size.
constexpr double kPrintPointSize = 9.0;

// The fixed-pitch font at that many points (points, not pixels).
QFont printFont(double points = kPrintPointSize);

// The figures of a printout of rowCount rows on this printer; nothing when a
// page has no room for a row.
std::optional<PrintFigures> printFiguresFor(QPaintDevice& printer, int rowCount);
// The same for a page setup chosen before any printer (nothing: the
// printer's own default page), for the print dialog's page count.
std::optional<PrintFigures> printFiguresFor(const std::optional<QPageLayout>& pageLayout, int rowCount);

// The message shown instead of a printout whose page has no room for a row.
QString noRoomText();

// The message shown instead of a printout whose chosen range holds no page
// of the sked (a job the printer refused says why itself).
QString noPagesInRangeText();

// How a print ended. NotPrinted: nothing was printed (message says why).
// Stopped: stopRequested answered true after a page; the pages printed so
// far make a whole job. Failed: the job did not end well (message says why,
// a cut-off PDF file is gone).
enum class PrintEnd { Printed, Stopped, NotPrinted, Failed };
struct PrintOutcome {
    PrintEnd end = PrintEnd::Printed;
    int pagesPrinted = 0;
    QString message;  // NotPrinted, Failed: what to tell the user
};

// The message a stopped print shows.
QString printStoppedText(int pagesPrinted);

// Prints the pages the printer's page range names (all for 0 .. 0, the range
// cut to the pages there are), asking stopRequested (when given) after
// every page.
PrintOutcome printSked(QPrinter& printer, const PrintFigures& figures, const SkedResultModel& table,
                       const SkedHeader& header, const std::function<bool()>& stopRequested = {});

}  // namespace skedcalc
