// The Preferences dialog driven as a user drives it (typing, Tab, clicks,
// Return) on the offscreen platform: its layout, keyboard order, Esc and the
// window manager's close, Open and OK with the value tables, and the first run.
#include "ClippedTexts.h"
#include "PreferencesDriver.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include "AppClass.h"
#include "AppHooks.h"
#include "Application.h"
#include "SkedMakerHooks.h"
#include "SkedMakerWin.h"
#include "UtcClock.h"
#include "TestEnvironment.h"
#include "WaitFor.h"
#include "XvfbSession.h"

#include <cstring>

using namespace prefstest;

namespace {
constexpr const char* kShowOnXArgument = "--show-on-x";
}  // namespace

class PreferencesDialogTest : public QObject, private PreferencesDriver {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void windowFrame();
    void textsReadWhole_data();
    void textsReadWhole();
    void controlPlaces_data();
    void controlPlaces();
    void helpTagsAndRadioGroups();
    void tabOrder();
    void tabPanelKeyboardOrder_data();
    void tabPanelKeyboardOrder();
    void keysSwitchTabs_data();
    void keysSwitchTabs();
    void everyPageByKeysAlone_data();
    void everyPageByKeysAlone();
    void spaceChoosesTheFocusedButton_data();
    void spaceChoosesTheFocusedButton();
    void escAndWindowCloseDoNothing();
    void frameOnXHasNoCloseBox();

    void openShowsTheGlobalState();
    void valueTables_data();
    void valueTables();
    void otherFieldFocusTurnsOtherOn();
    void otherFieldByKeysAndMouse_data();
    void otherFieldByKeysAndMouse();
    void okWritesEverything();

    void firstRun();
    void firstRunThroughStartUpThenANormalStart();

private:
    Preferences* openAtTabWithLaterButtonsOn(int tab);
};

// ---- layout -------------------------------------------------------------------

// At its size, on each tab, every text of the dialog reads whole.
void PreferencesDialogTest::textsReadWhole_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("Band") << 0;
    QTest::newRow("Tracking") << 1;
    QTest::newRow("Sequence") << 2;
    QTest::newRow("Defaults") << 3;
}

void PreferencesDialogTest::textsReadWhole()
{
    QFETCH(int, tab);
    Preferences* dialog = openDialog();
    dialog->TabPanel1()->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    const QStringList clipped = qxtest::clippedTexts(dialog);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
}

void PreferencesDialogTest::windowFrame()
{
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

void PreferencesDialogTest::controlPlaces_data()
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

void PreferencesDialogTest::controlPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(int, textSize);
    QFETCH(QString, text);
    Preferences* dialog = openDialog();
    QWidget* widget = dialog->control<QWidget>(name.toLatin1().constData());
    const QPoint topLeft = widget->mapTo(dialog, QPoint(0, 0));
    QCOMPARE(QRect(topLeft, widget->size()), place);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // A label keeps its size or steps down until its text fits.
        QVERIFY(label->font().pixelSize() <= textSize);
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= place.width());
    } else if (textSize > 0) {
        QCOMPARE(widget->font().pixelSize(), textSize);
    }
    if (!text.isEmpty()) {
        QString shown;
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

void PreferencesDialogTest::helpTagsAndRadioGroups()
{
    Preferences* dialog = openDialog();
    QCOMPARE(dialog->HomeLatitude()->toolTip(),
             QStringLiteral("Your Latitude in degrees.degrees (+ North)\nIf you know the locator just enter it "
                            "below and I will work out Lat Lon."));
    QCOMPARE(dialog->HomeLocator()->toolTip(),
             QStringLiteral("Your Grid Locator - enter it  or it is calculated from the Lat and Lon."));
    QCOMPARE(dialog->CallList()->toolTip(), QStringLiteral("List of stations in VIZA3.TXT"));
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

void PreferencesDialogTest::tabOrder()
{
    Preferences* dialog = openDialog();
    QCOMPARE(focusName(), QStringLiteral("DXCallsign"));
    // Tabbing through the locator fields without typing leaves the DX station alone.
    const QStringList expected = {
        QStringLiteral("CallList"),   QStringLiteral("DXLatitude"),   QStringLiteral("DXLongitude"),
        QStringLiteral("DXLocator"),  QStringLiteral("PushButton1"),  QStringLiteral("HomeLatitude"),
        QStringLiteral("HomeLongitude"), QStringLiteral("HomeLocator"), QStringLiteral("MyCallsign"),
        QStringLiteral("OK"),         QStringLiteral("Cancel"),
    };
    QStringList seen;
    for (int i = 0; i < expected.size(); ++i) {
        press(Qt::Key_Tab);
        seen << focusName();
    }
    QCOMPARE(seen, expected);
    // Then the controls of the Band tab; Tab into OtherField leaves the band alone.
    for (int i = 0; i < 20 && focusName() != QStringLiteral("OtherField"); ++i) {
        press(Qt::Key_Tab);
    }
    QCOMPARE(focusName(), QStringLiteral("OtherField"));
    QVERIFY(!dialog->ButtonOther()->isChecked());
    QVERIFY(dialog->Button144()->isChecked());
    QCOMPARE(dialog->DXCallsign()->text(), QStringLiteral("QA1AA"));
    QCOMPARE(dialog->Info()->text(), QStringLiteral("4 yagis"));
}

// The dialog with a button other than the first on in every radio group,
// the tab `tab` showing and the focus on Cancel, the last stop before the tabs.
Preferences* PreferencesDialogTest::openAtTabWithLaterButtonsOn(int tab)
{
    G::gBand = 432;
    G::gTrackingInterval = 300;
    G::gStation = QStringLiteral("WEST");
    G::gPeriod = 25;
    Preferences* dialog = openDialog();
    dialog->TabPanel1()->setCurrentIndex(tab);
    dialog->Cancel()->setFocus(Qt::OtherFocusReason);
    return dialog;
}

void PreferencesDialogTest::tabPanelKeyboardOrder_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("order");
    // The keyboard order of each tab's stops after Cancel, as the option
    // tabs' layout tables number them: every radio button, check box and text
    // field; the "Auto Open" boxes in their box's order.
    const struct {
        const char* name;
        int tab;
        const char* order;
    } cases[] = {
        {"Band", 0,
         "Button144 Button432 Button1296 Button2320 Button3456 Button5760 Button10368 Button24G Button222 Button50 "
         "Button47G ButtonOther OtherField"},
        {"Tracking", 1,
         "Button15sec Button1min Button2min Button5min Button30sec Button5sec ButtonOff Trackfilecheckbox "
         "TXTrackCheckbox"},
        {"Sequence", 2, "EastBtn WestBtn Period1Btn Period2Btn Period25Btn AudioCheckBox"},
        {"Defaults", 3,
         "BigMapBtn beamwidthfield MoonTrackCheckBox CallFinderCheckBox NoiseSourceCheckBox WorldMapCheckBox "
         "MoonGraphCheckBox SkedMakerCheckBox autoupdatecheckbox"},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.tab << QString::fromLatin1(c.order).split(QLatin1Char(' '));
    }
}

void PreferencesDialogTest::tabPanelKeyboardOrder()
{
    QFETCH(int, tab);
    QFETCH(QStringList, order);
    Preferences* dialog = openAtTabWithLaterButtonsOn(tab);
    const QStringList windowStops = {"DXCallsign", "CallList",      "DXLatitude",  "DXLongitude",
                                     "DXLocator",  "PushButton1",   "HomeLatitude", "HomeLongitude",
                                     "HomeLocator", "MyCallsign",   "OK",          "Cancel"};
    // Tab from Cancel to the row of tabs (one stop), through the tab's
    // stops, then round to the first stop of the window.
    QStringList forward;
    for (int i = 0; i <= order.size() + 1; ++i) {
        press(Qt::Key_Tab);
        forward << focusName();
    }
    QCOMPARE(forward, QStringList{QStringLiteral("TabBar")} + order << windowStops.first());
    QCOMPARE(QApplication::focusWidget(), dialog->DXCallsign());
    // Shift+Tab goes the same way back, from the first stop round to Cancel
    // and through the window's stops.
    QStringList backward;
    const int steps = int(order.size() + windowStops.size() + 1);
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        backward << focusName();
    }
    QStringList expected = windowStops + QStringList{QStringLiteral("TabBar")} + order;
    std::reverse(expected.begin(), expected.end());
    QCOMPARE(backward, expected);
}

void PreferencesDialogTest::keysSwitchTabs_data()
{
    QTest::addColumn<QString>("focus");  // the control with the focus
    QTest::addColumn<int>("tab");        // the tab showing
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("shown");       // the tab showing after the key
    QTest::addColumn<QString>("focusAfter");
    // The tabs: 0 Band, 1 Tracking, 2 Sequence, 3 Defaults. Ctrl+Tab and
    // Ctrl+PageDown go round to the next, Ctrl+Shift+Tab (X sends Backtab)
    // and Ctrl+PageUp to the one before; the arrows on the tab row stop at
    // the ends. A focus on the page left goes to the first stop of the page
    // shown (the layout's keyboard order).
    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const struct {
        const char* name;
        const char* focus;
        int tab;
        Qt::Key key;
        int modifiers;
        int shown;
        const char* focusAfter;
    } cases[] = {
        {"Ctrl+Tab on the tab row", "TabBar", 0, Qt::Key_Tab, ctrl, 1, "TabBar"},
        {"Ctrl+Tab round from Defaults", "TabBar", 3, Qt::Key_Tab, ctrl, 0, "TabBar"},
        {"Ctrl+Shift+Tab round from Band", "TabBar", 0, Qt::Key_Backtab, ctrlShift, 3, "TabBar"},
        {"Ctrl+Shift+Tab as Tab with Shift", "TabBar", 2, Qt::Key_Tab, ctrlShift, 1, "TabBar"},
        {"Ctrl+PageDown", "TabBar", 1, Qt::Key_PageDown, ctrl, 2, "TabBar"},
        {"Ctrl+PageDown round from Defaults", "TabBar", 3, Qt::Key_PageDown, ctrl, 0, "TabBar"},
        {"Ctrl+PageUp round from Band", "TabBar", 0, Qt::Key_PageUp, ctrl, 3, "TabBar"},
        {"Right", "TabBar", 0, Qt::Key_Right, 0, 1, "TabBar"},
        {"Right stops at Defaults", "TabBar", 3, Qt::Key_Right, 0, 3, "TabBar"},
        {"Left", "TabBar", 3, Qt::Key_Left, 0, 2, "TabBar"},
        {"Left stops at Band", "TabBar", 0, Qt::Key_Left, 0, 0, "TabBar"},
        {"Down", "TabBar", 1, Qt::Key_Down, 0, 2, "TabBar"},
        {"Down stops at Defaults", "TabBar", 3, Qt::Key_Down, 0, 3, "TabBar"},
        {"Down on the keypad", "TabBar", 0, Qt::Key_Down, Qt::KeypadModifier, 1, "TabBar"},
        {"Left on the keypad", "TabBar", 2, Qt::Key_Left, Qt::KeypadModifier, 1, "TabBar"},
        {"Up", "TabBar", 2, Qt::Key_Up, 0, 1, "TabBar"},
        {"Up stops at Band", "TabBar", 0, Qt::Key_Up, 0, 0, "TabBar"},
        {"Ctrl+Tab from a page into the next", "Trackfilecheckbox", 1, Qt::Key_Tab, ctrl, 2, "EastBtn"},
        {"Ctrl+PageDown from Defaults round into Band", "autoupdatecheckbox", 3, Qt::Key_PageDown, ctrl, 0,
         "Button144"},
        {"Ctrl+Shift+Tab from Band round into Defaults", "OtherField", 0, Qt::Key_Backtab, ctrlShift, 3,
         "BigMapBtn"},
        {"Ctrl+PageUp from Sequence into Tracking", "Period2Btn", 2, Qt::Key_PageUp, ctrl, 1, "Button15sec"},
        {"Ctrl+Tab from a station field", "DXCallsign", 0, Qt::Key_Tab, ctrl, 1, "DXCallsign"},
        {"Ctrl+PageUp from OK", "OK", 0, Qt::Key_PageUp, ctrl, 3, "OK"},
        // The DX call list leaves the page keys to the dialog: no page of
        // rows, no call chosen by them.
        {"Ctrl+PageDown from the call list", "CallList", 0, Qt::Key_PageDown, ctrl, 1, "CallList"},
        {"Ctrl+PageUp from the call list", "CallList", 2, Qt::Key_PageUp, ctrl, 1, "CallList"},
        {"Ctrl+Tab from the call list", "CallList", 0, Qt::Key_Tab, ctrl, 1, "CallList"},
        {"Ctrl+Shift+Tab from the call list", "CallList", 0, Qt::Key_Backtab, ctrlShift, 3, "CallList"},
        {"Down on a station field changes no tab", "HomeLatitude", 1, Qt::Key_Down, 0, 1, "HomeLatitude"},
        // A key a control on a page leaves alone reaches the panel: only the
        // tab row's own arrows switch, the page the user works in stays.
        {"Down in the Other MHz field changes no tab", "OtherField", 0, Qt::Key_Down, 0, 0, "OtherField"},
        {"Up in the beamwidth field changes no tab", "beamwidthfield", 3, Qt::Key_Up, 0, 3, "beamwidthfield"},
        {"Down on the lowest button of a group changes no tab", "ButtonOff", 1, Qt::Key_Down, 0, 1, "ButtonOff"},
        {"Up on the highest button of a group changes no tab", "Button5sec", 1, Qt::Key_Up, 0, 1, "Button5sec"},
        {"Tab alone leaves the tab row", "TabBar", 2, Qt::Key_Tab, 0, 2, "EastBtn"},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << QString::fromLatin1(c.focus) << c.tab << int(c.key) << c.modifiers << c.shown
                              << QString::fromLatin1(c.focusAfter);
    }
}

void PreferencesDialogTest::keysSwitchTabs()
{
    QFETCH(QString, focus);
    QFETCH(int, tab);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, shown);
    QFETCH(QString, focusAfter);
    Preferences* dialog = openDialog();
    qx::preferences::TabPanel* panel = dialog->TabPanel1();
    panel->setCurrentIndex(tab);
    auto* start = dialog->findChild<QWidget*>(focus);
    QVERIFY(start != nullptr);
    start->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusName(), focus);
    const QString bandBefore = dialog->Button144()->isChecked() ? QStringLiteral("144") : QString();
    const QString dxBefore = dialog->DXCallsign()->text();
    const int rowBefore = dialog->CallList()->currentRow();
    QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(panel->currentIndex(), shown);
    for (int page = 0; page < panel->count(); ++page) {
        QCOMPARE(panel->page(page)->isVisible(), page == shown);
    }
    QCOMPARE(focusName(), focusAfter);
    // Switching tabs chooses nothing: "Other" stays off, the band as it was.
    QVERIFY(!dialog->ButtonOther()->isChecked());
    QCOMPARE(dialog->Button144()->isChecked() ? QStringLiteral("144") : QString(), bandBefore);
    // Nor a DX station: no row chosen, the call as it was.
    QCOMPARE(dialog->CallList()->selectedRow(), -1);
    QCOMPARE(dialog->CallList()->currentRow(), rowBefore);
    QCOMPARE(dialog->DXCallsign()->text(), dxBefore);
}

void PreferencesDialogTest::everyPageByKeysAlone_data()
{
    QTest::addColumn<int>("rights");  // Right presses on the tab row
    QTest::addColumn<QString>("firstStop");
    QTest::addColumn<QString>("caption");
    // From the dialog as it opens: Tab to the row of tabs, Right to the
    // tab, Tab to its first stop (the option tabs' keyboard order).
    QTest::newRow("Band") << 0 << QStringLiteral("Button144") << QStringLiteral("Band");
    QTest::newRow("Tracking") << 1 << QStringLiteral("Button15sec") << QStringLiteral("Tracking");
    QTest::newRow("Sequence") << 2 << QStringLiteral("EastBtn") << QStringLiteral("Sequence");
    QTest::newRow("Defaults") << 3 << QStringLiteral("BigMapBtn") << QStringLiteral("Defaults");
}

void PreferencesDialogTest::everyPageByKeysAlone()
{
    QFETCH(int, rights);
    QFETCH(QString, firstStop);
    QFETCH(QString, caption);
    Preferences* dialog = openDialog();
    QCOMPARE(focusName(), QStringLiteral("DXCallsign"));
    int tabs = 0;
    while (focusName() != QStringLiteral("TabBar") && tabs < 20) {
        press(Qt::Key_Tab);
        ++tabs;
    }
    QCOMPARE(tabs, 12);  // the eleven stops after the call field, then the row
    for (int i = 0; i < rights; ++i) {
        press(Qt::Key_Right);
    }
    qx::preferences::TabPanel* panel = dialog->TabPanel1();
    QCOMPARE(panel->tabBar()->tabText(panel->currentIndex()), caption);
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), firstStop);
    QVERIFY(panel->page(panel->currentIndex())->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focusName(), QStringLiteral("TabBar"));
    QCOMPARE(panel->tabBar()->tabText(panel->currentIndex()), caption);
}

void PreferencesDialogTest::spaceChoosesTheFocusedButton_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("focused");   // Tab from Cancel until it has the focus
    QTest::addColumn<QString>("wasOn");     // the group's button on before Space
    // Source: the radio-button groups of the option tabs; each group starts
    // with another of its buttons on.
    const struct {
        const char* name;
        int tab;
        const char* focused;
        const char* wasOn;
    } cases[] = {
        {"band 144 while 432 is on", 0, "Button144", "Button432"},
        {"band 47G after the 222 and 50", 0, "Button47G", "Button432"},
        {"interval Off while 5 Minutes is on", 1, "ButtonOff", "Button5min"},
        {"East while West is on", 2, "EastBtn", "WestBtn"},
        {"1 Min while 2.5 Min is on", 2, "Period1Btn", "Period25Btn"},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.tab << QString::fromLatin1(c.focused) << QString::fromLatin1(c.wasOn);
    }
}

void PreferencesDialogTest::spaceChoosesTheFocusedButton()
{
    QFETCH(int, tab);
    QFETCH(QString, focused);
    QFETCH(QString, wasOn);
    Preferences* dialog = openAtTabWithLaterButtonsOn(tab);
    for (int i = 0; i < 20 && focusName() != focused; ++i) {
        press(Qt::Key_Tab);
    }
    QCOMPARE(focusName(), focused);
    auto* button = dialog->control<QRadioButton>(focused.toLatin1().constData());
    auto* before = dialog->control<QRadioButton>(wasOn.toLatin1().constData());
    QVERIFY(before->isChecked());
    QVERIFY(!button->isChecked());  // reaching a button chooses nothing
    press(Qt::Key_Space);
    QVERIFY(button->isChecked());
    QVERIFY(!before->isChecked());
    // The other groups keep their choice.
    for (const char* other : {"Button5min", "WestBtn", "Period25Btn", "Button432"}) {
        if (QLatin1String(other) != wasOn) {
            QVERIFY2(dialog->control<QRadioButton>(other)->isChecked(), other);
        }
    }
}

void PreferencesDialogTest::escAndWindowCloseDoNothing()
{
    for (bool firstRun : {false, true}) {
        Preferences* dialog = Preferences::instance();
        dialog->Cancel()->setEnabled(!firstRun);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        press(Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->close());  // the window manager's close
        QVERIFY(dialog->isVisible());
        QCOMPARE(Preferences::openInstance(), dialog);
        closeDialog();
        QVERIFY(Preferences::openInstance() == nullptr);
    }
}

// The dialog shown on a real X display, in a child process of this test,
// asks the window manager for a frame without a close box: its Motif hints
// (what Qt makes of the window flags) give the frame's functions, and close,
// minimise and maximise are not among them, as a second X client reads them.
void PreferencesDialogTest::frameOnXHasNoCloseBox()
{
    if (const QString missing = qxtest::missingToolsText(); !missing.isEmpty()) {
        QSKIP(qPrintable(missing));
    }
    qxtest::XvfbSession x;
    QString error;
    QVERIFY2(x.start(&error), qPrintable(error));
    QProcess child;
    qxtest::endsWithTheTest(child);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = x.environment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));  // it is killed
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(kShowOnXArgument)});
    QVERIFY(child.waitForStarted(qxtest::XvfbSession::startWaitMs()));
    QX_TRY_VERIFY2(!x.windowsTitled(QStringLiteral("Preferences")).empty() || child.state() == QProcess::NotRunning,
                   qPrintable(x.titles().join(u", ")), qxtest::XvfbSession::startWaitMs());
    QVERIFY2(child.state() == QProcess::Running, "the dialog's process ended");
    const Window dialog = x.windowsTitled(QStringLiteral("Preferences")).front();
    const std::vector<unsigned long> hints = x.propertyValues(dialog, "_MOTIF_WM_HINTS");
    child.kill();
    child.waitForFinished(qxtest::XvfbSession::answerWaitMs());
    constexpr unsigned long kFunctionsGiven = 1;  // flags: the functions word counts
    constexpr unsigned long kAllFunctions = 1;    // functions: all but those listed
    constexpr unsigned long kMove = 4;
    constexpr unsigned long kMinimise = 8;
    constexpr unsigned long kMaximise = 16;
    constexpr unsigned long kClose = 32;
    QCOMPARE(hints.size(), std::size_t(5));
    QCOMPARE(hints[0] & kFunctionsGiven, kFunctionsGiven);
    QCOMPARE(hints[1] & (kAllFunctions | kMinimise | kMaximise | kClose), 0UL);
    QCOMPARE(hints[1] & kMove, kMove);
}

// ---- Open and OK, the value tables ------------------------------------------

void PreferencesDialogTest::openShowsTheGlobalState()
{
    G::gDXCallsign = QStringLiteral("QX1AB");
    G::gDXLatitude = 10.0;
    G::gDxLocator = QStringLiteral("AA00aa");  // disagrees with the position: shown as stored
    G::gDXinfo = QStringLiteral("<b>4 yagis</b>");  // station-list text, shown as written
    G::gBeamwidth = 12.5;
    G::gOpenMoonGraph = true;
    G::gBigMap = true;
    PrefsModule::SetBooleanValue(QStringLiteral("autoupdate"), true, false);
    Preferences* dialog = openDialog();
    QCOMPARE(dialog->DXLatitude()->text(), QStringLiteral("10"));
    QCOMPARE(dialog->DXLocator()->text(), QStringLiteral("AA00aa"));
    QCOMPARE(dialog->HomeLocator()->text(), QStringLiteral("JO01mm"));
    QCOMPARE(dialog->HomeLongitude()->text(), QStringLiteral("-1"));
    QCOMPARE(dialog->MyCallsign()->text(), QStringLiteral("QG4HOM"));
    QCOMPARE(dialog->Info()->text(), QStringLiteral("<b>4 yagis</b>"));
    QCOMPARE(dialog->Info()->textFormat(), Qt::PlainText);
    QCOMPARE(dialog->beamwidthfield()->text(), QStringLiteral("12.5"));
    QVERIFY(dialog->MoonGraphCheckBox()->isChecked());
    QVERIFY(dialog->SkedMakerCheckBox()->isChecked());
    QVERIFY(!dialog->MoonTrackCheckBox()->isChecked());
    QVERIFY(dialog->BigMapBtn()->isChecked());
    QVERIFY(dialog->autoupdatecheckbox()->isChecked());
    // Four rows, one per non-empty entry (QX1AB twice), sorted, none selected.
    qx::LongList* list = dialog->CallList();
    QStringList rows;
    for (int r = 0; r < list->count(); ++r) {
        rows << list->rowText(r);
    }
    QCOMPARE(rows, (QStringList{"QA1AA", "QM7XY", "QX1AB", "QX1AB"}));
    QVERIFY(list->selectedRow() < 0);
    QCOMPARE(focusName(), QStringLiteral("DXCallsign"));
    QCOMPARE(dialog->DXCallsign()->selectedText(), QStringLiteral("QX1AB"));
}

void PreferencesDialogTest::valueTables_data()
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

void PreferencesDialogTest::valueTables()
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
    for (const QString& name : {bandButton, intervalButton, periodButton, stationButton}) {
        QVERIFY2(dialog->control<QRadioButton>(name.toLatin1().constData())->isChecked(), qPrintable(name));
    }
    QCOMPARE(dialog->OtherField()->text(), otherText);
    clickOn(dialog->OK());
    QVERIFY(Preferences::openInstance() == nullptr);
    QCOMPARE(G::gBand, storedBand);
    QCOMPARE(G::gTrackingInterval, storedInterval);
    QCOMPARE(G::gPeriod, storedPeriod);
    QCOMPARE(G::gStation, storedStation);
}

void PreferencesDialogTest::otherFieldFocusTurnsOtherOn()
{
    Preferences* dialog = openDialog();
    QVERIFY(dialog->Button144()->isChecked());
    clickOn(dialog->OtherField());
    QVERIFY(dialog->ButtonOther()->isChecked());
    QVERIFY(!dialog->Button144()->isChecked());
    // "Other" with an empty field stores 144.
    press(Qt::Key_Return);
    QVERIFY(Preferences::openInstance() == nullptr);
    QCOMPARE(G::gBand, 144);
}

namespace {
// How the user comes into the "Other" band field.
enum class Reach { Tab, ShiftTab, Click, TabThenClick };
}  // namespace

void PreferencesDialogTest::otherFieldByKeysAndMouse_data()
{
    QTest::addColumn<int>("reach");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("otherOn");
    QTest::addColumn<int>("storedBand");
    // The dialog opens on 1296 with the field empty; Return then presses OK.
    // "Other" with an empty field stores 144.
    const struct {
        const char* name;
        Reach reach;
        const char* typed;
        bool otherOn;
        int storedBand;
    } cases[] = {
        {"Tab into the field keeps 1296", Reach::Tab, "", false, 1296},
        {"Shift+Tab into the field keeps 1296", Reach::ShiftTab, "", false, 1296},
        {"typing after Tab chooses Other", Reach::Tab, "2400", true, 2400},
        {"a click into the field chooses Other", Reach::Click, "", true, 144},
        {"a click into the field focused by Tab", Reach::TabThenClick, "", true, 144},
        {"a click and typing", Reach::Click, "5000", true, 5000},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << int(c.reach) << QString::fromLatin1(c.typed) << c.otherOn << c.storedBand;
    }
}

void PreferencesDialogTest::otherFieldByKeysAndMouse()
{
    QFETCH(int, reach);
    QFETCH(QString, typed);
    QFETCH(bool, otherOn);
    QFETCH(int, storedBand);
    G::gBand = 1296;
    const QString before = globalsSnapshot();
    Preferences* dialog = openDialog();
    QVERIFY(dialog->Button1296()->isChecked());
    QCOMPARE(focusName(), QStringLiteral("DXCallsign"));
    switch (Reach(reach)) {
    case Reach::ShiftTab:
        // Back from the first stop of the window: the last stop of the Band tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        break;
    case Reach::Tab:
    case Reach::TabThenClick:
        for (int i = 0; i < 30 && focusName() != QStringLiteral("OtherField"); ++i) {
            press(Qt::Key_Tab);
        }
        break;
    case Reach::Click:
        break;
    }
    if (Reach(reach) == Reach::Click || Reach(reach) == Reach::TabThenClick) {
        clickOn(dialog->OtherField());
    }
    QCOMPARE(focusName(), QStringLiteral("OtherField"));
    type(typed);
    QCOMPARE(dialog->ButtonOther()->isChecked(), otherOn);
    QCOMPARE(dialog->Button1296()->isChecked(), !otherOn);
    press(Qt::Key_Return);
    QVERIFY(Preferences::openInstance() == nullptr);
    QCOMPARE(G::gBand, storedBand);
    if (!otherOn) {
        QCOMPARE(globalsSnapshot(), before);  // a pass by keys changed nothing at all
    }
}

void PreferencesDialogTest::okWritesEverything()
{
    Preferences* dialog = openDialog();
    clickOn(dialog->MyCallsign());
    dialog->MyCallsign()->selectAll();
    type(QStringLiteral("qg9new"));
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
    const int rewritesBefore = PrefsModule::rewriteCount();
    press(Qt::Key_Return);

    QVERIFY(Preferences::openInstance() == nullptr);
    // Everything in one rewrite of the file: never a new setting beside an old one.
    QCOMPARE(PrefsModule::rewriteCount() - rewritesBefore, 1);
    QCOMPARE(G::gHomeCallsign, QStringLiteral("QG9NEW"));
    QVERIFY(G::gOpenMoonTracking);
    QVERIFY(!G::gOpenSkedMaker);
    QVERIFY(G::gAZELdat);
    QVERIFY(G::gAudio);
    QCOMPARE(G::gBeamwidth, 9.5);
    QCOMPARE(G::gBand, 1296);
    QCOMPARE(G::gDXCallsign, QStringLiteral("QA1AA"));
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

// ---- first run -------------------------------------------------------------------

void PreferencesDialogTest::firstRun()
{
    // Nothing stored: the globals as a fresh store gives them.
    setUpGlobals();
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
        type(QStringLiteral("51.5"));
        QCOMPARE(dialog->HomeLocator()->text(), QStringLiteral("JO01am"));
        clickOn(dialog->MyCallsign());
        type(QStringLiteral("qg4hom"));
        press(Qt::Key_Return);
        driven = true;
    });
    Preferences::showModal(true);  // returns once the dialog has closed
    QVERIFY(driven);
    QVERIFY(Preferences::openInstance() == nullptr);
    QCOMPARE(G::gHomeLocator, QStringLiteral("JO01am"));
    QCOMPARE(G::gHomeLatitude, 51.5);
    QCOMPARE(G::gHomeCallsign, QStringLiteral("QG4HOM"));
}

void PreferencesDialogTest::firstRunThroughStartUpThenANormalStart()
{
    // A new user: no preference file, nothing in the global state.
    QFile::remove(preferenceFile());
    PrefsModule::resetForTesting();
    setUpGlobals();
    G::gHomeLocator.clear();
    G::gHomeCallsign.clear();
    AppHooks::resetForTesting();
    registerPreferencesHooks(AppHooks::hooks());
    registerSkedMakerHooks(AppHooks::hooks());
    qx::UtcClock::setForTesting([] { return QDateTime(QDate(2009, 12, 31), QTime(23, 0), Qt::UTC); });
    QStringList shown;
    const std::function<void()> openSkedMaker = AppHooks::hooks().showSkedMaker;
    AppHooks::hooks().showSkedMaker = [&shown, openSkedMaker] {
        shown << (Preferences::openInstance() == nullptr ? QStringLiteral("Sked Maker after Preferences")
                                                          : QStringLiteral("Sked Maker too early"));
        openSkedMaker();
    };

    whenShown([&](Preferences* dialog) {
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QVERIFY(!dialog->Cancel()->isEnabled());
        clickOn(dialog->HomeLocator());
        type(QStringLiteral("jo01"));
        clickOn(dialog->MyCallsign());
        type(QStringLiteral("qg4hom"));
        press(Qt::Key_Return);
    });
    {
        AppClass app;
        app.Event_Open();
    }
    QCOMPARE(shown, QStringList{QStringLiteral("Sked Maker after Preferences")});
    QVERIFY(G::gOpenSkedMaker);
    QCOMPARE(G::gHomeLocator, QStringLiteral("JO01mm"));
    // Both Sked Maker stations start at the home station just given, not
    // at 0, 0 (JJ00aa). Worked example: jo01 is the square centred on
    // 51.5 N, 1 E.
    SkedMakerWin* skedMaker = SkedMakerWin::openInstance();
    QVERIFY(skedMaker != nullptr);
    QVERIFY(QTest::qWaitForWindowActive(skedMaker));
    const struct {
        const char* name;
        QLineEdit* field;
        QString text;
    } fields[] = {
        {"B call sign", skedMaker->DxCallsign(), QStringLiteral("QG4HOM")},
        {"B latitude", skedMaker->DXLatitude(), QStringLiteral("51.5")},
        {"B longitude", skedMaker->DXLongitude(), QStringLiteral("-1")},
        {"B locator", skedMaker->DXLocator(), QStringLiteral("JO01MM")},
        {"A call sign", skedMaker->HomeCallsign(), QStringLiteral("QG4HOM")},
        {"A latitude", skedMaker->HomeLatitude(), QStringLiteral("51.5")},
        {"A longitude", skedMaker->HomeLongitude(), QStringLiteral("-1")},
        {"A locator", skedMaker->HomeLocator(), QStringLiteral("JO01MM")},
    };
    for (const auto& f : fields) {
        QVERIFY2(f.field->text().compare(f.text, Qt::CaseInsensitive) == 0,
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(f.name), f.field->text())));
    }
    QCOMPARE(G::gBlocator, QStringLiteral("JO01mm"));
    skedMaker->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qx::UtcClock::reset();

    // The program is killed before it quits; the next start is a normal one
    // that finds the home station and the call sign in the file.
    PrefsModule::resetForTesting();
    G::gHomeLocator.clear();
    G::gHomeCallsign.clear();
    G::gHomeLatitude = 0.0;
    G::gHomeLongitude = 0.0;
    shown.clear();
    AppHooks::hooks().showSkedMaker = [&shown] { shown << QStringLiteral("Sked Maker"); };
    {
        AppClass app;
        app.Event_Open();
    }
    QVERIFY(Preferences::openInstance() == nullptr);
    QCOMPARE(shown, QStringList{QStringLiteral("Sked Maker")});
    QCOMPARE(G::gHomeLocator, QStringLiteral("JO01mm"));
    QCOMPARE(G::gHomeCallsign, QStringLiteral("QG4HOM"));
    QCOMPARE(G::gHomeLatitude, 51.5);  // worked example: jo01 is 51.5 N, 1 E
    QCOMPARE(G::gHomeLongitude, -1.0);
    QCOMPARE(G::gACallsign, QStringLiteral("QG4HOM"));
    AppHooks::resetForTesting();
}

namespace {

// The child of frameOnXHasNoCloseBox: the dialog shown until the test ends it.
class ShowOnX : private PreferencesDriver {
public:
    int run()
    {
        setUp();
        Preferences::instance()->show();
        return QApplication::exec();
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    qxtest::TestEnvironment environment;
    if (argc > 1 && std::strcmp(argv[1], kShowOnXArgument) == 0) {
        qx::QuorvaneApplication application(argc, argv);
        return ShowOnX().run();
    }
    qx::QuorvaneApplication application(argc, argv);
    PreferencesDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_preferencesdialog.moc"
