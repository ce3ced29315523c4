// Start-up and quit: the first run without a preference file, a normal start
// with stored keys (windows in their order, the update check last), the
// bytes quit writes, the system gate, an exception during start-up, the
// menu-bar window after a start that opens no window, and File > Quit.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <new>

#include "AppClass.h"
#include "AppHooks.h"
#include "Application.h"
#include "Dialogs.h"
#include "EventLoopHelpers.h"
#include "FifoWatchdog.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "Guard.h"
#include "Menu.h"
#include "MenuBarWindow.h"
#include "OSVersionGate.h"
#include "PreferenceRecords.h"
#include "PrefsModule.h"
#include "TestEnvironment.h"

namespace G = GlobalsModule;

namespace {

// The name of the preference file. PrefsModule::SetName uses it, and filePath joins it to the
// "config/new" folder set in init.
const QString kFileName = QStringLiteral("Quorvane X Preferences");

using qxtest::doubleRecord;
using qxtest::flagRecord;
using qxtest::textRecord;
using qxtest::wholeRecord;

// A boolean key and the value normalStart stores under it before start-up reads the file.
struct StoredKey {
    const char* key;
    bool value;
};

}  // namespace

// This is needed so QVector<StoredKey> can be a QTest data column and travel through QFETCH.
Q_DECLARE_METATYPE(QVector<StoredKey>)

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a new temporary folder with the prefs root at <dir>/config/new. The hooks,
    // the version gate and the store are reset, the six open-at-start flags are cleared, and every
    // hook is replaced by one that only appends its name to m_log.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        qx::Folders::setRootsForTesting(m_dir->path() + "/config/new", QString(), QString());
        PrefsModule::resetForTesting();
        AppHooks::resetForTesting();
        qx::OSVersionGate::resetForTesting();
        for (bool* flag : {&G::gOpenSkedMaker, &G::gOpenMoonTracking, &G::gOpenNoiseSources, &G::gOpenWorldMap,
                           &G::gOpenCallFinder, &G::gOpenMoonGraph}) {
            *flag = false;
        }
        // Band starts at 0 so a test can see whether start-up has copied the stored Band yet.
        // startUpStepsSeeTheStateBeforeThem expects "band=0" at the sockets step.
        G::gBand = 0;
        m_log.clear();
        recordEveryHook();
    }
    void cleanup()
    {
        PrefsModule::resetForTesting();
        AppHooks::resetForTesting();
        qx::Folders::resetForTesting();
        qx::OSVersionGate::resetForTesting();
        // Menu::instance() is used by the quit tests, so it is released after every test.
        Menu::release();
    }

    void firstRunWithoutPreferenceFile()
    {
        // With no file, Preferences is shown with Cancel off, which the log records as "cancel=0".
        AppHooks::hooks().showPreferencesModal = [this](bool cancelEnabled) {
            m_log << QString("preferences cancel=%1").arg(cancelEnabled);
            G::gHomeLocator = "JO65";  // OK needs a home locator
        };
        AppClass app;
        app.Event_Open();
        // The run goes station list, astronomy, sockets, then the modal Preferences. OpenSkedMaker
        // is missing, so the Sked Maker opens last.
        QCOMPARE(m_log, QStringList({"getcallfile", "astronomy", "sockets", "preferences cancel=0", "skedmaker"}));
        QVERIFY(app.automaticBusyCursor());
        QVERIFY(G::gOpenSkedMaker);
        // Defaults of the settings (settings table).
        QCOMPARE(G::gBeamwidth, 16.0);
        QCOMPARE(G::gBand, 144);
        QCOMPARE(G::gTrackingInterval, 15);
        QCOMPARE(G::gPeriod, 2);
        QCOMPARE(G::gStation, QString("EAST"));
        QCOMPARE(G::gBigMoonTrackWin, true);
        QCOMPARE(G::gHomeLatitude, 0.0);
        // Every key read stored its default; the open-at-start keys and "autoupdate" were not consulted.
        const QByteArray file = fileBytes();
        QVERIFY(file.contains(flagRecord("BigMoon", true)));
        QVERIFY(file.contains(textRecord("HomeCallsign", "")));
        QVERIFY(file.contains(wholeRecord("Period", "00000002")));
        for (const char* key : {"autoupdate", "OpenSkedMaker", "OpenMoonTracking"}) {
            QVERIFY2(!file.contains(key), key);
        }
    }

    void firstRunFileHoldsEveryDefaultInReadOrderThenThirtySettings()
    {
        // Each read of a missing key appends its default to its section, so
        // the file shows the order, type and default of every key start-up
        // reads on a first run; quit then adds the six open-at-start flags.
        AppHooks::hooks().showPreferencesModal = [](bool) { G::gHomeLocator = "JO65"; };
        AppClass app;
        app.Event_Open();
        // Expected bytes are grouped by type, Boolean, then Double, then Integer, then String,
        // each in read order. Band 00000090 is 144 and interval 0000000F is 15, matching the
        // defaults checked in firstRunWithoutPreferenceFile.
        const QByteArray emptyPositions = textRecord("HomeLatitude", "") + textRecord("HomeLongitude", "");
        const QByteArray dxStation = textRecord("DXLatitude", "") + textRecord("DXLongitude", "")
                                     + textRecord("DXLocator", "") + textRecord("DXCallsign", "")
                                     + textRecord("Info", "") + textRecord("DXState", "") + textRecord("DXName", "")
                                     + textRecord("DXEME", "") + textRecord("DXemail", "")
                                     + textRecord("DXUpdate", "");
        const QByteArray flags = flagRecord("BigMap", false) + flagRecord("Audio", false)
                                 + flagRecord("BigMoon", true) + flagRecord("azeldat", false)
                                 + flagRecord("TrackTXOnly", false);
        const QByteArray beamwidth = doubleRecord("Beamwidth", "4030000000000000");  // 16.0
        const QByteArray wholes = wholeRecord("Band", "00000090") + wholeRecord("interval", "0000000F")
                                  + wholeRecord("Period", "00000002");
        QCOMPARE(fileBytes(), flags + beamwidth + wholes + emptyPositions + textRecord("HomeLocator", "")
                                  + textRecord("HomeCallsign", "") + dxStation + textRecord("Station", "EAST"));

        // Quit adds the six open-at-start flags to the Boolean section after the five flags
        // already there. It writes the home position as "0" (gHomeLatitude 0.0) and the locator
        // set by the Preferences hook.
        app.Event_Close();
        const QByteArray openAtStart = flagRecord("OpenSkedMaker", true) + flagRecord("OpenCallFinder", false)
                                       + flagRecord("OpenMoonGraph", false) + flagRecord("OpenMoonTracking", false)
                                       + flagRecord("OpenWorldMap", false) + flagRecord("OpenNoiseSources", false);
        const QByteArray positions = textRecord("HomeLatitude", "0") + textRecord("HomeLongitude", "0");
        // The DX keys keep their first-run read order here, although quitWritesThirtySettings
        // shows quit writing DXLocator before DXLatitude. So quit overwrites existing records in
        // place, and only the two DX positions change, from "" to "0".
        QByteArray dxAfterQuit = dxStation;
        dxAfterQuit.replace(textRecord("DXLatitude", "") + textRecord("DXLongitude", ""),
                            textRecord("DXLatitude", "0") + textRecord("DXLongitude", "0"));
        QCOMPARE(fileBytes(), flags + openAtStart + beamwidth + wholes + positions + textRecord("HomeLocator", "JO65")
                                  + textRecord("HomeCallsign", "") + dxAfterQuit + textRecord("Station", "EAST"));
    }

    // Each step reads the state the steps before it made: the station list is
    // located through "viza3loc" of the store start-up has already named, and
    // the sockets open before the settings are copied (Band still unread).
    void startUpStepsSeeTheStateBeforeThem()
    {
        // Written and then reset, so AppClass reads these keys from the file as a new run would.
        PrefsModule::SetName(kFileName, "????");
        PrefsModule::SetStringValue("viza3loc", "/lists", false);
        PrefsModule::SetIntegerValue("Band", 432, false);
        PrefsModule::SetStringValue("HomeLocator", "JO65MR", false);
        PrefsModule::resetForTesting();
        AppHooks::Hooks& hooks = AppHooks::hooks();
        // The fallback "<no store>" shows up in the log if getcallfile runs before start-up has
        // named the store.
        hooks.getcallfile = [this] {
            m_log << "getcallfile viza3loc=" + PrefsModule::GetStringValue("viza3loc", "<no store>", false);
        };
        // Logging gBand here shows the settings copy has not happened yet (still 0 from init).
        // After Event_Open, gBand is the stored 432.
        hooks.startIPCSockets = [this] { m_log << QString("sockets band=%1").arg(G::gBand); };

        AppClass app;
        app.Event_Open();
        QCOMPARE(m_log.mid(0, 3), QStringList({"getcallfile viza3loc=/lists", "astronomy", "sockets band=0"}));
        QCOMPARE(G::gBand, 432);
    }

    void unwritableSettingsFolderSkipsNoStep()
    {
        // A plain file named "blocker" means the folder below it cannot be created, so every write
        // of the store fails.
        QFile blocker(m_dir->path() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qx::Folders::setRootsForTesting(m_dir->path() + "/blocker/config", QString(), QString());
        // The warning must appear: QTest fails the test if an ignored message is never emitted.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not write its preferences"));
        AppClass app;
        app.Event_Open();
        // The steps and the defaults are the same as on a writable first run.
        QCOMPARE(m_log, QStringList({"getcallfile", "astronomy", "sockets", "preferences cancel=0", "skedmaker"}));
        QCOMPARE(G::gBand, 144);
        app.Event_Close();
        // Quit with an unwritable folder still returns normally, and the busy cursor setting is
        // unchanged.
        QVERIFY(app.automaticBusyCursor());
    }

    void normalStart_data()
    {
        // Each row lists the boolean keys stored before start and the windows (and update check)
        // expected in the log after the three fixed steps.
        QTest::addColumn<QVector<StoredKey>>("stored");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("OpenSkedMaker missing opens the Sked Maker")
            << QVector<StoredKey>{} << QStringList{"skedmaker"};
        // An explicit false for OpenSkedMaker overrides the open-when-missing rule seen in the
        // first row.
        QTest::newRow("all six off opens nothing")
            << QVector<StoredKey>{{"OpenSkedMaker", false}, {"OpenMoonTracking", false},
                                  {"OpenNoiseSources", false}, {"OpenWorldMap", false},
                                  {"OpenCallFinder", false}, {"OpenMoonGraph", false}}
            << QStringList{};
        // The keys are stored in reverse order, but the windows open in start-up's fixed order.
        // Moon Track opens compact because BigMoon is stored false, and the world map opens large
        // because BigMap is stored true. The update check runs last, with automatic=1.
        QTest::newRow("all on, update check last")
            << QVector<StoredKey>{{"OpenMoonGraph", true}, {"OpenCallFinder", true}, {"OpenWorldMap", true},
                                  {"OpenNoiseSources", true}, {"OpenMoonTracking", true}, {"autoupdate", true}}
            << QStringList{"skedmaker", "moontrack compact", "noisesources", "worldmap large", "callfinder",
                           "moongraph", "update automatic=1"};
        // The update check appears only when autoupdate is true.
        QTest::newRow("autoupdate off")
            << QVector<StoredKey>{{"OpenSkedMaker", false}, {"OpenCallFinder", true}, {"autoupdate", false}}
            << QStringList{"callfinder"};
    }
    void normalStart()
    {
        QFETCH(QVector<StoredKey>, stored);
        QFETCH(QStringList, opened);
        // Storing HomeLocator makes this a normal start, so the log has no Preferences step.
        PrefsModule::SetName(kFileName, "????");
        PrefsModule::SetStringValue("HomeLocator", "JO65MR", false);
        PrefsModule::SetStringValue("HomeCallsign", "Q1ABC", false);
        PrefsModule::SetStringValue("HomeLatitude", "55.75", false);
        PrefsModule::SetStringValue("HomeLongitude", "-12.5", false);
        PrefsModule::SetDoubleValue("Beamwidth", 7.5, false);
        PrefsModule::SetBooleanValue("BigMoon", false, false);
        PrefsModule::SetBooleanValue("BigMap", true, false);
        PrefsModule::SetStringValue("Station", "WEST", false);
        for (const StoredKey& key : stored) {
            PrefsModule::SetBooleanValue(key.key, key.value, false);
        }
        PrefsModule::resetForTesting();

        AppClass app;
        app.Event_Open();
        QCOMPARE(m_log, QStringList({"getcallfile", "astronomy", "sockets"}) + opened);
        QCOMPARE(G::gBeamwidth, 7.5);
        QCOMPARE(G::gStation, QString("WEST"));
        // Both gACallsign and gBCallsign start as the home callsign.
        for (const auto* station : {&G::gACallsign, &G::gBCallsign}) {
            QCOMPARE(*station, QString("Q1ABC"));
        }
        // The B station takes the home position and locator, and the A station's latitude is set
        // from home too.
        QCOMPARE(G::gBLatitude, 55.75);
        QCOMPARE(G::gBLongitude, -12.5);
        QCOMPARE(G::gBlocator, QString("JO65MR"));
        QCOMPARE(G::gAlatitude, 55.75);
        QCOMPARE(G::gOpenSkedMaker, opened.contains("skedmaker"));
        QCOMPARE(G::gOpenMoonGraph, opened.contains("moongraph"));
        QCOMPARE(G::gOpenNoiseSources, opened.contains("noisesources"));
    }

    // There is no start here, so the file is new and holds only what quit writes.
    void quitWritesThirtySettings()
    {
        PrefsModule::SetName(kFileName, "????");
        G::gBeamwidth = 7.5;
        G::gBand = 432;
        G::gBigMap = true;
        G::gAudio = true;
        G::gBigMoonTrackWin = false;
        G::gTrackingInterval = 30;
        G::gAZELdat = true;
        G::gTrackOnlyDuringTXPeriods = false;
        G::gStation = "WEST";
        G::gPeriod = 25;
        G::gHomeLatitude = 55.75;
        G::gHomeLongitude = -12.5;
        G::gHomeLocator = "JO65MR";
        G::gHomeCallsign = "Q1ABC";
        // A zero DX latitude is written as "0", and 71.25 as "71.25".
        G::gDXLatitude = 0.0;
        G::gDXLongitude = 71.25;
        G::gDxLocator = "FN42";
        G::gDXCallsign = "Q2XYZ";
        G::gDXinfo = "";
        G::gDXState = "MA";
        G::gDXfirstname = "Ann";
        G::gDXEME = "EME";
        G::gDXemail = "";
        G::gDXUpdate = "2024";
        G::gOpenSkedMaker = true;
        G::gOpenMoonGraph = true;
        G::gOpenWorldMap = true;
        AppClass app;
        app.Event_Close();

        // Sections Boolean, Double, Integer, String, each in the order quit writes its keys.
        const QByteArray expected =
            flagRecord("BigMap", true) + flagRecord("Audio", true) + flagRecord("BigMoon", false)
            + flagRecord("azeldat", true) + flagRecord("TrackTXOnly", false) + flagRecord("OpenSkedMaker", true)
            + flagRecord("OpenCallFinder", false) + flagRecord("OpenMoonGraph", true)
            + flagRecord("OpenMoonTracking", false) + flagRecord("OpenWorldMap", true)
            + flagRecord("OpenNoiseSources", false)
            + doubleRecord("Beamwidth", "401E000000000000")
            + wholeRecord("Period", "00000019") + wholeRecord("Band", "000001B0") + wholeRecord("interval", "0000001E")
            + textRecord("Station", "WEST") + textRecord("HomeLocator", "JO65MR") + textRecord("HomeCallsign", "Q1ABC")
            + textRecord("HomeLatitude", "55.75") + textRecord("HomeLongitude", "-12.5")
            + textRecord("DXLocator", "FN42") + textRecord("DXLatitude", "0") + textRecord("DXLongitude", "71.25")
            + textRecord("DXCallsign", "Q2XYZ") + textRecord("Info", "") + textRecord("DXName", "Ann")
            + textRecord("DXState", "MA") + textRecord("DXEME", "EME") + textRecord("DXemail", "")
            + textRecord("DXUpdate", "2024");
        QCOMPARE(fileBytes(), expected);
    }

    // HomeLatitude is stored empty and read back as "0", because start-up reads it as a number and
    // quit writes that number. autoupdate is not among the keys quit writes, yet it survives as
    // stored.
    void quitAfterStartWritesBackWhatWasRead()
    {
        PrefsModule::SetName(kFileName, "????");
        PrefsModule::SetStringValue("HomeLocator", "JO65MR", false);
        PrefsModule::SetStringValue("HomeLatitude", "", false);
        PrefsModule::SetStringValue("DXLongitude", "71.25", false);
        PrefsModule::SetBooleanValue("autoupdate", true, false);
        PrefsModule::resetForTesting();

        AppClass app;
        app.Event_Open();
        app.Event_Close();
        // The store is reset and renamed, so the values below are read from the file quit wrote.
        PrefsModule::resetForTesting();
        PrefsModule::SetName(kFileName, "????");
        QCOMPARE(PrefsModule::GetStringValue("HomeLatitude", "x", false), QString("0"));
        QCOMPARE(PrefsModule::GetStringValue("DXLongitude", "x", false), QString("71.25"));
        QCOMPARE(PrefsModule::GetStringValue("HomeLocator", "x", false), QString("JO65MR"));
        QCOMPARE(PrefsModule::GetBooleanValue("autoupdate", false, false), true);
    }

    // A quit during start-up's long work (the station list's load, the
    // first run's Preferences) stops the work and
    // ends start-up there: nothing after it starts. Settings read by then
    // are written back; before they are read, the file keeps them as stored.
    void quitDuringStartUpsLongWork_data()
    {
        // duringLoad picks the hook that quits. bandWritten tells whether Band had been read
        // before the quit: 1296 (0x510 on disk) stays as stored, while 432 is written back.
        QTest::addColumn<bool>("duringLoad");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("bandWritten");
        QTest::newRow("the station list's load") << true << QStringList{"getcallfile"} << false;
        QTest::newRow("the first run's Preferences")
            << false << QStringList{"getcallfile", "astronomy", "sockets", "preferences cancel=0"} << true;
    }
    void quitDuringStartUpsLongWork()
    {
        QFETCH(bool, duringLoad);
        QFETCH(QStringList, steps);
        QFETCH(bool, bandWritten);
        PrefsModule::SetName(kFileName, "????");
        PrefsModule::SetIntegerValue("Band", 1296, false);  // read at start; 432 when the quit comes
        PrefsModule::resetForTesting();
        AppClass app;
        AppHooks::Hooks& hooks = AppHooks::hooks();
        // The quit comes from inside a LongWorkScope and changes gBand first. The file then shows
        // whether quit wrote the run's Band.
        const auto quitDuringWork = [&app] {
            const qx::LongWorkScope work;
            G::gBand = 432;
            app.quit();
        };
        if (duringLoad) {
            hooks.getcallfile = [this, quitDuringWork] {
                m_log << "getcallfile";
                quitDuringWork();
            };
        } else {
            hooks.showPreferencesModal = [this, quitDuringWork](bool cancelEnabled) {
                m_log << QString("preferences cancel=%1").arg(cancelEnabled);
                quitDuringWork();
            };
        }
        // Event_Open returns normally after the quit, and the log ends at the step that quit.
        app.Event_Open();
        QCOMPARE(m_log, steps);
        PrefsModule::resetForTesting();
        PrefsModule::SetName(kFileName, "????");
        // The fallback -1 would show up if Band were missing from the file.
        QCOMPARE(PrefsModule::GetIntegerValue("Band", -1, false), bandWritten ? 432 : 1296);
    }

    void tooOldSystemShowsMessageAndStops()
    {
        // The gate is given a version it refuses, so start-up shows its one message and stops.
        qx::OSVersionGate::setVersionForTesting(0x0900);
        qx::DialogTestDouble dialogs;
        AppClass app;
        app.Event_Open();
        QCOMPARE(dialogs.messages(),
                 QStringList({"This is the Carbon version of Quorvane, and will only run under OS X. "
                              "Please download the PPC version for use with Classic."}));
        // No hook ran and no preference file was made, so the gate comes before the station list
        // and before any store write.
        QVERIFY(m_log.isEmpty());
        QVERIFY(!QFile::exists(filePath()));
    }

    // start() is used, not Event_Open. The NilObjectException from the station list is trapped
    // with a warning, and the event loop then shows the menu-bar window because no window opened.
    void nilObjectDuringStartUpEndsItAndTheProgramRunsOn()
    {
        AppHooks::hooks().getcallfile = [this] {
            m_log << "getcallfile";
            throw qx::NilObjectException();
        };
        AppClass app;
        QTest::ignoreMessage(QtWarningMsg, qx::kNilObjectTrappedText);
        app.start();
        QTRY_VERIFY(app.menuBarWindow()->isVisible());
        QCOMPARE(m_log, QStringList({"getcallfile"}));
        QVERIFY(app.automaticBusyCursor());
        // Band is the default 144, because the file does not exist, yet the settings were still
        // copied after the failure.
        QCOMPARE(G::gBand, 144);  // the settings were read all the same
    }

    // A step between the station list and the settings fails: start-up ends
    // there, but the settings are read, and a quit later writes the run's
    // choices over them (not nothing, not the defaults).
    void failureBeforeTheSettingsStillReadsThem_data()
    {
        // Each row makes one of the three early steps throw, either NilObjectException or
        // std::bad_alloc.
        QTest::addColumn<QString>("failingStep");
        QTest::addColumn<bool>("outOfMemory");
        QTest::newRow("station list load, no object") << "getcallfile" << false;
        QTest::newRow("station list load, no memory") << "getcallfile" << true;
        QTest::newRow("astronomy tables, no object") << "astronomy" << false;
        QTest::newRow("tracking sockets, no object") << "sockets" << false;
    }
    // Unlike start(), Event_Open lets the failure out. Ended is set only when the caught type
    // matches the row, so a wrong exception type still fails the test.
    void failureBeforeTheSettingsStillReadsThem()
    {
        QFETCH(QString, failingStep);
        QFETCH(bool, outOfMemory);
        PrefsModule::SetName(kFileName, "????");
        PrefsModule::SetStringValue("HomeLocator", "JO65MR", false);
        PrefsModule::SetStringValue("HomeLatitude", "55.75", false);
        PrefsModule::SetDoubleValue("Beamwidth", 7.5, false);
        PrefsModule::SetIntegerValue("Band", 432, false);
        PrefsModule::resetForTesting();
        // Zeroed so the checks below can only pass if start-up read the stored values.
        G::gBeamwidth = 0.0;
        G::gBLatitude = 0.0;
        const auto failing = [this, failingStep, outOfMemory] {
            m_log << failingStep;
            if (outOfMemory) {
                throw std::bad_alloc();
            }
            throw qx::NilObjectException();
        };
        AppHooks::Hooks& hooks = AppHooks::hooks();
        if (failingStep == "getcallfile") {
            hooks.getcallfile = failing;
        } else if (failingStep == "astronomy") {
            hooks.initialiseAstronomy = failing;
        } else {
            hooks.startIPCSockets = failing;
        }
        AppClass app;
        bool ended = false;
        try {
            app.Event_Open();
        } catch (const std::bad_alloc&) {
            ended = outOfMemory;
        } catch (const qx::NilObjectException&) {
            ended = !outOfMemory;
        }
        QVERIFY2(ended, "the step's failure did not leave start-up");
        QCOMPARE(m_log.last(), failingStep);
        QVERIFY(!m_log.contains("skedmaker"));  // the steps after the failure are not made
        QVERIFY(app.automaticBusyCursor());
        QCOMPARE(G::gBand, 432);
        QCOMPARE(G::gBeamwidth, 7.5);
        QCOMPARE(G::gBLatitude, 55.75);  // the stations start at home

        // 1296 is 0x510, so the file must hold "00000510" after quit.
        G::gBand = 1296;  // a choice of the run
        app.quit();
        QVERIFY(fileBytes().contains(wholeRecord("Band", "00000510")));
        // Beamwidth was not changed during the run, so quit writes the stored 7.5 back.
        QVERIFY(fileBytes().contains(doubleRecord("Beamwidth", "401E000000000000")));  // 7.5 as stored
        QVERIFY(fileBytes().contains(textRecord("HomeLocator", "JO65MR")));
    }

    void menuBarWindowAfterAStartThatOpensNoWindow_data()
    {
        QTest::addColumn<bool>("skedMakerOpens");
        QTest::newRow("no window opened") << false;
        QTest::newRow("Sked Maker opened") << true;
    }
    // The menu-bar window shows only when start-up opened no window. qWait(50) lets start() run in
    // the event loop before the check. Closing the Sked Maker then brings the menu-bar window up.
    void menuBarWindowAfterAStartThatOpensNoWindow()
    {
        QFETCH(bool, skedMakerOpens);
        QWidget skedMaker;
        AppHooks::hooks().showSkedMaker = [&] {
            if (skedMakerOpens) {
                skedMaker.show();
            }
        };
        AppClass app;
        app.start();
        QTest::qWait(50);
        QCOMPARE(app.menuBarWindow()->isVisible(), !skedMakerOpens);
        skedMaker.close();
        QTRY_VERIFY(app.menuBarWindow()->isVisible());
    }

    // File > Quit is enabled with the Sked Maker in front. Triggering it closes the window and
    // writes the settings, including the open-at-start flags.
    void fileQuitClosesWindowsAndWritesSettings()
    {
        QWidget skedMaker;
        AppClass app;
        startWithSkedMaker(app, skedMaker);
        Menu::instance().updateMenuItems(&skedMaker);
        QVERIFY(Menu::instance().itemNamed("FileQuit").isEnabled());
        Menu::instance().itemNamed("FileQuit").trigger();
        QVERIFY(!skedMaker.isVisible());
        QVERIFY(fileBytes().contains(flagRecord("OpenNoiseSources", false)));
    }

    void closingTheMenuBarWindowQuits()
    {
        // The last document window closing leaves the program running; the
        // menu-bar window then stands in, and closing it quits as File > Quit does.
        QWidget skedMaker;
        AppClass app;
        startWithSkedMaker(app, skedMaker);
        skedMaker.close();
        QTRY_VERIFY(app.menuBarWindow()->isVisible());
        // Changing gBand alone does not write the file, as the next check shows.
        G::gBand = 1296;  // reaches the file only at quit
        const QByteArray band1296 = wholeRecord("Band", "00000510");
        QVERIFY(!fileBytes().contains(band1296));
        // Closing the menu-bar window is a quit, so the file now holds Band 1296 and the window
        // stays hidden.
        app.menuBarWindow()->close();
        QVERIFY(fileBytes().contains(band1296));
        QVERIFY(!app.menuBarWindow()->isVisible());
    }

    void startUpAndQuitEachRewriteTheFileOnce()
    {
        // A file that lacks the settings but holds many other records: start-up
        // stores every missing default, and the window's place, in one rewrite.
        QByteArray stored = textRecord("HomeLocator", "JO65MR");
        // The 2000 extra records make the file large, so a rewrite per missing key would show in
        // rewriteCount.
        for (int i = 0; i < 2000; ++i) {
            stored += textRecord(QByteArray("Other" + QByteArray::number(i)).constData(), "x");
        }
        QVERIFY(QDir().mkpath(m_dir->path() + "/config/new"));
        QFile file(filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(stored);
        file.close();

        QWidget skedMaker;
        KeepsPlaceOnClose place;
        skedMaker.installEventFilter(&place);
        // The hook reads the window's place with defaults 40 and 60. On this file these are
        // missing keys, so they join the same rewrite as the settings.
        AppHooks::hooks().showSkedMaker = [&skedMaker] {
            PrefsModule::GetIntegerValue("SkedLeft", 40, false);
            PrefsModule::GetIntegerValue("SkedTop", 60, false);
            skedMaker.show();
        };
        AppClass app;
        app.start();
        QTRY_VERIFY(skedMaker.isVisible());
        // After start-up: one rewrite, with SkedLeft stored as 40 (0x28) and interval as its
        // default 15.
        QCOMPARE(PrefsModule::rewriteCount(), 1);
        QVERIFY(fileBytes().contains(wholeRecord("SkedLeft", "00000028")));
        QVERIFY(fileBytes().contains(wholeRecord("interval", "0000000F")));

        // Quit: the window's place and the thirty settings, in one rewrite.
        G::gBand = 1296;
        // Quit closes the Sked Maker, whose filter stores SkedLeft 80 (0x50), and writes the
        // settings. Both land in the second rewrite, and the unrelated records, up to Other1999,
        // survive.
        Menu::instance().itemNamed("FileQuit").trigger();
        QCOMPARE(PrefsModule::rewriteCount(), 2);
        QVERIFY(fileBytes().contains(wholeRecord("SkedLeft", "00000050")));
        QVERIFY(fileBytes().contains(wholeRecord("Band", "00000510")));
        QVERIFY(fileBytes().contains(flagRecord("OpenNoiseSources", false)));
        QVERIFY(fileBytes().contains(textRecord("Other1999", "x")));
    }

    void unreadablePreferenceFileStartsOnDefaults_data()
    {
        // A FIFO would block a plain read until a writer came. The other row is a file one byte
        // over PrefsModule::kMaxFileBytes, made by resize.
        QTest::addColumn<bool>("fifo");
        QTest::newRow("FIFO") << true;
        QTest::newRow("sparse file over 64 MiB") << false;
    }
    void unreadablePreferenceFileStartsOnDefaults()
    {
        QFETCH(bool, fifo);
        QVERIFY(QDir().mkpath(m_dir->path() + "/config/new"));
        // The watchdog makes the FIFO, and rescued() reports whether start-up waited for a writer
        // on it.
        std::unique_ptr<qxtest::FifoWatchdog> watchdog;
        if (fifo) {
            watchdog = std::make_unique<qxtest::FifoWatchdog>(filePath());
            QVERIFY(watchdog->made());
        } else {
            QFile file(filePath());
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(PrefsModule::kMaxFileBytes + 1));
        }
        qx::DialogTestDouble dialogs;
        AppClass app;
        app.Event_Open();
        app.Event_Close();
        if (watchdog) {
            QVERIFY2(!watchdog->rescued(), "start-up waited for a writer");
        }
        // Start-up ran through, on defaults, with one message; the file is as it was.
        QCOMPARE(m_log, QStringList({"getcallfile", "astronomy", "sockets", "preferences cancel=0", "skedmaker"}));
        QCOMPARE(G::gBand, 144);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().startsWith("Quorvane X could not read its preferences file"));
        QCOMPARE(PrefsModule::rewriteCount(), 0);
        const QFileInfo after(filePath());
        // A FIFO is not a regular file, so isFile is false for it. The oversized file keeps its
        // exact size.
        QCOMPARE(after.isFile(), !fifo);
        if (!fifo) {
            QCOMPARE(after.size(), PrefsModule::kMaxFileBytes + 1);
        }
    }

private:
    // Stands for a window that saves its place when it closes.
    class KeepsPlaceOnClose : public QObject {
    protected:
        // This stores the place on the Close event and returns false, so the close itself still
        // goes ahead.
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Close) {
                PrefsModule::SetIntegerValue("SkedLeft", 80, false);
                PrefsModule::SetIntegerValue("SkedTop", 90, false);
            }
            return false;
        }
    };

    // A normal start whose one start-up window is skedMaker, as far as the
    // event loop has shown it.
    void startWithSkedMaker(AppClass& app, QWidget& skedMaker)
    {
        // Storing HomeLocator skips the first-run Preferences. OpenSkedMaker is missing, so
        // start-up opens only the Sked Maker, shown by this hook.
        PrefsModule::SetName(kFileName, "????");
        PrefsModule::SetStringValue("HomeLocator", "JO65MR", false);
        PrefsModule::resetForTesting();
        AppHooks::hooks().showSkedMaker = [&skedMaker] { skedMaker.show(); };
        app.start();
        // start() shows the window through the event loop, so this waits until it is visible.
        QTRY_VERIFY(skedMaker.isVisible());
    }

    void recordEveryHook()
    {
        AppHooks::Hooks& hooks = AppHooks::hooks();
        // Each hook made by recorder keeps its name pointer. The names are string literals, so the
        // pointer outlives every hook.
        const auto recorder = [this](const char* name) { return [this, name] { m_log << name; }; };
        hooks.getcallfile = recorder("getcallfile");
        hooks.initialiseAstronomy = recorder("astronomy");
        hooks.startIPCSockets = recorder("sockets");
        hooks.showSkedMaker = recorder("skedmaker");
        hooks.showMoonTrackLarge = recorder("moontrack large");
        hooks.showMoonTrackCompact = recorder("moontrack compact");
        hooks.showNoiseSources = recorder("noisesources");
        hooks.showWorldMapLarge = recorder("worldmap large");
        hooks.showWorldMapSmall = recorder("worldmap small");
        hooks.showCallFinder = recorder("callfinder");
        hooks.showMoonGraph = recorder("moongraph");
        // The two modal hooks take an argument, so they log it instead of using recorder.
        hooks.showPreferencesModal = [this](bool cancelEnabled) {
            m_log << QString("preferences cancel=%1").arg(cancelEnabled);
        };
        hooks.showUpdateWindowModal = [this](bool automatic) {
            m_log << QString("update automatic=%1").arg(automatic);
        };
    }

    // This is the path of the preference file under the prefs root set in init.
    QString filePath() const { return m_dir->path() + "/config/new/" + kFileName; }

    // Returns "<missing>" when the file cannot be opened, so contains and compare checks fail
    // visibly.
    QByteArray fileBytes() const
    {
        QFile file(filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // m_dir is recreated in init, so each test's files vanish with it. m_log collects the names
    // recorded by the hooks.
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_log;
};

int main(int argc, char* argv[])
{
    // TestEnvironment is made before the application object and outlives it.
    qxtest::TestEnvironment environment;
    // The program's own application class runs the tests, because start(), the menus and the
    // menu-bar window are used through it.
    qx::QuorvaneApplication application(argc, argv);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
