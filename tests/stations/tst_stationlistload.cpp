// A long load of VIZA3.TXT: the "Loading Database" window shows before the
// station entries are made, Esc (or Ctrl+.) stops the load with the list in
// place as it was, and the place it was loaded from, and the quit key stops
// it and quits. A start-up that ends without a list says how to load one.
#include <QtTest>

#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>


#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include "AppClass.h"
#include "CountedQuit.h"
#include "AppHooks.h"
#include "CallListModel.h"
#include "Dialogs.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "Menu.h"
#include "PrefsModule.h"
#include "ProgressWin.h"
#include "StationArrays.h"
#include "StationListFile.h"
#include "StationLookup.h"
#include "StationsHooks.h"
#include "SelfInChild.h"
#include "TestEnvironment.h"

namespace G = GlobalsModule;

namespace {

const QByteArray kOldList = "QOLD1,JO01\nQOLD2,FN42,EME,MA,Ann,a@example.org,8x17 el,2024\n";
// A list that takes many turns of the events to read, even on a quick
// machine: each tenth of it is a turn.
constexpr int kLongListLines = 100000;
// The line limit: the longest list the program reads.
constexpr int kLimitLines = 2000000;

// The messages, word for word as the program shows them.
const QString kNoStationList = QStringLiteral(
    "No station list is loaded. To load one, choose the folder that holds VIZA3.TXT with Edit > Viza3 File "
    "Location...");
const QString kDoesNotExist = QStringLiteral("The File VIZA3.TXT doesn't exist!");
const QString kCancelled = QStringLiteral("Folder selection cancelled");
const QString kInvalidPathname = QStringLiteral("Invalid pathname!");
const QString kNotEnoughMemory =
    QStringLiteral("The station list VIZA3.TXT was not loaded: there is not enough memory for this list.");

// The child that loads a list under an address-space limit.
constexpr char kLoadShortOfMemory[] = "--load-short-of-memory";
// The list it loads: a million stations.
constexpr int kMillionLines = 1000000;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray longList(int lines)
{
    QByteArray file;
    for (int i = 1; i <= lines; ++i) {
        file += "QL" + QByteArray::number(i) + ",JO01\n";
    }
    return file;
}

// The preferences as the preference file holds them, read anew.
void readPreferencesAnew()
{
    PrefsModule::resetForTesting();
    PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
}

ProgressWin* openProgressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<ProgressWin*>(w)) {
            return p;
        }
    }
    return nullptr;
}

// The memory the process holds in RAM, in bytes (statm: resident pages).
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : -1;
}

// The nine arrays as they stand.
struct StationArraysCopy {
    QVector<QString> callsign = G::gcallsign;
    QVector<double> latitude = G::glatitude;
    QVector<double> longitude = G::glongitude;
    QVector<bool> eme = G::gEMEflag;
    QVector<QString> info = G::gStationInfo;
    QVector<QString> state = G::gState;
    QVector<QString> firstName = G::gFirstName;
    QVector<QString> email = G::gEmail;
    QVector<QString> update = G::gUpdate;
};

// Sends the key to the progress window at the load's given turn (1: the
// first) once it has reached the step, from a timer that fires at every
// turn the load gives the events.
class KeyDuringLoad {
public:
    KeyDuringLoad(int atProgress, int turn, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, atProgress, turn, key, modifiers] {
            ProgressWin* w = openProgressWindow();
            if (w == nullptr || !w->isVisible() || sent_ || w->ProgressBar1()->value() < atProgress
                || ++turnsThere_ < turn) {
                return;
            }
            sent_ = true;
            valueAtKey_ = w->ProgressBar1()->value();
            QTest::keyClick(w, key, modifiers);
        });
        timer_.start();
    }
    bool sent() const { return sent_; }
    int valueAtKey() const { return valueAtKey_; }

private:
    QTimer timer_;
    int turnsThere_ = 0;
    bool sent_ = false;
    int valueAtKey_ = -1;
};

}  // namespace

class StationListLoadTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> root_;

    QString listFile() const { return root_->path() + QStringLiteral("/program/VIZA3.TXT"); }

    void loadOldList()
    {
        writeFile(listFile(), kOldList);
        StationList::getcallfile();
        QCOMPARE(G::gcallsign, (QVector<QString>{"", "QOLD1", "QOLD2", ""}));
        QCOMPARE(G::FindCallsign(QStringLiteral("qold2")), 2);
    }

    static void verifyOldListWhole(const StationArraysCopy& before)
    {
        const StationArraysCopy now;
        QCOMPARE(now.callsign, before.callsign);
        QCOMPARE(now.latitude, before.latitude);
        QCOMPARE(now.longitude, before.longitude);
        QCOMPARE(now.eme, before.eme);
        QCOMPARE(now.info, before.info);
        QCOMPARE(now.state, before.state);
        QCOMPARE(now.firstName, before.firstName);
        QCOMPARE(now.email, before.email);
        QCOMPARE(now.update, before.update);
        // The lookups answer from the old list's index: its calls found,
        // none of the new list's, the first step's nor the last line's.
        QCOMPARE(G::FindCallsign(QStringLiteral("QOLD2")), 2);
        QCOMPARE(G::FindCallsign(QStringLiteral("qold1")), 1);
        QCOMPARE(G::FindCallsign(QStringLiteral("QL1")), 0);
        QCOMPARE(G::FindCallsign(QStringLiteral("QL%1").arg(kLongListLines)), 0);
    }

    static void verifyLoadEnded()
    {
        QVERIFY(openProgressWindow() == nullptr);
        QVERIFY(!StationList::isLoading());
        QVERIFY(Menu::instance().itemNamed(QStringLiteral("EditViza3Location")).isEnabled());
        QVERIFY(Menu::instance().itemNamed(QStringLiteral("HelpResetViza3")).isEnabled());
    }

private slots:
    void init()
    {
        root_ = std::make_unique<QTemporaryDir>();
        const QString r = root_->path();
        for (const QString& f : {r + QStringLiteral("/prefs"), r + QStringLiteral("/program")}) {
            QVERIFY(QDir().mkpath(f));
        }
        qx::Folders::setRootsForTesting(r + QStringLiteral("/prefs"), r + QStringLiteral("/program"), r);
        readPreferencesAnew();
        qxtest::resetStationArrays(G::kInitialStationUpperBound);
    }
    void cleanup()
    {
        PrefsModule::resetForTesting();
        qx::Folders::resetForTesting();
        root_.reset();
    }

    // The longest list the program reads: at the load's first turn of the
    // events the window is up, and neither the file (32 MB) nor its two
    // million entries (nine arrays of them, some 300 MB) have taken their
    // memory yet: reading the file and making the entries is the load's
    // work, done in steps after the window shows. Esc there ends it with
    // nothing read. First, before other cases leave freed memory behind for
    // the load to reuse.
    void windowShowsBeforeTheListIsRead()
    {
        const QByteArray list = QByteArray("Q,JO65mr,EME,MA\n").repeated(kLimitLines);
        writeFile(listFile(), list);
        qxtest::resetStationArrays(G::kInitialStationUpperBound);
        qx::DialogTestDouble dialogs;
        const qint64 before = residentBytes();
        QVERIFY(before > 0);
        bool windowUp = false;
        qint64 grown = -1;
        QTimer firstTurn;
        firstTurn.setSingleShot(true);
        firstTurn.setInterval(0);
        connect(&firstTurn, &QTimer::timeout, this, [&] {
            ProgressWin* w = openProgressWindow();
            windowUp = w != nullptr && w->isVisible();
            grown = residentBytes() - before;
            if (w != nullptr) {
                QTest::keyClick(w, Qt::Key_Escape);
            }
        });
        firstTurn.start();
        StationList::loadcall3(listFile());
        QVERIFY(windowUp);
        QVERIFY2(grown >= 0 && grown < list.size() / 2,
                 qPrintable(QStringLiteral("%1 MB taken before the window's first turn").arg(grown >> 20)));
        QVERIFY(dialogs.messages().isEmpty());
        QCOMPARE(G::gcallsign.size(), G::kInitialStationUpperBound + 1);
        verifyLoadEnded();
    }

    // Esc or Ctrl+. at the first turn or midway: the load stops there and
    // the list in place stays whole, every array and the lookups' index;
    // the window goes and the commands come back. A load after it reads
    // the list as usual.
    void cancelKeyKeepsTheOldList_data()
    {
        QTest::addColumn<int>("atTenth");  // the tenths read when the key comes
        QTest::addColumn<int>("turn");     // at the first turn there, or a later one
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const struct {
            const char* name;
            int atTenth;
            int turn;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } cases[] = {
            {"Esc at the first turn", 0, 1, Qt::Key_Escape, Qt::NoModifier},
            {"Esc midway", 5, 1, Qt::Key_Escape, Qt::NoModifier},
            {"Ctrl+. midway", 5, 1, Qt::Key_Period, Qt::ControlModifier},
            // The turn after the last tenth's: the lines are read and the
            // lookups' index of the new list is being built.
            {"Esc once the lines are read", 10, 2, Qt::Key_Escape, Qt::NoModifier},
            // A turn later: the index holds the new list's first calls.
            {"Esc with the index part built", 10, 3, Qt::Key_Escape, Qt::NoModifier},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.atTenth << c.turn << int(c.key) << int(c.modifiers);
        }
    }
    void cancelKeyKeepsTheOldList()
    {
        QFETCH(int, atTenth);
        QFETCH(int, turn);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        qx::DialogTestDouble dialogs;
        loadOldList();
        const StationArraysCopy before;
        writeFile(listFile(), longList(kLongListLines));
        const int tenth = (kLongListLines + 1) / 10;
        const int atProgress = atTenth * tenth;
        {
            const KeyDuringLoad press(atProgress, turn, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            StationList::getcallfile();
            QVERIFY(press.sent());
            QCOMPARE(press.valueAtKey(), atProgress);
        }
        verifyOldListWhole(before);
        verifyLoadEnded();
        QVERIFY(dialogs.messages().isEmpty());

        StationList::getcallfile();
        QCOMPARE(G::gcallsign.size(), kLongListLines + 2);
        QCOMPARE(G::FindCallsign(QStringLiteral("QL%1").arg(kLongListLines)), kLongListLines);
    }

    // The quit key during a load (at start-up, or chosen from the Edit
    // menu): the load stops as Esc stops it, the window goes, and the
    // program quits, the settings written; the list in place stays whole
    // until the end. Pressed twice it quits once. Pressed at start-up's
    // note that no list is loaded (Esc having stopped the load), it closes
    // the note and quits.
    void quitKeyDuringALoadQuits_data()
    {
        QTest::addColumn<int>("presses");
        // "again", "chosen" (a folder just chosen), "start-up", "start-up note"
        QTest::addColumn<QString>("load");
        QTest::newRow("pressed once") << 1 << QStringLiteral("again");
        QTest::newRow("pressed twice") << 2 << QStringLiteral("again");
        // The quit's settings keep the place the list in place came from,
        // and start-up shows no more messages once the quit is asked.
        QTest::newRow("pressed once, a folder just chosen") << 1 << QStringLiteral("chosen");
        QTest::newRow("pressed once at start-up") << 1 << QStringLiteral("start-up");
        QTest::newRow("pressed at start-up's note after Esc") << 1 << QStringLiteral("start-up note");
        QTest::newRow("pressed twice at start-up's note after Esc") << 2 << QStringLiteral("start-up note");
    }
    void quitKeyDuringALoadQuits()
    {
        // A guard against a hang only, far inside the test's time-out: a
        // dropped key lets the load run to its end, and the event loop ends
        // with a failure code.
        constexpr int kHangGuardMs = 60000;
        constexpr int kGaveUp = 3;
        constexpr int kNoteStayed = 4;
        QFETCH(int, presses);
        QFETCH(QString, load);
        const bool atNote = load == QLatin1String("start-up note");
        qx::DialogTestDouble dialogs;
        if (atNote) {
            dialogs.showMessageBoxes();
        }
        loadOldList();
        const StationArraysCopy before;
        const QString chosenFolder = root_->path() + QStringLiteral("/chosen");
        if (load == QLatin1String("chosen")) {
            QVERIFY(QDir().mkpath(chosenFolder));
            writeFile(chosenFolder + QStringLiteral("/VIZA3.TXT"), longList(kLongListLines));
            dialogs.queueFolderAnswer(chosenFolder);
        } else {
            writeFile(listFile(), longList(kLongListLines));
        }
        AppHooks::Hooks hooks;
        registerStationsHooks(hooks);
        AppClass app;
        int quits = 0;
        qxtest::countQuits(quits);
        G::gBand = 1296;  // reaches the preference file only at quit

        bool loadEnded = false;
        bool keyDuringLoad = false;
        QTimer press;
        press.setInterval(0);
        connect(&press, &QTimer::timeout, this, [&] {
            if (auto* note = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); note != nullptr && atNote) {
                for (int i = 0; i < presses; ++i) {
                    QTest::keyClick(note, Qt::Key_Q, Qt::ControlModifier);
                }
                if (note->isVisible()) {
                    QCoreApplication::exit(kNoteStayed);
                }
                return;
            }
            ProgressWin* w = openProgressWindow();
            if (w == nullptr || !w->isVisible() || keyDuringLoad) {
                return;
            }
            keyDuringLoad = StationList::isLoading();
            for (int i = 0; i < presses && !atNote; ++i) {
                QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
            }
            if (atNote) {
                QTest::keyClick(w, Qt::Key_Escape);
            }
        });
        press.start();
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, this, [] { QCoreApplication::exit(kGaveUp); });
        giveUp.start(kHangGuardMs);
        QTimer::singleShot(0, this, [&] {
            if (load == QLatin1String("chosen")) {
                QVERIFY(StationList::EditViza3Location_Action());
            } else if (load.startsWith(QLatin1String("start-up"))) {
                hooks.getcallfile();
            } else {
                StationList::getcallfile();
            }
            loadEnded = true;
        });
        const int exitCode = QCoreApplication::exec();
        giveUp.stop();
        press.stop();
        QVERIFY2(exitCode != kGaveUp, "the quit key neither stopped the load nor quit");
        QVERIFY2(exitCode != kNoteStayed, "the note stayed after the quit key");
        QCOMPARE(exitCode, 0);
        QVERIFY(keyDuringLoad);
        QVERIFY(loadEnded);
        QCOMPARE(quits, 1);
        verifyOldListWhole(before);
        verifyLoadEnded();
        QCOMPARE(dialogs.messages(), atNote ? QStringList{kNoStationList} : QStringList());
        readPreferencesAnew();
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Band"), -1, false), 1296);
        QCOMPARE(PrefsModule::GetStringValue(StationList::kLocationKey, QStringLiteral("<none>"), false), QString());
    }

    // A list the user has just chosen (a folder, the reset, or a folder for
    // a stored list that has gone), its load stopped with Esc midway or once
    // its lines are read (its index about to be built): the list in place
    // stays, and so does the place stored, in memory and in the preference
    // file read anew after a later write; the next load reads the list in
    // place again.
    void stoppedLoadKeepsTheStoredLocation_data()
    {
        QTest::addColumn<QString>("command");  // "choose", "reset", "gone"
        QTest::addColumn<int>("atTenth");      // the tenths read when Esc comes
        QTest::addColumn<int>("turn");         // at the first turn there, or a later one
        const struct {
            const char* name;
            const char* command;
        } commands[] = {
            {"Viza3 File Location..., a new folder", "choose"},
            {"Reset Viza3..., Yes", "reset"},
            {"stored list gone, a new folder", "gone"},
        };
        const struct {
            const char* name;
            int atTenth;
            int turn;
        } moments[] = {
            {"Esc midway", 5, 1},
            // The turn after the last tenth's: the lines are read, the
            // index of the new list not yet built.
            {"Esc once the lines are read", 10, 2},
        };
        for (const auto& c : commands) {
            for (const auto& m : moments) {
                QTest::addRow("%s, %s", c.name, m.name) << QString::fromLatin1(c.command) << m.atTenth << m.turn;
            }
        }
    }
    void stoppedLoadKeepsTheStoredLocation()
    {
        QFETCH(QString, command);
        QFETCH(int, atTenth);
        QFETCH(int, turn);
        const QString oldFolder = root_->path() + QStringLiteral("/old");
        const QString newFolder = root_->path() + QStringLiteral("/new");
        const QString oldFile = oldFolder + QStringLiteral("/VIZA3.TXT");
        QVERIFY(QDir().mkpath(oldFolder) && QDir().mkpath(newFolder));
        writeFile(oldFile, kOldList);
        writeFile(newFolder + QStringLiteral("/VIZA3.TXT"), longList(kLongListLines));
        writeFile(listFile(), longList(kLongListLines));  // the list beside the program, for the reset
        qx::DialogTestDouble dialogs;
        PrefsModule::SetStringValue(StationList::kLocationKey, oldFile, false);
        StationList::getcallfile();
        QCOMPARE(G::gcallsign, (QVector<QString>{"", "QOLD1", "QOLD2", ""}));
        const StationArraysCopy before;
        QString storedBefore = oldFile;
        if (command == QLatin1String("gone")) {
            storedBefore = root_->path() + QStringLiteral("/gone/VIZA3.TXT");
            PrefsModule::SetStringValue(StationList::kLocationKey, storedBefore, false);
        }
        {
            const KeyDuringLoad press((kLongListLines + 1) / 10 * atTenth, turn, Qt::Key_Escape, Qt::NoModifier);
            if (command == QLatin1String("reset")) {
                dialogs.queueDialogAnswer(qx::DialogButton::Action);
                QVERIFY(StationList::HelpResetViza3_Action());
            } else {
                dialogs.queueFolderAnswer(newFolder);
                if (command == QLatin1String("choose")) {
                    QVERIFY(StationList::EditViza3Location_Action());
                } else {
                    StationList::getcallfile();
                }
            }
            QVERIFY(press.sent());
            QCOMPARE(press.valueAtKey(), (kLongListLines + 1) / 10 * atTenth);
        }
        verifyOldListWhole(before);
        verifyLoadEnded();
        QVERIFY(dialogs.messages().isEmpty());
        QCOMPARE(PrefsModule::GetStringValue(StationList::kLocationKey, QString(), false), storedBefore);

        PrefsModule::SetIntegerValue(QStringLiteral("Band"), 1296, false);  // the whole file written anew
        readPreferencesAnew();
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Band"), -1, false), 1296);
        QCOMPARE(PrefsModule::GetStringValue(StationList::kLocationKey, QStringLiteral("<none>"), false),
                 storedBefore);
        if (command != QLatin1String("gone")) {
            StationList::getcallfile();
            QCOMPARE(G::gcallsign, (QVector<QString>{"", "QOLD1", "QOLD2", ""}));
        }
    }

    // Short of memory, a load stops with a message and the old list in
    // place, and the program runs on: in a child whose address space may
    // grow only so far, a list of a million stations is loaded, then the
    // windows' three call lists are made over its call index. Short of
    // room for the list, the list stays the old one, and the call lists
    // hold its calls.
    void shortOfMemoryKeepsTheOldList_data()
    {
        QTest::addColumn<int>("headroomMiB");
        QTest::addColumn<QString>("messages");
        QTest::addColumn<QString>("entries");  // how many, the first two calls
        QTest::addColumn<QString>("listed");
        // The million-station list: its file 14 MB, its nine arrays, the
        // calls' texts, its lookup index and its call index about 300 MB.
        QTest::newRow("no room for the list") << 48 << "message: " + kNotEnoughMemory << QStringLiteral("4 QOLD1 QOLD2")
                                              << QStringLiteral("2 2 2");
        QTest::newRow("room for both") << 2048 << QString() << QStringLiteral("1000002 QL1 QL2")
                                       << QStringLiteral("1000000 1000000 1000000");
    }
    void shortOfMemoryKeepsTheOldList()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer holds terabytes of address space for its shadow: no address-space limit can "
              "be set under it. This runs in the Release build (scripts/test.sh).");
#endif
        QFETCH(int, headroomMiB);
        QFETCH(QString, messages);
        QFETCH(QString, entries);
        QFETCH(QString, listed);
        writeFile(listFile(), kOldList);
        const QString bigList = root_->path() + QStringLiteral("/big.txt");
        writeFile(bigList, longList(kMillionLines));
        const qxtest::ChildRun run = qxtest::runSelfInChild(
            {QString::fromLatin1(kLoadShortOfMemory), root_->path(), QString::number(headroomMiB), bigList});
        if (run.exitCode == qxtest::kChildCannotRun) {
            QSKIP("no address-space limit can be set here");
        }
        QVERIFY(run.finished);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = QString::fromUtf8(run.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList expected;
        if (!messages.isEmpty()) {
            expected << messages;
        }
        expected << QStringLiteral("entries: ") + entries << QStringLiteral("listed: ") + listed;
        QCOMPARE(lines, expected);
    }

    // Start-up's load: a load stopped with Esc, or a list that is there but
    // cannot be loaded, is followed by the message that no list is loaded
    // and how to load one; a list that is not there says so itself.
    void startUpWithoutAList_data()
    {
        QTest::addColumn<QString>("list");  // what stands at VIZA3.TXT beside the program
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("storedGone");  // "yes": the stored location names a list gone
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("firstCall");
        const QString cannotReadFolder = kInvalidPathname
                                         + QStringLiteral(" \"ROOT/program/VIZA3.TXT\" cannot be read: it is a folder, "
                                                          "and Quorvane X reads only regular files.");
        const QString tooManyLines = QStringLiteral(
            "The station list VIZA3.TXT has 2,000,001 lines, more than Quorvane X reads: it reads at most 2,000,000.");
        const struct {
            const char* name;
            const char* list;
            bool escape;
            const char* storedGone;
            QStringList messages;
            const char* firstCall;
        } cases[] = {
            {"the list loads", "long", false, "", {}, "QL1"},
            {"Esc during the load", "long", true, "", {kNoStationList}, ""},
            {"a folder in the list's place", "folder", false, "", {cannotReadFolder, kNoStationList}, ""},
            {"more lines than a list holds", "many lines", false, "", {tooManyLines, kNoStationList}, ""},
            {"no list beside the program", "none", false, "", {kDoesNotExist}, ""},
            {"stored list gone, choice cancelled", "long", false, "yes", {kCancelled, kInvalidPathname}, ""},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.list) << c.escape << QString::fromLatin1(c.storedGone)
                                  << c.messages << QString::fromLatin1(c.firstCall);
        }
    }
    void startUpWithoutAList()
    {
        QFETCH(QString, list);
        QFETCH(bool, escape);
        QFETCH(QString, storedGone);
        QFETCH(QStringList, messages);
        QFETCH(QString, firstCall);
        if (list == QLatin1String("long")) {
            writeFile(listFile(), longList(kLongListLines));
        } else if (list == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(listFile()));
        } else if (list == QLatin1String("many lines")) {
            writeFile(listFile(), QByteArray(kLimitLines + 1, '\n'));
        }
        if (!storedGone.isEmpty()) {
            PrefsModule::SetStringValue(StationList::kLocationKey, root_->path() + QStringLiteral("/gone/VIZA3.TXT"),
                                        false);
        }
        AppHooks::Hooks hooks;
        registerStationsHooks(hooks);
        qx::DialogTestDouble dialogs;
        {
            std::optional<KeyDuringLoad> press;
            if (escape) {
                press.emplace((kLongListLines + 1) / 10 * 5, 1, Qt::Key_Escape, Qt::NoModifier);
            }
            hooks.getcallfile();
            QVERIFY(!escape || press->sent());
        }
        messages.replaceInStrings(QStringLiteral("ROOT"), root_->path());
        QCOMPARE(dialogs.messages(), messages);
        verifyLoadEnded();
        if (firstCall.isEmpty()) {
            QCOMPARE(G::gcallsign.size(), G::kInitialStationUpperBound + 1);
            QVERIFY(G::gcallsign[1].isEmpty());
        } else {
            QCOMPARE(G::gcallsign[1], firstCall);
        }
    }
};

namespace {

// The address space the process holds now (VmSize), in bytes; -1 unread.
qint64 addressSpaceBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0) {
            return std::stoll(line.substr(7)) * 1024;  // in kB
        }
    }
    return -1;
}

// The child's job (arguments: the test's root folder, the headroom in MiB,
// the list to load): with the old list in place, the address space it
// holds grows by at most the headroom from here; it loads the list, then
// makes the three call lists the windows make (the Sked Maker's two, the
// Preferences dialog's) over the call index, and writes the messages shown,
// the calls in place and the rows listed to its output.
int loadShortOfMemory(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[2]);
    const qint64 headroom = qint64(std::atoi(argv[3])) << 20;
    const QString file = QString::fromLocal8Bit(argv[4]);
    mallopt(M_ARENA_MAX, 1);  // no arena of its own for another thread: the limit is the list's
    qx::Folders::setRootsForTesting(root + QStringLiteral("/prefs"), root + QStringLiteral("/program"), root);
    readPreferencesAnew();
    qx::DialogTestDouble dialogs;
    StationList::loadcall3(root + QStringLiteral("/program/VIZA3.TXT"));
    const rlimit limit{rlim_t(addressSpaceBytes() + headroom), RLIM_INFINITY};
    if (addressSpaceBytes() < 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) {
        return qxtest::kChildCannotRun;
    }
    StationList::loadcall3(file);
    // The three call lists of the Sked Maker and Preferences, over the one index.
    StationList::CallListModel lists[3] = {StationList::CallListModel(StationList::CallIndex::current()),
                                           StationList::CallListModel(StationList::CallIndex::current()),
                                           StationList::CallListModel(StationList::CallIndex::current())};
    QTextStream out(stdout);
    for (const QString& message : dialogs.messages()) {
        out << "message: " << message << '\n';
    }
    out << "entries: " << G::gcallsign.size() << ' ' << G::gcallsign.value(1) << ' ' << G::gcallsign.value(2) << '\n';
    out << "listed: " << lists[0].rowCount() << ' ' << lists[1].rowCount() << ' ' << lists[2].rowCount() << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 4 && std::strcmp(argv[1], kLoadShortOfMemory) == 0) {
        return loadShortOfMemory(argc, argv);
    }
    return qxtest::isolatedMain<StationListLoadTest>(argc, argv);
}
#include "tst_stationlistload.moc"
