// The application's menu commands: the handler table and its results, the
// menu update of the application's items, the Sked Maker opener, File > Page
// Setup, the About command and "Reset Quorvane...".
#include <QtTest>

#include <QApplication>
#include <QCloseEvent>
#include <QPageSetupDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include "AboutWindow.h"
#include "AppClass.h"
#include "AppHooks.h"
#include "Dialogs.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "Menu.h"
#include "PrefsFile.h"
#include "PrefsModule.h"
#include "Sound.h"
#include "TestEnvironment.h"

namespace G = GlobalsModule;

namespace {

// What the hooks were asked to do, in order.
QStringList& hookLog()
{
    // A function-local static, so every hook lambda and every window class shares one log for the
    // whole run; init clears it after start-up.
    static QStringList log;
    return log;
}

void recordEveryHook()
{
    AppHooks::Hooks& h = AppHooks::hooks();
    // recorder returns a new lambda for each name; the lambda captures a pointer to a string
    // literal, which lives for the whole program.
    auto recorder = [](const char* what) { return [what] { hookLog() << QString::fromLatin1(what); }; };
    h.showSkedMaker = recorder("skedmaker");
    h.showMoonTrackLarge = recorder("moontrack large");
    h.showMoonTrackCompact = recorder("moontrack compact");
    h.showNoiseSources = recorder("noisesources");
    h.showWorldMapLarge = recorder("worldmap large");
    h.showWorldMapSmall = recorder("worldmap small");
    h.showCallFinder = recorder("callfinder");
    h.showMoonGraph = recorder("moongraph");
    // The two modal openers take an argument, which is logged as 1 or 0, e.g. "preferences
    // cancel=1".
    h.showPreferencesModal = [](bool cancelEnabled) { hookLog() << QStringLiteral("preferences cancel=%1").arg(cancelEnabled); };
    h.showUpdateWindowModal = [](bool automatic) { hookLog() << QStringLiteral("update automatic=%1").arg(automatic); };
}

// Stand-ins for the windows the reset closes: each stores a geometry of its
// own when it closes, as the real windows do, and clears its flag.
class StandInWindow : public QWidget {
public:
    // Marks its flag open and shows itself at once, so a reset finds an open, visible window.
    StandInWindow(bool* isOpen, const char* key) : isOpen_(isOpen), key_(key)
    {
        *isOpen_ = true;
        show();
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        hookLog() << QStringLiteral("close ") + QString::fromLatin1(metaObject()->className());
        // Writes 777 to its own geometry key on close, so if defaults were written before the
        // closes they would be overwritten; the default checks in the reset tests therefore prove
        // the order.
        PrefsModule::SetIntegerValue(QString::fromLatin1(key_), 777, false);
        *isOpen_ = false;
        event->accept();
    }

private:
    bool* isOpen_;
    const char* key_;
};

// Each use makes a QObject subclass with the given class name, so the close log reads, e.g.,
// "close World" through metaObject()->className().
#define STAND_IN(Name, key)                                                   \
    class Name : public StandInWindow {                                      \
        Q_OBJECT                                                              \
    public:                                                                   \
        explicit Name(bool* isOpen) : StandInWindow(isOpen, key) {}           \
    };

}  // namespace

// Each class writes to a key the reset gives a default, e.g. WorldBig writes Worldwidth.
STAND_IN(RealtimeWin, "Realtimetop")
STAND_IN(RSourceWin, "Noisetop")
STAND_IN(SmallRealtimeWin, "Realtimeleft")
STAND_IN(World, "Worldtop")
STAND_IN(WorldBig, "Worldwidth")
STAND_IN(CallFinderWin, "Callfinderheight")
STAND_IN(MoonGraph, "MoonGraphwidth")
STAND_IN(SkedMakerWin, "SkedMakerwidth")

namespace {

struct GeometryKey {
    const char* key;
    int value;
};

// Worked example: the default window geometry.
constexpr GeometryKey kDefaults[] = {
    {"SkedMakertop", 50}, {"SkedMakerleft", 10}, {"SkedMakerwidth", 630}, {"SkedMakerheight", 400},
    {"Realtimetop", 50}, {"Realtimeleft", 10}, {"Noisetop", 50}, {"Noiseleft", 10},
    {"Worldtop", 50}, {"Worldleft", 10}, {"Worldwidth", 720}, {"Worldheight", 360},
    {"Callfindertop", 50}, {"Callfinderleft", 10}, {"Callfinderheight", 500}, {"Callfinderwidth", 200},
    {"MoonGraphtop", 50}, {"MoonGraphleft", 10}, {"MoonGraphwidth", 630}, {"MoonGraphheight", 300},
};

// The Window-menu items, which are all enabled when every opener is registered.
const char* const kWindowItems[] = {"WindowMoonTrack", "WindowNoiseSources", "WindowWorldMap",
                                    "WindowSkedMaker", "WindowCallFinder", "WindowMoonGraph"};

QAction& item(const char* name)
{
    return Menu::instance().itemNamed(QString::fromLatin1(name));
}

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void handlerTable_data();
    void handlerTable();
    void menuUpdateWithEveryWindow();
    void menuUpdateBeforeTheWindowsExist();
    void skedMakerTakesTheHomeStationAsItStandsNow();
    void pageSetupAcceptedOrCancelled();
    void aboutShowsTheWindowModally();
    void resetAnsweredNoChangesNothing();
    void resetClosesOpenWindowsThenWritesDefaults();
    void resetWithNoWindowOpen();

private:
    void runModalThen(std::function<void(QWidget*)> action);

    // A new temporary folder for each test; the previous one is removed when init replaces it.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppClass> app_;
};

void CommandsTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    // Points the preferences, program and desktop folders into the temporary folder, so each test
    // starts from empty preferences.
    qx::Folders::setRootsForTesting(dir_->path() + "/config", dir_->path() + "/program", dir_->path() + "/desktop");
    PrefsModule::resetForTesting();
    PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
    AppHooks::resetForTesting();
    recordEveryHook();
    app_ = std::make_unique<AppClass>();
    app_->start();
    // Start-up runs first in the event loop; let it, then forget what it did.
    QCoreApplication::processEvents();
    hookLog().clear();
    qx::Sound::resetCounters();
    // Fixes the window-choice globals at the large Moon Track and the normal map, with no page
    // layout kept, whatever start-up left behind.
    G::gBigMoonTrackWin = true;
    G::gBigMap = false;
    G::gPrinterSettings.reset();
}

void CommandsTest::cleanup()
{
    // Deletes any StandInWindow still among the top-level widgets; other top-level widgets are
    // left alone.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (dynamic_cast<StandInWindow*>(w) == nullptr) continue;
        delete w;
    }
    app_.reset();
    Menu::release();
    AppHooks::resetForTesting();
    PrefsModule::resetForTesting();
    qx::Folders::resetForTesting();
    // Clears every open flag that these window classes set, so the next test starts with all
    // windows marked closed.
    for (bool* flag : {&G::gRealTimeWinOpen, &G::gRSourceWinOpen, &G::gSmallRealtimeWinOpen, &G::gWorldOpen,
                       &G::gWorldBigOpen, &G::gCallFinderWinOpen, &G::gMoonGraphOpen, &G::gSkedMakerWinOpen}) {
        *flag = false;
    }
}

void CommandsTest::runModalThen(std::function<void(QWidget*)> action)
{
    // Queued to run once the modal loop has started: QTRY_VERIFY waits for the modal widget, then
    // the action answers it so that the blocking command returns.
    QTimer::singleShot(0, this, [action] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        action(QApplication::activeModalWidget());
    });
}

void CommandsTest::handlerTable_data()
{
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<bool>("bigMoonTrack");
    QTest::addColumn<bool>("bigMap");
    QTest::addColumn<QStringList>("log");
    // Worked example: the handler table. Every one of these answers False.
    struct Row { const char* name; const char* item; bool bigMoon, bigMap; QStringList log; };
    // bigMoon picks between the large and compact Moon Track openers, and bigMap between the large
    // and small maps; EditUndo and FilePrint log nothing at all.
    const Row rows[] = {
        {"Moon Track, large last used", "WindowMoonTrack", true, false, {"moontrack large"}},
        {"Moon Track, compact last used", "WindowMoonTrack", false, false, {"moontrack compact"}},
        {"World Map, small", "WindowWorldMap", true, false, {"worldmap small"}},
        {"World Map, large", "WindowWorldMap", true, true, {"worldmap large"}},
        {"Noise Sources", "WindowNoiseSources", true, false, {"noisesources"}},
        {"Sked Maker", "WindowSkedMaker", true, false, {"skedmaker"}},
        {"Call Finder", "WindowCallFinder", true, false, {"callfinder"}},
        {"Moon Graph", "WindowMoonGraph", true, false, {"moongraph"}},
        {"Quorvane X Preferences", "EditQuorvaneXPreferences", true, false, {"preferences cancel=1"}},
        {"hidden Preferences item", "EditPreferences", true, false, {"preferences cancel=1"}},
        {"Check for updates, manual mode", "HelpCheckforupdates", true, false, {"update automatic=0"}},
        {"Undo does nothing", "EditUndo", true, false, {}},
        {"Print belongs to the windows", "FilePrint", true, false, {}},
    };
    for (const Row& r : rows) QTest::newRow(r.name) << QString::fromLatin1(r.item) << r.bigMoon << r.bigMap << r.log;
}

void CommandsTest::handlerTable()
{
    QFETCH(QString, itemName);
    QFETCH(bool, bigMoonTrack);
    QFETCH(bool, bigMap);
    QFETCH(QStringList, log);
    G::gBigMoonTrackWin = bigMoonTrack;
    G::gBigMap = bigMap;
    QCOMPARE(Menu::instance().doCommand(itemName, nullptr), false);
    QCOMPARE(hookLog(), log);
}

void CommandsTest::menuUpdateWithEveryWindow()
{
    // With every hook set by recordEveryHook, each application item and each Window item is
    // enabled.
    Menu::instance().updateMenuItems(nullptr);
    for (const char* name : {"AppleAbout", "EditQuorvaneXPreferences", "FilePageSetup", "HelpCheckforupdates",
                             "HelpResetWindowDefaults", "FileQuit"})
        QVERIFY2(item(name).isEnabled(), name);
    for (const char* name : kWindowItems) QVERIFY2(item(name).isEnabled(), name);
    QVERIFY(item("EditQuorvaneXPreferences").isVisible());
    QVERIFY(!item("EditPreferences").isVisible());
    // Nothing of the application enables these; the windows that own them do.
    for (const char* name : {"EditUndo", "FilePrint", "EditCopy"}) QVERIFY2(!item(name).isEnabled(), name);
}

void CommandsTest::menuUpdateBeforeTheWindowsExist()
{
    // Until a window's library provides it, its item stays disabled.
    AppHooks::resetForTesting();
    AppHooks::hooks().showCallFinder = [] {};
    G::gBigMap = true;
    AppHooks::hooks().showWorldMapSmall = [] {};  // only the small map: World Map follows the large one
    Menu::instance().updateMenuItems(nullptr);
    QVERIFY(item("AppleAbout").isEnabled());
    QVERIFY(item("FilePageSetup").isEnabled());
    QVERIFY(item("HelpResetWindowDefaults").isEnabled());
    // Call Finder has its opener registered, so it is the only Window item enabled here.
    QVERIFY(item("WindowCallFinder").isEnabled());
    for (const char* name : {"WindowMoonTrack", "WindowNoiseSources", "WindowWorldMap", "WindowSkedMaker",
                             "WindowMoonGraph", "EditQuorvaneXPreferences", "HelpCheckforupdates"})
        QVERIFY2(!item(name).isEnabled(), name);
    QVERIFY(!item("EditPreferences").isVisible());
}

void CommandsTest::skedMakerTakesTheHomeStationAsItStandsNow()
{
    // Stored keys from an earlier run; the home station set since lives in the global state.
    PrefsModule::SetStringValue(QStringLiteral("HomeLatitude"), QStringLiteral("10"), false);
    PrefsModule::SetStringValue(QStringLiteral("HomeLongitude"), QStringLiteral("20"), false);
    PrefsModule::SetStringValue(QStringLiteral("HomeLocator"), QStringLiteral("KK00"), false);
    G::gHomeLatitude = 51.5625;
    G::gHomeLongitude = 0.125;  // West positive
    G::gHomeLocator = QStringLiteral("IO91WM");
    G::gHomeCallsign = QStringLiteral("Q1ABC");
    G::gBCallsign = QStringLiteral("Q9ZZZ");
    G::gBLatitude = -33.0;
    // gAlatitude is zeroed before each pass, so a value left over from the first pass cannot
    // satisfy the second.
    for (int open = 0; open < 2; ++open) {  // again while it is open: A is set anew
        G::gAlatitude = 0;
        Menu::instance().doCommand(QStringLiteral("WindowSkedMaker"), nullptr);
        QCOMPARE(G::gAlatitude, 51.5625);
        QCOMPARE(G::gAlongitude, 0.125);
        QCOMPARE(G::gAlocator, QStringLiteral("IO91WM"));
        QCOMPARE(G::gACallsign, QStringLiteral("Q1ABC"));
        // Station B's globals are set beforehand and checked unchanged: the command copies only
        // into station A.
        QCOMPARE(G::gBCallsign, QStringLiteral("Q9ZZZ"));
        QCOMPARE(G::gBLatitude, -33.0);
    }
    QCOMPARE(hookLog(), (QStringList{"skedmaker", "skedmaker"}));
}

void CommandsTest::pageSetupAcceptedOrCancelled()
{
    // Cancelled before any setup: still none.
    runModalThen([](QWidget* dialog) {
        QVERIFY(qobject_cast<QPageSetupDialog*>(dialog) != nullptr);
        QVERIFY(dialog->parentWidget() == nullptr);
        static_cast<QDialog*>(dialog)->reject();
    });
    QCOMPARE(Menu::instance().doCommand(QStringLiteral("FilePageSetup"), nullptr), false);
    QVERIFY(!G::gPrinterSettings.has_value());

    // Accepted: the layout is kept.
    runModalThen([](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
    Menu::instance().doCommand(QStringLiteral("FilePageSetup"), nullptr);
    QVERIFY(G::gPrinterSettings.has_value());
    const QPageLayout kept = *G::gPrinterSettings;

    // Cancelled later: the earlier layout stays.
    G::gPrinterSettings->setOrientation(kept.orientation() == QPageLayout::Portrait ? QPageLayout::Landscape
                                                                                    : QPageLayout::Portrait);
    const QPageLayout changed = *G::gPrinterSettings;
    runModalThen([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    Menu::instance().doCommand(QStringLiteral("FilePageSetup"), nullptr);
    QVERIFY(G::gPrinterSettings->isEquivalentTo(changed));
}

void CommandsTest::aboutShowsTheWindowModally()
{
    QString shownTitle;
    runModalThen([&shownTitle](QWidget* dialog) {
        auto* about = qobject_cast<AboutWindow*>(dialog);
        QVERIFY(about != nullptr);
        shownTitle = about->Titletext()->text();
        about->PushButton1()->click();
    });
    QCOMPARE(Menu::instance().doCommand(QStringLiteral("AppleAbout"), nullptr), false);
    QCOMPARE(shownTitle, QStringLiteral("Quorvane X"));
    // After OK the About window is either deleted or hidden.
    QVERIFY(AboutWindow::openInstance() == nullptr || !AboutWindow::openInstance()->isVisible());
}

void CommandsTest::resetAnsweredNoChangesNothing()
{
    qx::DialogTestDouble dialogs;
    // The queued Cancel answers the confirmation with its "No" button.
    dialogs.queueDialogAnswer(qx::DialogButton::Cancel);
    SkedMakerWin sked(&G::gSkedMakerWinOpen);
    PrefsModule::SetIntegerValue(QStringLiteral("SkedMakertop"), 123, false);
    // The reset command returns true whether or not it is confirmed, as the confirmed tests also
    // show.
    QCOMPARE(Menu::instance().doCommand(QStringLiteral("HelpResetWindowDefaults"), nullptr), true);
    QCOMPARE(dialogs.dialogs().size(), 1);
    const qx::MessageDialogSpec asked = dialogs.dialogs().first();
    QCOMPARE(asked.title, QStringLiteral("Reset Quorvane"));
    QCOMPARE(asked.message, QStringLiteral("Would you like to reset all Quorvane Window positions and sizes to "
                                           "their defaults? - This will close all Quorvane Windows."));
    QCOMPARE(asked.actionCaption, QStringLiteral("Yes"));
    QCOMPARE(asked.cancelCaption, QStringLiteral("No"));
    QVERIFY(asked.cancelVisible);
    QVERIFY(sked.isVisible());
    QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("SkedMakertop"), 0, false), 123);
    // No beep and no hook call: a declined reset neither sounds nor opens the Sked Maker.
    QCOMPARE(qx::Sound::beepCount(), 0);
    QCOMPARE(hookLog(), QStringList());
}

void CommandsTest::resetClosesOpenWindowsThenWritesDefaults()
{
    qx::DialogTestDouble dialogs;
    dialogs.queueDialogAnswer(qx::DialogButton::Action);
    // Opened in another order than the reset closes them.
    SkedMakerWin sked(&G::gSkedMakerWinOpen);
    MoonGraph graph(&G::gMoonGraphOpen);
    World world(&G::gWorldOpen);
    RealtimeWin moon(&G::gRealTimeWinOpen);
    CallFinderWin finder(&G::gCallFinderWinOpen);
    RSourceWin noise(&G::gRSourceWinOpen);
    // Shown but with its flag clear: not the reset's to close.
    bool notOpen = false;
    WorldBig stale(&notOpen);
    // The constructor sets the flag true; clearing it afterwards leaves the window shown but
    // marked closed.
    notOpen = false;
    // Set so the test can check that the reset leaves it alone.
    G::gOpenMoonGraph = true;
    const int rewritesBefore = PrefsModule::rewriteCount();
    QCOMPARE(Menu::instance().doCommand(QStringLiteral("HelpResetWindowDefaults"), nullptr), true);
    // Six closes and the defaults reach the file in one replacement.
    QCOMPARE(PrefsModule::rewriteCount() - rewritesBefore, 1);
    // The closes follow the reset's own order, not the order the windows were opened in; the Sked
    // Maker opener runs only after every close.
    QCOMPARE(hookLog(), (QStringList{"close RealtimeWin", "close RSourceWin", "close World", "close CallFinderWin",
                                     "close MoonGraph", "close SkedMakerWin", "skedmaker"}));
    QVERIFY(stale.isVisible());
    for (const GeometryKey& k : kDefaults)
        QCOMPARE(PrefsModule::GetIntegerValue(QString::fromLatin1(k.key), -1, false), k.value);
    // Exactly one beep for a confirmed reset.
    QCOMPARE(qx::Sound::beepCount(), 1);
    QVERIFY(G::gOpenMoonGraph);  // open-at-start flags are left alone
}

void CommandsTest::resetWithNoWindowOpen()
{
    qx::DialogTestDouble dialogs;
    dialogs.queueDialogAnswer(qx::DialogButton::Action);
    const int rewritesBefore = PrefsModule::rewriteCount();
    QCOMPARE(Menu::instance().doCommand(QStringLiteral("HelpResetWindowDefaults"), nullptr), true);
    QCOMPARE(PrefsModule::rewriteCount() - rewritesBefore, 1);
    QCOMPARE(hookLog(), QStringList{"skedmaker"});
    QCOMPARE(qx::Sound::beepCount(), 1);
    for (const GeometryKey& k : kDefaults)
        QCOMPARE(PrefsModule::GetIntegerValue(QString::fromLatin1(k.key), -1, false), k.value);
    // Written in the table's order (the Call Finder's height before its
    // width): the keys were missing, so the file holds them in that order.
    QFile file(PrefsModule::filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList expected;
    for (const GeometryKey& k : kDefaults)
        expected << QString::fromLatin1(k.key);
    QStringList written;
    // parseFile keeps the integers in file order; keeping only the table's keys leaves just the
    // defaults to compare.
    for (const PrefsModule::Entry<std::int32_t>& entry : PrefsModule::parseFile(file.readAll()).integers)
        if (expected.contains(entry.name))
            written << entry.name;
    QCOMPARE(written, expected);
}

int main(int argc, char** argv)
{
    // Created before QApplication, so it outlives the application object.
    qxtest::TestEnvironment environment;
    QApplication app(argc, argv);
    CommandsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commands.moc"
