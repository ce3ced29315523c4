#pragma once
// The sked as text: the clipboard copy of selected rows, the two export
// files written a piece at a time, and the dragged text.
//
// Every line ends with "\n"; files are UTF-8. The texts open with the sked
// header (not the copy):
//   Quorvane X 1.0.0
//   Moon Data for K2XX in Locator FN20 on 144 MHz with G4YY in Locator IO91
//   Date<Tab>UTC<Tab>AZ<Tab>...<Tab>Doppler[<Tab>Echo Width]
// The header's texts and whether it names "Echo Width" come from the
// SkedHeader handed in: the one kept with the rows, so the header describes
// the rows beneath it.
//
//   copy          selected rows, each cell followed by the separator ("," or
//                 Tab), each row ended by "\n"; no header
//   Export All    header, then every row: each cell followed by a Tab, "\n"
//   Export Spread header (names "Date", "UTC", "Spreading Width(Hz)"), then
//                 every row: date, Tab, time, Tab, the echo width's figure
//                 (cell 14 up to its first blank; empty without it), "\n"
//   plain drag    the Export All form of the selected rows, less the last
//                 character: it ends with the last row's Tab
//   spread drag   the Export Spread form of the selected rows, its third name
//                 "Spreading", whole

#include <QChar>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "SkedRow.h"

namespace skedcalc {

class SkedResultModel;

// A run of selected rows, first to last inclusive.
struct RowSpan {
    int first;
    int last;
};
// Selected rows in list order, spans neither overlapping nor touching.
using RowSelection = std::vector<RowSpan>;

// The line end of every sked text.
inline const QString kLineEnd = QStringLiteral("\n");

QString titleLine();
QString moonDataLine(const SkedHeader& header);
// The Tab-joined column names of the full table, "Echo Width" fifteenth when asked.
QString fullNamesLine(bool echoWidth);
QString spreadNamesLine();
QString dragSpreadNamesLine();

// One row line in the Export All form and in the Export Spread form, each
// with its line end.
QString fullRowLine(const SkedResultModel& table, int row);
QString spreadRowLine(const SkedResultModel& table, int row);

// The separator of a copy by the setting "skd80": true ",", false Tab.
QChar copySeparator(bool skd80);

// The copy of the selected rows, asking stopRequested (when given) after
// every row; nothing once it answers true.
std::optional<QString> copyText(const SkedResultModel& table, const RowSelection& selected, QChar separator,
                                const StopCheck& stopRequested = {});
// The drag's text runs eachRow (when given) after every row line, so a long
// selection can let the event loop run while its text is made. spread: the
// drag began with Alt or Shift held.
using EachRow = std::function<void()>;
QString dragText(const SkedResultModel& table, const SkedHeader& header, const RowSelection& selected,
                 bool spread, const EachRow& eachRow = {});

// An export (Export All, or Export Spread when spread) written into path
// while it is made, as UTF-8, a piece of at most kExportPieceBytes at a
// time, so the memory it takes does not grow with the table. stopRequested
// (when given) is asked after every row; true ends the export with nothing
// written. Whole or not at all: when it is stopped or a write fails, an old
// file stays as it was and no temporary file is left; a failure's message
// names the file and the system's reason ("No space left on device").
constexpr qsizetype kExportPieceBytes = 64 * 1024;
enum class ExportEnd { Saved, Stopped, Failed };
struct ExportOutcome {
    ExportEnd end = ExportEnd::Saved;
    QString message;  // Failed: what to show
};
// What a stopped export says.
QString exportStoppedText(const QString& path);
ExportOutcome exportTextFile(const QString& path, const SkedResultModel& table, const SkedHeader& header,
                             bool spread, const StopCheck& stopRequested = {});

}  // namespace skedcalc
