#include "SkedPrintout.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

#include "Fonts.h"
#include "PrintJob.h"
#include "SkedResultModel.h"

namespace skedcalc {

namespace {

// A line too wide at 9 points shrinks in steps of this many points, down to
// the smallest size below.
constexpr double kShrinkStepPoints = 0.1;
constexpr double kSmallestPointSize = 0.5;

double advanceAt(const QString& text, double points, QPaintDevice& device)
{
    return QFontMetricsF(printFont(points), &device).horizontalAdvance(text);
}

// The largest size up to 9 points at which text fits within width.
double fittingSize(const QString& text, double width, QPaintDevice& device)
{
    const double full = advanceAt(text, kPrintPointSize, device);
    if (full <= width || full <= 0.0) {
        return kPrintPointSize;
    }
    // A fixed-pitch font widens in proportion to its size; hinting may round
    // a little, so the estimate is checked and stepped down until it fits.
    double size = std::floor(kPrintPointSize * width / full / kShrinkStepPoints) * kShrinkStepPoints;
    while (size > kSmallestPointSize && advanceAt(text, size, device) > width) {
        size -= kShrinkStepPoints;
    }
    return std::max(size, kSmallestPointSize);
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
    // The table's size: the smaller of what its column-name line and its
    // rows need (every row has the same number of characters).
    double tableSize = fittingSize(printNamesLine(header.echoWidth), width, printer);
    if (table.rowCount() > 0) {
        tableSize = std::min(tableSize, fittingSize(printRowLine(table, 0), width, printer));
    }
    const QFont tableFont = printFont(tableSize);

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
            painter.setFont(line.table ? tableFont : printFont(fittingSize(line.text, width, printer)));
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
