#include "SkedText.h"

#include <QDir>
#include <QSaveFile>

#include <iterator>

#include "QuorvaneVersion.h"
#include "SkedCells.h"
#include "SkedResultModel.h"

namespace skedcalc {

namespace {

// The column names of the text files, which differ from the list's headings.
constexpr const char* kFullNames[] = {
    "Date", "UTC", "AZ", "EL", "MNR", "POL", "AZDX", "ELDX", "GHA", "DEC", "DGR", "TSky", "Rge Km", "Doppler",
    "Echo Width",
};
static_assert(std::size(kFullNames) == kColumnsWithEchoWidth, "one name per column");

const QChar kTab = QLatin1Char('\t');

// The echo width's figure: cell 14 up to its first blank (all of it without one).
QString echoWidthFigure(const SkedResultModel& table, int row)
{
    const QString cell = table.cell(row, kEchoWidthColumn);
    const qsizetype blank = cell.indexOf(QLatin1Char(' '));
    return blank < 0 ? cell : cell.left(blank);
}

void passRow(const EachRow& eachRow)
{
    if (eachRow) {
        eachRow();
    }
}

QString headerText(const SkedHeader& header, const QString& namesLine)
{
    return titleLine() + kLineEnd + moonDataLine(header) + kLineEnd + namesLine + kLineEnd;
}

}  // namespace

QString titleLine()
{
    return QStringLiteral("Quorvane X ") + QString::fromLatin1(qx::build::kVersionText);
}

QString moonDataLine(const SkedHeader& header)
{
    return QStringLiteral("Moon Data for ") + header.aCallsign + QStringLiteral(" in Locator ") + header.aLocator
           + QStringLiteral(" on ") + header.band + QStringLiteral(" with ") + header.bCallsign
           + QStringLiteral(" in Locator ") + header.bLocator;
}

QString fullNamesLine(bool echoWidth)
{
    QString line;
    const int names = columnsFor(echoWidth);
    for (int i = 0; i < names; ++i) {
        if (i > 0) {
            line += kTab;
        }
        line += QString::fromLatin1(kFullNames[i]);
    }
    return line;
}

QString spreadNamesLine()
{
    return QStringLiteral("Date\tUTC\tSpreading Width(Hz)");
}

QString dragSpreadNamesLine()
{
    return QStringLiteral("Date\tUTC\tSpreading");
}

QString fullRowLine(const SkedResultModel& table, int row)
{
    QString line;
    const int columns = table.columnCount();
    for (int column = 0; column < columns; ++column) {
        line += table.cell(row, column);
        line += kTab;
    }
    return line + kLineEnd;
}

QString spreadRowLine(const SkedResultModel& table, int row)
{
    return table.cell(row, kDateColumn) + kTab + table.cell(row, kUtcColumn) + kTab + echoWidthFigure(table, row)
           + kLineEnd;
}

QChar copySeparator(bool skd80)
{
    return skd80 ? QLatin1Char(',') : kTab;
}

QString copyText(const SkedResultModel& table, const RowSelection& selected, QChar separator, const EachRow& eachRow)
{
    QString text;
    const int columns = table.columnCount();
    for (const RowSpan& span : selected) {
        for (int row = span.first; row <= span.last; ++row) {
            for (int column = 0; column < columns; ++column) {
                text += table.cell(row, column);
                text += separator;
            }
            text += kLineEnd;
            passRow(eachRow);
        }
    }
    return text;
}

QString exportAllText(const SkedResultModel& table, const SkedHeader& header, const EachRow& eachRow)
{
    QString text = headerText(header, fullNamesLine(header.echoWidth));
    const int rows = table.rowCount();
    for (int row = 0; row < rows; ++row) {
        text += fullRowLine(table, row);
        passRow(eachRow);
    }
    return text;
}

QString exportSpreadText(const SkedResultModel& table, const SkedHeader& header, const EachRow& eachRow)
{
    QString text = headerText(header, spreadNamesLine());
    const int rows = table.rowCount();
    for (int row = 0; row < rows; ++row) {
        text += spreadRowLine(table, row);
        passRow(eachRow);
    }
    return text;
}

QString dragText(const SkedResultModel& table, const SkedHeader& header, const RowSelection& selected, bool spread,
                 const EachRow& eachRow)
{
    QString text = headerText(header, spread ? dragSpreadNamesLine() : fullNamesLine(header.echoWidth));
    for (const RowSpan& span : selected) {
        for (int row = span.first; row <= span.last; ++row) {
            text += spread ? spreadRowLine(table, row) : fullRowLine(table, row);
            passRow(eachRow);
        }
    }
    if (!spread) {
        text.chop(1);  // the plain drag ends with the last row's Tab
    }
    return text;
}

std::optional<QString> saveTextFile(const QString& path, const QString& text)
{
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
        return std::nullopt;
    }
    const QString reason = file.errorString();
    file.cancelWriting();
    return QStringLiteral("\"%1\" could not be saved: %2.").arg(QDir::toNativeSeparators(path), reason);
}

}  // namespace skedcalc
