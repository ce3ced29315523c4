// The sked as text: the clipboard copy, the Export All and Export Spread
// files as they are written on disk, and the plain and the spread drag.
#include <QtTest>

#include <QFileInfo>
#include <QTemporaryDir>

#include "SkedCells.h"
#include "SkedExample.h"
#include "SkedResultModel.h"
#include "PlainUserRights.h"
#include "RefusedCalls.h"
#include "SelfInChild.h"
#include "SkedText.h"
#include "SmallFileSystem.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

using skedcalc::RowSelection;
using skedcalc::SkedHeader;
using skedcalc::SkedResultModel;
using skedcalc::SkedRow;

using skedtest::exampleHeader;

namespace {

// Rows every 30 minutes from 2000-01-01 08:00 UTC; row i's figures grow with i.
void fill(SkedResultModel& table, int rows, bool echoWidth, std::int32_t band = 144)
{
    table.startRun(skedcalc::columnsFor(echoWidth), band, exampleHeader(echoWidth));
    const std::int64_t eight = QDateTime(QDate(2000, 1, 1), QTime(8, 0), Qt::UTC).toSecsSinceEpoch();
    for (int i = 0; i < rows; ++i) {
        SkedRow row;
        row.utcSecond = eight + i * 1800;
        row.azimuthA = 100 + i;
        row.elevationA = 5 + i;
        row.mnrDb = i;
        row.polarisation = -3;
        row.azimuthB = 200 + i;
        row.elevationB = 7;
        row.ghaDeg = 10;
        row.declinationDeg = 20;
        row.degradationDb = 1.2;
        row.skyTempK = 300;
        row.rangeKm = 400000 + i;
        row.dopplerHz = -50;
        row.echoWidthHz = echoWidth ? 812.5 : 0.0;
        row.sun = i == 1;
        table.store().push_back(row);
    }
    table.publish();
}

const QString kTitle = QStringLiteral("Quorvane X 1.0.0\n");
const QString kMoonData = QStringLiteral("Moon Data for K2XX in Locator FN20 on 144 MHz with G4YY in Locator IO91\n");
const QString kFullNames =
    QStringLiteral("Date\tUTC\tAZ\tEL\tMNR\tPOL\tAZDX\tELDX\tGHA\tDEC\tDGR\tTSky\tRge Km\tDoppler");
// Rows 0 to 2 of the 14-column table, each cell followed by a Tab.
const QString kRow0 = QStringLiteral(
    "2000-01-01 Saturday\t08:00\t100°\t+5°\t0 dB\t-3°\t200°\t+7°\t10°\t+20°\t1.2dB\t300°K\t400000\t-50 Hz\t\n");
const QString kRow1 = QStringLiteral(
    "2000-01-01 Saturday\t08:30\t101°\t+6°\t1 dB\t-3°\t201°\t+7°\t10°\t+20°\t1.2dB\tSUN!\t400001\t-50 Hz\t\n");
const QString kRow2 = QStringLiteral(
    "2000-01-01 Saturday\t09:00\t102°\t+7°\t2 dB\t-3°\t202°\t+7°\t10°\t+20°\t1.2dB\t300°K\t400002\t-50 Hz\t\n");

// The bytes of an export written into a fresh folder.
QByteArray exported(const SkedResultModel& table, const SkedHeader& header, bool spread)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("export.txt"));
    if (skedcalc::exportTextFile(path, table, header, spread).end != skedcalc::ExportEnd::Saved) {
        return QByteArray("(not saved)");
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not read)");
}

// An old export at path, for a save that must leave it whole.
bool writeOldFile(const QString& path)
{
    QFile old(path);
    return old.open(QIODevice::WriteOnly) && old.write("old sked\n") == 9;
}

// Where an export over an old file fails in a folder that takes no new
// file (the old file is overwritten in place at the end).
enum class InPlaceTrouble {
    FullDisk,   // no room for the new length: refused before the old file is touched
    CopyFails,  // the system refuses a write during the copy (EIO), in a child process
};

constexpr char kExportInChild[] = "--export-in-child";
constexpr int kInPlaceRows = 3000;

// An export of the test table in place, the folder made read-only; its
// message, or nothing when the read-only folder does not bind.
std::optional<QString> exportInPlace(const QString& path, bool refuseCopy)
{
    const qxtest::ReadOnlyFolder readOnly(QFileInfo(path).absolutePath());
    if (!readOnly.binds()) {
        return std::nullopt;
    }
    if (refuseCopy) {
        qxtest::refuseCalls({{SYS_pwrite64, EIO}});  // the contents are written with write(), the copy with pwrite()
    }
    SkedResultModel table;
    fill(table, kInPlaceRows, true);
    return skedcalc::exportTextFile(path, table, exampleHeader(true), false).message;
}

int exportInChild(const QString& path)
{
    const std::optional<QString> message = exportInPlace(path, true);
    if (!message.has_value()) {
        return qxtest::kChildCannotRun;
    }
    std::fputs(message->toLocal8Bit().constData(), stdout);
    return 0;
}

}  // namespace

Q_DECLARE_METATYPE(InPlaceTrouble)

class SkedTextTest : public QObject {
    Q_OBJECT
private slots:
    void copy_data();
    void copy();
    void exportAll_data();
    void exportAll();
    void exportSpread_data();
    void exportSpread();
    void drag_data();
    void drag();
    void eachRowOnce();
    void copyAndExportAskOncePerRow();
    void savedFileBytes();
    void saveFailure_data();
    void saveFailure();
    void failedSaveKeepsOldFile();
    void exportFileInPieces_data();
    void exportFileInPieces();
    void stoppedExportKeepsOldFile();
    void copyStopped();
    void fullDiskNamesTheReason();
    void inPlaceFailure_data();
    void inPlaceFailure();
    void sharedFolderRefusal_data();
    void sharedFolderRefusal();
};

void SkedTextTest::copy_data()
{
    QTest::addColumn<bool>("skd80");
    QTest::addColumn<QString>("expected");
    // Rows 0 and 2 of a 14-column list: two lines, every cell followed by
    // the separator, the last one too, each line ended by "\n".
    QString commas = kRow0 + kRow2;
    commas.replace(QLatin1Char('\t'), QLatin1Char(','));
    QTest::newRow("skd80 on: commas") << true << commas;
    QTest::newRow("skd80 off: Tabs") << false << QString(kRow0 + kRow2);
}

void SkedTextTest::copy()
{
    QFETCH(bool, skd80);
    QFETCH(QString, expected);
    SkedResultModel table;
    fill(table, 3, false);
    const RowSelection rows0and2{{0, 0}, {2, 2}};
    QCOMPARE(skedcalc::copyText(table, rows0and2, skedcalc::copySeparator(skd80)), std::optional<QString>(expected));
    QCOMPARE(skedcalc::copyText(table, {}, skedcalc::copySeparator(skd80)), std::optional<QString>(QString()));
}

void SkedTextTest::exportAll_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("headerEchoWidth");
    QTest::addColumn<QString>("expected");
    const QString header14 = kTitle + kMoonData + kFullNames + QStringLiteral("\n");
    const QString header15 = kTitle + kMoonData + kFullNames + QStringLiteral("\tEcho Width\n");
    QTest::newRow("empty list: the three header lines") << 0 << false << header14;
    QTest::newRow("three rows of 14 cells") << 3 << false << QString(header14 + kRow0 + kRow1 + kRow2);
    // The names follow the header the rows keep, the cells the list.
    QTest::newRow("header naming Echo Width over 14 cells") << 1 << true << QString(header15 + kRow0);
}

void SkedTextTest::exportAll()
{
    QFETCH(int, rows);
    QFETCH(bool, headerEchoWidth);
    QFETCH(QString, expected);
    SkedResultModel table;
    fill(table, rows, false);
    QCOMPARE(exported(table, exampleHeader(headerEchoWidth), false), expected.toUtf8());
}

void SkedTextTest::exportSpread_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("echoWidth");
    QTest::addColumn<int>("band");
    QTest::addColumn<QString>("expected");
    const QString header = kTitle + kMoonData + QStringLiteral("Date\tUTC\tSpreading Width(Hz)\n");
    QTest::newRow("empty list") << 0 << false << 144 << header;
    // Without the Echo Width column the figure is empty.
    QTest::newRow("no Echo Width column")
        << 2 << false << 144
        << QString(header + QStringLiteral("2000-01-01 Saturday\t08:00\t\n2000-01-01 Saturday\t08:30\t\n"));
    // The figure is the cell up to its first blank: 812.50 Hz gives 812.50.
    QTest::newRow("Echo Width below 1500 MHz")
        << 1 << true << 144 << QString(header + QStringLiteral("2000-01-01 Saturday\t08:00\t812.50\n"));
    QTest::newRow("Echo Width from 1500 MHz")
        << 1 << true << 2320 << QString(header + QStringLiteral("2000-01-01 Saturday\t08:00\t813\n"));
}

void SkedTextTest::exportSpread()
{
    QFETCH(int, rows);
    QFETCH(bool, echoWidth);
    QFETCH(int, band);
    QFETCH(QString, expected);
    SkedResultModel table;
    fill(table, rows, echoWidth, band);
    QCOMPARE(exported(table, exampleHeader(echoWidth), true), expected.toUtf8());
}

void SkedTextTest::drag_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("echoWidth");
    QTest::addColumn<RowSelection>("selected");
    QTest::addColumn<bool>("spread");
    QTest::addColumn<QString>("expected");
    const QString plainHeader = kTitle + kMoonData + kFullNames + QStringLiteral("\n");
    const QString spreadHeader = kTitle + kMoonData + QStringLiteral("Date\tUTC\tSpreading\n");
    // Nothing selected: the header alone, the plain drag without its last line end.
    QTest::newRow("plain, none selected") << 3 << false << RowSelection{} << false << plainHeader.chopped(1);
    QTest::newRow("spread, none selected") << 3 << false << RowSelection{} << true << spreadHeader;
    // A scattered selection: rows 0 and 2 in list order; the plain drag
    // ends with row 2's last Tab.
    QTest::newRow("plain, rows 0 and 2") << 3 << false << RowSelection{{0, 0}, {2, 2}} << false
                                         << QString(plainHeader + kRow0 + kRow2).chopped(1);
    QTest::newRow("spread without Echo Width")
        << 3 << false << RowSelection{{1, 2}} << true
        << QString(spreadHeader + QStringLiteral("2000-01-01 Saturday\t08:30\t\n2000-01-01 Saturday\t09:00\t\n"));
    QTest::newRow("spread with Echo Width") << 3 << true << RowSelection{{2, 2}} << true
                                            << QString(spreadHeader
                                                       + QStringLiteral("2000-01-01 Saturday\t09:00\t812.50\n"));
}

void SkedTextTest::drag()
{
    QFETCH(int, rows);
    QFETCH(bool, echoWidth);
    QFETCH(RowSelection, selected);
    QFETCH(bool, spread);
    QFETCH(QString, expected);
    SkedResultModel table;
    fill(table, rows, echoWidth);
    QCOMPARE(skedcalc::dragText(table, exampleHeader(echoWidth), selected, spread), expected);
}

void SkedTextTest::eachRowOnce()
{
    // A long drag text lets the event loop run between rows: the hook runs
    // once for every row line written, and never for a header line.
    SkedResultModel table;
    fill(table, 3, true);
    int rows = 0;
    const skedcalc::EachRow count = [&rows] { ++rows; };
    skedcalc::dragText(table, exampleHeader(true), {{0, 1}}, false, count);
    QCOMPARE(rows, 2);
    rows = 0;
    skedcalc::dragText(table, exampleHeader(true), {}, true, count);
    QCOMPARE(rows, 0);
}

void SkedTextTest::copyAndExportAskOncePerRow()
{
    // The stop check is asked once for every row line, never for a header line.
    SkedResultModel table;
    fill(table, 3, true);
    int asked = 0;
    const skedcalc::StopCheck count = [&asked] {
        ++asked;
        return false;
    };
    QVERIFY(skedcalc::copyText(table, {{0, 0}, {2, 2}}, QLatin1Char(','), count).has_value());
    QCOMPARE(asked, 2);
    QTemporaryDir folder;
    for (const bool spread : {false, true}) {
        asked = 0;
        const QString path = folder.filePath(spread ? QStringLiteral("spread.txt") : QStringLiteral("all.txt"));
        QCOMPARE(int(skedcalc::exportTextFile(path, table, exampleHeader(true), spread, count).end),
                 int(skedcalc::ExportEnd::Saved));
        QCOMPARE(asked, 3);
    }
}

void SkedTextTest::savedFileBytes()
{
    // UTF-8 (the degree sign is C2 B0), "\n" after every line, nothing else;
    // an existing file is replaced whole.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("export.txt"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
    }
    SkedResultModel table;
    fill(table, 1, false);
    QCOMPARE(int(skedcalc::exportTextFile(path, table, exampleHeader(false), false).end),
             int(skedcalc::ExportEnd::Saved));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("Quorvane X 1.0.0\nMoon Data for K2XX"));
    QVERIFY(bytes.endsWith("400000\t-50 Hz\t\n"));
    QVERIFY(bytes.contains("\t100\xC2\xB0\t+5\xC2\xB0\t"));
    QVERIFY(!bytes.contains('\r'));
    QCOMPARE(bytes.count('\n'), 4);
}

void SkedTextTest::saveFailure_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("folder that does not exist") << QStringLiteral("missing/folder/export.txt");
    QTest::newRow("folder that is a file") << QStringLiteral("plain.txt/export.txt");
}

void SkedTextTest::saveFailure()
{
    QFETCH(QString, where);
    QTemporaryDir folder;
    {
        QFile plain(folder.filePath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    const QString path = folder.filePath(where);
    const SkedResultModel table;
    const skedcalc::ExportOutcome outcome = skedcalc::exportTextFile(path, table, exampleHeader(false), false);
    QCOMPARE(int(outcome.end), int(skedcalc::ExportEnd::Failed));
    const std::optional<QString> message = outcome.message;
    // The message names the file and says why.
    QVERIFY2(message->contains(QDir::toNativeSeparators(path)), qPrintable(*message));
    QVERIFY2(message->size() > path.size() + 20, qPrintable(*message));
    QVERIFY(!QFileInfo::exists(path));
}

// A folder that takes no new file and an old file the user may not write:
// refused with the system's reason, the old file as it was.
void SkedTextTest::failedSaveKeepsOldFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("spread.txt"));
    QVERIFY(writeOldFile(path));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    skedcalc::ExportOutcome outcome;
    {
        qxtest::ReadOnlyFolder readOnly(folder.path());
        if (!readOnly.binds()) {
            QSKIP("a read-only folder does not bind this process");
        }
        SkedResultModel table;
        fill(table, 1, false);
        outcome = skedcalc::exportTextFile(path, table, exampleHeader(false), true);
    }
    QCOMPARE(int(outcome.end), int(skedcalc::ExportEnd::Failed));
    QCOMPARE(outcome.message, QStringLiteral("\"%1\" could not be saved: Permission denied.").arg(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old sked\n"));
}

// Written a piece at a time, the file holds the header and every row's line
// in order, none lost or doubled where one piece ends and the next begins.
void SkedTextTest::exportFileInPieces_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("spread");
    QTest::addColumn<bool>("echoWidth");
    struct Case {
        const char* name;
        int rows;
        bool spread;
        bool echoWidth;
    };
    const Case cases[] = {
        {"Export All, empty list", 0, false, false},
        {"Export All, one row", 1, false, true},
        {"Export All, many pieces", 3000, false, true},
        {"Export Spread, many pieces", 3000, true, true},
        {"Export Spread, no Echo Width", 5, true, false},
    };
    for (const Case& c : cases) {
        QTest::newRow(c.name) << c.rows << c.spread << c.echoWidth;
    }
}

void SkedTextTest::exportFileInPieces()
{
    QFETCH(int, rows);
    QFETCH(bool, spread);
    QFETCH(bool, echoWidth);
    SkedResultModel table;
    fill(table, rows, echoWidth);
    QString whole = kTitle + kMoonData
                    + (spread ? QStringLiteral("Date\tUTC\tSpreading Width(Hz)\n")
                              : kFullNames + (echoWidth ? QStringLiteral("\tEcho Width\n") : QStringLiteral("\n")));
    for (int row = 0; row < rows; ++row) {
        whole += spread ? skedcalc::spreadRowLine(table, row) : skedcalc::fullRowLine(table, row);
    }
    if (rows == 3000) {
        QVERIFY(whole.toUtf8().size() > skedcalc::kExportPieceBytes);
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("export.txt"));
    int asked = 0;
    const skedcalc::ExportOutcome outcome =
        skedcalc::exportTextFile(path, table, exampleHeader(echoWidth), spread, [&asked] {
            ++asked;
            return false;
        });
    QCOMPARE(int(outcome.end), int(skedcalc::ExportEnd::Saved));
    QCOMPARE(asked, rows);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), whole.toUtf8());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"export.txt"});
}

// Stopped half-way (Esc): nothing written, the old file whole, no temporary.
void SkedTextTest::stoppedExportKeepsOldFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("all.txt"));
    QVERIFY(writeOldFile(path));
    SkedResultModel table;
    fill(table, 3000, true);
    int asked = 0;
    const skedcalc::ExportOutcome outcome =
        skedcalc::exportTextFile(path, table, exampleHeader(true), false, [&asked] { return ++asked == 2000; });
    QCOMPARE(int(outcome.end), int(skedcalc::ExportEnd::Stopped));
    QCOMPARE(asked, 2000);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old sked\n"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"all.txt"});
    QCOMPARE(skedcalc::exportStoppedText(path),
             QStringLiteral("The export was stopped: nothing was written to \"%1\".").arg(path));
}

void SkedTextTest::copyStopped()
{
    SkedResultModel table;
    fill(table, 5, false);
    const skedcalc::RowSelection all{{0, 4}};
    int asked = 0;
    QCOMPARE(skedcalc::copyText(table, all, QLatin1Char(','), [&asked] { return ++asked == 3; }),
             std::optional<QString>());
    QCOMPARE(asked, 3);
    const std::optional<QString> whole = skedcalc::copyText(table, all, QLatin1Char(','), [] { return false; });
    QVERIFY(whole.has_value());
    QCOMPARE(whole->count(QLatin1Char('\n')), 5);
}

// On a real full file system the message gives the system's reason; the old
// file stays whole and no temporary is left.
void SkedTextTest::fullDiskNamesTheReason()
{
    qxtest::SmallFileSystem disk(64 * 1024);
    if (!disk.mounted()) {
        QSKIP("no small file system can be mounted here (needs root)");
    }
    const QString path = disk.filePath(QStringLiteral("all.txt"));
    QVERIFY(writeOldFile(path));
    disk.fill(QStringLiteral("filler"), 8 * 1024);
    SkedResultModel table;
    fill(table, 3000, true);
    const skedcalc::ExportOutcome outcome = skedcalc::exportTextFile(path, table, exampleHeader(true), false);
    QCOMPARE(int(outcome.end), int(skedcalc::ExportEnd::Failed));
    QCOMPARE(outcome.message, (QStringLiteral("\"%1\" could not be saved: No space left on device.").arg(path)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old sked\n"));
    QCOMPARE(disk.entries(), (QStringList{"all.txt", "filler"}));
}

void SkedTextTest::inPlaceFailure_data()
{
    QTest::addColumn<InPlaceTrouble>("trouble");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("oldFileWhole");
    // The system's texts (strerror) for the causes.
    QTest::newRow("full disk: refused with the old file whole")
        << InPlaceTrouble::FullDisk << QStringLiteral("\"%1\" could not be saved: No space left on device.") << true;
    QTest::newRow("a write refused during the copy: the old file may be damaged")
        << InPlaceTrouble::CopyFails
        << QStringLiteral("\"%1\" could not be saved: Input/output error. The old file was being overwritten when "
                          "this happened: it may now be damaged.")
        << false;
}

// In place, the old file is touched only once the room for the new length
// is reserved; a failure during the copy itself says what it may have cost.
void SkedTextTest::inPlaceFailure()
{
    QFETCH(InPlaceTrouble, trouble);
    QFETCH(QString, message);
    QFETCH(bool, oldFileWhole);
    QTemporaryDir root;
    std::unique_ptr<qxtest::SmallFileSystem> disk;
    QString folder = root.filePath(QStringLiteral("shared"));
    if (trouble == InPlaceTrouble::FullDisk) {
        disk = std::make_unique<qxtest::SmallFileSystem>(64 * 1024);
        if (!disk->mounted()) {
            QSKIP("no small file system can be mounted here (needs root)");
        }
        folder = disk->filePath(QStringLiteral("shared"));
    }
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("all.txt"));
    QVERIFY(writeOldFile(path));
    std::optional<QString> said;
    if (trouble == InPlaceTrouble::FullDisk) {
        disk->fill(QStringLiteral("filler"));
        said = exportInPlace(path, false);
    } else {
        const qxtest::ChildRun run = qxtest::runSelfInChild({QString::fromLatin1(kExportInChild), path});
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(run.finished);
        if (run.exitCode != qxtest::kChildCannotRun) {
            said = QString::fromLocal8Bit(run.output);
        }
    }
    if (!said.has_value()) {
        QSKIP("a read-only folder does not bind this process");
    }
    QCOMPARE(*said, message.arg(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (oldFileWhole) {
        QCOMPARE(file.readAll(), QByteArray("old sked\n"));
    }
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("all.txt")});
}

void SkedTextTest::sharedFolderRefusal_data()
{
    QTest::addColumn<bool>("spread");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QString>("message");
    // %1: the chosen file, %2: the same in the folder's own path.
    QTest::newRow("Export All through another user's link: refused, the link named")
        << false << true
        << QStringLiteral("\"%1\" could not be saved: Permission denied. \"%2\" is another user's link in a shared "
                          "folder: it is not followed.");
    QTest::newRow("Export Spread over another user's file: refused, the file named")
        << true << false
        << QStringLiteral("\"%1\" could not be saved: Permission denied. \"%2\" is another user's file in a shared "
                          "folder: it is not written.");
}

// In a shared folder (sticky, writable by all), an export through another
// user's link or over another user's file is refused, and the message says
// which; the file the link leads to and the other user's file stay whole.
void SkedTextTest::sharedFolderRefusal()
{
    QFETCH(bool, spread);
    QFETCH(bool, throughLink);
    QFETCH(QString, message);
    if (::geteuid() != 0) {
        QSKIP("giving files to other users needs root");
    }
    constexpr uid_t kOtherUser = 4242;
    constexpr uid_t kFolderOwner = 4243;
    QTemporaryDir root;
    const QString shared = root.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(shared));
    const QString path = QDir(shared).filePath(QStringLiteral("all.txt"));
    const QString kept = throughLink ? root.filePath(QStringLiteral("private.txt")) : path;
    QVERIFY(writeOldFile(kept));
    const QByteArray native = QFile::encodeName(path);
    if (throughLink) {
        QVERIFY(::chmod(QFile::encodeName(kept).constData(), 0600) == 0);
        QVERIFY(QFile::link(kept, path));
        QVERIFY(::lchown(native.constData(), kOtherUser, kOtherUser) == 0);
    } else {
        QVERIFY(::chown(native.constData(), kOtherUser, kOtherUser) == 0 && ::chmod(native.constData(), 0666) == 0);
    }
    QVERIFY(::chown(QFile::encodeName(shared).constData(), kFolderOwner, kFolderOwner) == 0);
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    SkedResultModel table;
    fill(table, 3, false);
    const skedcalc::ExportOutcome outcome = skedcalc::exportTextFile(path, table, exampleHeader(false), spread);
    QCOMPARE(int(outcome.end), int(skedcalc::ExportEnd::Failed));
    const QString real = QDir(QFileInfo(shared).canonicalFilePath()).filePath(QStringLiteral("all.txt"));
    QCOMPARE(outcome.message, message.arg(path, real));
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old sked\n"));
    QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("all.txt")});
}

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], kExportInChild) == 0) {
        return exportInChild(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication application(argc, argv);
    SkedTextTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_skedtext.moc"
