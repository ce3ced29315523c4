#pragma once
// The pages of the sked printout, as text lines on numbered line positions:
// no painting here (SkedPrintout.h puts them on a printer).
//
// With H the page height and TH the text height in the printer's units, a
// page holds L = H / TH whole lines, R = L - 6 rows, and N rows need
// m = ceil(N / R) pages (1 for none). Line k's baseline stands k x TH from
// the top of the page:
//   1        title line ("Quorvane X 1.0.0")
//   2        "Moon Data for ..." line (its call signs ended with "…"
//            where the page is too narrow for them)
//   4        column-name line, fixed width (98 characters; 112 with Echo Width)
//   6 ...    the page's rows, 113 characters each: every cell fitted to its
//            column (cut, or filled with blanks on the right)
//   after    "Page n of m", on the line after the page's last row
// A full page therefore ends with its footer on line L.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "SkedRow.h"

namespace skedcalc {

class SkedResultModel;

// The line of a page's first row.
constexpr int kPrintFirstRowLine = 6;
// Lines a page needs besides its rows: five header lines and the footer.
constexpr int kPrintLinesBesideRows = 6;

struct PrintFigures {
    int textHeight;    // TH
    int linesPerPage;  // L
    int rowsPerPage;   // R
    int pageCount;     // m
};

// The figures of a printout of rowCount rows; nothing when a page has no
// room for a row (a text height of 0 or less, or L below 7).
std::optional<PrintFigures> printFigures(int pageHeight, int textHeight, int rowCount);

// The rows of page `page` (from 1): the first row's index and how many.
struct PageRows {
    int first;
    int count;
};
PageRows pageRows(const PrintFigures& figures, int rowCount, int page);

// The fixed-width column-name line: 98 characters, or 112 ending in
// "Echo Width".
QString printNamesLine(bool echoWidth);
// A row as one fixed-width line of 113 characters.
QString printRowLine(const SkedResultModel& table, int row);
QString pageFooter(int page, int pageCount);

// Whether a line fits across the page as the printer draws it.
using LineFits = std::function<bool(const QString&)>;

// The "Moon Data for" line as it fits across the page: whole where it fits;
// else its longest pieces (call signs, locators, band) end in "…", each at
// most as many letters as keeps the line within the page, cut between two
// letters; the words between them stay whole. A locator of six letters
// stays whole beside a call sign of 255 bytes.
QString moonDataLineWithin(const SkedHeader& header, const LineFits& fits);

struct PrintLine {
    int line;  // from 1
    QString text;
    bool table;  // the column-name line or a row: these print at one size, so the columns stay aligned
};
// Everything page `page` shows, top to bottom; the "Moon Data for" line
// fitted by `fits` where one is given.
std::vector<PrintLine> pageLines(const PrintFigures& figures, const SkedResultModel& table,
                                 const SkedHeader& header, int page, const LineFits& fits = {});

}  // namespace skedcalc
