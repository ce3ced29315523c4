#include "SkedPrintout.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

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

// How far a line's ink reaches: its advance without the blanks at its end
// (a row of a list without Echo Width ends in that column's blanks).
double inkWidth(const QString& line, const QFontMetricsF& metrics)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace()) {
        --end;
    }
    return metrics.horizontalAdvance(line.left(end));
}

// The print font at 9 points, condensed just enough for the ink of the
// widest of lines to fit within width: all of them print in it, so columns
// stay aligned.
QFont condensedToFit(const QStringList& lines, double width, QPaintDevice& device)
{
    QFont font = printFont();
    font.setStretch(QFont::Unstretched);
    const QFontMetricsF unstretched(font, &device);
    double full = 0.0;
    qsizetype widest = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double ink = inkWidth(lines[i], unstretched);
        if (ink > full) {
            full = ink;
            widest = i;
        }
    }
    if (full <= width) {
        return font;
    }
    // A fixed-pitch font narrows in proportion to its stretch; hinting may
    // round a little, so the estimate is checked and stepped down until it
    // fits.
    int stretch = std::max(kNarrowestStretch, qx::toInt32(std::floor(100.0 * width / full)));
    font.setStretch(stretch);
    while (stretch > kNarrowestStretch && inkWidth(lines[widest], QFontMetricsF(font, &device)) > width) {
        font.setStretch(--stretch);
    }
    return font;
}

// Whether a line's ink fits within width once condensed as far as it may be.
LineFits fitsWithin(double width, QPaintDevice& device)
{
    return [width, &device](const QString& line) {
        return inkWidth(line, QFontMetricsF(condensedToFit({line}, width, device), &device)) <= width;
    };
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
        const std::vector<PrintLine> lines = pageLines(figures, table, header, page, fitsWithin(width, printer));
        // The column names and the page's rows: one font, condensed only as
        // far as the widest of them needs.
        QStringList tableLines;
        for (const PrintLine& line : lines) {
            if (line.table) {
                tableLines << line.text;
            }
        }
        const QFont tableFont = condensedToFit(tableLines, width, printer);
        for (const PrintLine& line : lines) {
            painter.setFont(line.table ? tableFont : condensedToFit({line.text}, width, printer));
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
