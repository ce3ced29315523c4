// A long load of VIZA3.TXT: the "Loading Database" window shows before the
// station entries are made, Esc (or Ctrl+.) stops the load with the list in
// place as it was, and the quit key stops it and quits.
#include <QtTest>

#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include "AppClass.h"
#include "Dialogs.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "Menu.h"
#include "PrefsModule.h"
#include "ProgressWin.h"
#include "StationArrays.h"
#include "StationListFile.h"
#include "StationLookup.h"
#include "TestEnvironment.h"

namespace G = GlobalsModule;

namespace {

const QByteArray kOldList = "QOLD1,JO01\nQOLD2,FN42,EME,MA,Ann,a@example.org,8x17 el,2024\n";
// A list that takes many turns of the events to read, even on a quick
// machine: each tenth of it is a turn.
constexpr int kLongListLines = 100000;
// The line limit: the longest list the program reads.
constexpr int kLimitLines = 2000000;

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
        QCOMPARE(G::FindCallsign(QStringLiteral("QOLD2")), 2);
        QCOMPARE(G::FindCallsign(QStringLiteral("QL1")), 0);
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
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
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
    // until the end. Pressed twice it quits once.
    void quitKeyDuringALoadQuits_data()
    {
        QTest::addColumn<int>("presses");
        QTest::newRow("pressed once") << 1;
        QTest::newRow("pressed twice") << 2;
    }
    void quitKeyDuringALoadQuits()
    {
        // A guard against a hang only, far inside the test's time-out: a
        // dropped key lets the load run to its end, and the event loop ends
        // with a failure code.
        constexpr int kHangGuardMs = 60000;
        constexpr int kGaveUp = 3;
        QFETCH(int, presses);
        qx::DialogTestDouble dialogs;
        loadOldList();
        const StationArraysCopy before;
        writeFile(listFile(), longList(kLongListLines));
        AppClass app;
        int quits = 0;
        Menu::instance().addApplicationCommandHandler(QStringLiteral("FileQuit"), [&quits] {
            ++quits;
            App().quit();
            return true;
        });
        G::gBand = 1296;  // reaches the preference file only at quit

        bool loadEnded = false;
        bool keyDuringLoad = false;
        QTimer press;
        press.setInterval(0);
        connect(&press, &QTimer::timeout, this, [&] {
            ProgressWin* w = openProgressWindow();
            if (w == nullptr || !w->isVisible() || keyDuringLoad) {
                return;
            }
            keyDuringLoad = StationList::isLoading();
            for (int i = 0; i < presses; ++i) {
                QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
            }
        });
        press.start();
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, this, [] { QCoreApplication::exit(kGaveUp); });
        giveUp.start(kHangGuardMs);
        QTimer::singleShot(0, this, [&] {
            StationList::getcallfile();
            loadEnded = true;
        });
        const int exitCode = QCoreApplication::exec();
        giveUp.stop();
        press.stop();
        QVERIFY2(exitCode != kGaveUp, "the quit key neither stopped the load nor quit");
        QCOMPARE(exitCode, 0);
        QVERIFY(keyDuringLoad);
        QVERIFY(loadEnded);
        QCOMPARE(quits, 1);
        verifyOldListWhole(before);
        verifyLoadEnded();
        QVERIFY(dialogs.messages().isEmpty());
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Band"), -1, false), 1296);
    }
};

QXTEST_ISOLATED_MAIN(StationListLoadTest)
#include "tst_stationlistload.moc"
