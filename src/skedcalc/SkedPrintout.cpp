#include "SkedPrintout.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

#include "Fonts.h"
#include "IntegerConversion.h"
#include "PrintJob.h"
#include "SkedResultModel.h"

namespace skedcalc {

namespace {

// A line too wide for the page at 9 points is condensed, never made
// smaller: its letters keep their height and are drawn narrower, down to
// this share of their width in percent. A line that would need less runs
// past the page's edge, as the printout leaves a line wider than the page.
constexpr int kNarrowestStretch = 50;

double advanceOf(const QString& text, const QFont& font, QPaintDevice& device)
{
    return QFontMetricsF(font, &device).horizontalAdvance(text);
}

// The print font at 9 points, condensed just enough for text to fit within
// width.
QFont fittingFont(const QString& text, double width, QPaintDevice& device)
{
    QFont font = printFont();
    font.setStretch(QFont::Unstretched);
    const double full = advanceOf(text, font, device);
    if (full <= width || full <= 0.0) {
        return font;
    }
    // A fixed-pitch font narrows in proportion to its stretch; hinting may
    // round a little, so the estimate is checked and stepped down until it
    // fits.
    int stretch = std::max(kNarrowestStretch, qx::toInt32(std::floor(100.0 * width / full)));
    font.setStretch(stretch);
    while (stretch > kNarrowestStretch && advanceOf(text, font, device) > width) {
        font.setStretch(--stretch);
    }
    return font;
}

}  // namespace

QFont printFont(double points)
{
    QFont font = qx::fontNamed(QStringLiteral("Monaco"), 0);
    font.setFixedPitch(true);
    font.setPointSizeF(points);
    return font;
}

std::optional<PrintFigures> printFiguresFor(QPaintDevice& printer, int rowCount)
{
    const int textHeight = QFontMetrics(printFont(), &printer).height();
    return printFigures(printer.height(), textHeight, rowCount);
}

std::optional<PrintFigures> printFiguresFor(const std::optional<QPageLayout>& pageLayout, int rowCount)
{
    QPrinter printer(QPrinter::HighResolution);
    if (pageLayout.has_value()) {
        printer.setPageLayout(*pageLayout);
    }
    return printFiguresFor(printer, rowCount);
}

QString noRoomText()
{
    return QStringLiteral("The page has no room for a row of the sked: choose a larger paper size in Page Setup.");
}

QString noPagesInRangeText()
{
    return QStringLiteral("The chosen pages hold no rows of this sked.");
}

QString printStoppedText(int pagesPrinted)
{
    return QStringLiteral("Printing was stopped: the %1 printed so far %2 kept.")
        .arg(pagesPrinted == 1 ? QStringLiteral("page") : QStringLiteral("%1 pages").arg(pagesPrinted),
             pagesPrinted == 1 ? QStringLiteral("is") : QStringLiteral("are"));
}

PrintOutcome printSked(QPrinter& printer, const PrintFigures& figures, const SkedResultModel& table,
                       const SkedHeader& header, const std::function<bool()>& stopRequested)
{
    int first = printer.fromPage();
    int last = printer.toPage();
    if (first == 0 && last == 0) {
        first = 1;
        last = figures.pageCount;
    }
    first = std::max(first, 1);
    last = last == 0 ? figures.pageCount : std::min(last, figures.pageCount);
    if (first > last) {
        return {PrintEnd::NotPrinted, 0, noPagesInRangeText()};
    }

    const double width = printer.width();
    // The table's font: the narrower of what its column-name line and its
    // rows need (every row has the same number of characters).
    QFont tableFont = fittingFont(printNamesLine(header.echoWidth), width, printer);
    if (table.rowCount() > 0) {
        const QFont rowFont = fittingFont(printRowLine(table, 0), width, printer);
        if (rowFont.stretch() < tableFont.stretch()) {
            tableFont = rowFont;
        }
    }

    qx::PrintJob job(printer);
    QPainter painter;
    if (!job.begin(painter)) {
        return {PrintEnd::NotPrinted, 0, job.notStartedReason()};
    }
    PrintOutcome outcome{PrintEnd::Printed, 0, QString()};
    for (int page = first; page <= last; ++page) {
        if (page > first && !job.newPage()) {
            break;  // the job has failed: finish says why
        }
        for (const PrintLine& line : pageLines(figures, table, header, page)) {
            painter.setFont(line.table ? tableFont : fittingFont(line.text, width, printer));
            painter.drawText(QPointF(0.0, double(line.line) * figures.textHeight), line.text);
        }
        ++outcome.pagesPrinted;
        if (page < last && stopRequested && stopRequested()) {
            outcome.end = PrintEnd::Stopped;
            break;
        }
    }
    if (const std::optional<QString> failure = job.finish(painter)) {
        return {PrintEnd::Failed, outcome.pagesPrinted, *failure};
    }
    return outcome;
}

}  // namespace skedcalc
