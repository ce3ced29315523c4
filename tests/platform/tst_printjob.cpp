// A print to a PDF file writes only a file it made itself: a job of three
// pages to a real file in a temporary folder, with the paths meddled with
// before the job or between its pages (links put at the chosen file or at
// the job's own temporary file, the chosen path turned into a link to a
// device, a read-only folder, a full or read-only small file system).
// Whatever happens, a file elsewhere is never written, an old file at the
// chosen path stays whole until the job ends, and a message names the cause.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

#include <functional>

#include "PlainUserRights.h"
#include "PrintJob.h"
#include "SmallFileSystem.h"

namespace {

const QByteArray kOldFile = "an old printout, kept whole until the new one is done\n";
const QByteArray kVictim = "another file, never to be written\n";
constexpr int kPages = 3;

// What is done to the paths, and when.
enum class Meddling {
    None,
    LinkAtTarget,         // between pages: the chosen file becomes a link to another file
    LinkAtTemporary,      // between pages: the job's own file becomes a link to another file
    DeviceLinkAtTarget,   // between pages: the chosen path becomes a link to a device
    ReadOnlyFolder,       // before the job, after the dialog: the folder made read-only
    FullDisk,             // a small file system with a few kilobytes left
    ReadOnlyFileSystem,   // before the job: the small file system remounted read-only
};

// What stands at the chosen path afterwards.
enum class Left { Nothing, OldFile, NewPdf, DeviceLink };

struct Case {
    const char* name;
    Meddling meddling;
    bool oldFile;
    bool starts;          // whether the job begins
    const char* message;  // %1: the chosen file; empty: none
    Left left;
};

// Sources: the system's own texts (strerror) for the causes, the program's
// texts for a refused path and for a temporary file lost.
constexpr Case kCases[] = {
    {"new file", Meddling::None, false, true, "", Left::NewPdf},
    {"old file replaced at the end", Meddling::None, true, true, "", Left::NewPdf},
    {"link put at the chosen file: the link is replaced, never followed", Meddling::LinkAtTarget, true, true, "",
     Left::NewPdf},
    {"the job's own file swapped for a link", Meddling::LinkAtTemporary, true, true,
     "The printout \"%1\" could not be written: the file it wrote was moved or removed meanwhile. The file now at that "
     "place is not the one the printout wrote: it was left as it is.",
     Left::OldFile},
    {"chosen path turned into a link to a device", Meddling::DeviceLinkAtTarget, true, true,
     "\"%1\" (a link to \"/dev/null\") cannot be written: it is a device, and Quorvane X writes prints and exports "
     "only to regular files.",
     Left::DeviceLink},
    {"folder made read-only after the dialog", Meddling::ReadOnlyFolder, true, false,
     "The printout \"%1\" could not be written: Permission denied.", Left::OldFile},
    {"full disk", Meddling::FullDisk, true, true, "The printout \"%1\" could not be written: No space left on device.",
     Left::OldFile},
    {"full disk, no old file", Meddling::FullDisk, false, true,
     "The printout \"%1\" could not be written: No space left on device.", Left::Nothing},
    {"read-only file system", Meddling::ReadOnlyFileSystem, true, false,
     "The printout \"%1\" could not be written: Read-only file system.", Left::OldFile},
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not read)");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The names in a folder, hidden ones too, links whether or not they lead anywhere.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct JobEnd {
    bool started = false;
    QString message;
};

// Three pages of text, `between` called after each page but the last.
JobEnd printPages(QPrinter& printer, const std::function<void(int)>& between)
{
    qx::PrintJob job(printer);
    QPainter painter;
    if (!job.begin(painter)) {
        return {false, job.notStartedReason()};
    }
    for (int page = 1; page <= kPages; ++page) {
        if (page > 1) {
            job.newPage();
        }
        for (int line = 1; line <= 40; ++line) {
            painter.drawText(QPointF(100, 100 * line), QStringLiteral("page %1 line %2").arg(page).arg(line));
        }
        if (page < kPages) {
            between(page);
        }
    }
    const std::optional<QString> failure = job.finish(painter);
    return {true, failure.value_or(QString())};
}

}  // namespace

Q_DECLARE_METATYPE(Meddling)
Q_DECLARE_METATYPE(Left)

class PrintJobTest : public QObject {
    Q_OBJECT
private slots:
    void onlyItsOwnFile_data();
    void onlyItsOwnFile();
};

void PrintJobTest::onlyItsOwnFile_data()
{
    QTest::addColumn<Meddling>("meddling");
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Left>("left");
    for (const Case& c : kCases) {
        QTest::newRow(c.name) << c.meddling << c.oldFile << c.starts << QString::fromUtf8(c.message) << c.left;
    }
}

void PrintJobTest::onlyItsOwnFile()
{
    QFETCH(Meddling, meddling);
    QFETCH(bool, oldFile);
    QFETCH(bool, starts);
    QFETCH(QString, message);
    QFETCH(Left, left);

    QTemporaryDir root;
    const QString victim = root.filePath(QStringLiteral("victim.txt"));
    QVERIFY(writeFile(victim, kVictim));
    const bool smallDisk = meddling == Meddling::FullDisk || meddling == Meddling::ReadOnlyFileSystem;
    std::unique_ptr<qxtest::SmallFileSystem> disk;
    QString folder = root.filePath(QStringLiteral("chosen"));
    QVERIFY(QDir().mkpath(folder));
    if (smallDisk) {
        disk = std::make_unique<qxtest::SmallFileSystem>(64 * 1024);
        if (!disk->mounted()) {
            QSKIP("no small file system can be mounted here (needs root)");
        }
        folder = QFileInfo(disk->filePath(QStringLiteral("x"))).absolutePath();
    }
    const QString target = QDir(folder).filePath(QStringLiteral("print.pdf"));
    if (oldFile) {
        QVERIFY(writeFile(target, kOldFile));
    }
    QStringList before = entries(folder);
    if (meddling == Meddling::FullDisk) {
        disk->fill(QStringLiteral("filler"), 4 * 1024);  // a page of room: less than a PDF of three pages
        before = entries(folder);
    }
    if (meddling == Meddling::ReadOnlyFileSystem) {
        QVERIFY(::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0);
    }
    std::unique_ptr<qxtest::ReadOnlyFolder> readOnly;
    if (meddling == Meddling::ReadOnlyFolder) {
        readOnly = std::make_unique<qxtest::ReadOnlyFolder>(folder);
        if (!readOnly->binds()) {
            QSKIP("a read-only folder does not bind this process");
        }
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target);
    bool oldFileWholeMeanwhile = true;
    bool targetReplaced = false;  // by the test: no longer the old file
    const JobEnd end = printPages(printer, [&](int page) {
        if (oldFile && !targetReplaced) {
            oldFileWholeMeanwhile = oldFileWholeMeanwhile && contents(target) == kOldFile;
        }
        if (page != 1) {
            return;
        }
        if (meddling == Meddling::LinkAtTarget || meddling == Meddling::DeviceLinkAtTarget) {
            targetReplaced = true;
            QFile::remove(target);
            QVERIFY(QFile::link(meddling == Meddling::LinkAtTarget ? victim : QStringLiteral("/dev/null"), target));
        } else if (meddling == Meddling::LinkAtTemporary) {
            QStringList made = entries(folder);
            for (const QString& name : before) {
                made.removeAll(name);
            }
            QCOMPARE(made.size(), 1);  // the job's own file, and only that
            const QString own = QDir(folder).filePath(made.first());
            QVERIFY(QFile::remove(own));
            QVERIFY(QFile::link(victim, own));
            before << made.first();  // left as it is
            before.sort();
        }
    });
    readOnly.reset();
    if (meddling == Meddling::ReadOnlyFileSystem) {
        ::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT, nullptr);
    }

    QCOMPARE(end.started, starts);
    QCOMPARE(end.message, message.isEmpty() ? QString() : message.arg(target));
    QCOMPARE(printer.outputFileName(), target);  // as the dialog gave it
    QCOMPARE(contents(victim), kVictim);
    QVERIFY(oldFileWholeMeanwhile);
    const QFileInfo standing(target);
    switch (left) {
    case Left::Nothing:
        QVERIFY(!standing.exists() && !standing.isSymLink());
        break;
    case Left::OldFile:
        QVERIFY(!standing.isSymLink());
        QCOMPARE(contents(target), kOldFile);
        break;
    case Left::NewPdf:
        QVERIFY(!standing.isSymLink());
        QVERIFY(qx::isWholePdf(target));
        QVERIFY(contents(target).startsWith("%PDF"));
        break;
    case Left::DeviceLink:
        QCOMPARE(standing.symLinkTarget(), QStringLiteral("/dev/null"));
        break;
    }
    // Nothing of the job's own is left, and nothing else was removed.
    QStringList after = before;
    if (left == Left::NewPdf && !after.contains(QStringLiteral("print.pdf"))) {
        after << QStringLiteral("print.pdf");
        after.sort();
    }
    QCOMPARE(entries(folder), after);
}

QTEST_MAIN(PrintJobTest)
#include "tst_printjob.moc"
