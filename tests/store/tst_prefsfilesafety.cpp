// The preference file against what a hostile or broken environment leaves at
// its path: FIFOs, devices, folders and huge sparse files are never read nor
// overwritten; a killed rewrite's temporary files go; a damaged file is kept
// aside; settings saved together reach the file in one rewrite.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "Dialogs.h"
#include "FifoWatchdog.h"
#include "Folders.h"
#include "PrefsFile.h"
#include "PrefsModule.h"
#include "TestEnvironment.h"

namespace {

// The file's name inside the prefs folder; every slot hands it to SetName.
const QString kFileName = QStringLiteral("Quorvane X Preferences");

// Spaces are removed before decoding, so records can be written in readable groups.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

const QByteArray kAudioTrue = hex("01 00 0005 417564696F 01");         // Audio = True
const QByteArray kBand432 = hex("03 00 0004 42616E64 000001B0");         // Band = 432
// Its declared text runs past the end of the data, so reading stops at this record.
const QByteArray kCutShortText = hex("05 00 0007 53746174696F6E 0010 4541");  // Station, text cut short

// What stands at the file's path before loading, one kind per data row.
enum class Occupant { Fifo, SparseOverLimit, LinkToEndlessDevice, Folder };

struct UnreadableCase {
    const char* name;
    Occupant occupant;
    const char* reason;
};

// Each row pairs an occupant with the reason the dialog must name for it.
constexpr UnreadableCase kUnreadable[] = {
    {"FIFO without a writer", Occupant::Fifo, "it is not an ordinary file"},
    {"sparse file a byte over 64 MiB", Occupant::SparseOverLimit, "it is far too large to hold settings"},
    {"link to /dev/zero", Occupant::LinkToEndlessDevice, "it is not an ordinary file"},
    {"folder", Occupant::Folder, "it is not an ordinary file"},
};

}  // namespace

// Registering the type lets Occupant be a test data column.
Q_DECLARE_METATYPE(Occupant)

class PrefsFileSafetyTest : public QObject {
    Q_OBJECT
private slots:
    // Each slot gets a fresh temporary folder, module state and dialog double, so message counts
    // and rewrite counts start at zero.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(folder()));
        qx::Folders::setRootsForTesting(folder(), QString(), QString());
        PrefsModule::resetForTesting();
        m_dialogs = std::make_unique<qx::DialogTestDouble>();
    }
    // Teardown runs in reverse order: the dialog double goes first, then the module state, then
    // the folder roots.
    void cleanup()
    {
        m_dialogs.reset();
        PrefsModule::resetForTesting();
        qx::Folders::resetForTesting();
    }

    void unreadableFileIsReportedOnceAndLeftAlone_data()
    {
        QTest::addColumn<Occupant>("occupant");
        QTest::addColumn<QString>("reason");
        for (const UnreadableCase& row : kUnreadable) {
            QTest::newRow(row.name) << row.occupant << QString::fromLatin1(row.reason);
        }
    }
    void unreadableFileIsReportedOnceAndLeftAlone()
    {
        QFETCH(Occupant, occupant);
        QFETCH(QString, reason);
        std::unique_ptr<qxtest::FifoWatchdog> fifo;
        switch (occupant) {
        case Occupant::Fifo:
            // rescued() is true when something had to free a read waiting on the FIFO, which the
            // check below takes as start-up blocking.
            fifo = std::make_unique<qxtest::FifoWatchdog>(filePath());
            QVERIFY(fifo->made());
            break;
        case Occupant::SparseOverLimit: {
            QFile file(filePath());
            // Resizing leaves a sparse file one byte over the limit without writing its bytes.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(PrefsModule::kMaxFileBytes + 1));
            break;
        }
        case Occupant::LinkToEndlessDevice:
            // A link to an endless device: reading through it would never end.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), filePath()));
            break;
        case Occupant::Folder:
            QVERIFY(QDir(folder()).mkdir(kFileName));
            break;
        }
        // The occupant's kind and size are noted so they can be compared after the module has run.
        const QFileInfo before(filePath());

        PrefsModule::SetName(kFileName, "????");
        if (fifo) {
            QVERIFY2(!fifo->rescued(), "start-up waited for a writer");
        }
        QCOMPARE(m_dialogs->messages(),
                 QStringList{QStringLiteral("Quorvane X could not read its preferences file \"%1\": %2. It runs on "
                                            "its default settings and leaves that file as it is.")
                                 .arg(filePath(), reason)});

        // Defaults, kept in memory; the file is never written over.
        QCOMPARE(PrefsModule::GetIntegerValue("Band", 144, false), 144);
        // The new value lives in memory only; the count of rewrites below stays 0.
        PrefsModule::SetIntegerValue("Band", 1296, false);
        QCOMPARE(PrefsModule::GetIntegerValue("Band", 144, false), 1296);
        // A second load of the same unreadable file does not report it again: still one message.
        PrefsModule::SetName(kFileName, "????");
        QCOMPARE(PrefsModule::rewriteCount(), 0);
        QCOMPARE(m_dialogs->messages().size(), 1);
        const QFileInfo after(filePath());
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isFile(), before.isFile());
        QCOMPARE(after.size(), before.size());
        // The folder holds only the occupant: no temporary file and no kept-aside copy appear.
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{kFileName});
    }

    void leftoverTemporaryFilesAreRemoved()
    {
        writeFile(filePath(), kAudioTrue);
        // Names made of the file name, a dot and six letters or digits count as leftovers of a
        // rewrite.
        const QStringList leftovers{kFileName + ".a1B2c3", kFileName + ".ZZZZZZ"};
        // Not the file's temporary names, or not regular files: they stay.
        const QStringList others{kFileName + ".damaged", kFileName + ".abc", kFileName + ".a1B2c3d",
                                 QStringLiteral("Other Preferences.a1B2c3"), kFileName + "-x1y2z3"};
        for (const QString& name : leftovers + others) {
            writeFile(QDir(folder()).filePath(name), "partial");
        }
        // A link and a folder match the pattern but are not regular files, so they stay.
        QVERIFY(QFile::link(filePath(), QDir(folder()).filePath(kFileName + ".lnk123")));
        QVERIFY(QDir(folder()).mkdir(kFileName + ".dir123"));

        PrefsModule::SetName(kFileName, "????");
        // The real file is still read after the cleanup, and no dialog is shown.
        QVERIFY(PrefsModule::GetBooleanValue("Audio", false, false));
        QStringList expected = others + QStringList{kFileName, kFileName + ".lnk123", kFileName + ".dir123"};
        expected.sort();
        QStringList found = QDir(folder()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden
                                                     | QDir::NoDotAndDotDot);
        found.sort();
        QCOMPARE(found, expected);
        QVERIFY(m_dialogs->messages().isEmpty());
    }

    void damagedFileIsKeptAsideOnceBeforeTheFirstRewrite()
    {
        // Two whole records, then one cut short: the whole records still load.
        const QByteArray damaged = kAudioTrue + kBand432 + kCutShortText;
        writeFile(filePath(), damaged);
        PrefsModule::SetName(kFileName, "????");
        // What came before the damage stands; nothing is written yet.
        QVERIFY(PrefsModule::GetBooleanValue("Audio", false, false));
        QCOMPARE(PrefsModule::GetIntegerValue("Band", 144, false), 432);
        // Loading alone makes no copy; the copy is made only when a rewrite is about to replace
        // the file.
        QVERIFY(!QFile::exists(damagedPath()));
        QVERIFY(m_dialogs->messages().isEmpty());

        // The first rewrite keeps the damaged bytes aside, then writes the file anew and tells the
        // user once.
        PrefsModule::SetIntegerValue("Band", 1296, false);
        QCOMPARE(fileBytes(damagedPath()), damaged);
        // The rewritten file holds the Audio record unchanged and the Band record with its new
        // value; the cut-short record is dropped.
        QCOMPARE(fileBytes(filePath()), kAudioTrue + hex("03 00 0004 42616E64 00000510"));
        QCOMPARE(m_dialogs->messages(),
                 QStringList{QStringLiteral("Some of Quorvane X's settings could not be read and have been reset. "
                                            "The damaged preferences file was kept as "
                                            "\"Quorvane X Preferences.damaged\".")});
        // Once: later rewrites neither copy nor tell again.
        PrefsModule::SetIntegerValue("Band", 144, false);
        PrefsModule::GetStringValue("Station", "EAST", false);
        QCOMPARE(fileBytes(damagedPath()), damaged);
        QCOMPARE(m_dialogs->messages().size(), 1);
    }

    void wholeFileIsNeverKeptAside()
    {
        // A file that reads to its end is not damaged, so a rewrite makes no copy.
        writeFile(filePath(), kAudioTrue + kBand432);
        PrefsModule::SetName(kFileName, "????");
        PrefsModule::SetIntegerValue("Band", 1296, false);
        QVERIFY(!QFile::exists(damagedPath()));
        QVERIFY(m_dialogs->messages().isEmpty());
    }

    void damagedFileThatCannotBeKeptAsideIsNotReplaced()
    {
        const QByteArray damaged = kAudioTrue + kCutShortText;
        writeFile(filePath(), damaged);
        QVERIFY(QDir(folder()).mkdir(kFileName + ".damaged"));  // a folder stands at the copy's name
        PrefsModule::SetName(kFileName, "????");
        PrefsModule::SetIntegerValue("Band", 1296, false);
        // With no copy possible, the damaged file keeps its bytes, while the new value still holds
        // in memory.
        QCOMPARE(fileBytes(filePath()), damaged);
        QCOMPARE(PrefsModule::GetIntegerValue("Band", 144, false), 1296);
    }

    void oneRewriteHoldsTheWritesBackUntilItCloses()
    {
        PrefsModule::SetName(kFileName, "????");
        {
            // Scopes nest: the writes wait for the outer scope, and the inner one closing writes
            // nothing.
            PrefsModule::OneRewrite outer;
            PrefsModule::SetDoubleValue("HomeLatitude", 52.5, false);
            {
                PrefsModule::OneRewrite inner;
                PrefsModule::SetDoubleValue("HomeLongitude", -13.25, false);
                // The default read here is stored too: after reloading, Audio reads true even with
                // false as the default.
                QCOMPARE(PrefsModule::GetBooleanValue("Audio", true, false), true);
            }
            QCOMPARE(PrefsModule::rewriteCount(), 0);
            QVERIFY(!QFile::exists(filePath()));
            // finish() writes once; the scope ending afterwards does not write again, so the count
            // stays 1.
            outer.finish();
            QCOMPARE(PrefsModule::rewriteCount(), 1);
        }
        QCOMPARE(PrefsModule::rewriteCount(), 1);
        // Resetting and loading again reads the values back from the file itself.
        PrefsModule::resetForTesting();
        PrefsModule::SetName(kFileName, "????");
        QCOMPARE(PrefsModule::GetDoubleValue("HomeLatitude", 0.0, false), 52.5);
        QCOMPARE(PrefsModule::GetDoubleValue("HomeLongitude", 0.0, false), -13.25);
        QCOMPARE(PrefsModule::GetBooleanValue("Audio", false, false), true);
        // Nothing changed inside a scope: no rewrite at all.
        { PrefsModule::OneRewrite idle; }
        // The reset set the count to 0, and a scope with no changes adds no rewrite.
        QCOMPARE(PrefsModule::rewriteCount(), 0);
    }

private:
    QString folder() const { return m_dir->path() + "/prefs"; }
    QString filePath() const { return folder() + "/" + kFileName; }
    QString damagedPath() const { return filePath() + ".damaged"; }

    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        // A marker text in place of empty bytes, so a missing file never equals an expected
        // content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Replacing the directory in init removes the previous slot's folder and everything left in
    // it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<qx::DialogTestDouble> m_dialogs;
};

int main(int argc, char* argv[])
{
    // The environment is made before the application, as in the other tests.
    qxtest::TestEnvironment environment;
    QCoreApplication application(argc, argv);
    PrefsFileSafetyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_prefsfilesafety.moc"
