// The Preferences dialog driven as a user drives it (typing, Tab, clicks,
// Return) on the offscreen platform: the layout, Open and OK with the value
// tables, the call list and Find, the locator fields, the checks of OK,
// Cancel, Esc and the window manager's close, and the first run.
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

#include <functional>

#include "Dialogs.h"
#include "Folders.h"
#include "Format.h"
#include "GlobalsModule.h"
#include "Guard.h"
#include "Menu.h"
#include "Preferences.h"
#include "PreferencesHooks.h"
#include "PrefsModule.h"
#include "Sound.h"
#include "TestEnvironment.h"

namespace G = GlobalsModule;

namespace {

// Station list of the tests (fictional stations; positions are the centres
// of their locator squares: JO01mm 51.5 N 1 E, FN42mm 42.5 N 71 W,
// QF56od -33.854166... S 151.208333... E, worked examples of the locator
// conversion).
struct TestStation {
    // The index in the global station arrays that this entry fills; lines left out stay as
    // resetStationArrays left them.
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
const TestStation kStations[] = {
    {2, "QM7XY", 42.5, 71.0, true, "8x17 el, 1 kW", "MA", "Jo", "jo@example.org", "2024-03-01"},
    {3, "QA1AA", 51.5, -1.0, false, "4 yagis", "", "Al", "", "2023-11-12"},
    {5, "QX1AB", -33.854166666666664, -151.20833333333334, true, "dish 5 m", "NSW", "Bo", "bo@example.org",
     "2024-06-30"},
    {9, "QX1AB", 10.0, 10.0, false, "second entry", "", "", "", ""},
};
// Passed to resetStationArrays; it must exceed the highest line used, 9.
constexpr int kStationUpperBound = 12;

// Positions compare to a millionth of a degree.
constexpr double kDegreeTolerance = 1e-6;

// Clears the arrays first, so each test sees only these four stations whatever an earlier test
// changed.
void fillStationList()
{
    G::resetStationArrays(kStationUpperBound);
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
void setUpGlobals()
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
QString globalsSnapshot()
{
    // Doubles go through QString::number's default six-significant-digit form, so values that
    // agree to six digits compare equal in the snapshot.
    QStringList s;
    s << QString::number(G::gBeamwidth) << QString::number(G::gBand) << QString::number(G::gTrackingInterval)
      << QString::number(G::gPeriod) << G::gStation << QString::number(G::gHomeLatitude)
      << QString::number(G::gHomeLongitude) << G::gHomeLocator << G::gHomeCallsign << G::gDXCallsign
      << QString::number(G::gDXLatitude) << QString::number(G::gDXLongitude) << G::gDxLocator << G::gDXinfo
      << G::gDXEME << G::gDXState << G::gDXfirstname << G::gDXemail << G::gDXUpdate;
    // The flags are added as 0 or 1 after the text values, all joined by '|'.
    for (bool flag : {G::gBigMap, G::gAudio, G::gAZELdat, G::gTrackOnlyDuringTXPeriods, G::gOpenSkedMaker,
                      G::gOpenMoonTracking, G::gOpenNoiseSources, G::gOpenWorldMap, G::gOpenCallFinder,
                      G::gOpenMoonGraph}) {
        s << QString::number(flag);
    }
    return s.join(QLatin1Char('|'));
}

// The file that OK writes; init removes it so that no test reads what another stored.
QString preferenceFile()
{
    return qx::Folders::preferences() + QStringLiteral("/Quorvane X Preferences");
}

}  // namespace

// QtTest calls init before and cleanup after every test slot, so each slot starts with a fresh
// store, station list and globals and ends with no dialog open.
class PreferencesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowFrame();
    void controlPlaces_data();
    void controlPlaces();
    void helpTagsAndRadioGroups();
    void tabOrder();
    void escAndWindowCloseDoNothing();

    void openShowsTheGlobalState();
    void valueTables_data();
    void valueTables();
    void otherFieldFocusTurnsOtherOn();
    void okWritesEverything();

    void typedCoordinatesFollowInTheLocator();
    void editedLocatorActsOnLeaving();
    void unreadableLocatorGoesBack_data();
    void unreadableLocatorGoesBack();
    void returnAppliesAnEditedLocator();
    void dxLocatorByHandForgetsTheStation();

    void callListChoiceAndCancel();
    void emptySelectionLoadsNothing();
    void find();
    void okTakesAKnownCallsignsPosition();
    void refusedOkChangesNothing_data();
    void refusedOkChangesNothing();
    void okEmptiesSkedResultsOnlyWhileSkedMakerIsOpen();

    void firstRun();

private:
    // The helpers work on whatever widget has the focus, so a test must move the focus (click, Tab
    // or setFocus) before it types.
    Preferences* openDialog();
    void closeDialog();
    static void type(const QString& text);
    static void press(Qt::Key key);
    static void clickOn(QWidget* widget);
    static QString focusName();
    // Runs `drive` once the dialog that a modal show builds is on screen.
    void whenShown(std::function<void(Preferences*)> drive);

    // Built anew in init and released in cleanup; the tests read the messages it collected through
    // messages().
    std::unique_ptr<qx::DialogTestDouble> dialogs_;
};

// ---- fixture ----------------------------------------------------------------

void PreferencesTest::init()
{
    // The file goes first and the store is reset and named after it, so the store starts from
    // nothing rather than from another test's values.
    QFile::remove(preferenceFile());
    PrefsModule::resetForTesting();
    PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
    fillStationList();
    setUpGlobals();
    qx::Sound::resetCounters();
    // Rebuilt per test, so the messages a test reads are only its own.
    dialogs_ = std::make_unique<qx::DialogTestDouble>();
    // No clearer by default; the tests that count or forbid emptying the sked results install
    // their own.
    qx::preferences::setSkedResultsClearer({});
    // OK empties the sked results only while this menu item is checked, so every test starts with
    // it off.
    Menu::instance().itemNamed(QStringLiteral("WindowSkedMaker")).setChecked(false);
}

void PreferencesTest::cleanup()
{
    // Closes any dialog a failed check left open, before the dialog double goes away.
    closeDialog();
    dialogs_.reset();
}

Preferences* PreferencesTest::openDialog()
{
    // open returns without waiting, so the test can go on to send keys and clicks itself.
    Preferences* dialog = Preferences::instance();
    dialog->open();
    // Key events go to the focus widget, which is only right once the window is active; a timeout
    // warns but lets the checks that follow report the failure.
    if (!QTest::qWaitForWindowActive(dialog)) {
        qWarning("the dialog did not become active");
    }
    return dialog;
}

void PreferencesTest::closeDialog()
{
    // openInstance is null when no dialog is open; Cancel_Action ends the dialog even when the
    // Cancel button is disabled, as escAndWindowCloseDoNothing relies on.
    if (Preferences* dialog = Preferences::openInstance()) {
        dialog->Cancel_Action();
    }
    // Delivers pending deleteLater deletions now, such as whenShown's timers, so they do not run
    // into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void PreferencesTest::type(const QString& text)
{
    // keyClicks sends one press and release per character, so handlers that act on each keystroke
    // run as they would for a user.
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void PreferencesTest::press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

void PreferencesTest::clickOn(QWidget* widget)
{
    // Clicking the centre gives a line edit the focus as a user's click does, and toggles check
    // boxes and radio buttons.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void PreferencesTest::whenShown(std::function<void(Preferences*)> drive)
{
    // Parented to the test object and polling every 10 ms; it must be started before the modal
    // show, whose loop then runs the timeout.
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [poll, drive] {
        Preferences* dialog = Preferences::openInstance();
        if (dialog != nullptr && dialog->isVisible()) {
            poll->stop();
            // deleteLater, not delete, because the timer is still inside its own timeout signal;
            // stop keeps drive from running twice.
            poll->deleteLater();
            // drive runs inside the modal show's event loop; a QVERIFY or QCOMPARE that fails
            // returns only from this lambda.
            drive(dialog);
        }
    });
    poll->start(10);
}

QString PreferencesTest::focusName()
{
    // An empty name when no widget has the focus, which fails the name comparisons instead of
    // crashing.
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QString();
}

// ---- layout -------------------------------------------------------------------

void PreferencesTest::windowFrame()
{
    // The size must be fixed, with minimum equal to maximum, and without close, minimize or
    // maximize buttons; OK being the default button is what lets later tests finish with Return.
    Preferences* dialog = openDialog();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Preferences"));
    QCOMPARE(dialog->size(), QSize(600, 350));
    QCOMPARE(dialog->minimumSize(), QSize(600, 350));
    QCOMPARE(dialog->maximumSize(), QSize(600, 350));
    QVERIFY(dialog->isModal());
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(dialog->OK()->isDefault());
    QVERIFY(dialog->Cancel()->isEnabled());
    QCOMPARE(dialog->TabPanel1()->tabBar()->count(), 4);
    QCOMPARE(dialog->TabPanel1()->tabBar()->tabText(3), QStringLiteral("Defaults"));
    QCOMPARE(dialog->TabPanel1()->currentIndex(), 0);
}

void PreferencesTest::controlPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<int>("textSize");
    QTest::addColumn<QString>("text");
    // Places in window coordinates and text sizes from the dialog's layout
    // tables; "My Call" and its field as the call-sign addition sets them.
    const struct {
        const char* name;
        QRect place;
        int textSize;
        const char* text;
    } cases[] = {
        {"GroupBox1", {13, 8, 207, 144}, 12, "My Location"},
        {"HomeLatitude", {104, 44, 80, 22}, 12, ""},
        {"StaticText10", {40, 96, 56, 19}, 9, "+ is West"},
        {"GroupBox3", {299, 8, 292, 206}, 12, "DX Location"},
        {"CallList", {314, 27, 124, 110}, 12, ""},
        {"DXLocator", {505, 106, 80, 22}, 12, ""},
        {"PushButton1", {445, 144, 80, 20}, -1, "Find"},
        {"Info", {314, 180, 271, 19}, 12, ""},
        {"MyCallLabel", {224, 116, 70, 16}, 9, "My Call"},
        {"MyCallsign", {224, 132, 70, 22}, 12, ""},
        {"OK", {505, 307, 60, 20}, 12, "OK"},
        {"Cancel", {426, 307, 60, 20}, 12, "Cancel"},
        {"Canvas1", {321, 231, 196, 27}, -1, ""},
        {"Canvas2", {229, 48, 64, 64}, -1, ""},
        {"TabPanel1", {12, 161, 275, 178}, -1, ""},
        {"Button50", {20, 194, 42, 17}, 12, "50"},
        {"Button47G", {231, 264, 48, 20}, 12, "47G"},
        {"OtherField", {122, 285, 80, 22}, 12, ""},
        {"Button5min", {125, 243, 80, 20}, 12, "5 Minutes"},
        {"TXTrackCheckbox", {65, 297, 181, 20}, -1, "Only during TX Periods"},
        {"GroupBox4", {111, 194, 116, 93}, 12, "Period"},
        {"Period25Btn", {122, 262, 80, 20}, 12, "2.5 Min"},
        {"AudioCheckBox", {20, 196, 85, 17}, 10, "Audio Alerts"},
        {"GroupBox5", {17, 188, 262, 81}, 12, "Auto Open"},
        {"WorldMapCheckBox", {107, 226, 75, 16}, 10, "World Map"},
        {"beamwidthfield", {114, 274, 22, 19}, 10, ""},
        {"StaticText7", {20, 274, 91, 21}, 10, "Antena Beamwidth"},
        {"autoupdatecheckbox", {20, 293, 251, 20}, 10, "Auto check for updates to Quorvane"},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << QString::fromLatin1(c.name) << c.place << c.textSize << QString::fromLatin1(c.text);
    }
}

void PreferencesTest::controlPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(int, textSize);
    QFETCH(QString, text);
    Preferences* dialog = openDialog();
    // control looks a widget up by its object name, so each row's name must be the name the dialog
    // sets.
    QWidget* widget = dialog->control<QWidget>(name.toLatin1().constData());
    // mapTo the dialog gives window coordinates even for controls nested in group boxes and tab
    // pages.
    const QPoint topLeft = widget->mapTo(dialog, QPoint(0, 0));
    QCOMPARE(QRect(topLeft, widget->size()), place);
    // Rows with -1 skip the font check; pixelSize is -1 for a font sized in points, so a checked
    // control must have its size set in pixels.
    if (textSize > 0) {
        QCOMPARE(widget->font().pixelSize(), textSize);
    }
    if (!text.isEmpty()) {
        QString shown;
        // Where the text lives depends on the widget kind; any other kind leaves shown empty and
        // fails a row that expects text.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            shown = label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            shown = button->text();
        } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            shown = box->title();
        }
        QCOMPARE(shown, text);
    }
}

void PreferencesTest::helpTagsAndRadioGroups()
{
    Preferences* dialog = openDialog();
    QCOMPARE(dialog->HomeLatitude()->toolTip(),
             QStringLiteral("Your Latitude in degrees.degrees (+ North)\nIf you know the locator just enter it "
                            "below and I will work out Lat Lon."));
    QCOMPARE(dialog->HomeLocator()->toolTip(),
             QStringLiteral("Your Grid Locator - enter it  or it is calculated from the Lat and Lon."));
    QCOMPARE(dialog->CallList()->toolTip(), QStringLiteral("List of stations in VIZA3.TXT"));
    // maxLength 6 is what makes the seventh typed character below disappear: "IO91wmx" stays
    // "IO91wm".
    QCOMPARE(dialog->HomeLocator()->maxLength(), 6);
    QCOMPARE(dialog->DXLocator()->maxLength(), 6);

    // A seventh locator character is refused while typing.
    dialog->HomeLocator()->setFocus(Qt::TabFocusReason);
    dialog->HomeLocator()->selectAll();
    type(QStringLiteral("IO91wmx"));
    QCOMPARE(dialog->HomeLocator()->text(), QStringLiteral("IO91wm"));

    // Station and Period are separate groups on one tab.
    dialog->TabPanel1()->setCurrentIndex(2);
    clickOn(dialog->WestBtn());
    QVERIFY(dialog->WestBtn()->isChecked());
    QVERIFY(!dialog->EastBtn()->isChecked());
    QVERIFY(dialog->Period2Btn()->isChecked());
    clickOn(dialog->Period1Btn());
    QVERIFY(dialog->Period1Btn()->isChecked());
    QVERIFY(!dialog->Period2Btn()->isChecked());
    QVERIFY(dialog->WestBtn()->isChecked());
    // Switching tabs changes no value.
    dialog->TabPanel1()->setCurrentIndex(0);
    QVERIFY(dialog->Button144()->isChecked());
    QVERIFY(dialog->Button15sec()->isChecked());
}

void PreferencesTest::tabOrder()
{
    Preferences* dialog = openDialog();
    // The dialog opens with the focus in DXCallsign, so the first Tab leads to CallList.
    QCOMPARE(focusName(), QStringLiteral("DXCallsign"));
    // Tabbing through the locator fields without typing leaves the DX station alone.
    const QStringList expected = {
        QStringLiteral("CallList"),   QStringLiteral("DXLatitude"),   QStringLiteral("DXLongitude"),
        QStringLiteral("DXLocator"),  QStringLiteral("PushButton1"),  QStringLiteral("HomeLatitude"),
        QStringLiteral("HomeLongitude"), QStringLiteral("HomeLocator"), QStringLiteral("MyCallsign"),
        QStringLiteral("OK"),         QStringLiteral("Cancel"),
    };
    QStringList seen;
    // Eleven Tabs; the names seen are compared as one list, so a change in tab order shows exactly
    // where.
    for (int i = 0; i < expected.size(); ++i) {
        press(Qt::Key_Tab);
        seen << focusName();
    }
    QCOMPARE(seen, expected);
    // Then the controls of the Band tab; Tab into OtherField turns "Other" on.
    for (int i = 0; i < 20 && focusName() != QStringLiteral("OtherField"); ++i) {
        press(Qt::Key_Tab);
    }
    QCOMPARE(focusName(), QStringLiteral("OtherField"));
    QVERIFY(dialog->ButtonOther()->isChecked());
    QVERIFY(!dialog->Button144()->isChecked());
    // Passing through DXLocator without typing must not apply it; an applied DX locator would
    // replace the call sign, as dxLocatorByHandForgetsTheStation shows.
    QCOMPARE(dialog->DXCallsign()->text(), QStringLiteral("QA1AA"));
    QCOMPARE(dialog->Info()->text(), QStringLiteral("4 yagis"));
}

void PreferencesTest::escAndWindowCloseDoNothing()
{
    // Both with Cancel enabled and disabled, since the first run opens the dialog with Cancel off.
    for (bool firstRun : {false, true}) {
        Preferences* dialog = Preferences::instance();
        dialog->Cancel()->setEnabled(!firstRun);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        press(Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        // close returns false when the close is refused, and the dialog must stay visible and
        // remain the open instance.
        QVERIFY(!dialog->close());  // the window manager's close
        QVERIFY(dialog->isVisible());
        QCOMPARE(Preferences::openInstance(), dialog);
        // Cancel_Action ends the dialog even with the Cancel button disabled, after which
        // openInstance must be null.
        closeDialog();
        QVERIFY(Preferences::openInstance() == nullptr);
    }
}

// ---- Open and OK, the value tables ------------------------------------------

void PreferencesTest::openShowsTheGlobalState()
{
    // The DX latitude 10 and the locator AA00aa do not match; the dialog must show both as stored
    // and compute nothing on opening.
    G::gDXCallsign = QStringLiteral("QX1AB");
    G::gDXLatitude = 10.0;
    G::gDxLocator = QStringLiteral("AA00aa");  // disagrees with the position: shown as stored
    G::gBeamwidth = 12.5;
    G::gOpenMoonGraph = true;
    G::gBigMap = true;
    // autoupdate lives only in the store, not in a global, and the check box must read it from
    // there.
    PrefsModule::SetBooleanValue(QStringLiteral("autoupdate"), true, false);
    Preferences* dialog = openDialog();
    // Numbers are shown in their shortest form: 10, -1 and 12.5, with no trailing zeros.
    QCOMPARE(dialog->DXLatitude()->text(), QStringLiteral("10"));
    QCOMPARE(dialog->DXLocator()->text(), QStringLiteral("AA00aa"));
    QCOMPARE(dialog->HomeLocator()->text(), QStringLiteral("JO01mm"));
    QCOMPARE(dialog->HomeLongitude()->text(), QStringLiteral("-1"));
    QCOMPARE(dialog->MyCallsign()->text(), QStringLiteral("QG4HOM"));
    QCOMPARE(dialog->Info()->text(), QStringLiteral("4 yagis"));
    QCOMPARE(dialog->beamwidthfield()->text(), QStringLiteral("12.5"));
    QVERIFY(dialog->MoonGraphCheckBox()->isChecked());
    QVERIFY(dialog->SkedMakerCheckBox()->isChecked());
    QVERIFY(!dialog->MoonTrackCheckBox()->isChecked());
    QVERIFY(dialog->BigMapBtn()->isChecked());
    QVERIFY(dialog->autoupdatecheckbox()->isChecked());
    // Four rows, one per non-empty entry (QX1AB twice), sorted, none selected.
    QListWidget* list = dialog->CallList();
    QStringList rows;
    for (int r = 0; r < list->count(); ++r) {
        rows << list->item(r)->text();
    }
    // Empty lines are skipped, the call signs are sorted and a call sign listed twice gets two
    // rows.
    QCOMPARE(rows, (QStringList{"QA1AA", "QM7XY", "QX1AB", "QX1AB"}));
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(focusName(), QStringLiteral("DXCallsign"));
    // The DX call sign is selected, so typing straight away replaces it, as find does.
    QCOMPARE(dialog->DXCallsign()->selectedText(), QStringLiteral("QX1AB"));
}

void PreferencesTest::valueTables_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("bandButton");
    QTest::addColumn<QString>("otherText");
    QTest::addColumn<QString>("intervalButton");
    QTest::addColumn<QString>("periodButton");
    QTest::addColumn<QString>("stationButton");
    QTest::addColumn<int>("storedBand");
    QTest::addColumn<int>("storedInterval");
    QTest::addColumn<int>("storedPeriod");
    QTest::addColumn<QString>("storedStation");
    // Worked examples of the dialog's value tables.
    const struct {
        const char* name;
        int band, interval, period;
        const char* station;
        const char* bandButton;
        const char* otherText;
        const char* intervalButton;
        const char* periodButton;
        const char* stationButton;
        int storedBand, storedInterval, storedPeriod;
        const char* storedStation;
    } cases[] = {
        {"24G", 24192, 5, 1, "EAST", "Button24G", "", "Button5sec", "Period1Btn", "EastBtn", 24192, 5, 1, "EAST"},
        {"other band kept", 1000, 300, 25, "WEST", "ButtonOther", "1000", "Button5min", "Period25Btn", "WestBtn",
         1000, 300, 25, "WEST"},
        {"unknown interval shows Off", 47088, 45, 2, "EAST", "Button47G", "", "ButtonOff", "Period2Btn", "EastBtn",
         47088, 0, 2, "EAST"},
        {"unknown period keeps 2 Min", 50, 60, 3, "east", "Button50", "", "Button1min", "Period2Btn", "EastBtn", 50,
         60, 2, "EAST"},
        {"unknown side shows West", 222, 0, 2, "north", "Button222", "", "ButtonOff", "Period2Btn", "WestBtn", 222, 0,
         2, "WEST"},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.band << c.interval << c.period << QString::fromLatin1(c.station)
                              << QString::fromLatin1(c.bandButton) << QString::fromLatin1(c.otherText)
                              << QString::fromLatin1(c.intervalButton) << QString::fromLatin1(c.periodButton)
                              << QString::fromLatin1(c.stationButton) << c.storedBand << c.storedInterval
                              << c.storedPeriod << QString::fromLatin1(c.storedStation);
    }
}

void PreferencesTest::valueTables()
{
    QFETCH(int, band);
    QFETCH(int, interval);
    QFETCH(int, period);
    QFETCH(QString, station);
    QFETCH(QString, bandButton);
    QFETCH(QString, otherText);
    QFETCH(QString, intervalButton);
    QFETCH(QString, periodButton);
    QFETCH(QString, stationButton);
    QFETCH(int, storedBand);
    QFETCH(int, storedInterval);
    QFETCH(int, storedPeriod);
    QFETCH(QString, storedStation);
    G::gBand = band;
    G::gTrackingInterval = interval;
    G::gPeriod = period;
    G::gStation = station;
    Preferences* dialog = openDialog();
    // Each named radio button must be checked; QVERIFY2 prints the name of the one that is not.
    for (const QString& name : {bandButton, intervalButton, periodButton, stationButton}) {
        QVERIFY2(dialog->control<QRadioButton>(name.toLatin1().constData())->isChecked(), qPrintable(name));
    }
    QCOMPARE(dialog->OtherField()->text(), otherText);
    clickOn(dialog->OK());
    // A click on OK that is accepted closes the dialog before the stored values are read.
    QVERIFY(Preferences::openInstance() == nullptr);
    QCOMPARE(G::gBand, storedBand);
    QCOMPARE(G::gTrackingInterval, storedInterval);
    QCOMPARE(G::gPeriod, storedPeriod);
    QCOMPARE(G::gStation, storedStation);
}

void PreferencesTest::otherFieldFocusTurnsOtherOn()
{
    Preferences* dialog = openDialog();
    QVERIFY(dialog->Button144()->isChecked());
    // Clicking into OtherField switches the band to Other, as Tab into it does in tabOrder.
    clickOn(dialog->OtherField());
    QVERIFY(dialog->ButtonOther()->isChecked());
    QVERIFY(!dialog->Button144()->isChecked());
    // "Other" with an empty field stores 144.
    press(Qt::Key_Return);
    QVERIFY(Preferences::openInstance() == nullptr);
    QCOMPARE(G::gBand, 144);
}

void PreferencesTest::okWritesEverything()
{
    Preferences* dialog = openDialog();
    clickOn(dialog->MyCallsign());
    dialog->MyCallsign()->selectAll();
    // Typed in lower case, stored in upper case as QG9NEW.
    type(QStringLiteral("qg9new"));
    // Each check box is clicked on the tab that holds it, so that the click lands on a visible
    // control.
    dialog->TabPanel1()->setCurrentIndex(3);
    clickOn(dialog->MoonTrackCheckBox());
    clickOn(dialog->SkedMakerCheckBox());
    clickOn(dialog->autoupdatecheckbox());
    clickOn(dialog->beamwidthfield());
    dialog->beamwidthfield()->selectAll();
    type(QStringLiteral("9.5"));
    dialog->TabPanel1()->setCurrentIndex(1);
    clickOn(dialog->Trackfilecheckbox());
    dialog->TabPanel1()->setCurrentIndex(2);
    clickOn(dialog->AudioCheckBox());
    dialog->TabPanel1()->setCurrentIndex(0);
    clickOn(dialog->Button1296());
    press(Qt::Key_Return);

    QVERIFY(Preferences::openInstance() == nullptr);
    QCOMPARE(G::gHomeCallsign, QStringLiteral("QG9NEW"));
    QVERIFY(G::gOpenMoonTracking);
    QVERIFY(!G::gOpenSkedMaker);
    QVERIFY(G::gAZELdat);
    QVERIFY(G::gAudio);
    QCOMPARE(G::gBeamwidth, 9.5);
    QCOMPARE(G::gBand, 1296);
    QCOMPARE(G::gDXCallsign, QStringLiteral("QA1AA"));
    // An accepted OK leaves the EditPreferences menu item unchecked.
    QVERIFY(!Menu::instance().itemNamed(QStringLiteral("EditPreferences")).isChecked());

    // The settings reached the file at once: a store named afresh reads them.
    PrefsModule::resetForTesting();
    PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
    QCOMPARE(PrefsModule::GetStringValue(QStringLiteral("HomeCallsign"), QString(), false), QStringLiteral("QG9NEW"));
    QCOMPARE(PrefsModule::GetStringValue(QStringLiteral("HomeLocator"), QString(), false), QStringLiteral("JO01mm"));
    QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Band"), 0, false), 1296);
    QCOMPARE(PrefsModule::GetDoubleValue(QStringLiteral("Beamwidth"), 0.0, false), 9.5);
    QVERIFY(PrefsModule::GetBooleanValue(QStringLiteral("OpenMoonTracking"), false, false));
    QVERIFY(PrefsModule::GetBooleanValue(QStringLiteral("autoupdate"), false, false));
}

// ---- position and locator ------------------------------------------------------

void PreferencesTest::typedCoordinatesFollowInTheLocator()
{
    Preferences* dialog = openDialog();
    clickOn(dialog->HomeLatitude());
    dialog->HomeLatitude()->selectAll();
    // The locator is worked out again on each keystroke; 42.5 with the longitude typed next gives
    // FN42mm.
    type(QStringLiteral("42.5"));
    // Each keystroke: "4" already moves the locator (worked example FN42mm at 42.5, 71).
    clickOn(dialog->HomeLongitude());
    dialog->HomeLongitude()->selectAll();
    type(QStringLiteral("71"));
    QCOMPARE(dialog->HomeLocator()->text(), QStringLiteral("FN42mm"));
    // Until OK, the typed position changes the fields only, not the global.
    QCOMPARE(G::gHomeLocator, QStringLiteral("JO01mm"));  // the global changes only at OK
}

void PreferencesTest::editedLocatorActsOnLeaving()
{
    Preferences* dialog = openDialog();
    clickOn(dialog->HomeLocator());
    dialog->HomeLocator()->selectAll();
    type(QStringLiteral("fn"));
    // Typing in the locator changes no position; the locator is applied only when the field loses
    // the focus.
    QCOMPARE(dialog->HomeLatitude()->text(), QStringLiteral("51.5"));  // nothing until the field is left

    // A window switch is no leaving.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(dialog->HomeLocator(), &away);
    QCOMPARE(dialog->HomeLatitude()->text(), QStringLiteral("51.5"));

    // Worked example: FN is completed to FN55MM, centre 45.5 N 69 W, which
    // WWLocator writes as FN55lm.
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("MyCallsign"));
    QCOMPARE(qx::readNumber(dialog->HomeLatitude()->text()), 45.5);
    QCOMPARE(qx::readNumber(dialog->HomeLongitude()->text()), 69.0);
    QCOMPARE(dialog->HomeLocator()->text(), QStringLiteral("FN55lm"));

    // Leaving it again unchanged does not move the position.
    press(Qt::Key_Backtab);
    press(Qt::Key_Tab);
    QCOMPARE(dialog->HomeLocator()->text(), QStringLiteral("FN55lm"));
    QCOMPARE(qx::readNumber(dialog->HomeLongitude()->text()), 69.0);
    QCOMPARE(qx::Sound::beepCount(), 0);
}

void PreferencesTest::unreadableLocatorGoesBack_data()
{
    QTest::addColumn<QString>("typed");
    // Too short, of odd length, or with a character out of place or out of range; each must be
    // refused.
    const char* const cases[] = {"J", "IO9", "IO91w", "SS00", "JO0A", "JO01yy", "9O01"};
    for (const char* c : cases) {
        QTest::newRow(c) << QString::fromLatin1(c);
    }
}

void PreferencesTest::unreadableLocatorGoesBack()
{
    QFETCH(QString, typed);
    // The home locator first, then the DX locator, in a freshly opened dialog each time; the first
    // closeDialog finds nothing to close.
    for (bool dx : {false, true}) {
        closeDialog();
        // Reset in each pass so that exactly one beep is counted per refusal.
        qx::Sound::resetCounters();
        Preferences* dialog = openDialog();
        QLineEdit* locator = dx ? dialog->DXLocator() : dialog->HomeLocator();
        QLineEdit* latitude = dx ? dialog->DXLatitude() : dialog->HomeLatitude();
        const QString before = locator->text();
        const QString latitudeBefore = latitude->text();
        clickOn(locator);
        locator->selectAll();
        type(typed);
        press(Qt::Key_Tab);
        // A refused locator gives exactly one beep, puts back the old text and leaves the latitude
        // and the DX station unchanged.
        QCOMPARE(qx::Sound::beepCount(), 1);
        QCOMPARE(locator->text(), before);
        QCOMPARE(latitude->text(), latitudeBefore);
        QCOMPARE(dialog->DXCallsign()->text(), QStringLiteral("QA1AA"));
    }
}

void PreferencesTest::returnAppliesAnEditedLocator()
{
    Preferences* dialog = openDialog();
    clickOn(dialog->HomeLocator());
    dialog->HomeLocator()->selectAll();
    type(QStringLiteral("fn42"));
    // Return first applies the edited locator and then runs OK, so the stored position is that of
    // fn42.
    press(Qt::Key_Return);
    QVERIFY(Preferences::openInstance() == nullptr);
    QCOMPARE(G::gHomeLatitude, 42.5);
    QCOMPARE(G::gHomeLongitude, 71.0);
    QCOMPARE(G::gHomeLocator, QStringLiteral("FN42mm"));

    // An unreadable one stops the OK, with one beep.
    qx::Sound::resetCounters();
    // The reopened dialog shows FN42mm from the globals the first OK stored.
    dialog = openDialog();
    clickOn(dialog->HomeLocator());
    dialog->HomeLocator()->selectAll();
    type(QStringLiteral("ZZ"));
    // An unreadable locator stops the OK: the dialog stays open, beeps once and puts back FN42mm.
    press(Qt::Key_Return);
    QCOMPARE(Preferences::openInstance(), dialog);
    QCOMPARE(qx::Sound::beepCount(), 1);
    QCOMPARE(dialog->HomeLocator()->text(), QStringLiteral("FN42mm"));
}

void PreferencesTest::dxLocatorByHandForgetsTheStation()
{
    // Details set beforehand, so that their clearing below can be seen.
    G::gDXEME = QStringLiteral("EME");
    G::gDXState = QStringLiteral("MA");
    G::gDXemail = QStringLiteral("al@example.org");
    Preferences* dialog = openDialog();
    clickOn(dialog->DXLocator());
    dialog->DXLocator()->selectAll();
    type(QStringLiteral("io91wm"));
    // Applying a locator typed by hand replaces the DX call sign with the mark "DXstation",
    // empties Info and clears the station's details in the globals at once, before OK.
    press(Qt::Key_Tab);
    QCOMPARE(dialog->DXCallsign()->text(), QStringLiteral("DXstation"));
    QCOMPARE(dialog->Info()->text(), QString());
    QCOMPARE(dialog->DXLocator()->text(), QStringLiteral("IO91wm"));
    // Pointers let the loop check the globals themselves.
    for (const QString* detail : {&G::gDXEME, &G::gDXState, &G::gDXfirstname, &G::gDXemail, &G::gDXUpdate}) {
        QVERIFY(detail->isEmpty());
    }
    // OK stores the mark in upper case and the locator's position, without a lookup.
    press(Qt::Key_Return);
    // OK stores the mark in upper case and takes the position from the locator, not from a list
    // lookup.
    QCOMPARE(G::gDXCallsign, QStringLiteral("DXSTATION"));
    QVERIFY(qAbs(G::gDXLatitude - 51.520833333333336) < kDegreeTolerance);  // worked example IO91wm
    QVERIFY(qAbs(G::gDXLongitude - 0.125) < kDegreeTolerance);
    QCOMPARE(G::gDxLocator, QStringLiteral("IO91wm"));
    QCOMPARE(G::gDXinfo, QString());
}

// ---- call list, Find, OK, Cancel --------------------------------------------

void PreferencesTest::callListChoiceAndCancel()
{
    // Taken before opening, so that Cancel can be checked against the state at Open.
    const QString before = globalsSnapshot();
    Preferences* dialog = openDialog();
    QListWidget* list = dialog->CallList();
    clickOn(list);
    QListWidgetItem* row = list->item(1);  // QM7XY
    // Mouse clicks on a list go to its viewport, at the centre of the row's rectangle.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
    QCOMPARE(dialog->DXCallsign()->text(), QStringLiteral("QM7XY"));
    QCOMPARE(dialog->DXLocator()->text(), QStringLiteral("FN42mm"));
    QCOMPARE(dialog->Info()->text(), QStringLiteral("8x17 el, 1 kW"));
    // The station's details reach the global state at once.
    QCOMPARE(G::gDXLatitude, 42.5);
    QCOMPARE(G::gDXEME, QStringLiteral("EME"));
    QCOMPARE(G::gDXState, QStringLiteral("MA"));
    QCOMPARE(G::gDXCallsign, QStringLiteral("QA1AA"));

    // Both rows of a call sign listed twice load its first entry.
    const QRect third = list->visualItemRect(list->item(3));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(dialog->Info()->text(), QStringLiteral("dish 5 m"));

    // Cancel puts everything back as it was at Open.
    clickOn(dialog->Cancel());
    QVERIFY(Preferences::openInstance() == nullptr);
    QCOMPARE(globalsSnapshot(), before);
}

void PreferencesTest::emptySelectionLoadsNothing()
{
    Preferences* dialog = openDialog();
    // Selecting from code loads the station just as a click does.
    dialog->CallList()->setCurrentRow(1);
    QCOMPARE(dialog->DXCallsign()->text(), QStringLiteral("QM7XY"));
    const QString chosen = globalsSnapshot();
    // Clearing the selection loads nothing and clears nothing: the fields and globals stay as they
    // were.
    dialog->CallList()->clearSelection();
    QCOMPARE(dialog->DXCallsign()->text(), QStringLiteral("QM7XY"));
    QCOMPARE(dialog->DXLatitude()->text(), QStringLiteral("42.5"));
    QCOMPARE(globalsSnapshot(), chosen);
}

void PreferencesTest::find()
{
    Preferences* dialog = openDialog();
    // Typed in small letters: the row is chosen and the call sign shows as the list writes it.
    dialog->DXCallsign()->selectAll();
    type(QStringLiteral("qx1ab"));
    // Find matches without regard to case and selects row 2, the first QX1AB row, showing the call
    // sign as the list writes it.
    clickOn(dialog->PushButton1());
    QCOMPARE(dialog->CallList()->currentRow(), 2);
    QCOMPARE(dialog->DXCallsign()->text(), QStringLiteral("QX1AB"));
    QCOMPARE(dialog->Info()->text(), QStringLiteral("dish 5 m"));
    QCOMPARE(dialog->DXLocator()->text(), QStringLiteral("QF56od"));  // worked example
    // Find writes the station's details into the globals as choosing a row does.
    QCOMPARE(G::gDXfirstname, QStringLiteral("Bo"));
    QCOMPARE(qx::Sound::beepCount(), 0);

    // A call sign the list lacks: one beep, nothing else.
    const QString found = globalsSnapshot();
    dialog->DXCallsign()->selectAll();
    type(QStringLiteral("QZ0ZZ"));
    clickOn(dialog->PushButton1());
    // The counter was not reset, so a total of 1 means exactly one beep for the unknown call sign.
    QCOMPARE(qx::Sound::beepCount(), 1);
    QCOMPARE(dialog->Info()->text(), QStringLiteral("dish 5 m"));
    QCOMPARE(globalsSnapshot(), found);

    // "DXstation": nothing at all.
    dialog->DXCallsign()->selectAll();
    type(QStringLiteral("dxstation"));
    clickOn(dialog->PushButton1());
    // The count still being 1 shows that "dxstation" gave no beep either.
    QCOMPARE(qx::Sound::beepCount(), 1);
    QCOMPARE(globalsSnapshot(), found);
}

void PreferencesTest::okTakesAKnownCallsignsPosition()
{
    Preferences* dialog = openDialog();
    dialog->DXCallsign()->selectAll();
    type(QStringLiteral("qm7xy"));
    clickOn(dialog->DXLatitude());
    dialog->DXLatitude()->selectAll();
    // The latitude 500 is out of range, yet OK accepts it, because a call sign the list knows
    // takes the list's position and locator.
    type(QStringLiteral("500"));  // out of range, but the list's position replaces it
    press(Qt::Key_Return);
    QVERIFY(Preferences::openInstance() == nullptr);
    QCOMPARE(G::gDXCallsign, QStringLiteral("QM7XY"));
    QCOMPARE(G::gDXLatitude, 42.5);
    QCOMPARE(G::gDXLongitude, 71.0);
    QCOMPARE(G::gDxLocator, QStringLiteral("FN42mm"));
    QCOMPARE(G::gDXinfo, QStringLiteral("8x17 el, 1 kW"));

    // A call sign the list lacks keeps the typed position.
    dialog = openDialog();
    dialog->DXCallsign()->selectAll();
    type(QStringLiteral("qz9new"));
    clickOn(dialog->DXLatitude());
    dialog->DXLatitude()->selectAll();
    type(QStringLiteral("-33.5"));
    press(Qt::Key_Return);
    QCOMPARE(G::gDXCallsign, QStringLiteral("QZ9NEW"));
    QCOMPARE(G::gDXLatitude, -33.5);
    // For an unknown call sign, OK keeps the typed latitude and stores the Info text left from the
    // previous station.
    QCOMPARE(G::gDXinfo, QStringLiteral("8x17 el, 1 kW"));  // what Info showed
}

void PreferencesTest::refusedOkChangesNothing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const struct {
        const char* name;
        const char* field;
        int tab;
        const char* typed;
        const char* message;
    } cases[] = {
        {"home latitude", "HomeLatitude", -1, "91", "My Location Latitude must be between -90 and 90 degrees."},
        {"home longitude", "HomeLongitude", -1, "-181", "My Location Longitude must be between -180 and 180 degrees."},
        {"DX latitude", "DXLatitude", -1, "-90.5", "DX Location Latitude must be between -90 and 90 degrees."},
        {"DX longitude", "DXLongitude", -1, "999", "DX Location Longitude must be between -180 and 180 degrees."},
        {"other band", "OtherField", 0, "12.5",
         "The Other band must be a whole number of MHz from 1 to 1000000, or empty for 144."},
        {"beamwidth zero", "beamwidthfield", 3, "0", "Antena Beamwidth must be above 0 and at most 180 degrees."},
        {"beamwidth not a number", "beamwidthfield", 3, "wide",
         "Antena Beamwidth must be above 0 and at most 180 degrees."},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << QString::fromLatin1(c.field) << c.tab << QString::fromLatin1(c.typed)
                              << QString::fromLatin1(c.message);
    }
}

void PreferencesTest::refusedOkChangesNothing()
{
    QFETCH(QString, field);
    QFETCH(int, tab);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // With a call sign the list lacks, the typed DX position is the one OK checks.
    G::gDXCallsign = QStringLiteral("QZ9NEW");  // not in the list: the typed DX position counts
    const QString before = globalsSnapshot();
    // Fails the test if a refused OK empties the sked results; checking Sked Maker makes an
    // accepted OK call it.
    qx::preferences::setSkedResultsClearer([] { QFAIL("results emptied by a refused OK"); });
    Menu::instance().itemNamed(QStringLiteral("WindowSkedMaker")).setChecked(true);
    Preferences* dialog = openDialog();
    // Disabled as at the first run, to check that a refused OK does not enable it again.
    dialog->Cancel()->setEnabled(false);  // as at the first run
    // A tab of -1 marks fields on the part of the dialog outside the tab panel, which is always
    // visible.
    if (tab >= 0) {
        dialog->TabPanel1()->setCurrentIndex(tab);
    }
    QLineEdit* edit = dialog->control<QLineEdit>(field.toLatin1().constData());
    clickOn(edit);
    edit->selectAll();
    type(typed);
    // A check box change is added to the bad field, to show that nothing at all is written when OK
    // is refused.
    clickOn(dialog->MoonGraphCheckBox());  // a change that must not reach the global state either
    press(Qt::Key_Return);

    // Exactly one message, naming the field and its allowed range.
    QCOMPARE(dialogs_->messages(), QStringList{message});
    QCOMPARE(Preferences::openInstance(), dialog);
    QVERIFY(!dialog->Cancel()->isEnabled());
    QCOMPARE(globalsSnapshot(), before);
    // Nothing reached the file either: the stored OpenMoonGraph stays false.
    QVERIFY(!PrefsModule::GetBooleanValue(QStringLiteral("OpenMoonGraph"), false, false));
}

void PreferencesTest::okEmptiesSkedResultsOnlyWhileSkedMakerIsOpen()
{
    int emptied = 0;
    qx::preferences::setSkedResultsClearer([&emptied] { ++emptied; });
    // With Sked Maker unchecked, an accepted OK must not call the clearer.
    openDialog();
    press(Qt::Key_Return);
    QCOMPARE(emptied, 0);
    Menu::instance().itemNamed(QStringLiteral("WindowSkedMaker")).setChecked(true);
    openDialog();
    // With Sked Maker checked, an accepted OK calls it exactly once.
    press(Qt::Key_Return);  // even with nothing changed
    QCOMPARE(emptied, 1);
}

// ---- first run -------------------------------------------------------------------

void PreferencesTest::firstRun()
{
    // Nothing stored: the globals as a fresh store gives them.
    setUpGlobals();
    // The home and DX positions, locators and call signs as empty as on a first run.
    G::gHomeLatitude = 0.0;
    G::gHomeLongitude = 0.0;
    G::gHomeLocator.clear();
    G::gHomeCallsign.clear();
    G::gDXCallsign.clear();
    G::gDXLatitude = 0.0;
    G::gDXLongitude = 0.0;
    G::gDxLocator.clear();
    G::gDXinfo.clear();
    const QString before = globalsSnapshot();

    bool driven = false;
    // Registered before showModal, which does not return until the dialog closes; the polling
    // timer runs drive inside that modal loop.
    whenShown([&](Preferences* dialog) {
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(dialog->HomeLatitude()->text(), QStringLiteral("0"));
        QCOMPARE(dialog->HomeLocator()->text(), QString());
        QCOMPARE(dialog->DXLocator()->text(), QString());
        QVERIFY(!dialog->Cancel()->isEnabled());
        // Esc, the window manager's close and an OK without a home locator end nothing.
        press(Qt::Key_Escape);
        QVERIFY(!dialog->close());
        press(Qt::Key_Return);
        QCOMPARE(dialogs_->messages(), QStringList{QStringLiteral("Please Enter HomeLocator")});
        QVERIFY(!dialog->Cancel()->isEnabled());
        QCOMPARE(globalsSnapshot(), before);
        QVERIFY(dialog->isVisible());
        // A typed latitude fills the locator, which is then enough.
        clickOn(dialog->HomeLatitude());
        dialog->HomeLatitude()->selectAll();
        // With the longitude still 0, typing the latitude 51.5 fills the locator with JO01am.
        type(QStringLiteral("51.5"));
        QCOMPARE(dialog->HomeLocator()->text(), QStringLiteral("JO01am"));
        clickOn(dialog->MyCallsign());
        // The call sign field is empty, so a click and typing are enough without selectAll.
        type(QStringLiteral("qg4hom"));
        // This OK is accepted, which closes the dialog and lets showModal return.
        press(Qt::Key_Return);
        // Set only when drive ran to the end; a failed check returns from the lambda early and
        // leaves it false.
        driven = true;
    });
    // Called with true, the dialog opens with Cancel disabled, as drive checks.
    Preferences::showModal(true);  // returns once the dialog has closed
    QVERIFY(driven);
    QVERIFY(Preferences::openInstance() == nullptr);
    QCOMPARE(G::gHomeLocator, QStringLiteral("JO01am"));
    QCOMPARE(G::gHomeLatitude, 51.5);
    QCOMPARE(G::gHomeCallsign, QStringLiteral("QG4HOM"));
}

int main(int argc, char* argv[])
{
    // Made before the application object and kept for the whole run; the test object is run by
    // qExec with the command-line arguments.
    qxtest::TestEnvironment environment;
    qx::QuorvaneApplication application(argc, argv);
    PreferencesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_preferences.moc"
