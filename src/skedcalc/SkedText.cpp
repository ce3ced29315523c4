/*
 * Builds the sked's text forms from the cells a SkedResultModel shows: the clipboard copy, the
 * drag text and the two export files. The drag and export texts start with a header (title line,
 * Moon data line, names line), and every row line ends with kLineEnd. The full form puts a Tab
 * after every cell; the spread form keeps only date, time and the echo width's figure.
 * exportTextFile gathers UTF-8 into a piece, hands it to WholeFileWriter each time it reaches
 * kExportPieceBytes, and commits the file only after the last row; a stop or any failed step
 * discards it.
 */
#include "SkedText.h"

#include <QDir>

#include <iterator>

#include "FileFailure.h"
#include "RegularFile.h"
#include "ReplacementFile.h"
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
// Adding a column without adding its name here fails the build instead of letting fullNamesLine
// read past the array.
static_assert(std::size(kFullNames) == kColumnsWithEchoWidth, "one name per column");

const QChar kTab = QLatin1Char('\t');

// The echo width's figure: cell 14 up to its first blank (all of it without one).
QString echoWidthFigure(const SkedResultModel& table, int row)
{
    const QString cell = table.cell(row, kEchoWidthColumn);
    // For a cell "12 Hz" the blank is at 2 and the figure is "12"; an empty cell gives an empty
    // figure.
    const qsizetype blank = cell.indexOf(QLatin1Char(' '));
    return blank < 0 ? cell : cell.left(blank);
}

QString headerText(const SkedHeader& header, const QString& namesLine)
{
    return titleLine() + kLineEnd + moonDataLine(header) + kLineEnd + namesLine + kLineEnd;
}

// A file written whole or not at all, replacing the old one as prints do
// (ReplacementFile.h); any failure lets it go, keeping the system's reason
// (or what stands at the path) for the message.
class WholeFileWriter {
public:
    // Nothing is created on disk here; open() must come first, then write() as often as needed,
    // then commit().
    explicit WholeFileWriter(const QString& path) : path_(path), file_(path) {}
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // A false result from any step has already discarded the replacement file, so the caller only
    // reads failure() and returns.
    bool open() { return check(file_.create()); }
    bool write(const QByteArray& bytes) { return check(file_.write(bytes)); }
    bool commit()
    {
        const qx::ReplacementFile::Commit commit = file_.commit();
        // Kept before check() runs, so failure() can add the note that the old file may be
        // damaged; a Damaged commit also counts as a failure.
        damaged_ = commit == qx::ReplacementFile::Commit::Damaged;
        return check(commit == qx::ReplacementFile::Commit::Done);
    }
    void cancel() { file_.discard(); }
    QString failure() const
    {
        // A refused path names something other than a regular file, so its message replaces the
        // system's reason.
        if (file_.isRefused()) {
            return qx::nonRegularOutputText(path_);
        }
        const QString text = qx::withRefusalCause(
            QStringLiteral("\"%1\" could not be saved: %2.")
                .arg(QDir::toNativeSeparators(path_), qx::fileFailureReason(file_.errorNumber())),
            file_);
        return damaged_ ? text + QLatin1Char(' ') + qx::oldFileMayBeDamagedText() : text;
    }

private:
    bool check(bool done)
    {
        if (!done) {
            cancel();
        }
        return done;
    }

    QString path_;
    qx::ReplacementFile file_;
    bool damaged_ = false;
};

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
    // Tabs go only between names, so this line has no trailing Tab, unlike the row lines.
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
    // Every cell, the last one included, is followed by a Tab, so a full row line ends with
    // "\t\n".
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

std::optional<QString> copyText(const SkedResultModel& table, const RowSelection& selected, QChar separator,
                                const StopCheck& stopRequested)
{
    // Spans are walked in list order and each runs from first to last inclusive; a stop after any
    // row drops the whole text, so a partial copy is never returned.
    QString text;
    const int columns = table.columnCount();
    for (const RowSpan& span : selected) {
        for (int row = span.first; row <= span.last; ++row) {
            for (int column = 0; column < columns; ++column) {
                text += table.cell(row, column);
                text += separator;
            }
            text += kLineEnd;
            if (stopRequested && stopRequested()) {
                return std::nullopt;
            }
        }
    }
    return text;
}

QString dragText(const SkedResultModel& table, const SkedHeader& header, const RowSelection& selected, bool spread,
                 const EachRow& eachRow)
{
    // The names line follows the same spread choice as the rows: "Spreading" for the spread drag,
    // the full names otherwise.
    QString text = headerText(header, spread ? dragSpreadNamesLine() : fullNamesLine(header.echoWidth));
    for (const RowSpan& span : selected) {
        for (int row = span.first; row <= span.last; ++row) {
            text += spread ? spreadRowLine(table, row) : fullRowLine(table, row);
            if (eachRow) {
                eachRow();
            }
        }
    }
    if (!spread) {
        // With no row selected, this removes the names line's "\n" instead.
        text.chop(1);  // the plain drag ends with the last row's Tab
    }
    return text;
}

QString exportStoppedText(const QString& path)
{
    return QStringLiteral("The export was stopped: nothing was written to \"%1\".").arg(QDir::toNativeSeparators(path));
}

ExportOutcome exportTextFile(const QString& path, const SkedResultModel& table, const SkedHeader& header,
                             bool spread, const StopCheck& stopRequested)
{
    WholeFileWriter file(path);
    if (!file.open()) {
        return {ExportEnd::Failed, file.failure()};
    }
    // The header rides in the first piece, so it reaches the file with the first flush or with the
    // final write.
    QByteArray piece = headerText(header, spread ? spreadNamesLine() : fullNamesLine(header.echoWidth)).toUtf8();
    const int rows = table.rowCount();
    for (int row = 0; row < rows; ++row) {
        piece += (spread ? spreadRowLine(table, row) : fullRowLine(table, row)).toUtf8();
        // At 65536 bytes or more the piece is written and emptied; a small table reaches the file
        // only through the final write.
        if (piece.size() >= kExportPieceBytes) {
            if (!file.write(piece)) {
                return {ExportEnd::Failed, file.failure()};
            }
            piece.clear();
        }
        // Asked after the row and any flush; cancel discards what was already written, so an old
        // file at the path stays as it was.
        if (stopRequested && stopRequested()) {
            file.cancel();
            return {ExportEnd::Stopped, QString()};
        }
    }
    // The last write may be of an empty piece; with no rows the file holds just the header.
    if (!file.write(piece) || !file.commit()) {
        return {ExportEnd::Failed, file.failure()};
    }
    return {ExportEnd::Saved, QString()};
}

}  // namespace skedcalc
