#include "SkedPrintLayout.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "SkedCells.h"
#include "SkedResultModel.h"
#include "SkedText.h"

namespace skedcalc {

namespace {

// The printout's columns as drawn: a cell's least width in characters, its
// heading word and where the heading starts within the column. A column is
// widened to its widest possible cell or heading and a blank after it, so
// no cell runs into the next (a Wednesday's date fills 20 characters).
struct PrintColumn {
    int width;
    const char* heading;
    int headingOffset;
};
constexpr PrintColumn kPrintColumns[] = {
    {20, "Date", 0},  {6, "UTC", 0},  {5, "AZ", 0},      {5, "EL", 0},       {6, "MNR", 0},
    {5, "POL", 0},    {5, "AZDX", 0}, {5, "ELDX", 0},    {5, "GHA", 0},      {5, "DEC", 0},
    {7, "DGR", 0},    {8, "TSky", 0}, {7, "Rge Km", 0},  {12, "Doppler", 1}, {8, "Echo Width", 0},
};
static_assert(std::size(kPrintColumns) == kColumnsWithEchoWidth, "one print column per cell");

// The blank that separates a column from the next.
constexpr int kColumnGap = 1;

int printColumnWidth(int column)
{
    const PrintColumn& c = kPrintColumns[column];
    const int heading = c.headingOffset + int(std::strlen(c.heading));
    const int widest = std::max(int(widestCellText(column).size()), heading) + kColumnGap;
    return std::max(c.width, widest);
}

const QChar kBlank = QLatin1Char(' ');

// A text as its letters (user-perceived characters: a letter with its
// combining marks is one).
QStringList lettersOf(const QString& text)
{
    QStringList letters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0; finder.toNextBoundary() >= 0; start = finder.position()) {
        letters << text.mid(start, finder.position() - start);
    }
    return letters;
}

// A piece of at most `most` letters: whole when it has no more, else its
// first most - 1 letters and "…".
QString cutToLetters(const QStringList& letters, int most)
{
    if (letters.size() <= most) {
        return letters.join(QString());
    }
    return letters.mid(0, std::max(0, most - 1)).join(QString()) + QChar(0x2026);
}

}  // namespace

QString moonDataLineWithin(const SkedHeader& header, const LineFits& fits)
{
    const QString whole = moonDataLine(header);
    if (!fits || fits(whole)) {
        return whole;
    }
    // The pieces as letters; every piece longer than a common most is cut
    // to it, the most found by halving, the longest line that fits.
    QString SkedHeader::*const pieces[] = {&SkedHeader::aCallsign, &SkedHeader::aLocator, &SkedHeader::band,
                                           &SkedHeader::bCallsign, &SkedHeader::bLocator};
    std::vector<QStringList> letters;
    int longest = 0;
    for (QString SkedHeader::*piece : pieces) {
        letters.push_back(lettersOf(header.*piece));
        longest = std::max(longest, int(letters.back().size()));
    }
    const auto lineCutTo = [&](int most) {
        SkedHeader cut = header;
        for (std::size_t i = 0; i < std::size(pieces); ++i) {
            cut.*pieces[i] = cutToLetters(letters[i], most);
        }
        return moonDataLine(cut);
    };
    int fitting = 1;  // at the least each long piece is "…" alone
    int tooLong = longest;
    while (tooLong - fitting > 1) {
        const int most = fitting + (tooLong - fitting) / 2;
        if (fits(lineCutTo(most))) {
            fitting = most;
        } else {
            tooLong = most;
        }
    }
    return lineCutTo(fitting);
}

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
    int start = 0;
    const int columns = columnsFor(echoWidth);
    for (int c = 0; c < columns; ++c) {
        const PrintColumn& column = kPrintColumns[c];
        line = line.leftJustified(start + column.headingOffset, kBlank) + QString::fromLatin1(column.heading);
        start += printColumnWidth(c);
    }
    return line;
}

QString printRowLine(const SkedResultModel& table, int row)
{
    QString line;
    for (int c = 0; c < kColumnsWithEchoWidth; ++c) {
        line += table.cell(row, c).leftJustified(printColumnWidth(c), kBlank, true);
    }
    return line;
}

QString pageFooter(int page, int pageCount)
{
    return QStringLiteral("Page %1 of %2").arg(page).arg(pageCount);
}

std::vector<PrintLine> pageLines(const PrintFigures& figures, const SkedResultModel& table,
                                 const SkedHeader& header, int page, const LineFits& fits)
{
    const PageRows rows = pageRows(figures, table.rowCount(), page);
    std::vector<PrintLine> lines;
    lines.reserve(std::size_t(rows.count) + 4);
    lines.push_back({1, titleLine(), false});
    lines.push_back({2, moonDataLineWithin(header, fits), false});
    lines.push_back({4, printNamesLine(header.echoWidth), true});
    for (int i = 0; i < rows.count; ++i) {
        lines.push_back({kPrintFirstRowLine + i, printRowLine(table, rows.first + i), true});
    }
    lines.push_back({kPrintFirstRowLine + rows.count, pageFooter(page, figures.pageCount), false});
    return lines;
}

}  // namespace skedcalc
