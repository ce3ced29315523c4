#include "SkedPrintLayout.h"

#include <algorithm>
#include <iterator>

#include "SkedCells.h"
#include "SkedResultModel.h"
#include "SkedText.h"

namespace skedcalc {

namespace {

// The printout's columns: a cell's width in characters and where its
// heading word starts (cells start at the sum of the widths before them).
struct PrintColumn {
    int width;
    const char* heading;
    int headingStart;
};
constexpr PrintColumn kPrintColumns[] = {
    {20, "Date", 0},   {6, "UTC", 20},   {5, "AZ", 26},     {5, "EL", 31},     {6, "MNR", 36},
    {5, "POL", 42},    {5, "AZDX", 47},  {5, "ELDX", 52},   {5, "GHA", 57},    {5, "DEC", 62},
    {7, "DGR", 67},    {8, "TSky", 74},  {7, "Rge Km", 82}, {12, "Doppler", 90}, {8, "Echo Width", 101},
};
static_assert(std::size(kPrintColumns) == kColumnsWithEchoWidth, "one print column per cell");

const QChar kBlank = QLatin1Char(' ');

}  // namespace

std::optional<PrintFigures> printFigures(int pageHeight, int textHeight, int rowCount)
{
    if (textHeight <= 0 || pageHeight <= 0) {
        return std::nullopt;
    }
    const int lines = pageHeight / textHeight;
    const int rowsPerPage = lines - kPrintLinesBesideRows;
    if (rowsPerPage <= 0) {
        return std::nullopt;
    }
    const int rows = std::max(0, rowCount);
    const int pages = rows == 0 ? 1 : (rows - 1) / rowsPerPage + 1;
    return PrintFigures{textHeight, lines, rowsPerPage, pages};
}

PageRows pageRows(const PrintFigures& figures, int rowCount, int page)
{
    const int first = (page - 1) * figures.rowsPerPage;
    const int count = std::clamp(rowCount - first, 0, figures.rowsPerPage);
    return PageRows{std::max(0, first), count};
}

QString printNamesLine(bool echoWidth)
{
    QString line;
    const int columns = columnsFor(echoWidth);
    for (int c = 0; c < columns; ++c) {
        const PrintColumn& column = kPrintColumns[c];
        line = line.leftJustified(column.headingStart, kBlank) + QString::fromLatin1(column.heading);
    }
    return line;
}

QString printRowLine(const SkedResultModel& table, int row)
{
    QString line;
    for (int c = 0; c < kColumnsWithEchoWidth; ++c) {
        const int width = kPrintColumns[c].width;
        line += table.cell(row, c).leftJustified(width, kBlank, true);
    }
    return line;
}

QString pageFooter(int page, int pageCount)
{
    return QStringLiteral("Page %1 of %2").arg(page).arg(pageCount);
}

std::vector<PrintLine> pageLines(const PrintFigures& figures, const SkedResultModel& table,
                                 const SkedHeader& header, int page)
{
    const PageRows rows = pageRows(figures, table.rowCount(), page);
    std::vector<PrintLine> lines;
    lines.reserve(std::size_t(rows.count) + 4);
    lines.push_back({1, titleLine(), false});
    lines.push_back({2, moonDataLine(header), false});
    lines.push_back({4, printNamesLine(header.echoWidth), true});
    for (int i = 0; i < rows.count; ++i) {
        lines.push_back({kPrintFirstRowLine + i, printRowLine(table, rows.first + i), true});
    }
    lines.push_back({kPrintFirstRowLine + rows.count, pageFooter(page, figures.pageCount), false});
    return lines;
}

}  // namespace skedcalc
