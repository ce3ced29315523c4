// The sked printout: page figures and the rows of each page, the fixed-width
// lines, a page's lines, and real prints to PDF read back with poppler-utils
// (page count, footers, page range, nothing beyond the printable width).
#include <QtTest>

#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <set>

#include "ClippedTexts.h"
#include "FifoWatchdog.h"
#include "PdfReadBack.h"
#include "PrintJob.h"
#include "SkedCells.h"
#include "SkedExample.h"
#include "SkedPrintLayout.h"
#include "SkedPrintout.h"
#include "SkedResultModel.h"
#include "SmallFileSystem.h"
#include "WidestSkedRow.h"

using skedcalc::PrintFigures;
using skedcalc::SkedHeader;
using skedcalc::SkedResultModel;
using skedcalc::SkedRow;

using skedtest::exampleHeader;

Q_DECLARE_METATYPE(skedcalc::SkedHeader)

namespace {

// Rows every 10 minutes from 2000-01-05 00:00 UTC (a Wednesday); row i's
// range reads 400000 + i, so each row can be found in the printout.
void fill(SkedResultModel& table, int rows, bool echoWidth)
{
    table.startRun(skedcalc::columnsFor(echoWidth), 1296, exampleHeader(echoWidth));
    const std::int64_t start = QDateTime(QDate(2000, 1, 5), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    for (int i = 0; i < rows; ++i) {
        SkedRow row;
        row.utcSecond = start + i * 600;
        row.azimuthA = 159;
        row.elevationA = 36;
        row.mnrDb = 12;
        row.polarisation = -45;
        row.azimuthB = 242;
        row.elevationB = 6;
        row.ghaDeg = 27;
        row.declinationDeg = -21;
        row.degradationDb = 12.3;
        row.skyTempK = 250;
        row.rangeKm = 400000 + i;
        row.dopplerHz = -1234;
        row.echoWidthHz = 1234.5;
        table.store().push_back(row);
    }
    table.publish();
}

// The widest row first, three ordinary rows after it.
void fillWidestFirst(SkedResultModel& table, bool echoWidth)
{
    table.startRun(skedcalc::columnsFor(echoWidth), 144, exampleHeader(echoWidth));
    table.store().push_back(qxtest::widestSkedRow(false));
    SkedResultModel ordinary;
    fill(ordinary, 3, echoWidth);
    for (const SkedRow& row : ordinary.store()) {
        table.store().push_back(row);
    }
    table.publish();
}

QString pdfText(const QString& path, int page)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"),
                                                  QString::number(page), QStringLiteral("-l"),
                                                  QString::number(page), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000)) {
        return QString();
    }
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The page the printouts here go on: 36-point margins all round.
QPageLayout pdfPage(QPageSize::PageSizeId size, QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    return QPageLayout(QPageSize(size), orientation, QMarginsF(36, 36, 36, 36));
}

std::unique_ptr<QPrinter> pdfPrinter(const QString& path, QPageSize::PageSizeId size,
                                     QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageLayout(pdfPage(size, orientation));
    return printer;
}

// The rows of area that hold ink, first to last; 0 when none.
int inkHeight(const QImage& page, const QRect& area)
{
    int top = -1;
    int bottom = -1;
    for (int y = std::max(0, area.top()); y <= std::min(page.height() - 1, area.bottom()); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(page.width() - 1, area.right()); ++x) {
            if (qGray(page.pixel(x, y)) < 128) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

// The rightmost column of the page picture holding ink in the rows from
// top to bottom (all rows: the whole page); -1 where there is none.
int rightmostInk(const QImage& page, int top = 0, int bottom = -1)
{
    bottom = bottom < 0 ? page.height() - 1 : std::min(bottom, page.height() - 1);
    for (int x = page.width() - 1; x >= 0; --x) {
        for (int y = std::max(0, top); y <= bottom; ++y) {
            if (qGray(page.pixel(x, y)) < 128) {
                return x;
            }
        }
    }
    return -1;
}

}  // namespace

class SkedPrintTest : public QObject {
    Q_OBJECT
private slots:
    void figures_data();
    void figures();
    void everyRowOnce();
    void namesLine();
    void rowLine();
    void widestCellsPrintWhole_data();
    void widestCellsPrintWhole();
    void pageLinesOfAPage();
    void moonDataLineWithin_data();
    void moonDataLineWithin();
    void longCallSignsPrintOnThePage_data();
    void longCallSignsPrintOnThePage();
    void printToPdf_data();
    void printToPdf();
    void widestInkSetsTheCondensing_data();
    void widestInkSetsTheCondensing();
    void tableLinesShareOneAdvance_data();
    void tableLinesShareOneAdvance();
    void pageRange();
    void stoppedPrintKeepsItsPages_data();
    void stoppedPrintKeepsItsPages();
    void fullDiskPrintIsReported_data();
    void fullDiskPrintIsReported();
    void printToAFifoIsRefused();
    void failedPrintLeavesAFileItDidNotWrite();
};

void SkedPrintTest::figures_data()
{
    QTest::addColumn<int>("pageHeight");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("room");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<int>>("rowsOnPage");  // first row, count of the first and last page
    struct Case {
        const char* name;
        int pageHeight;
        int textHeight;
        int rows;
        bool room;
        int pages;
        QList<int> rowsOnPage;
    };
    // The worked examples at L = 60 (R = 54), and pages with no room.
    const Case cases[] = {
        {"empty list: one page", 600, 10, 0, true, 1, {0, 0, 0}},
        {"54 rows fill one page", 600, 10, 54, true, 1, {0, 54, 54}},
        {"55 rows: 54 and 1", 600, 10, 55, true, 2, {0, 54, 1}},
        {"500 rows: ten pages, 14 on the tenth", 600, 10, 500, true, 10, {0, 54, 14}},
        {"a part line is no line", 609, 10, 54, true, 1, {0, 54, 54}},
        {"seven lines: one row a page", 70, 10, 3, true, 3, {0, 1, 1}},
        {"six lines: no room", 69, 10, 3, false, 0, {}},
        {"text height 0", 600, 0, 3, false, 0, {}},
    };
    for (const Case& c : cases) {
        QTest::newRow(c.name) << c.pageHeight << c.textHeight << c.rows << c.room << c.pages << c.rowsOnPage;
    }
}

void SkedPrintTest::figures()
{
    QFETCH(int, pageHeight);
    QFETCH(int, textHeight);
    QFETCH(int, rows);
    QFETCH(bool, room);
    QFETCH(int, pages);
    QFETCH(QList<int>, rowsOnPage);
    const std::optional<PrintFigures> figures = skedcalc::printFigures(pageHeight, textHeight, rows);
    QCOMPARE(figures.has_value(), room);
    if (!room) {
        return;
    }
    QCOMPARE(figures->linesPerPage, pageHeight / textHeight);
    QCOMPARE(figures->rowsPerPage, figures->linesPerPage - 6);
    QCOMPARE(figures->pageCount, pages);
    QCOMPARE(skedcalc::pageRows(*figures, rows, 1).first, rowsOnPage[0]);
    QCOMPARE(skedcalc::pageRows(*figures, rows, 1).count, rowsOnPage[1]);
    QCOMPARE(skedcalc::pageRows(*figures, rows, pages).count, rowsOnPage[2]);
}

void SkedPrintTest::everyRowOnce()
{
    // 500 rows at L = 60: every row on exactly one page, in order; a full
    // page's footer on line 60, the last page's right after its last row.
    SkedResultModel table;
    fill(table, 500, false);
    const PrintFigures figures = *skedcalc::printFigures(600, 10, 500);
    int nextRow = 0;
    for (int page = 1; page <= figures.pageCount; ++page) {
        const std::vector<skedcalc::PrintLine> lines = skedcalc::pageLines(figures, table, exampleHeader(false), page);
        for (const skedcalc::PrintLine& line : lines) {
            if (line.line >= 6 && line.text != skedcalc::pageFooter(page, 10)) {
                QCOMPARE(line.text, skedcalc::printRowLine(table, nextRow));
                QCOMPARE(line.line, 6 + nextRow % 54);
                ++nextRow;
            }
        }
        QCOMPARE(lines.back().text, QStringLiteral("Page %1 of 10").arg(page));
        QCOMPARE(lines.back().line, page < 10 ? 60 : 6 + 14);
    }
    QCOMPARE(nextRow, 500);
}

void SkedPrintTest::namesLine()
{
    // The printout's own literals, with the date column one wider (a Wednesday's
    // date and a blank): 98 and 112 characters.
    const QString shortForm = QStringLiteral(
        "Date                 UTC   AZ   EL   MNR   POL  AZDX ELDX GHA  DEC  DGR    TSky    Rge Km  Doppler");
    QCOMPARE(shortForm.size(), 98);
    QCOMPARE(skedcalc::printNamesLine(false), shortForm);
    QCOMPARE(skedcalc::printNamesLine(true), shortForm + QStringLiteral("    Echo Width"));
    QCOMPARE(skedcalc::printNamesLine(true).size(), 112);
}

void SkedPrintTest::rowLine()
{
    SkedResultModel table;
    fill(table, 1, true);
    // A Wednesday's 20 characters of date stand a blank apart from the
    // time; every column is as wide as its widest text and a blank (the
    // printout's fixed widths where they hold it): the echo width "9999.00 Hz" needs
    // 11, so "1234.50 Hz" prints whole.
    const QString expected = QStringLiteral("2000-01-05 Wednesday "
                                            "00:00 "
                                            "159° "
                                            "+36° "
                                            "12 dB "
                                            "-45° "
                                            "242° "
                                            "+6°  "
                                            "27°  "
                                            "-21° "
                                            "12.3dB "
                                            "250°K   "
                                            "400000 "
                                            "-1234 Hz    "
                                            "1234.50 Hz ");
    QCOMPARE(skedcalc::printRowLine(table, 0), expected);
    QCOMPARE(expected.size(), 113);
    // A 14-column list: the echo width's place stays blank.
    SkedResultModel narrow;
    fill(narrow, 1, false);
    QCOMPARE(skedcalc::printRowLine(narrow, 0), expected.left(102) + QString(11, QLatin1Char(' ')));
}

// Every cell at its widest prints whole, a blank before the next one, and
// so does every heading word. Source: the widest values of each column's
// range (a Wednesday, +90°, 406720 km, 47 GHz Doppler, 50 MHz sky
// temperature), by hand.
void SkedPrintTest::widestCellsPrintWhole_data()
{
    QTest::addColumn<bool>("sun");
    QTest::addColumn<int>("bandMHz");
    QTest::newRow("sky temperature, echo width in hundredths") << false << 144;
    QTest::newRow("SUN!, whole-hertz echo width") << true << 10368;
}

void SkedPrintTest::widestCellsPrintWhole()
{
    QFETCH(bool, sun);
    QFETCH(int, bandMHz);
    const SkedRow row = qxtest::widestSkedRow(sun);
    SkedResultModel table;
    table.startRun(skedcalc::kColumnsWithEchoWidth, bandMHz, exampleHeader(true));
    table.store().push_back(row);
    table.publish();
    const QString line = skedcalc::printRowLine(table, 0);
    int from = 0;
    for (int c = 0; c < skedcalc::kColumnsWithEchoWidth; ++c) {
        const QString cell = table.cell(0, c);
        const int at = int(line.indexOf(cell, from));
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("column %1 \"%2\" in \"%3\"").arg(c).arg(cell, line)));
        QVERIFY2(at + cell.size() < line.size() && line.at(at + cell.size()) == QLatin1Char(' '),
                 qPrintable(QStringLiteral("column %1 runs into the next: \"%2\"").arg(c).arg(line)));
        from = at + int(cell.size()) + 1;
    }
    QVERIFY(line.startsWith(QStringLiteral("2000-01-05 Wednesday 00:00 ")));
    const QString names = skedcalc::printNamesLine(true);
    from = 0;
    for (const char* word : {"Date", "UTC", "AZ", "EL", "MNR", "POL", "AZDX", "ELDX", "GHA", "DEC", "DGR", "TSky",
                             "Rge Km", "Doppler", "Echo Width"}) {
        const int at = int(names.indexOf(QLatin1String(word), from));
        QVERIFY(at >= from);
        QVERIFY(at == 0 || names.at(at - 1) == QLatin1Char(' '));
        from = at + int(std::strlen(word));
    }
}

void SkedPrintTest::pageLinesOfAPage()
{
    // An empty list: title, "Moon Data for", the column names and the footer
    // "Page 1 of 1" on line 6.
    SkedResultModel table;
    fill(table, 0, false);
    const PrintFigures figures = *skedcalc::printFigures(600, 10, 0);
    const std::vector<skedcalc::PrintLine> lines = skedcalc::pageLines(figures, table, exampleHeader(false), 1);
    QCOMPARE(int(lines.size()), 4);
    QCOMPARE(lines[0].line, 1);
    QCOMPARE(lines[0].text, QStringLiteral("Quorvane X 1.0.0"));
    QCOMPARE(lines[1].line, 2);
    QCOMPARE(lines[1].text,
             QStringLiteral("Moon Data for K2XX in Locator FN20 on 144 MHz with G4YY in Locator IO91"));
    QCOMPARE(lines[2].line, 4);
    QVERIFY(lines[2].table);
    QCOMPARE(lines[3].line, 6);
    QCOMPARE(lines[3].text, QStringLiteral("Page 1 of 1"));
    QVERIFY(!lines[3].table);
}

// The "Moon Data for" line on a page that holds `columns` characters (the
// test's own measure: a character a code unit). Source: the line's words by
// hand. "Moon Data for ", " in Locator ", "FN20", " on ", "144 MHz",
// " with ", " in Locator ", "IO91" take 63 characters; on a 100-character
// page two long call signs share 37, 18 each ("…" one of them); beside
// "G4YY" one takes 33. A locator typed long shares with the calls: 41 for
// three, 13 each. A letter with its ring (two code units) is never parted:
// 16 of them and "…" take 33.
void SkedPrintTest::moonDataLineWithin_data()
{
    QTest::addColumn<SkedHeader>("header");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("expected");
    const QString ellipsis(QChar(0x2026));
    const auto header = [](const QString& aCall, const QString& aLocator, const QString& bCall) {
        return SkedHeader{aCall, aLocator, QStringLiteral("144 MHz"), bCall, QStringLiteral("IO91"), false};
    };
    const auto line = [](const QString& aCall, const QString& aLocator, const QString& bCall) {
        return QStringLiteral("Moon Data for %1 in Locator %2 on 144 MHz with %3 in Locator IO91")
            .arg(aCall, aLocator, bCall);
    };
    const QString longW(255, QLatin1Char('W'));
    const QString longQ(255, QLatin1Char('Q'));
    const QString longM(255, QLatin1Char('M'));
    const QString ringed = qxtest::longText(QStringLiteral("A\u030A"), 255);
    const struct {
        const char* name;
        SkedHeader header;
        int columns;
        QString expected;
    } cases[] = {
        {"fits whole", exampleHeader(false), 100,
         QStringLiteral("Moon Data for K2XX in Locator FN20 on 144 MHz with G4YY in Locator IO91")},
        {"fits whole to the last character", exampleHeader(false), 71,
         QStringLiteral("Moon Data for K2XX in Locator FN20 on 144 MHz with G4YY in Locator IO91")},
        {"two long call signs share the room", header(longW, QStringLiteral("FN20"), longQ), 100,
         line(QString(17, QLatin1Char('W')) + ellipsis, QStringLiteral("FN20"), QString(17, QLatin1Char('Q')) + ellipsis)},
        {"one long call sign beside a short one", header(longW, QStringLiteral("FN20"), QStringLiteral("G4YY")), 100,
         line(QString(32, QLatin1Char('W')) + ellipsis, QStringLiteral("FN20"), QStringLiteral("G4YY"))},
        {"a long locator is cut with the calls", header(longW, longM, longQ), 100,
         line(QString(12, QLatin1Char('W')) + ellipsis, QString(12, QLatin1Char('M')) + ellipsis,
              QString(12, QLatin1Char('Q')) + ellipsis)},
        {"letters with combining marks stay whole", header(ringed, QStringLiteral("FN20"), QStringLiteral("G4YY")),
         100, line(ringed.left(32) + ellipsis, QStringLiteral("FN20"), QStringLiteral("G4YY"))},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.header << c.columns << c.expected;
    }
}

void SkedPrintTest::moonDataLineWithin()
{
    QFETCH(SkedHeader, header);
    QFETCH(int, columns);
    QFETCH(QString, expected);
    const skedcalc::LineFits fits = [columns](const QString& line) { return line.size() <= columns; };
    QCOMPARE(skedcalc::moonDataLineWithin(header, fits), expected);
    // The page's lines carry it as its second line.
    SkedResultModel table;
    fill(table, 0, false);
    const PrintFigures figures = *skedcalc::printFigures(600, 10, 0);
    QCOMPARE(skedcalc::pageLines(figures, table, header, 1, fits).at(1).text, expected);
}

// Call signs of 255 bytes printed on a page: the "Moon Data for" line keeps
// its locators and band whole, each call sign a start of itself ended by
// "…", and its ink ends within the printable width. Read back from the PDF.
void SkedPrintTest::longCallSignsPrintOnThePage_data()
{
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("A4, wide letters") << int(QPageSize::A4) << QStringLiteral("QX9WWW/");
    QTest::newRow("A5, wide letters") << int(QPageSize::A5) << QStringLiteral("QX9WWW/");
    QTest::newRow("A4, two-byte letters") << int(QPageSize::A4) << QStringLiteral("ÅÖÜ");
}

void SkedPrintTest::longCallSignsPrintOnThePage()
{
    QFETCH(int, pageSize);
    QFETCH(QString, pattern);
    const QString aCall = qxtest::longText(pattern, 255);
    const QString bCall = qxtest::longText(QStringLiteral("G4") + pattern, 255);
    const SkedHeader header{aCall, QStringLiteral("FN20aa"), QStringLiteral("144 MHz"), bCall,
                            QStringLiteral("IO91wm"), false};
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("long.pdf"));
    SkedResultModel table;
    fill(table, 3, false);
    std::unique_ptr<QPrinter> printer = pdfPrinter(path, QPageSize::PageSizeId(pageSize));
    const std::optional<PrintFigures> figures = skedcalc::printFiguresFor(*printer, table.rowCount());
    QVERIFY(figures.has_value());
    const double pointsPerDevice = 72.0 / printer->resolution();
    QCOMPARE(int(skedcalc::printSked(*printer, *figures, table, header).end), int(skedcalc::PrintEnd::Printed));
    printer.reset();

    const QString text = pdfText(path, 1);
    const QRegularExpression moonData(QStringLiteral("Moon Data for (\\S+)\u2026 in Locator FN20aa on 144 MHz with "
                                                     "(\\S+)\u2026 in Locator IO91wm\\s*$"),
                                      QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = moonData.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text.left(2000)));
    QVERIFY(match.captured(1).size() > 4 && aCall.startsWith(match.captured(1)));
    QVERIFY(match.captured(2).size() > 4 && bCall.startsWith(match.captured(2)));
    QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));

    // Line 2's ink, from half a line above its baseline to a third below,
    // ends within the printable width.
    constexpr int kPixelsPerPoint = 2;
    const QRectF printable = pdfPage(QPageSize::PageSizeId(pageSize)).paintRect(QPageLayout::Point);
    const double lineHeight = figures->textHeight * pointsPerDevice;
    const QImage page = qxtest::renderPdfPage(path, 1, 72 * kPixelsPerPoint);
    QVERIFY(!page.isNull());
    const int top = qFloor((printable.top() + 1.5 * lineHeight) * kPixelsPerPoint);
    const int bottom = qCeil((printable.top() + 2.3 * lineHeight) * kPixelsPerPoint);
    const int rightmost = rightmostInk(page, top, bottom);
    QVERIFY(rightmost >= 0);
    QVERIFY2((rightmost + 1) <= qCeil(printable.right() * kPixelsPerPoint) + 1,
             qPrintable(QStringLiteral("ink to %1 pt, printable to %2 pt")
                            .arg(double(rightmost + 1) / kPixelsPerPoint)
                            .arg(printable.right())));
}

void SkedPrintTest::printToPdf_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<bool>("echoWidth");
    QTest::newRow("empty list on A4") << 0 << int(QPageSize::A4) << false;
    QTest::newRow("150 rows on A4, Echo Width") << 150 << int(QPageSize::A4) << true;
    QTest::newRow("80 rows on A5: lines condensed to fit") << 80 << int(QPageSize::A5) << true;
}

void SkedPrintTest::printToPdf()
{
    QFETCH(int, rows);
    QFETCH(int, pageSize);
    QFETCH(bool, echoWidth);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sked.pdf"));
    SkedResultModel table;
    fill(table, rows, echoWidth);
    std::unique_ptr<QPrinter> printer = pdfPrinter(path, QPageSize::PageSizeId(pageSize));
    const std::optional<PrintFigures> figures = skedcalc::printFiguresFor(*printer, rows);
    QVERIFY(figures.has_value());
    QCOMPARE(int(skedcalc::printSked(*printer, *figures, table, exampleHeader(echoWidth)).end),
             int(skedcalc::PrintEnd::Printed));
    printer.reset();  // the job ends

    const qxtest::PdfInfo info = qxtest::readPdfInfo(path);
    QVERIFY(info.read);
    QCOMPARE(info.pages, figures->pageCount);
    std::set<int> printedRanges;
    const QRectF printable = pdfPage(QPageSize::PageSizeId(pageSize)).paintRect(QPageLayout::Point);
    for (int page = 1; page <= info.pages; ++page) {
        const QString text = pdfText(path, page);
        QVERIFY(text.contains(QStringLiteral("Quorvane X 1.0.0")));
        QVERIFY(text.contains(QStringLiteral("Moon Data for K2XX in Locator FN20 on 144 MHz with G4YY in Locator IO91")));
        QVERIFY(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(info.pages)));
        QCOMPARE(text.contains(QStringLiteral("Echo Width")), echoWidth);
        const QRegularExpression range(QStringLiteral("4(\\d{5}) "));
        for (auto it = range.globalMatch(text); it.hasNext();) {
            printedRanges.insert(it.next().captured(1).toInt());
        }
        // Nothing beyond the printable width: the ink ends within it.
        const QImage picture = qxtest::renderPdfPage(path, page);
        QVERIFY(!picture.isNull());
        QVERIFY2(rightmostInk(picture) <= qCeil(printable.right()) + 1,
                 qPrintable(QStringLiteral("ink to %1, printable to %2").arg(rightmostInk(picture)).arg(printable.right())));
    }
    // The rows print at 9 points however narrow the page: the first row's
    // "2000" stands as tall as Qt's own metrics give a 9-point fixed-pitch
    // font's "2000" (7.7 points, a size that fits 113 characters on A4,
    // would stand 15% lower). Read back at 4 pixels to the point.
    if (rows > 0) {
        constexpr int kPixelsPerPoint = 4;
        std::unique_ptr<QPrinter> measure = pdfPrinter(folder.filePath(QStringLiteral("m.pdf")), QPageSize::A4);
        const double pointsPerDevice = 72.0 / measure->resolution();
        const double digits = QFontMetricsF(skedcalc::printFont(9.0), measure.get()).tightBoundingRect(QStringLiteral("2000")).height()
                              * pointsPerDevice * kPixelsPerPoint;
        const double baseline = (36.0 + skedcalc::kPrintFirstRowLine * figures->textHeight * pointsPerDevice) * kPixelsPerPoint;
        const QRect firstDigits(36 * kPixelsPerPoint, qFloor(baseline - 2.0 * digits), 12 * kPixelsPerPoint,
                                qCeil(2.0 * digits));
        const int measured = inkHeight(qxtest::renderPdfPage(path, 1, 72 * kPixelsPerPoint), firstDigits);
        QVERIFY2(measured >= 0.93 * digits,
                 qPrintable(QStringLiteral("digits %1 px tall, 9 points give %2").arg(measured).arg(digits)));
    }
    // Every row printed, once each.
    QCOMPARE(int(printedRanges.size()), rows);
    if (rows > 0) {
        QCOMPARE(*printedRanges.begin(), 0);
        QCOMPARE(*printedRanges.rbegin(), rows - 1);
    }
}

// The table is condensed only as far as the ink of the page's widest line
// needs, never further: the blanks that close a row without Echo Width
// print nothing. The widest row's ink ends within the printable width and,
// where the line at 9 points is wider, reaches within a few percent of it;
// where it fits, nothing is condensed and the ink ends where 9 points put it.
// Source: the widest line's characters by hand. Without Echo Width the
// columns 21, 6, 5, 5, 6, 5, 5, 5, 5, 5, 7, 8 and 7 wide put the Doppler at
// 90 and "+999999 Hz" ends the ink at 100 (the column names end at 98);
// with it, the column names and "9999.00 Hz" from 102 both end at 112.
// Page widths less the 36-point margins: A4 523 points, A5 348, A4
// landscape 770; a fixed-pitch character at 9 points is some 5.4 wide.
void SkedPrintTest::widestInkSetsTheCondensing_data()
{
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("echoWidth");
    QTest::addColumn<int>("inkCharacters");
    const struct {
        const char* name;
        QPageSize::PageSizeId pageSize;
        bool landscape;
        bool echoWidth;
        int inkCharacters;
    } cases[] = {
        {"A4 without Echo Width: condensed for 100 characters", QPageSize::A4, false, false, 100},
        {"A4 with Echo Width: condensed for 112 characters", QPageSize::A4, false, true, 112},
        {"A5 without Echo Width: condensed for 100 characters", QPageSize::A5, false, false, 100},
        {"A5 with Echo Width: condensed for 112 characters", QPageSize::A5, false, true, 112},
        {"A4 landscape without Echo Width: not condensed", QPageSize::A4, true, false, 100},
        {"A4 landscape with Echo Width: not condensed", QPageSize::A4, true, true, 112},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << int(c.pageSize) << c.landscape << c.echoWidth << c.inkCharacters;
    }
}

void SkedPrintTest::widestInkSetsTheCondensing()
{
    QFETCH(int, pageSize);
    QFETCH(bool, landscape);
    QFETCH(bool, echoWidth);
    QFETCH(int, inkCharacters);
    constexpr int kPixelsPerPoint = 2;
    constexpr double kNearEdgeShare = 0.02; // of the printable width, condensed
    constexpr double kGlyphSide = 1.0;      // points: the last letter's ink short of its advance
    constexpr double kPixel = 1.0 / kPixelsPerPoint;

    SkedResultModel table;
    fillWidestFirst(table, echoWidth);
    QCOMPARE(skedcalc::printRowLine(table, 0).trimmed().size(), inkCharacters);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("widest.pdf"));
    const QPageLayout::Orientation orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QRectF printable = pdfPage(QPageSize::PageSizeId(pageSize), orientation).paintRect(QPageLayout::Point);
    std::unique_ptr<QPrinter> printer = pdfPrinter(path, QPageSize::PageSizeId(pageSize), orientation);
    const std::optional<PrintFigures> figures = skedcalc::printFiguresFor(*printer, table.rowCount());
    QVERIFY(figures.has_value());
    const double pointsPerDevice = 72.0 / printer->resolution();
    // The widest line at 9 points, unstretched: so many characters of the
    // fixed-pitch font.
    const double natural =
        inkCharacters * QFontMetricsF(skedcalc::printFont(9.0), printer.get()).horizontalAdvance(QLatin1Char('0'))
        * pointsPerDevice;
    QCOMPARE(int(skedcalc::printSked(*printer, *figures, table, exampleHeader(echoWidth)).end),
             int(skedcalc::PrintEnd::Printed));
    printer.reset();

    // The rightmost ink of the table's lines (the column names on line 4 to
    // the last row on line 9), in points from the page's left side.
    const QImage page = qxtest::renderPdfPage(path, 1, 72 * kPixelsPerPoint);
    QVERIFY(!page.isNull());
    const double lineHeight = figures->textHeight * pointsPerDevice;
    const int top = qFloor((printable.top() + 3.0 * lineHeight) * kPixelsPerPoint);
    const int bottom =
        qCeil((printable.top() + (skedcalc::kPrintFirstRowLine + 3 + 0.2) * lineHeight) * kPixelsPerPoint);
    const int rightmost = rightmostInk(page, top, bottom);
    QVERIFY(rightmost >= 0);
    const double inkEnd = (rightmost + 1) * kPixel;
    const double printableRight = printable.right();
    const double printableWidth = printable.width();
    const QString seen = QStringLiteral("ink ends at %1 pt; printable to %2 pt, the line at 9 points to %3 pt")
                             .arg(inkEnd)
                             .arg(printableRight)
                             .arg(printable.left() + natural);
    QVERIFY2(inkEnd <= printableRight + kPixel, qPrintable(seen));
    if (natural > printableWidth) {
        QVERIFY2(inkEnd >= printableRight - kNearEdgeShare * printableWidth, qPrintable(seen));
    } else {
        QVERIFY2(inkEnd >= printable.left() + natural - kGlyphSide, qPrintable(seen));
    }
}

// The column names and the rows print in one font, condensed alike, so the
// columns stand one above the other: in a fixed-pitch line character i
// begins at the left edge plus i advances, and every table line of the page
// shares the one advance. Read back from the PDF: each word's left edge
// against its character's place in its line; one straight line through all
// of them, off by less than half a point anywhere (a line condensed on its
// own drifts from the others by several points at the Doppler column).
void SkedPrintTest::tableLinesShareOneAdvance_data()
{
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<bool>("echoWidth");
    const struct {
        const char* name;
        QPageSize::PageSizeId pageSize;
        bool echoWidth;
    } cases[] = {
        {"A4 without Echo Width", QPageSize::A4, false},
        {"A4 with Echo Width", QPageSize::A4, true},
        {"A5 with Echo Width", QPageSize::A5, true},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << int(c.pageSize) << c.echoWidth;
    }
}

void SkedPrintTest::tableLinesShareOneAdvance()
{
    QFETCH(int, pageSize);
    QFETCH(bool, echoWidth);
    constexpr double kLargestOffset = 0.5;  // points

    SkedResultModel table;
    fillWidestFirst(table, echoWidth);  // lines of unlike ink

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("columns.pdf"));
    std::unique_ptr<QPrinter> printer = pdfPrinter(path, QPageSize::PageSizeId(pageSize));
    const std::optional<PrintFigures> figures = skedcalc::printFiguresFor(*printer, table.rowCount());
    QVERIFY(figures.has_value());
    const double lineHeight = figures->textHeight * 72.0 / printer->resolution();
    QCOMPARE(int(skedcalc::printSked(*printer, *figures, table, exampleHeader(echoWidth)).end),
             int(skedcalc::PrintEnd::Printed));
    printer.reset();
    const QRectF printable = pdfPage(QPageSize::PageSizeId(pageSize)).paintRect(QPageLayout::Point);
    const QList<qxtest::PdfWord> words = qxtest::readPdfWords(path, 1);
    QVERIFY(!words.isEmpty());

    // Each word of a table line: its character's place in the line, its left edge.
    struct Start {
        int line;
        QString word;
        int character;
        double left;
    };
    std::vector<Start> starts;
    int tableLines = 0;
    for (const skedcalc::PrintLine& line : skedcalc::pageLines(*figures, table, exampleHeader(echoWidth), 1)) {
        if (!line.table) {
            continue;
        }
        ++tableLines;
        const double baseline = printable.top() + line.line * lineHeight;
        qsizetype from = 0;
        int found = 0;
        for (const qxtest::PdfWord& word : words) {
            if (word.box.top() > baseline || word.box.bottom() < baseline - 1.0) {
                continue;  // another line's
            }
            const qsizetype at = line.text.indexOf(word.text, from);
            QVERIFY2(at >= 0, qPrintable(QStringLiteral("\"%1\" is not on line %2: %3").arg(word.text).arg(line.line).arg(line.text)));
            starts.push_back({line.line, word.text, int(at), word.box.left()});
            from = at + word.text.size();
            ++found;
        }
        QVERIFY2(found >= 2, qPrintable(QStringLiteral("line %1 read back with %2 words").arg(line.line).arg(found)));
    }
    QCOMPARE(tableLines, 1 + table.rowCount());

    // The straight line through all of them (least squares), and the word farthest off it.
    double n = 0.0, sumI = 0.0, sumX = 0.0, sumII = 0.0, sumIX = 0.0;
    for (const Start& start : starts) {
        n += 1.0;
        sumI += start.character;
        sumX += start.left;
        sumII += double(start.character) * start.character;
        sumIX += start.character * start.left;
    }
    const double advance = (n * sumIX - sumI * sumX) / (n * sumII - sumI * sumI);
    const double left = (sumX - advance * sumI) / n;
    const Start* farthest = &starts.front();
    for (const Start& start : starts) {
        if (std::abs(start.left - (left + advance * start.character))
            > std::abs(farthest->left - (left + advance * farthest->character))) {
            farthest = &start;
        }
    }
    const double offset = farthest->left - (left + advance * farthest->character);
    QVERIFY2(std::abs(offset) < kLargestOffset,
             qPrintable(QStringLiteral("\"%1\" on line %2 (character %3) begins at %4 pt, %5 pt off the advance "
                                       "%6 pt the table's lines share")
                            .arg(farthest->word)
                            .arg(farthest->line)
                            .arg(farthest->character)
                            .arg(farthest->left)
                            .arg(offset)
                            .arg(advance)));
    // The table begins at the printable area's left edge.
    QVERIFY2(std::abs(left - printable.left()) < kLargestOffset, qPrintable(QString::number(left)));
}

void SkedPrintTest::pageRange()
{
    // The dialog's range is honoured; each page keeps its own "Page n of m".
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("range.pdf"));
    SkedResultModel table;
    fill(table, 200, false);
    std::unique_ptr<QPrinter> printer = pdfPrinter(path, QPageSize::A4);
    const std::optional<PrintFigures> figures = skedcalc::printFiguresFor(*printer, 200);
    QVERIFY(figures.has_value());
    QVERIFY(figures->pageCount >= 3);
    printer->setFromTo(2, 3);
    QCOMPARE(int(skedcalc::printSked(*printer, *figures, table, exampleHeader(false)).end),
             int(skedcalc::PrintEnd::Printed));
    printer.reset();
    QCOMPARE(qxtest::readPdfInfo(path).pages, 2);
    QVERIFY(pdfText(path, 1).contains(QStringLiteral("Page 2 of %1").arg(figures->pageCount)));
    QVERIFY(pdfText(path, 2).contains(QStringLiteral("Page 3 of %1").arg(figures->pageCount)));
    // A range beyond the last page prints nothing and starts no job.
    const QString beyond = folder.filePath(QStringLiteral("beyond.pdf"));
    std::unique_ptr<QPrinter> second = pdfPrinter(beyond, QPageSize::A4);
    second->setFromTo(figures->pageCount + 1, figures->pageCount + 2);
    const skedcalc::PrintOutcome beyondOutcome = skedcalc::printSked(*second, *figures, table, exampleHeader(false));
    QCOMPARE(int(beyondOutcome.end), int(skedcalc::PrintEnd::NotPrinted));
    QCOMPARE(beyondOutcome.message, QStringLiteral("The chosen pages hold no rows of this sked."));
    second.reset();
    QVERIFY(!QFileInfo::exists(beyond));
}

// Stopped after a page (Esc): the pages printed so far make a whole PDF.
void SkedPrintTest::stoppedPrintKeepsItsPages_data()
{
    QTest::addColumn<int>("stopAfter");
    QTest::addColumn<QString>("message");
    QTest::newRow("after the first page") << 1 << QStringLiteral("Printing was stopped: the page printed so far is kept.");
    QTest::newRow("after the third page")
        << 3 << QStringLiteral("Printing was stopped: the 3 pages printed so far are kept.");
}

void SkedPrintTest::stoppedPrintKeepsItsPages()
{
    QFETCH(int, stopAfter);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("stopped.pdf"));
    SkedResultModel table;
    fill(table, 400, false);
    std::unique_ptr<QPrinter> printer = pdfPrinter(path, QPageSize::A4);
    const std::optional<PrintFigures> figures = skedcalc::printFiguresFor(*printer, 400);
    QVERIFY(figures.has_value());
    QVERIFY(figures->pageCount > stopAfter + 1);
    int asked = 0;
    const skedcalc::PrintOutcome outcome = skedcalc::printSked(
        *printer, *figures, table, exampleHeader(false), [&asked, stopAfter] { return ++asked == stopAfter; });
    printer.reset();
    QCOMPARE(int(outcome.end), int(skedcalc::PrintEnd::Stopped));
    QCOMPARE(outcome.pagesPrinted, stopAfter);
    QCOMPARE(skedcalc::printStoppedText(outcome.pagesPrinted), message);
    QVERIFY(qx::isWholePdf(path));
    QCOMPARE(qxtest::readPdfInfo(path).pages, stopAfter);
    QVERIFY(pdfText(path, stopAfter).contains(QStringLiteral("Page %1 of %2").arg(stopAfter).arg(figures->pageCount)));
}

// A print onto a full disk says so, naming the file and the system's reason,
// and leaves no cut-off file behind: whether a new page fails first or only
// the end of the job.
void SkedPrintTest::fullDiskPrintIsReported_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("many pages") << 2000;
    QTest::newRow("one page") << 10;
}

void SkedPrintTest::fullDiskPrintIsReported()
{
    QFETCH(int, rows);
    qxtest::SmallFileSystem disk(64 * 1024);
    if (!disk.mounted()) {
        QSKIP("no small file system can be mounted here (needs root)");
    }
    disk.fill(QStringLiteral("filler"), 8 * 1024);
    const QString path = disk.filePath(QStringLiteral("sked.pdf"));
    SkedResultModel table;
    fill(table, rows, true);
    std::unique_ptr<QPrinter> printer = pdfPrinter(path, QPageSize::A4);
    const std::optional<PrintFigures> figures = skedcalc::printFiguresFor(*printer, rows);
    QVERIFY(figures.has_value());
    const skedcalc::PrintOutcome outcome = skedcalc::printSked(*printer, *figures, table, exampleHeader(true));
    printer.reset();
    QCOMPARE(int(outcome.end), int(skedcalc::PrintEnd::Failed));
    QCOMPARE(outcome.message, QStringLiteral("The printout \"%1\" could not be written: No space left on device.").arg(path));
    QCOMPARE(disk.entries(), QStringList{"filler"});
}

// A FIFO chosen as the PDF file is refused before the job opens it, with
// a message naming it: the print neither waits for a reader nor feeds one,
// and the FIFO stays.
void SkedPrintTest::printToAFifoIsRefused()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fifo.pdf"));
    qxtest::FifoWatchdog fifo(path, 5000, qxtest::FifoWatchdog::Rescue::Writers);
    QVERIFY(fifo.made());
    SkedResultModel table;
    fill(table, 10, false);
    std::unique_ptr<QPrinter> printer = pdfPrinter(path, QPageSize::A4);
    const std::optional<PrintFigures> figures = skedcalc::printFiguresFor(*printer, 10);
    QVERIFY(figures.has_value());
    const skedcalc::PrintOutcome outcome = skedcalc::printSked(*printer, *figures, table, exampleHeader(false));
    printer.reset();
    QVERIFY2(!fifo.rescued(), "the print wrote into the FIFO");
    QCOMPARE(int(outcome.end), int(skedcalc::PrintEnd::NotPrinted));
    QCOMPARE(outcome.message, qxtest::fifoOutputRefusal(path));
    QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
}

// The chosen folder removed while the sked prints and made again holding
// another print.pdf: the job, which cannot be whole there, fails and says
// so, but leaves that other file as it is.
void SkedPrintTest::failedPrintLeavesAFileItDidNotWrite()
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("chosen"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/print.pdf");
    const QByteArray other = "another file, not a printout\n";
    SkedResultModel table;
    fill(table, 400, false);
    std::unique_ptr<QPrinter> printer = pdfPrinter(path, QPageSize::A4);
    const std::optional<PrintFigures> figures = skedcalc::printFiguresFor(*printer, 400);
    QVERIFY(figures.has_value());
    QVERIFY(figures->pageCount >= 2);
    bool swapped = false;
    const skedcalc::PrintOutcome outcome =
        skedcalc::printSked(*printer, *figures, table, exampleHeader(false), [&] {
            if (!swapped) {  // after the first page
                swapped = QDir(folder).removeRecursively() && QDir().mkpath(folder);
                QFile file(path);
                swapped = swapped && file.open(QIODevice::WriteOnly) && file.write(other) == other.size();
            }
            return false;
        });
    printer.reset();
    QVERIFY(swapped);
    QCOMPARE(int(outcome.end), int(skedcalc::PrintEnd::Failed));
    QCOMPARE(outcome.message,
             QStringLiteral("The printout \"%1\" could not be written: the file it wrote was moved or removed meanwhile. "
                            "The file now at that place is not the one the printout wrote: it was left as it is.")
                 .arg(path));
    QFile left(path);
    QVERIFY(left.open(QIODevice::ReadOnly));
    QCOMPARE(left.readAll(), other);
}

QTEST_MAIN(SkedPrintTest)
#include "tst_skedprint.moc"
