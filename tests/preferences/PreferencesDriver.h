#pragma once
// What the Preferences dialog tests share: a small station list, the global
// state of a set-up station, a snapshot of every global the dialog writes,
// and a driver that opens the dialog and types, tabs and clicks in it as a
// user does.

#include <QtTest>

#include <QAction>
#include <QTimer>

#include <functional>
#include <memory>

#include "StationArrays.h"
#include "AppHooks.h"
#include "Dialogs.h"
#include "Folders.h"
#include "Format.h"
#include "GlobalsModule.h"
#include "Menu.h"
#include "Preferences.h"
#include "PreferencesHooks.h"
#include "PrefsModule.h"
#include "Sound.h"

namespace G = GlobalsModule;

namespace prefstest {

// Station list of the tests (fictional stations; positions are the centres
// of their locator squares: JO01mm 51.5 N 1 E, FN42mm 42.5 N 71 W,
// QF56od -33.854166... S 151.208333... E, worked examples of the locator
// conversion).
struct TestStation {
    int line;
    const char* callsign;
    double latitudeDeg;
    double longitudeDeg;
    bool eme;
    const char* info;
    const char* state;
    const char* firstName;
    const char* email;
    const char* update;
};
inline const TestStation kStations[] = {
    {2, "QM7XY", 42.5, 71.0, true, "8x17 el, 1 kW", "MA", "Jo", "jo@example.org", "2024-03-01"},
    {3, "QA1AA", 51.5, -1.0, false, "4 yagis", "", "Al", "", "2023-11-12"},
    {5, "QX1AB", -33.854166666666664, -151.20833333333334, true, "dish 5 m", "NSW", "Bo", "bo@example.org",
     "2024-06-30"},
    {9, "QX1AB", 10.0, 10.0, false, "second entry", "", "", "", ""},
};
constexpr int kStationUpperBound = 12;

// Positions compare to a millionth of a degree.
constexpr double kDegreeTolerance = 1e-6;

inline void fillStationList()
{
    qxtest::resetStationArrays(kStationUpperBound);
    for (const TestStation& s : kStations) {
        G::gcallsign[s.line] = QString::fromLatin1(s.callsign);
        G::glatitude[s.line] = s.latitudeDeg;
        G::glongitude[s.line] = s.longitudeDeg;
        G::gEMEflag[s.line] = s.eme;
        G::gStationInfo[s.line] = QString::fromLatin1(s.info);
        G::gState[s.line] = QString::fromLatin1(s.state);
        G::gFirstName[s.line] = QString::fromLatin1(s.firstName);
        G::gEmail[s.line] = QString::fromLatin1(s.email);
        G::gUpdate[s.line] = QString::fromLatin1(s.update);
    }
}

// The settings as a fresh store gives them, with a home station and a DX
// station already set up.
inline void setUpGlobals()
{
    G::gBeamwidth = 16.0;
    G::gBand = 144;
    G::gBigMap = false;
    G::gAudio = false;
    G::gTrackingInterval = 15;
    G::gAZELdat = false;
    G::gTrackOnlyDuringTXPeriods = false;
    G::gStation = QStringLiteral("EAST");
    G::gPeriod = 2;
    G::gHomeLatitude = 51.5;
    G::gHomeLongitude = -1.0;
    G::gHomeLocator = QStringLiteral("JO01mm");
    G::gHomeCallsign = QStringLiteral("QG4HOM");
    G::gDXCallsign = QStringLiteral("QA1AA");
    G::gDXLatitude = 51.5;
    G::gDXLongitude = -1.0;
    G::gDxLocator = QStringLiteral("JO01mm");
    G::gDXinfo = QStringLiteral("4 yagis");
    G::gDXEME.clear();
    G::gDXState.clear();
    G::gDXfirstname = QStringLiteral("Al");
    G::gDXemail.clear();
    G::gDXUpdate = QStringLiteral("2023-11-12");
    G::gOpenSkedMaker = true;
    G::gOpenMoonTracking = false;
    G::gOpenNoiseSources = false;
    G::gOpenWorldMap = false;
    G::gOpenCallFinder = false;
    G::gOpenMoonGraph = false;
}

// Every global the dialog may write, as one comparable text.
inline QString globalsSnapshot()
{
    QStringList s;
    s << QString::number(G::gBeamwidth) << QString::number(G::gBand) << QString::number(G::gTrackingInterval)
      << QString::number(G::gPeriod) << G::gStation << QString::number(G::gHomeLatitude)
      << QString::number(G::gHomeLongitude) << G::gHomeLocator << G::gHomeCallsign << G::gDXCallsign
      << QString::number(G::gDXLatitude) << QString::number(G::gDXLongitude) << G::gDxLocator << G::gDXinfo
      << G::gDXEME << G::gDXState << G::gDXfirstname << G::gDXemail << G::gDXUpdate;
    for (bool flag : {G::gBigMap, G::gAudio, G::gAZELdat, G::gTrackOnlyDuringTXPeriods, G::gOpenSkedMaker,
                      G::gOpenMoonTracking, G::gOpenNoiseSources, G::gOpenWorldMap, G::gOpenCallFinder,
                      G::gOpenMoonGraph}) {
        s << QString::number(flag);
    }
    return s.join(QLatin1Char('|'));
}

inline QString preferenceFile()
{
    return qx::Folders::preferences() + QStringLiteral("/Quorvane X Preferences");
}


// Opens the dialog without blocking and drives it through real input events.
class PreferencesDriver {
protected:
    // A named store in the test's own folders, the test station list, the set-up globals.
    void setUp();
    // Cancels a dialog left open and lets it go.
    void tearDown();

    Preferences* openDialog();
    void closeDialog();
    // Keys go to the control that has the focus, clicks to the control's centre.
    static void type(const QString& text);
    static void press(Qt::Key key);
    static void clickOn(QWidget* widget);
    static QString focusName();
    // Runs `drive` once the dialog that a modal show builds is on screen,
    // and cancels the dialog if `drive` left it open.
    void whenShown(std::function<void(Preferences*)> drive);

    std::unique_ptr<qx::DialogTestDouble> dialogs_;
};

inline void PreferencesDriver::setUp()
{
    QFile::remove(preferenceFile());
    PrefsModule::resetForTesting();
    PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
    fillStationList();
    setUpGlobals();
    qx::Sound::resetCounters();
    dialogs_ = std::make_unique<qx::DialogTestDouble>();
    AppHooks::hooks().clearSkedResults = {};
    Menu::instance().itemNamed(QStringLiteral("WindowSkedMaker")).setChecked(false);
}

inline void PreferencesDriver::tearDown()
{
    closeDialog();
    dialogs_.reset();
}

inline Preferences* PreferencesDriver::openDialog()
{
    Preferences* dialog = Preferences::instance();
    dialog->open();
    if (!QTest::qWaitForWindowActive(dialog)) {
        qWarning("the dialog did not become active");
    }
    return dialog;
}

inline void PreferencesDriver::closeDialog()
{
    if (Preferences* dialog = Preferences::openInstance()) {
        dialog->Cancel_Action();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void PreferencesDriver::type(const QString& text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

inline void PreferencesDriver::press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

inline void PreferencesDriver::clickOn(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

inline void PreferencesDriver::whenShown(std::function<void(Preferences*)> drive)
{
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, drive] {
        Preferences* dialog = Preferences::openInstance();
        if (dialog != nullptr && dialog->isVisible()) {
            poll->stop();
            poll->deleteLater();
            drive(dialog);
            // A check that failed in `drive` returned before the dialog was
            // ended: end it, so that the modal show returns and the failure
            // is reported, instead of the test waiting for ever.
            if (Preferences* left = Preferences::openInstance(); left != nullptr && left->isVisible()) {
                left->Cancel_Action();
            }
        }
    });
    poll->start(10);
}

inline QString PreferencesDriver::focusName()
{
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QString();
}

}  // namespace prefstest
