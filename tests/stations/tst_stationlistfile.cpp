// Locating and loading VIZA3.TXT: the stored location, the folder choice,
// every message, the two menu commands and the progress window.
#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include "StationArrays.h"
#include "AppHooks.h"
#include "CallFinderWin.h"
#include "ClippedTexts.h"
#include "Dialogs.h"
#include "FifoWatchdog.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "Menu.h"
#include "PlainUserRights.h"
#include "PrefsModule.h"
#include "ProgressWin.h"
#include "Sound.h"
#include "StationListFile.h"
#include "StationListParser.h"
#include "StationsHooks.h"
#include "StationLookup.h"
#include "TestEnvironment.h"

namespace G = GlobalsModule;

namespace {

// The messages, word for word as the program shows them.
const QString kDoesNotExist = QStringLiteral("The File VIZA3.TXT doesn't exist!");
// Shown after a failed folder choice, after the cancel or not-in-folder message.
const QString kInvalidPathname = QStringLiteral("Invalid pathname!");
const QString kCancelled = QStringLiteral("Folder selection cancelled");
// Shown when the chosen folder holds no VIZA3.TXT.
const QString kNotInFolder = QStringLiteral("File VIZA3.TXT doesn't exist in this folder!");
// Source: the line limit's message, its counts written the same way; the
// file is 64 MiB and a byte.
const QString kTooLarge = QStringLiteral("The station list VIZA3.TXT has 67,108,865 bytes, more than Quorvane X reads: "
                                         "it reads at most 67,108,864 bytes (64 MiB).");
// Shown with a beep when the stored location is not an absolute path; the stored location is then
// cleared and the list beside the program is loaded.
const QString kLookInProgramFolder =
    QStringLiteral("The VIZA3.TXT file is not in your chosen folder - I will now look in the Quorvane folder for it.");
// What stands at a stored or chosen location that is not a regular file,
// and the fallback; ROOT stands for the test's folder.
const QString kNotRegularLocation = QStringLiteral(
    "\"ROOT/%1\" cannot be read: it is %2, and Quorvane X reads only regular files. I will now look in the "
    "Quorvane folder for it.");
// The loader's message for a file it cannot read, with why.
const QString kCannotRead = QStringLiteral("Invalid pathname! %1 cannot be read: %2.");
// Fills the second argument of kCannotRead for anything that is not a regular file, with its kind:
// a folder, a FIFO, a device.
const QString kNotRegularFile = QStringLiteral("it is %1, and Quorvane X reads only regular files");

// Two stations with LF line ends, as found beside the program.
const QByteArray kProgramList = "QP1P,JO01\nQP2P,FN42\n";
// CRLF line ends, a square in small letters and a field-only locator, so a load of this list also
// reads those forms; its third station, QO3O with FN, lands at index 3 with 45.5, 69.
const QByteArray kOtherList = "QO1O,IO91wm\r\nQO2O,jo01\r\nQO3O,FN\r\n";

// Truncates any earlier contents so a second write replaces the list; a failed QVERIFY here
// returns only from this helper, but the test is still marked failed.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The location stored in the preferences under kLocationKey, or an empty text when none is stored,
// as after a fresh start or a reset.
QString storedLocation()
{
    return PrefsModule::GetStringValue(StationList::kLocationKey, QString(), false);
}

// Searches every top-level widget for a ProgressWin, shown or not, so a null result means the
// progress window no longer exists at all.
ProgressWin* openProgressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<ProgressWin*>(w)) {
            return p;
        }
    }
    return nullptr;
}

}  // namespace

class StationListFileTest : public QObject {
    Q_OBJECT
private:
    // A new folder for each test, made in init and deleted with its contents in cleanup.
    std::unique_ptr<QTemporaryDir> root_;
    QString programFolder_;
    QString otherFolder_;
    QString emptyFolder_;

    // The list beside the program; otherFile is the one in the folder a user may choose.
    QString programFile() const { return programFolder_ + QStringLiteral("/VIZA3.TXT"); }
    QString otherFile() const { return otherFolder_ + QStringLiteral("/VIZA3.TXT"); }

private slots:
    void init()
    {
        // Prefs, program, other and empty folders all sit under one temporary root, which the
        // messages later name as ROOT.
        root_ = std::make_unique<QTemporaryDir>();
        const QString r = root_->path();
        programFolder_ = r + QStringLiteral("/program");
        otherFolder_ = r + QStringLiteral("/other");
        emptyFolder_ = r + QStringLiteral("/empty");
        for (const QString& f : {r + QStringLiteral("/prefs"), programFolder_, otherFolder_, emptyFolder_}) {
            QVERIFY(QDir().mkpath(f));
        }
        // Points the Folders module at the test's folders before anything reads a location.
        qx::Folders::setRootsForTesting(r + QStringLiteral("/prefs"), programFolder_, r);
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
        // Each test starts from a station list of kInitialStationUpperBound + 1 empty entries, the
        // size the tests check for a load that changed nothing.
        qxtest::resetStationArrays(G::kInitialStationUpperBound);
        // Beep counts start from zero in each test, so the beeps a row expects are only its own.
        qx::Sound::resetCounters();
    }
    void cleanup()
    {
        // Preferences and folder roots are reset before the folder is deleted, so nothing is left
        // pointing into a removed folder.
        PrefsModule::resetForTesting();
        qx::Folders::resetForTesting();
        root_.reset();
    }

    void freshStartLoadsBesideTheProgram()
    {
        writeFile(programFile(), kProgramList);
        qx::DialogTestDouble dialogs;
        StationList::getcallfile();
        QVERIFY(dialogs.messages().isEmpty());
        QVERIFY(dialogs.folderRequests().isEmpty());
        // Two lines give four entries: an empty one at index 0, the stations at 1 and 2, and an
        // empty one after the last.
        QCOMPARE(G::gcallsign, (QVector<QString>{"", "QP1P", "QP2P", ""}));
        QCOMPARE(G::glatitude[2], 42.5);  // FN42 centre, worked example
        QCOMPARE(G::glongitude[2], 71.0);
        // Loading the program folder's list stores no location.
        QCOMPARE(storedLocation(), QString());
    }

    void noListBesideTheProgram()
    {
        qx::DialogTestDouble dialogs;
        StationList::getcallfile();
        QCOMPARE(dialogs.messages(), QStringList{kDoesNotExist});
        // With nothing found the arrays keep the size init gave them.
        QCOMPARE(G::gcallsign.size(), G::kInitialStationUpperBound + 1);
    }

    // Every way the stored location can stand, with the user's folder choice.
    void locating_data()
    {
        QTest::addColumn<QString>("stored");        // "other", "gone", "folder", "relative", "huge", "fifo"
        QTest::addColumn<QString>("folderAnswer");  // "", "empty", "other" (queued for the chooser)
        QTest::addColumn<QStringList>("messages");
        // "same" is the location stored before, "other" the file in the chosen folder, and "empty"
        // a cleared location.
        QTest::addColumn<QString>("locationAfter");  // "same", "empty", "other"
        QTest::addColumn<QString>("firstCall");     // call at index 1 afterwards; "" = untouched
        QTest::addColumn<int>("beeps");
        // Source: the station list's failure table (messages and state).
        const struct {
            const char* name;
            const char* stored;
            const char* folderAnswer;
            QStringList messages;
            const char* locationAfter;
            const char* firstCall;
            int beeps;
        } cases[] = {
            {"stored file there", "other", "", {}, "same", "QO1O", 0},
            {"stored file gone, choice cancelled", "gone", "", {kCancelled, kInvalidPathname}, "same", "", 0},
            {"stored file gone, folder without list", "gone", "empty", {kNotInFolder, kInvalidPathname}, "same", "", 0},
            {"stored file gone, folder with list", "gone", "other", {}, "other", "QO1O", 0},
            {"stored location is a folder", "folder", "", {kNotRegularLocation.arg("other", "a folder")}, "empty", "QP1P",
             1},
            {"stored location not absolute", "relative", "", {kLookInProgramFolder}, "empty", "QP1P", 1},
            // A list that grew too large keeps its folder; the loader names the size.
            {"stored file over 64 MiB", "huge", "", {kTooLarge}, "same", "", 0},
            {"stored file is a FIFO", "fifo", "", {kNotRegularLocation.arg("fifo/VIZA3.TXT", "a FIFO")}, "empty", "QP1P",
             1},
        };
        // The queued folder answer and the expected location stay as names here; the test turns
        // them into paths under its root.
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.stored) << QString::fromLatin1(c.folderAnswer) << c.messages
                                  << QString::fromLatin1(c.locationAfter) << QString::fromLatin1(c.firstCall) << c.beeps;
        }
    }
    void locating()
    {
        QFETCH(QString, stored);
        QFETCH(QString, folderAnswer);
        QFETCH(QStringList, messages);
        QFETCH(QString, locationAfter);
        QFETCH(QString, firstCall);
        QFETCH(int, beeps);
        writeFile(programFile(), kProgramList);
        writeFile(otherFile(), kOtherList);
        // A sparse file one byte over kMaxFileBytes, made for every row; only the "huge" row
        // stores its path.
        const QString hugeFile = root_->path() + QStringLiteral("/huge/VIZA3.TXT");
        QVERIFY(QDir().mkpath(root_->path() + QStringLiteral("/huge")));
        QFile huge(hugeFile);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.resize(StationList::kMaxFileBytes + 1));  // sparse: no disk used
        huge.close();
        // The location each row stores; "relative" is not absolute, and "folder" names a folder
        // rather than a file.
        const QHash<QString, QString> storedText{
            {"other", otherFile()},
            {"gone", root_->path() + QStringLiteral("/gone/VIZA3.TXT")},
            {"folder", otherFolder_},
            {"relative", QStringLiteral("other/VIZA3.TXT")},
            {"huge", hugeFile},
            {"fifo", root_->path() + QStringLiteral("/fifo/VIZA3.TXT")},
        };
        QVERIFY(QDir().mkpath(root_->path() + QStringLiteral("/fifo")));
        // The FIFO is made for every row; only the "fifo" row points the location at it, and
        // rescued() is checked below so a read that waited for a writer fails the row.
        qxtest::FifoWatchdog fifo(storedText.value(QStringLiteral("fifo")));
        QVERIFY(fifo.made());
        PrefsModule::SetStringValue(StationList::kLocationKey, storedText.value(stored), false);

        qx::DialogTestDouble dialogs;
        // With no answer queued the chooser returns empty, which the program takes as a cancel.
        if (folderAnswer == QLatin1String("empty")) {
            dialogs.queueFolderAnswer(emptyFolder_);
        } else if (folderAnswer == QLatin1String("other")) {
            dialogs.queueFolderAnswer(otherFolder_);
        }
        StationList::getcallfile();

        // The expected messages name paths under the root; ROOT is replaced only now that the
        // temporary folder's path is known.
        messages.replaceInStrings(QStringLiteral("ROOT"), root_->path());
        QCOMPARE(dialogs.messages(), messages);
        QVERIFY2(!fifo.rescued(), "locating the list waited for a writer");
        QCOMPARE(qx::Sound::beepCount(), beeps);
        // Maps the row's name for the expected location to a path: the stored text, the other
        // list, or an empty text for a cleared location.
        const QString expectedLocation = locationAfter == QLatin1String("same")    ? storedText.value(stored)
                                         : locationAfter == QLatin1String("other") ? otherFile()
                                                                                   : QString();
        QCOMPARE(storedLocation(), expectedLocation);
        // An empty firstCall means no list was loaded: the arrays keep the size init gave them and
        // entry 1 stays empty.
        if (firstCall.isEmpty()) {
            QCOMPARE(G::gcallsign.size(), G::kInitialStationUpperBound + 1);
            QVERIFY(G::gcallsign[1].isEmpty());
        } else {
            QCOMPARE(G::gcallsign[1], firstCall);
        }
    }

    void folderChooserTexts()
    {
        qx::DialogTestDouble dialogs;
        // Nothing is queued, so the chooser returns an empty text; only the request it made is
        // checked.
        QCOMPARE(StationList::ChooseViza3File(), QString());
        QCOMPARE(dialogs.folderRequests().size(), 1);
        const qx::FolderRequest request = dialogs.folderRequests().first();
        QCOMPARE(request.title, QStringLiteral("Quorvane"));
        QCOMPARE(request.prompt, QStringLiteral("Select folder with viza3.txt file"));
        QCOMPARE(request.actionCaption, QStringLiteral("Select"));
    }

    void loaderFailures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        // An empty path reaches the loader as no file at all and gives only the short message.
        QTest::newRow("no file at all") << QString() << kInvalidPathname;
        QTest::newRow("a folder") << QStringLiteral("FOLDER")
                                  << kCannotRead.arg("\"ROOT/other\"", kNotRegularFile.arg("a folder"));
        QTest::newRow("missing file") << QStringLiteral("MISSING") << kDoesNotExist;
        // kMaxLines + 1 newline bytes make that many empty lines, one over the limit; the message
        // writes the counts with thousands separators.
        QTest::newRow("more lines than a list holds")
            << QStringLiteral("MANYLINES")
            << QStringLiteral("The station list VIZA3.TXT has 2,000,001 lines, more than Quorvane X reads: "
                              "it reads at most 2,000,000.");
        // Opened without blocking and checked as opened: none of these is read.
        QTest::newRow("a FIFO without a writer")
            << QStringLiteral("FIFO") << kCannotRead.arg("\"ROOT/program/VIZA3.TXT\"", kNotRegularFile.arg("a FIFO"));
        QTest::newRow("a sparse file over 64 MiB") << QStringLiteral("HUGE") << kTooLarge;
        QTest::newRow("an endless device") << QStringLiteral("/dev/zero")
                                           << kCannotRead.arg("\"/dev/zero\"", kNotRegularFile.arg("a device"));
        // Sources: the system's reasons for each (read(2): a pagemap is read
        // only in steps of 8 bytes).
        QTest::newRow("a link to a special file that cannot be read")
            << QStringLiteral("PAGEMAP")
            << kCannotRead.arg("\"ROOT/program/VIZA3.TXT\" (a link to \"/proc/PID/pagemap\")", "Invalid argument");
        QTest::newRow("a file its user may not read")
            << QStringLiteral("UNREADABLE") << kCannotRead.arg("\"ROOT/program/VIZA3.TXT\"", "Permission denied");
    }
    void loaderFailures()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        // The rows hold names that stand for paths under this test's root; each is replaced here
        // or in one of the blocks below.
        file.replace(QLatin1String("FOLDER"), otherFolder_);
        file.replace(QLatin1String("MISSING"), emptyFolder_ + QStringLiteral("/VIZA3.TXT"));
        if (file == QLatin1String("MANYLINES")) {
            file = programFile();
            // Each newline byte is one line, so the file has kMaxLines + 1 lines and no station.
            writeFile(file, QByteArray(int(StationList::kMaxLines) + 1, '\n'));
        }
        std::unique_ptr<qxtest::FifoWatchdog> fifo;
        if (file == QLatin1String("FIFO")) {
            file = programFile();
            // The FIFO has no writer, so a load that opened it to read would wait; the watchdog's
            // rescued() below reports that.
            fifo = std::make_unique<qxtest::FifoWatchdog>(file);
            QVERIFY(fifo->made());
        }
        if (file == QLatin1String("HUGE")) {
            file = programFile();
            QFile huge(file);
            // resize on a file opened for writing makes it sparse, so it is over the limit without
            // using disk.
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(StationList::kMaxFileBytes + 1));
        }
        if (file == QLatin1String("PAGEMAP")) {
            file = programFile();
            // The list is a link to /proc/self/pagemap, and the message names its target;
            // /proc/self resolves to this process, which is why PID is replaced by the test's own
            // process ID below.
            QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), file));
        }
        std::unique_ptr<qxtest::PlainUserRights> plain;
        if (file == QLatin1String("UNREADABLE")) {
            file = programFile();
            writeFile(file, kProgramList);
            // Only the owner may write and nobody may read; PlainUserRights is held from here
            // until just after the load.
            QVERIFY(QFile::setPermissions(file, QFile::WriteOwner));
            plain = std::make_unique<qxtest::PlainUserRights>();
            // If the process can still open the file despite the mode, the row has nothing to show
            // and is skipped.
            if (QFile(file).open(QIODevice::ReadOnly)) {
                QSKIP("an unreadable file does not bind this process");
            }
        }
        qx::DialogTestDouble dialogs;
        StationList::loadcall3(file);
        // Ends the plain rights before the checks, so everything after runs with the process's
        // usual rights.
        plain.reset();
        message.replace(QLatin1String("PID"), QString::number(QCoreApplication::applicationPid()));
        message.replace(QLatin1String("ROOT"), root_->path());
        // Each failure gives exactly one message.
        QCOMPARE(dialogs.messages(), QStringList{message});
        if (fifo) {
            QVERIFY2(!fifo->rescued(), "the load waited for a writer");
        }
        // A failed load leaves the arrays as init made them, and the progress window is gone, not
        // only hidden.
        QCOMPARE(G::gcallsign.size(), G::kInitialStationUpperBound + 1);
        QVERIFY(openProgressWindow() == nullptr);
    }

    // The line limit itself is read: 2,000,000 lines, the last a station.
    // The lines before it are comments: each counts toward the limit as any
    // line does, but the loader stores nothing for it.
    void listAtTheLineLimitLoads()
    {
        // Written as a literal so that a change to kMaxLines makes this test fail instead of
        // following it.
        const long long limit = 2000000;  // the documented limit, not the constant under test
        QByteArray file = QByteArray("//\n").repeated(int(limit - 1));
        file += "QLAST,JO01\n";
        writeFile(programFile(), file);
        qx::DialogTestDouble dialogs;
        StationList::loadcall3(programFile());
        QCOMPARE(dialogs.messages(), QStringList());
        // Entry 0, the 2,000,000 lines, and one empty entry after them: 2,000,002 entries, QLAST
        // at index 2,000,000.
        QCOMPARE(G::gcallsign.size(), qsizetype(limit + 2));
        QCOMPARE(G::gcallsign[qsizetype(limit)], QStringLiteral("QLAST"));
    }

    // Entry i stands for line i in all nine arrays, comment lines included:
    // a comment's entry reads as empty text, 0 and false, and the station
    // after a run of comments lands on its own line's entry. The loader
    // makes a run's empty entries a few thousand at a time: runs on either
    // side of 4,096 and over several of them.
    void commentLinesKeepTheirEntries_data()
    {
        QTest::addColumn<int>("comments");
        QTest::newRow("two comment lines") << 2;
        QTest::newRow("4,095 comment lines") << 4095;
        QTest::newRow("4,096 comment lines") << 4096;
        QTest::newRow("4,097 comment lines") << 4097;
        QTest::newRow("10,000 comment lines") << 10000;
    }
    void commentLinesKeepTheirEntries()
    {
        QFETCH(int, comments);
        const QByteArray file = "QA1,JO01\n" + QByteArray("//comment\n").repeated(comments)
                                + "QB,FN42,EME,MA,Ann,a@example.org,8x17,2024\n";
        writeFile(programFile(), file);
        qx::DialogTestDouble dialogs;
        StationList::getcallfile();
        QVERIFY(dialogs.messages().isEmpty());
        // With two comments QA1 is at 1, the comments at 2 and 3, QB at 4, and every array has 6
        // entries.
        const int last = comments + 2;  // the line of QB
        // The nine arrays must stay the same length, so an index taken from one is valid in all
        // the others.
        for (const qsizetype size : {G::gcallsign.size(), G::glatitude.size(), G::glongitude.size(),
                                     G::gEMEflag.size(), G::gStationInfo.size(), G::gState.size(),
                                     G::gFirstName.size(), G::gEmail.size(), G::gUpdate.size()}) {
            QCOMPARE(size, qsizetype(last + 2));  // the lines, and an entry on each side
        }
        for (int comment = 2; comment < last; ++comment) {
            QVERIFY2(G::gcallsign[comment].isEmpty() && G::gState[comment].isEmpty()
                         && G::gFirstName[comment].isEmpty() && G::gEmail[comment].isEmpty()
                         && G::gStationInfo[comment].isEmpty() && G::gUpdate[comment].isEmpty()
                         && G::glatitude[comment] == 0.0 && G::glongitude[comment] == 0.0
                         && !G::gEMEflag[comment],
                     qPrintable(QStringLiteral("entry %1 of a comment line is not empty").arg(comment)));
        }
        QCOMPARE(G::gcallsign[1], QStringLiteral("QA1"));
        QCOMPARE(G::gcallsign[last], QStringLiteral("QB"));
        QCOMPARE(G::glatitude[last], 42.5);  // FN42 centre, worked example
        QCOMPARE(G::gEMEflag[last], true);
        QCOMPARE(G::gFirstName[last], QStringLiteral("Ann"));
        // A lookup in small letters finds QB at its own line's index, so the index of the calls is
        // built after the comment runs.
        QCOMPARE(G::FindCallsign(QStringLiteral("qb")), last);
        // The entry after the last line is always left empty.
        QVERIFY(G::gcallsign[last + 1].isEmpty());
    }

    // A list corrected in place (a mistyped call put right, as many lines
    // as before) and loaded again: lookups answer from the new list, not
    // from the index of the old one.
    void listCorrectedInPlaceIsLookedUpAnew()
    {
        // A list with the same number of lines as kProgramList, differing only in its second call.
        writeFile(programFile(), "QP1P,JO01\nQP2X,FN42\n");
        qx::DialogTestDouble dialogs;
        StationList::getcallfile();
        QCOMPARE(G::FindCallsign(QStringLiteral("QP2X")), 2);  // the index made for this list
        writeFile(programFile(), kProgramList);
        StationList::getcallfile();
        // Same size as the first load, so a lookup index kept because the size had not changed
        // would still answer for QP2X.
        QCOMPARE(G::gcallsign.size(), 4);  // the same size as before
        QCOMPARE(G::FindCallsign(QStringLiteral("QP2P")), 2);
        // FindCallsign answers 0 for a call that is not in the list.
        QCOMPARE(G::FindCallsign(QStringLiteral("QP2X")), 0);
        QVERIFY(dialogs.messages().isEmpty());
    }

    void editLocationLoadsTheChosenList()
    {
        writeFile(programFile(), kProgramList);
        writeFile(otherFile(), kOtherList);
        qx::DialogTestDouble dialogs;
        // The chooser answers with the other folder; the command then stores its VIZA3.TXT and
        // loads it at once.
        dialogs.queueFolderAnswer(otherFolder_);
        // The menu action returns true when it has handled the command.
        QVERIFY(StationList::EditViza3Location_Action());
        QCOMPARE(storedLocation(), otherFile());
        QCOMPARE(G::gcallsign.mid(1, 3), (QVector<QString>{"QO1O", "QO2O", "QO3O"}));
        QCOMPARE(G::glatitude[3], 45.5);  // FN gives 45.5, 69 (worked example)
        QCOMPARE(G::glongitude[3], 69.0);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // Edit > Viza3 File Location... with a folder whose VIZA3.TXT cannot be
    // read: the message says why, as for a stored location.
    void chosenListThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("occupant");  // what stands at VIZA3.TXT in the chosen folder
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("locationKept");
        QTest::addColumn<int>("beeps");
        // A FIFO clears the location with a beep and falls back to the program folder's list; the
        // other two keep the location without a beep.
        QTest::newRow("a FIFO") << QStringLiteral("fifo") << kNotRegularLocation.arg("other/VIZA3.TXT", "a FIFO") << false
                                << 1;
        QTest::newRow("a link to a special file that cannot be read")
            << QStringLiteral("pagemap")
            << kCannotRead.arg("\"ROOT/other/VIZA3.TXT\" (a link to \"/proc/PID/pagemap\")", "Invalid argument") << true
            << 0;
        QTest::newRow("a list over 64 MiB") << QStringLiteral("huge") << kTooLarge << true << 0;
    }
    void chosenListThatCannotBeRead()
    {
        QFETCH(QString, occupant);
        QFETCH(QString, message);
        QFETCH(bool, locationKept);
        QFETCH(int, beeps);
        writeFile(programFile(), kProgramList);
        std::unique_ptr<qxtest::FifoWatchdog> fifo;
        if (occupant == QLatin1String("fifo")) {
            fifo = std::make_unique<qxtest::FifoWatchdog>(otherFile());
            QVERIFY(fifo->made());
        } else if (occupant == QLatin1String("pagemap")) {
            // otherFile is a link to /proc/self/pagemap, named with this process's ID once PID is
            // replaced.
            QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), otherFile()));
        } else {
            QFile huge(otherFile());
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(StationList::kMaxFileBytes + 1));  // sparse
        }
        qx::DialogTestDouble dialogs;
        dialogs.queueFolderAnswer(otherFolder_);
        QVERIFY(StationList::EditViza3Location_Action());
        message.replace(QLatin1String("PID"), QString::number(QCoreApplication::applicationPid()));
        message.replace(QLatin1String("ROOT"), root_->path());
        QCOMPARE(dialogs.messages(), QStringList{message});
        QCOMPARE(qx::Sound::beepCount(), beeps);
        // Whether the chosen location is kept depends on the row: only the FIFO clears it.
        QCOMPARE(storedLocation(), locationKept ? otherFile() : QString());
        if (fifo) {
            QVERIFY2(!fifo->rescued(), "the load waited for a writer");
            QCOMPARE(G::gcallsign[1], QStringLiteral("QP1P"));  // the list beside the program instead
        }
    }

    // The chosen list grows past the size limit, then shrinks again: each
    // start in between names the limit, and the folder is never forgotten.
    void chosenListGrowsTooLargeAndBack()
    {
        writeFile(programFile(), kProgramList);
        writeFile(otherFile(), kOtherList);
        qx::DialogTestDouble dialogs;
        dialogs.queueFolderAnswer(otherFolder_);
        QVERIFY(StationList::EditViza3Location_Action());
        // The other list is now stored and loaded.
        QCOMPARE(G::gcallsign[1], QStringLiteral("QO1O"));

        // The file is resized through its name without being opened.
        QFile grown(otherFile());
        QVERIFY(grown.resize(StationList::kMaxFileBytes + 1));  // sparse: no disk used
        StationList::getcallfile();
        QCOMPARE(dialogs.messages(), QStringList{kTooLarge});
        QCOMPARE(qx::Sound::beepCount(), 0);
        QCOMPARE(storedLocation(), otherFile());
        // A failed load keeps the stations already in memory.
        QCOMPARE(G::gcallsign[1], QStringLiteral("QO1O"));  // the list loaded before stays

        // writeFile truncates, so the list is small again.
        writeFile(otherFile(), "QO9O,JO01\n");
        StationList::getcallfile();
        // Still only the one message: the load after the list shrank again shows none.
        QCOMPARE(dialogs.messages(), QStringList{kTooLarge});
        QCOMPARE(storedLocation(), otherFile());
        // One station, so three entries.
        QCOMPARE(G::gcallsign, (QVector<QString>{"", "QO9O", ""}));
    }

    // A cancelled choice reloads from the location stored before.
    void editLocationCancelled()
    {
        writeFile(programFile(), kProgramList);
        qx::DialogTestDouble dialogs;
        // Nothing is queued, so the chooser is cancelled and the location stored before, here
        // none, is loaded again.
        QVERIFY(StationList::EditViza3Location_Action());
        QCOMPARE(dialogs.messages(), QStringList{kCancelled});
        QCOMPARE(storedLocation(), QString());
        QCOMPARE(G::gcallsign[1], QStringLiteral("QP1P"));
    }

    void resetLocation_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void resetLocation()
    {
        QFETCH(bool, yes);
        writeFile(programFile(), kProgramList);
        writeFile(otherFile(), kOtherList);
        PrefsModule::SetStringValue(StationList::kLocationKey, otherFile(), false);
        qx::DialogTestDouble dialogs;
        // Queues the Yes (action) or No (cancel) answer for the confirmation dialog.
        dialogs.queueDialogAnswer(yes ? qx::DialogButton::Action : qx::DialogButton::Cancel);
        // The command returns true whichever answer is given.
        QVERIFY(StationList::HelpResetViza3_Action());
        QCOMPARE(dialogs.dialogs().size(), 1);
        const qx::MessageDialogSpec shown = dialogs.dialogs().first();
        QCOMPARE(shown.title, QStringLiteral("Reset VIZA3.TXT file location"));
        QCOMPARE(shown.message, QStringLiteral("Would you like to reset the location of VIZA3.TXT to its default? - "
                                              "Located in the Quorvane folder."));
        QCOMPARE(shown.actionCaption, QStringLiteral("Yes"));
        QCOMPARE(shown.cancelCaption, QStringLiteral("No"));
        QVERIFY(shown.cancelVisible);
        QVERIFY(!shown.alternateVisible);
        QCOMPARE(storedLocation(), yes ? QString() : otherFile());
        // Yes clears the location and loads the program folder's list; No changes nothing, so
        // entry 1 stays as init left it.
        QCOMPARE(G::gcallsign[1], yes ? QStringLiteral("QP1P") : QString());
    }

    // What the progress window shows, sampled at every yield of the load.
    void progressWindow_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("commentEverySecondLine");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("finalValue");
        // Source: worked examples of the progress window (100 lines: ten
        // updates, bar ends at 100 of 101; under ten pieces: no update;
        // every second line a comment: about five updates).
        QStringList everyTenth;
        for (int i = 10; i <= 100; i += 10) {
            everyTenth << QStringLiteral("QL%1").arg(i);
        }
        QStringList everyTwentieth;
        for (int i = 20; i <= 100; i += 20) {
            everyTwentieth << QStringLiteral("QL%1").arg(i);
        }
        // The bar's maximum is the line count plus one; 100 stations show every tenth call and end
        // at 100.
        QTest::newRow("100 stations") << 100 << false << 101 << everyTenth << 100;
        // Eight lines are too few for any text: the text stays empty and the bar at 0.
        QTest::newRow("under ten pieces") << 8 << false << 9 << QStringList() << 0;
        // Odd lines are comments, so only the even calls exist; the text shows every twentieth and
        // the bar ends at 50.
        QTest::newRow("every second line a comment") << 100 << true << 101 << everyTwentieth << 50;
    }
    void progressWindow()
    {
        QFETCH(int, lines);
        QFETCH(bool, commentEverySecondLine);
        QFETCH(int, maximum);
        QFETCH(QStringList, texts);
        QFETCH(int, finalValue);
        QByteArray file;
        for (int i = 1; i <= lines; ++i) {
            file += (commentEverySecondLine && i % 2 == 1) ? QByteArray("// note\n")
                                                          : QStringLiteral("QL%1,JO01\n").arg(i).toLatin1();
        }
        writeFile(programFile(), file);

        QStringList seenTexts;
        int seenMaximum = -1;
        int lastValue = -1;
        QString title;
        QTimer sampler;
        // An interval of 0 fires whenever the event loop gets a turn, so it samples the window
        // each time the load yields.
        sampler.setInterval(0);
        connect(&sampler, &QTimer::timeout, this, [&] {
            if (ProgressWin* w = openProgressWindow()) {
                title = w->windowTitle();
                seenMaximum = w->ProgressBar1()->maximum();
                lastValue = w->ProgressBar1()->value();
                const QString text = w->infotext()->text();
                // A text is recorded only when it changes, so each update appears once however
                // many samples see it.
                if (!text.isEmpty() && (seenTexts.isEmpty() || seenTexts.last() != text)) {
                    seenTexts << text;
                }
            }
        });
        sampler.start();
        qx::DialogTestDouble dialogs;
        StationList::getcallfile();
        sampler.stop();

        QCOMPARE(title, QStringLiteral("Loading Database"));
        QCOMPARE(seenMaximum, maximum);
        QCOMPARE(seenTexts, texts);
        QCOMPARE(lastValue, finalValue);
        // The window must be gone once the load returns, not only hidden.
        QVERIFY(openProgressWindow() == nullptr);  // closed at the end
        // Comment lines keep their entries too, so the arrays always hold the line count plus two.
        QCOMPARE(G::gcallsign.size(), lines + 2);
    }

    // A call sign up to the field's bound reads in the progress window's
    // line whole or cut at its end with "…", never through a letter: ten
    // stations of one long call, so every update shows it. The Geneva face
    // at 9 px takes some 8.5 px for a "W", so 255 of them need 2,200 px of
    // the line's 300.
    void progressWindowLongCalls_data()
    {
        QTest::addColumn<QString>("call");
        // The longest a field may be, in bytes; the calls below are built up to it.
        const int bound = int(qx::stations::kMaxFieldBytes);
        const struct {
            const char* name;
            QString call;
        } cases[] = {
            {"short call, whole", QStringLiteral("QX9WWW/P")},
            {"call of wide letters to the bound", qxtest::longText(QStringLiteral("QX9WWW/"), bound)},
            {"call of two-byte letters to the bound", qxtest::longText(QStringLiteral("ÅÖÜ"), bound)},
            {"call of letters with combining marks", qxtest::longText(QStringLiteral("A\u030AW"), bound)},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.call;
        }
    }
    void progressWindowLongCalls()
    {
        QFETCH(QString, call);
        QByteArray file;
        for (int i = 0; i < 10; ++i) {
            // Ten lines of the same call, so each update of the text shows it.
            file += call.toUtf8() + ",JO01\n";
        }
        writeFile(programFile(), file);

        QStringList faults;
        int samples = 0;
        QTimer sampler;
        sampler.setInterval(0);
        connect(&sampler, &QTimer::timeout, this, [&] {
            ProgressWin* w = openProgressWindow();
            // Samples taken before the window exists or before its first text are not counted.
            if (w == nullptr || w->infotext()->text().isEmpty()) {
                return;
            }
            ++samples;
            // cutText compares the line as shown with the call; a non-empty result is the cut that
            // broke a letter, kept once for the report.
            const QString cut = qxtest::cutText(w->infotext(), call);
            if (!cut.isEmpty() && !faults.contains(cut)) {
                faults << cut;
            }
        });
        sampler.start();
        qx::DialogTestDouble dialogs;
        StationList::getcallfile();
        sampler.stop();

        QVERIFY(samples > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The call itself is stored whole, however the window showed it.
        QCOMPARE(G::gcallsign[10], call);
    }

    // The "Loading Database" window as built: fixed size, title bar without
    // buttons, the three controls in place.
    void progressWindowLayout()
    {
        ProgressWin w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Loading Database"));
        // Source: the progress window's layout table.
        QCOMPARE(w.size(), QSize(326, 127));
        QCOMPARE(w.minimumSize(), QSize(326, 127));
        QCOMPARE(w.maximumSize(), QSize(326, 127));
        const Qt::WindowFlags flags = w.windowFlags();
        QVERIFY(flags & Qt::WindowTitleHint);
        // A title bar with no close, minimise or maximise button, so a load cannot be closed or
        // hidden halfway.
        QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(w.isModal());
        // Positions and sizes as the layout table gives them.
        QCOMPARE(w.ProgressBar1()->geometry(), QRect(71, 57, 170, 12));
        QCOMPARE(w.ProgressBar1()->value(), 0);
        QCOMPARE(w.ProgressBar1()->maximum(), 100);
        QCOMPARE(w.Canvas1()->geometry(), QRect(60, 13, 220, 32));
        QCOMPARE(w.Canvas1()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w.infotext()->geometry(), QRect(13, 83, 300, 16));
        // The text line is empty until the first update.
        QCOMPARE(w.infotext()->text(), QString());
        QCOMPARE(w.infotext()->font().pixelSize(), 9);
        QCOMPARE(w.infotext()->font().family(), QStringLiteral("Liberation Sans"));  // "Geneva"
        QCOMPARE(int(w.infotext()->alignment() & Qt::AlignHorizontal_Mask), int(Qt::AlignLeft));
    }

    // An empty file (0 bytes) is a list without stations, and the load says
    // so: the list in place before is gone, no call is found.
    void emptyListSaysItHoldsNoStations()
    {
        writeFile(programFile(), "QOLD1,JO01\n");
        qx::DialogTestDouble dialogs;
        StationList::getcallfile();
        QCOMPARE(G::FindCallsign(QStringLiteral("QOLD1")), 1);
        // The list becomes a zero-byte file, and the same path is loaded again.
        writeFile(programFile(), QByteArray());
        StationList::getcallfile();
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("The station list VIZA3.TXT is empty: it holds no stations.")});
        // No stations leaves only entry 0 and the empty entry after it, and the old call is no
        // longer found.
        QCOMPARE(G::gcallsign, (QVector<QString>{QString(), QString()}));
        QCOMPARE(G::FindCallsign(QStringLiteral("QOLD1")), 0);
        QVERIFY(openProgressWindow() == nullptr);
    }

    // While a load runs, lookups see the previous list whole, and the two
    // VIZA3 commands are disabled and do nothing.
    void loadIsAllOrNothing()
    {
        QByteArray file;
        // 200 stations, enough for the load to yield many times.
        for (int i = 1; i <= 200; ++i) {
            file += QStringLiteral("QN%1,JO01\n").arg(i).toLatin1();
        }
        writeFile(programFile(), file);
        // A small old list of four entries with one call, so any sample can tell whether the new
        // list has been put in place.
        qxtest::resetStationArrays(3);
        G::gcallsign[1] = QStringLiteral("QOLD");

        int samples = 0;
        bool sawOnlyOldList = true;
        bool commandsOff = true;
        QTimer sampler;
        sampler.setInterval(0);
        qx::DialogTestDouble dialogs;
        connect(&sampler, &QTimer::timeout, this, [&] {
            // Only turns taken while the load is running are counted and checked.
            if (!StationList::isLoading()) {
                return;
            }
            ++samples;
            // Until the load ends the old list must stay whole: same size and same call.
            sawOnlyOldList = sawOnlyOldList && G::gcallsign.size() == 4 && G::gcallsign[1] == QLatin1String("QOLD");
            commandsOff = commandsOff && !Menu::instance().itemNamed(QStringLiteral("EditViza3Location")).isEnabled()
                          && !Menu::instance().itemNamed(QStringLiteral("HelpResetViza3")).isEnabled();
            // Menus are recomputed with the progress window as the front window; the location
            // command must stay disabled afterwards.
            Menu::instance().updateMenuItems(openProgressWindow());
            commandsOff = commandsOff && !Menu::instance().itemNamed(QStringLiteral("EditViza3Location")).isEnabled();
            // Both actions return true while loading but must do nothing: no chooser or dialog
            // shows, which is checked after the load.
            QVERIFY(StationList::EditViza3Location_Action());
            QVERIFY(StationList::HelpResetViza3_Action());
        });
        sampler.start();
        StationList::getcallfile();
        sampler.stop();

        // At least one sample for each tenth of the list, the steps in which the text is updated.
        QVERIFY2(samples >= 10, qPrintable(QString::number(samples)));  // a turn at each tenth at least
        QVERIFY(sawOnlyOldList);
        QVERIFY(commandsOff);
        QVERIFY(dialogs.folderRequests().isEmpty());
        QVERIFY(dialogs.dialogs().isEmpty());
        QVERIFY(!StationList::isLoading());
        QCOMPARE(G::gcallsign.size(), 202);
        QCOMPARE(G::gcallsign[200], QStringLiteral("QN200"));
        // Once the load is over the command is enabled again.
        QVERIFY(Menu::instance().itemNamed(QStringLiteral("EditViza3Location")).isEnabled());
    }

    // What start-up, the menu commands and the Window menu reach.
    void hooksAndMenuCommands()
    {
        writeFile(programFile(), kProgramList);
        writeFile(otherFile(), kOtherList);
        AppHooks::Hooks hooks;
        // Fills the start-up hooks; both the list loader and the call finder must be set.
        registerStationsHooks(hooks);
        QVERIFY(hooks.getcallfile && hooks.showCallFinder);
        qx::DialogTestDouble dialogs;
        hooks.getcallfile();
        QCOMPARE(G::gcallsign[1], QStringLiteral("QP1P"));
        dialogs.queueFolderAnswer(otherFolder_);
        // Runs the menu command by name, the way the menu does; the chooser is answered with the
        // other folder.
        QVERIFY(Menu::instance().doCommand(QStringLiteral("EditViza3Location"), nullptr));
        QCOMPARE(G::gcallsign[1], QStringLiteral("QO1O"));
        // Yes to the reset dialog brings back the program folder's list.
        dialogs.queueDialogAnswer(qx::DialogButton::Action);
        QVERIFY(Menu::instance().doCommand(QStringLiteral("HelpResetViza3"), nullptr));
        QCOMPARE(G::gcallsign[1], QStringLiteral("QP1P"));
        QVERIFY(dialogs.messages().isEmpty());
        hooks.showCallFinder();
        QVERIFY(CallFinderWin::openInstance() != nullptr);
        QVERIFY(CallFinderWin::openInstance()->isVisible());
        CallFinderWin::openInstance()->close();
        // Closing the call finder leaves no open instance behind.
        QVERIFY(CallFinderWin::openInstance() == nullptr);
    }

    void shippedListLoadsAtStart()
    {
        // Copies the list built with the program, from the path given by QX_SHIPPED_VIZA3, into
        // the program folder.
        QVERIFY(QFile::copy(QStringLiteral(QX_SHIPPED_VIZA3), programFile()));
        qx::DialogTestDouble dialogs;
        StationList::getcallfile();
        QVERIFY(dialogs.messages().isEmpty());
        // Counts the entries that hold a call; the empty entries, comments included, are left out.
        const qsizetype stations = std::count_if(G::gcallsign.cbegin(), G::gcallsign.cend(),
                                                 [](const QString& c) { return !c.isEmpty(); });
        QVERIFY(stations >= 300);
        QVERIFY(G::FindCallsign(QStringLiteral("QX1AB")) > 0);
    }
};

QXTEST_ISOLATED_MAIN(StationListFileTest)
#include "tst_stationlistfile.moc"
