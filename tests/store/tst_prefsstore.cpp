// The preference store and its record file: the bytes written, Get and Set,
// reading files written elsewhere, damaged files and a failed write.
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include <random>

#include "Dialogs.h"
#include "Folders.h"
#include "PrefsFile.h"
#include "PrefsModule.h"
#include "TestEnvironment.h"

namespace {

const QString kFileName = QStringLiteral("Quorvane X Preferences");

// Records written out byte by byte, high byte first.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Worked example records (Double mended: 8-byte IEEE value).
const QByteArray kAudioFalse = hex("01 00 0005 417564696F 00");                                  // 10 bytes
const QByteArray kStationEast = hex("05 00 0007 53746174696F6E 0004 45415354");                   // 17 bytes
const QByteArray kBeamwidth16 = hex("02 00 0009 4265616D7769647468 4030000000000000");            // 21 bytes
const QByteArray kBandInteger = hex("03 00 0004 42616E64 00000090");                              // Band = 144
const QByteArray kAudioAsInteger = hex("03 00 0005 417564696F 00000007");                         // Audio = 7
const QByteArray kSingleRecord = hex("04 01 0003 616263 FF85");                                   // abc = -123
const QByteArray kColorRecord = hex("06 00 0003 726762 FF8001");                                  // rgb = ff 80 01

}  // namespace

class PrefsStoreTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        qx::Folders::setRootsForTesting(m_dir->path() + "/prefs", QString(), QString());
        PrefsModule::resetForTesting();
        // A damaged file read here is reported when it is first replaced.
        m_dialogs = std::make_unique<qx::DialogTestDouble>();
    }
    void cleanup()
    {
        m_dialogs.reset();
        PrefsModule::resetForTesting();
        qx::Folders::resetForTesting();
    }

    // Three Sets in string, boolean, double order still give a file in type-code order: boolean,
    // then double, then string. Each record is a type byte, a flag byte, a two-byte name length,
    // the name, then the value, so the sizes are 10 (1+1+2+5+1), 21 (1+1+2+9+8) and 17
    // (1+1+2+7+2+4), which gives 48.
    void workedExampleFileIsFortyEightBytes()
    {
        PrefsModule::SetName(kFileName, "????");
        PrefsModule::SetStringValue("Station", "EAST", false);
        PrefsModule::SetBooleanValue("Audio", false, false);
        PrefsModule::SetDoubleValue("Beamwidth", 16.0, false);
        const QByteArray bytes = fileBytes();
        QCOMPARE(bytes.size(), 48);
        QCOMPARE(bytes, kAudioFalse + kBeamwidth16 + kStationEast);
    }

    // A Get that finds no entry stores its default, so the first Get creates the file holding just
    // that one record.
    void firstGetOnNoFileCreatesOneRecord()
    {
        PrefsModule::SetName(kFileName, "????");
        QVERIFY(!QFile::exists(filePath()));
        QCOMPARE(PrefsModule::GetBooleanValue("Audio", false, false), false);
        QCOMPARE(fileBytes(), kAudioFalse);
    }

    void getOfStoredEntryIgnoresDefaultAndLeavesFileAlone()
    {
        // The trailing record of unknown type would vanish at any rewrite.
        const QByteArray original = kBandInteger + hex("07 00 0001 78");
        writeFile(original);
        PrefsModule::SetName(kFileName, "????");
        QCOMPARE(PrefsModule::GetIntegerValue("Band", 432, false), 144);
        QCOMPARE(PrefsModule::GetIntegerValue("band", 432, false), 144);  // names ignore letter case
        QCOMPARE(fileBytes(), original);
    }

    // The unknown trailing record is gone afterwards, which shows a Set rewrites the whole file
    // even when the value is unchanged.
    void setOfSameValueRewritesFile()
    {
        writeFile(kBandInteger + hex("07 00 0001 78"));
        PrefsModule::SetName(kFileName, "????");
        PrefsModule::SetIntegerValue("Band", 144, false);
        QCOMPARE(fileBytes(), kBandInteger);
    }

    // The missing string entry is appended after the existing string record, not at the end of
    // whatever happened to be read last.
    void getOfMissingEntryAppendsToItsSection()
    {
        writeFile(kAudioFalse + kStationEast);
        PrefsModule::SetName(kFileName, "????");
        QCOMPARE(PrefsModule::GetStringValue("Period", "2", false), QString("2"));
        QCOMPARE(fileBytes(), kAudioFalse + kStationEast + hex("05 00 0006 506572696F64 0001 32"));
    }

    // The fraction, the negative value and the value past the Int32 range all show the value is
    // kept as an 8-byte double, not as a rounded integer.
    void doubleKeepsItsFraction_data()
    {
        QTest::addColumn<double>("value");
        const struct {
            const char* name;
            double value;
        } cases[] = {
            {"beamwidth 7.5", 7.5},
            {"worked example 16.75", 16.75},
            {"negative fraction", -0.125},
            {"beyond the Int32 range", 1.0e12},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.value;
        }
    }
    void doubleKeepsItsFraction()
    {
        QFETCH(double, value);
        PrefsModule::SetName(kFileName, "????");
        PrefsModule::SetDoubleValue("Beamwidth", value, false);
        // The name is 9 bytes, plus 12 more: a type byte, a flag byte, a two-byte length and the
        // 8-byte value.
        QCOMPARE(fileBytes().size(), 9 + 12);
        // Resetting and naming the store again makes the Get read the file back from disk, not the
        // value held in memory.
        PrefsModule::resetForTesting();
        PrefsModule::SetName(kFileName, "????");
        QCOMPARE(PrefsModule::GetDoubleValue("Beamwidth", 0.0, false), value);
    }

    // The same name under the boolean and the integer type gives two separate entries, and each
    // Get finds only the one of its own type.
    void sameNameInTwoSectionsIsTwoEntries()
    {
        PrefsModule::SetName(kFileName, "????");
        PrefsModule::SetBooleanValue("Audio", false, false);
        PrefsModule::SetIntegerValue("Audio", 7, false);
        QCOMPARE(PrefsModule::GetBooleanValue("Audio", true, false), false);
        QCOMPARE(PrefsModule::GetIntegerValue("Audio", 0, false), 7);
        QCOMPARE(fileBytes(), kAudioFalse + kAudioAsInteger);
    }

    // The string record comes before the boolean one in the file; the rewrite after the Set puts
    // the boolean first.
    void interleavedRecordsLoadAndAreWrittenInSectionOrder()
    {
        writeFile(kStationEast + kAudioFalse);
        PrefsModule::SetName(kFileName, "????");
        QCOMPARE(PrefsModule::GetStringValue("Station", "WEST", false), QString("EAST"));
        PrefsModule::SetBooleanValue("Audio", false, false);
        QCOMPARE(fileBytes(), kAudioFalse + kStationEast);
    }

    // When two boolean records share a name, the Get reads the first. The Set then changes only
    // that first record, and the second record stays with its own value byte.
    void duplicateNamesFromFileFirstWinsAndBothStay()
    {
        const QByteArray secondAudio = hex("01 00 0005 417564696F 01");
        writeFile(kAudioFalse + secondAudio);
        PrefsModule::SetName(kFileName, "????");
        QCOMPARE(PrefsModule::GetBooleanValue("Audio", true, false), false);
        PrefsModule::SetBooleanValue("Audio", true, false);
        QCOMPARE(fileBytes(), hex("01 00 0005 417564696F 01") + secondAudio);
    }

    // The unknown records include a zero name length ("type 7"), so skipping has to work from the
    // length field alone. The string record after each one must still be found.
    void unknownTypeCodeSkipsOnlyHeaderAndName_data()
    {
        QTest::addColumn<QByteArray>("unknown");
        QTest::newRow("type 0") << hex("00 00 0003 616263");
        QTest::newRow("type 7") << hex("07 01 0000");
        QTest::newRow("type 255") << hex("FF 00 0001 7A");
    }
    void unknownTypeCodeSkipsOnlyHeaderAndName()
    {
        QFETCH(QByteArray, unknown);
        const PrefsModule::Sections read = PrefsModule::parseFile(kAudioFalse + unknown + kStationEast);
        QCOMPARE(read.booleans.size(), 1);
        QCOMPARE(read.strings.size(), 1);
        QCOMPARE(read.strings[0].value, QString("EAST"));
        // Unknown records are dropped on writing, so the round trip keeps only the two known
        // records.
        QCOMPARE(PrefsModule::serializeFile(read), kAudioFalse + kStationEast);
    }

    // A flag or boolean byte of 2 reads as false, just as 0 would; only 1 reads as true.
    void flagAndBooleanBytesOtherThanOneReadFalse()
    {
        const PrefsModule::Sections read =
            PrefsModule::parseFile(hex("01 02 0001 61 02") + hex("01 01 0001 62 01"));
        QCOMPARE(read.booleans.size(), 2);
        QCOMPARE(read.booleans[0].flag, false);
        QCOMPARE(read.booleans[0].value, false);
        QCOMPARE(read.booleans[1].flag, true);
        QCOMPARE(read.booleans[1].value, true);
    }

    // An empty file reads as no records. An empty name is allowed, and its record is 5 bytes:
    // type, flag, a zero length and the value.
    void emptyFileAndEmptyName()
    {
        writeFile(QByteArray());
        PrefsModule::SetName(kFileName, "????");
        QCOMPARE(PrefsModule::GetBooleanValue("", true, false), true);
        QCOMPARE(fileBytes(), hex("01 00 0000 01"));
    }

    // Before SetName there is no file path, so a Set is not kept: the later Get returns its own
    // default of 50, not 432.
    void beforeSetNameNothingIsStored()
    {
        QCOMPARE(PrefsModule::GetIntegerValue("Band", 144, false), 144);
        PrefsModule::SetIntegerValue("Band", 432, false);
        QCOMPARE(PrefsModule::GetIntegerValue("Band", 50, false), 50);
        QVERIFY(PrefsModule::filePath().isEmpty());
        QVERIFY(!QFile::exists(m_dir->path() + "/prefs/" + kFileName));
    }

    // The second SetName leaves the path on the first name, and no file for the second name is
    // created. The value set before it is still read back.
    void secondSetNameKeepsFirstNameAndReloads()
    {
        writeFile(kBandInteger);
        PrefsModule::SetName(kFileName, "????");
        PrefsModule::SetIntegerValue("interval", 30, false);
        PrefsModule::SetName("Other Preferences", "abcd");
        QCOMPARE(PrefsModule::filePath(), filePath());
        QCOMPARE(PrefsModule::GetIntegerValue("interval", 15, false), 30);
        QVERIFY(!QFile::exists(m_dir->path() + "/prefs/Other Preferences"));
    }

    // Single and color records are not touched by a boolean Set. They are written back byte for
    // byte, moved into type-code order.
    void singleAndColorRecordsAreWrittenBackAsRead()
    {
        writeFile(kColorRecord + kSingleRecord + kStationEast + kAudioFalse);
        PrefsModule::SetName(kFileName, "????");
        PrefsModule::SetBooleanValue("Audio", true, false);
        QCOMPARE(fileBytes(), hex("01 00 0005 417564696F 01") + kSingleRecord + kStationEast + kColorRecord);
    }

    // Each name and text length counts UTF-8 bytes, not characters. The name has 5 characters but
    // 7 bytes, because two of its letters take 2 bytes each; the text has 6 characters but 7
    // bytes.
    void textIsUtf8()
    {
        PrefsModule::SetName(kFileName, "????");
        PrefsModule::SetStringValue(QString::fromUtf8("Größe"), QString::fromUtf8("Zürich"), false);
        QCOMPARE(fileBytes(), hex("05 00 0007 4772C3B6C39F65 0007 5AC3BC72696368"));
        PrefsModule::resetForTesting();
        PrefsModule::SetName(kFileName, "????");
        QCOMPARE(PrefsModule::GetStringValue(QString::fromUtf8("Größe"), "", false), QString::fromUtf8("Zürich"));
    }

    void recordCutShortEndsReadingAndKeepsWhatCameBefore()
    {
        // Every cut of a three-record file keeps exactly the records wholly before the cut.
        const QByteArray whole = kAudioFalse + kBeamwidth16 + kStationEast;
        // These are the offsets where each record ends: 10, 31 and 48. A cut at 30 should
        // therefore yield only the first record, and a cut at 31 should yield two.
        const int ends[] = {int(kAudioFalse.size()), int(kAudioFalse.size() + kBeamwidth16.size()),
                            int(whole.size())};
        for (int length = 0; length <= whole.size(); ++length) {
            const PrefsModule::Sections read = PrefsModule::parseFile(whole.left(length));
            const int complete = int(std::count_if(std::begin(ends), std::end(ends),
                                                   [length](int end) { return end <= length; }));
            const int found = int(read.booleans.size() + read.doubles.size() + read.strings.size());
            QVERIFY2(found == complete, qPrintable(QString("cut at %1").arg(length)));
        }
    }

    void lengthRunningPastTheEndIsACutRecord_data()
    {
        QTest::addColumn<QByteArray>("tail");
        // This length claims 65535 name bytes but only two follow. The other rows run out inside
        // the text or right after the two header bytes.
        QTest::newRow("name length 0xFFFF") << hex("05 00 FFFF 4142");
        QTest::newRow("text length past end") << hex("05 00 0001 41 0010 4142");
        QTest::newRow("header only") << hex("05 00");
    }
    void lengthRunningPastTheEndIsACutRecord()
    {
        QFETCH(QByteArray, tail);
        writeFile(kAudioFalse + tail);
        PrefsModule::SetName(kFileName, "????");
        // The whole boolean record before the damage is still read. The cut string record is not
        // read, so its Get returns the default.
        QCOMPARE(PrefsModule::GetBooleanValue("Audio", true, false), false);
        QCOMPARE(PrefsModule::GetStringValue("A", "none", false), QString("none"));
    }

    // Even rounds use random bytes, 0 to 199 of them. Odd rounds take a prefix of a valid file and
    // change up to three of its bytes at random.
    void randomFilesNeverCrashAndReadBackStably()
    {
        // Random bytes, and valid files with random damage: reading never
        // fails, and what was read is written and read back unchanged.
        std::mt19937 random(20240611u);
        const QByteArray valid = kAudioFalse + kBeamwidth16 + kBandInteger + kSingleRecord + kStationEast
                                 + kColorRecord;
        for (int round = 0; round < 4000; ++round) {
            QByteArray bytes;
            if (round % 2 == 0) {
                bytes.resize(int(random() % 200));
                for (char& byte : bytes) {
                    // One byte in eight is drawn from 0 to 6 so that valid type codes and small
                    // lengths turn up often enough to reach the record-parsing paths.
                    byte = char(random() % 8 == 0 ? random() % 7 : random() % 256);
                }
            } else {
                bytes = valid.left(int(random() % (valid.size() + 1)));
                for (int flips = int(random() % 4); flips > 0 && !bytes.isEmpty(); --flips) {
                    bytes[int(random() % bytes.size())] = char(random() % 256);
                }
            }
            const PrefsModule::Sections first = PrefsModule::parseFile(bytes);
            const QByteArray written = PrefsModule::serializeFile(first);
            // The first parse may drop damaged or unknown records. The check is only that what was
            // written then survives a further round trip unchanged.
            QCOMPARE(PrefsModule::serializeFile(PrefsModule::parseFile(written)), written);
        }
    }

    void damagedFileThroughTheStoreKeepsWorking()
    {
        std::mt19937 random(7u);
        // Each round writes up to 63 random bytes and reloads them from scratch. Whatever the file
        // held, a Set followed by a Get must return the value just set.
        for (int round = 0; round < 200; ++round) {
            QByteArray bytes(int(random() % 64), '\0');
            for (char& byte : bytes) {
                byte = char(random() % 256);
            }
            writeFile(bytes);
            PrefsModule::resetForTesting();
            PrefsModule::SetName(kFileName, "????");
            PrefsModule::SetIntegerValue("Band", 1296, false);
            QCOMPARE(PrefsModule::GetIntegerValue("Band", 144, false), 1296);
        }
    }

    void failedWriteKeepsMemoryAndIsReportedOnce()
    {
        // The preferences folder lies under a plain file, so nothing can be written there.
        QFile blocker(m_dir->path() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The preferences folder would have to be created under a plain file, so every write
        // fails.
        qx::Folders::setRootsForTesting(m_dir->path() + "/blocker/prefs", QString(), QString());

        // The counter is static because a Qt message handler is a plain function pointer with no
        // object to hold state.
        s_warnings = 0;
        const QtMessageHandler previous = qInstallMessageHandler(countWarnings);
        PrefsModule::SetName(kFileName, "????");
        PrefsModule::SetIntegerValue("Band", 432, false);
        QCOMPARE(PrefsModule::GetBooleanValue("Audio", true, false), true);
        PrefsModule::SetIntegerValue("Band", 1296, false);
        // The previous handler is put back before the checks, so only the three store calls above
        // are counted.
        qInstallMessageHandler(previous);

        // Three calls each try to write (two Sets, and a Get that stores its default), yet exactly
        // one warning is expected.
        QCOMPARE(s_warnings, 1);
        // Both values stay in memory even though neither ever reached the disk.
        QCOMPARE(PrefsModule::GetIntegerValue("Band", 144, false), 1296);
        QCOMPARE(PrefsModule::GetBooleanValue("Audio", false, false), true);
    }

    void overlongTextIsCutAtACharacterBoundary()
    {
        PrefsModule::Sections sections;
        // 70000 characters at 2 bytes each make 140000 bytes. A two-byte length allows at most
        // 65535, an odd count that would split a character, so the text is cut to 65534 bytes,
        // which is 32767 characters.
        sections.strings.append({"t", QString(70000, QChar(0x00E9)), false});  // 2 bytes each in UTF-8
        const PrefsModule::Sections read = PrefsModule::parseFile(PrefsModule::serializeFile(sections));
        QCOMPARE(read.strings.size(), 1);
        QCOMPARE(read.strings[0].value, QString(32767, QChar(0x00E9)));
    }

private:
    // Only warnings are counted. Other message types are dropped while this handler is installed,
    // and none of them are passed on.
    static void countWarnings(QtMsgType type, const QMessageLogContext&, const QString&)
    {
        if (type == QtWarningMsg) {
            ++s_warnings;
        }
    }

    QString filePath() const { return m_dir->path() + "/prefs/" + kFileName; }

    QByteArray fileBytes() const
    {
        QFile file(filePath());
        // A missing file gives a marker rather than an empty array, so a missing file can never
        // compare equal to an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void writeFile(const QByteArray& bytes) const
    {
        // The temporary directory is new for every test, so the preferences folder has to be
        // created before writing into it.
        QDir().mkpath(m_dir->path() + "/prefs");
        QFile file(filePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    static int s_warnings;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<qx::DialogTestDouble> m_dialogs;
};

int PrefsStoreTest::s_warnings = 0;

int main(int argc, char* argv[])
{
    qxtest::TestEnvironment environment;
    QCoreApplication application(argc, argv);
    PrefsStoreTest test;
    // qExec runs each private slot as a test, with init before it and cleanup after it; slots
    // ending in _data supply the rows.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_prefsstore.moc"
