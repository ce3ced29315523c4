// The Preferences dialog's station groups driven as a user drives them: the
// coordinates and locators kept in step, the call list, Find, what OK takes
// from the station list, the checks of OK and Cancel.
#include "PreferencesDriver.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include "Application.h"
#include "ClippedTexts.h"
#include "StationArrays.h"
#include "StationListParser.h"
#include "TestEnvironment.h"
#include "WaitFor.h"

using namespace prefstest;

class PreferencesStationsTest : public QObject, private PreferencesDriver {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void typedCoordinatesFollowInTheLocator();
    void editedLocatorActsOnLeaving();
    void locatorPositionShowsSevenDigits();
    void unreadableLocatorGoesBack_data();
    void unreadableLocatorGoesBack();
    void returnAppliesAnEditedLocator();
    void cancelLeavesAnEditedLocatorAlone();
    void dxLocatorByHandForgetsTheStation();

    void callListChoiceAndCancel();
    void emptySelectionLoadsNothing();
    void find();
    void longCallList();
    void okTakesAKnownCallsignsPosition();
    void refusedOkChangesNothing_data();
    void refusedOkChangesNothing();
    void okEmptiesSkedResultsOnlyWhileSkedMakerIsOpen();
    void longInformation_data();
    void longInformation();
};

// ---- position and locator ------------------------------------------------------

void PreferencesStationsTest::typedCoordinatesFollowInTheLocator()
{
    Preferences* dialog = openDialog();
    clickOn(dialog->HomeLatitude());
    dialog->HomeLatitude()->selectAll();
    type(QStringLiteral("42.5"));
    // Each keystroke: "4" already moves the locator (worked example FN42mm at 42.5, 71).
    clickOn(dialog->HomeLongitude());
    dialog->HomeLongitude()->selectAll();
    type(QStringLiteral("71"));
    QCOMPARE(dialog->HomeLocator()->text(), QStringLiteral("FN42mm"));
    QCOMPARE(G::gHomeLocator, QStringLiteral("JO01mm"));  // the global changes only at OK
}

void PreferencesStationsTest::editedLocatorActsOnLeaving()
{
    Preferences* dialog = openDialog();
    clickOn(dialog->HomeLocator());
    dialog->HomeLocator()->selectAll();
    type(QStringLiteral("fn"));
    QCOMPARE(dialog->HomeLatitude()->text(), QStringLiteral("51.5"));  // nothing until the field is left

    // A window switch or a popup is no leaving, there and back.
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent away(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(dialog->HomeLocator(), &away);
        QFocusEvent back(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(dialog->HomeLocator(), &back);
        QCOMPARE(dialog->HomeLatitude()->text(), QStringLiteral("51.5"));
    }

    // Worked example: FN is completed to FN55MM, centre 45.5 N 69 W, which
    // WWLocator writes as FN55lm.
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("MyCallsign"));
    QCOMPARE(qx::readNumber(dialog->HomeLatitude()->text()), 45.5);
    QCOMPARE(qx::readNumber(dialog->HomeLongitude()->text()), 69.0);
    QCOMPARE(dialog->HomeLocator()->text(), QStringLiteral("FN55lm"));
    QCOMPARE(dialog->HomeLatitude()->cursorPosition(), 0);  // a long number shows from its start

    // Leaving it again unchanged does not move the position.
    press(Qt::Key_Backtab);
    press(Qt::Key_Tab);
    QCOMPARE(dialog->HomeLocator()->text(), QStringLiteral("FN55lm"));
    QCOMPARE(qx::readNumber(dialog->HomeLongitude()->text()), 69.0);
    QCOMPARE(qx::Sound::beepCount(), 0);

    // Typing the square the position already stands in moves nothing, and the
    // field still ends in the written form of that position.
    press(Qt::Key_Backtab);
    dialog->HomeLocator()->selectAll();
    type(QStringLiteral("fn55"));
    press(Qt::Key_Tab);
    QCOMPARE(dialog->HomeLatitude()->text(), QStringLiteral("45.5"));
    QCOMPARE(dialog->HomeLocator()->text(), QStringLiteral("FN55lm"));
}

// Worked example: FN20xr's centre is 40.729166... N, 74.041666... W; the
// fields show it with seven significant digits, whole in the field.
void PreferencesStationsTest::locatorPositionShowsSevenDigits()
{
    Preferences* dialog = openDialog();
    clickOn(dialog->HomeLocator());
    dialog->HomeLocator()->selectAll();
    type(QStringLiteral("FN20xr"));
    press(Qt::Key_Tab);
    QCOMPARE(dialog->HomeLatitude()->text(), QStringLiteral("40.72917"));
    QCOMPARE(dialog->HomeLongitude()->text(), QStringLiteral("74.04167"));
    QCOMPARE(dialog->HomeLocator()->text(), QStringLiteral("FN20xr"));
    const QFontMetrics metrics(dialog->HomeLatitude()->font());
    QVERIFY(metrics.horizontalAdvance(dialog->HomeLatitude()->text()) < dialog->HomeLatitude()->width());
}

void PreferencesStationsTest::unreadableLocatorGoesBack_data()
{
    QTest::addColumn<QString>("typed");
    const char* const cases[] = {"J", "IO9", "IO91w", "SS00", "JO0A", "JO01yy", "9O01"};
    for (const char* c : cases) {
        QTest::newRow(c) << QString::fromLatin1(c);
    }
}

void PreferencesStationsTest::unreadableLocatorGoesBack()
{
    QFETCH(QString, typed);
    for (bool dx : {false, true}) {
        closeDialog();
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
        QCOMPARE(qx::Sound::beepCount(), 1);
        QCOMPARE(locator->text(), before);
        QCOMPARE(latitude->text(), latitudeBefore);
        QCOMPARE(dialog->DXCallsign()->text(), QStringLiteral("QA1AA"));
    }
}

void PreferencesStationsTest::returnAppliesAnEditedLocator()
{
    Preferences* dialog = openDialog();
    clickOn(dialog->HomeLocator());
    dialog->HomeLocator()->selectAll();
    type(QStringLiteral("fn42"));
    press(Qt::Key_Return);
    QVERIFY(Preferences::openInstance() == nullptr);
    QCOMPARE(G::gHomeLatitude, 42.5);
    QCOMPARE(G::gHomeLongitude, 71.0);
    QCOMPARE(G::gHomeLocator, QStringLiteral("FN42mm"));

    // An unreadable one stops the OK, with one beep.
    qx::Sound::resetCounters();
    dialog = openDialog();
    clickOn(dialog->HomeLocator());
    dialog->HomeLocator()->selectAll();
    type(QStringLiteral("ZZ"));
    press(Qt::Key_Return);
    QCOMPARE(Preferences::openInstance(), dialog);
    QCOMPARE(qx::Sound::beepCount(), 1);
    QCOMPARE(dialog->HomeLocator()->text(), QStringLiteral("FN42mm"));

    // A click on OK takes in an edited DX locator the same way.
    clickOn(dialog->DXLocator());
    dialog->DXLocator()->selectAll();
    type(QStringLiteral("FN42"));
    clickOn(dialog->OK());
    QVERIFY(Preferences::openInstance() == nullptr);
    QCOMPARE(G::gDXLatitude, 42.5);
    QCOMPARE(G::gDxLocator, QStringLiteral("FN42mm"));
    QCOMPARE(G::gDXCallsign, QStringLiteral("DXSTATION"));
}

void PreferencesStationsTest::cancelLeavesAnEditedLocatorAlone()
{
    const QString before = globalsSnapshot();
    Preferences* dialog = openDialog();
    clickOn(dialog->DXLocator());
    dialog->DXLocator()->selectAll();
    type(QStringLiteral("ZZ"));
    clickOn(dialog->Cancel());
    QVERIFY(Preferences::openInstance() == nullptr);
    QCOMPARE(qx::Sound::beepCount(), 0);
    QCOMPARE(globalsSnapshot(), before);
}

void PreferencesStationsTest::dxLocatorByHandForgetsTheStation()
{
    G::gDXEME = QStringLiteral("EME");
    G::gDXState = QStringLiteral("MA");
    G::gDXemail = QStringLiteral("al@example.org");
    Preferences* dialog = openDialog();
    clickOn(dialog->DXLocator());
    dialog->DXLocator()->selectAll();
    type(QStringLiteral("io91wm"));
    press(Qt::Key_Tab);
    QCOMPARE(dialog->DXCallsign()->text(), QStringLiteral("DXstation"));
    QCOMPARE(dialog->Info()->text(), QString());
    QCOMPARE(dialog->DXLocator()->text(), QStringLiteral("IO91wm"));
    QCOMPARE(G::gDXEME, QStringLiteral("EME"));  // the global state changes at OK
    // OK stores the mark in upper case and the locator's position, without a
    // lookup, and forgets the details of the station before.
    press(Qt::Key_Return);
    for (const QString* detail : {&G::gDXEME, &G::gDXState, &G::gDXfirstname, &G::gDXemail, &G::gDXUpdate}) {
        QVERIFY(detail->isEmpty());
    }
    QCOMPARE(G::gDXCallsign, QStringLiteral("DXSTATION"));
    // Worked example IO91wm: 51.520833... N, 0.125 W, as its field shows it.
    QCOMPARE(G::gDXLatitude, 51.52083);
    QCOMPARE(G::gDXLongitude, 0.125);
    QCOMPARE(G::gDxLocator, QStringLiteral("IO91wm"));
    QCOMPARE(G::gDXinfo, QString());
}

// ---- call list, Find, OK, Cancel --------------------------------------------

void PreferencesStationsTest::callListChoiceAndCancel()
{
    const QString before = globalsSnapshot();
    Preferences* dialog = openDialog();
    qx::LongList* list = dialog->CallList();
    clickOn(list);
    const QModelIndex row = list->model()->index(1, 0);  // QM7XY
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    QCOMPARE(dialog->DXCallsign()->text(), QStringLiteral("QM7XY"));
    QCOMPARE(dialog->DXLocator()->text(), QStringLiteral("FN42mm"));
    QCOMPARE(dialog->Info()->text(), QStringLiteral("8x17 el, 1 kW"));
    // The station's details reach the global state at once.
    QCOMPARE(G::gDXLatitude, 42.5);
    QCOMPARE(G::gDXEME, QStringLiteral("EME"));
    QCOMPARE(G::gDXState, QStringLiteral("MA"));
    QCOMPARE(G::gDXCallsign, QStringLiteral("QA1AA"));

    // Both rows of a call sign listed twice load its first entry.
    const QRect third = list->visualRect(list->model()->index(3, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(dialog->Info()->text(), QStringLiteral("dish 5 m"));

    // Cancel puts everything back as it was at Open.
    clickOn(dialog->Cancel());
    QVERIFY(Preferences::openInstance() == nullptr);
    QCOMPARE(globalsSnapshot(), before);
}

void PreferencesStationsTest::emptySelectionLoadsNothing()
{
    Preferences* dialog = openDialog();
    dialog->CallList()->setCurrentRow(1);
    QCOMPARE(dialog->DXCallsign()->text(), QStringLiteral("QM7XY"));
    const QString chosen = globalsSnapshot();
    dialog->CallList()->clearSelection();
    QCOMPARE(dialog->DXCallsign()->text(), QStringLiteral("QM7XY"));
    QCOMPARE(dialog->DXLatitude()->text(), QStringLiteral("42.5"));
    QCOMPARE(globalsSnapshot(), chosen);
}

void PreferencesStationsTest::find()
{
    const QString atOpen = globalsSnapshot();
    Preferences* dialog = openDialog();
    // Typed in small letters: the row is chosen and the call sign shows as the list writes it.
    dialog->DXCallsign()->selectAll();
    type(QStringLiteral("qx1ab"));
    clickOn(dialog->PushButton1());
    QCOMPARE(dialog->CallList()->currentRow(), 2);
    QCOMPARE(dialog->DXCallsign()->text(), QStringLiteral("QX1AB"));
    QCOMPARE(dialog->Info()->text(), QStringLiteral("dish 5 m"));
    QCOMPARE(dialog->DXLocator()->text(), QStringLiteral("QF56od"));  // worked example
    QCOMPARE(G::gDXfirstname, QStringLiteral("Bo"));
    QCOMPARE(qx::Sound::beepCount(), 0);

    // A call sign the list lacks: one beep, nothing else.
    const QString found = globalsSnapshot();
    dialog->DXCallsign()->selectAll();
    type(QStringLiteral("QZ0ZZ"));
    clickOn(dialog->PushButton1());
    QCOMPARE(qx::Sound::beepCount(), 1);
    QCOMPARE(dialog->Info()->text(), QStringLiteral("dish 5 m"));
    QCOMPARE(globalsSnapshot(), found);

    // "DXstation": nothing at all.
    dialog->DXCallsign()->selectAll();
    type(QStringLiteral("dxstation"));
    clickOn(dialog->PushButton1());
    QCOMPARE(qx::Sound::beepCount(), 1);
    QCOMPARE(globalsSnapshot(), found);

    // Cancel undoes the station found.
    clickOn(dialog->Cancel());
    QVERIFY(Preferences::openInstance() == nullptr);
    QCOMPARE(globalsSnapshot(), atOpen);
}

// A long list, whole as the dialog shows: every call once, in order, a
// call listed twice beside its twin, an empty entry left out; Find reaches
// rows at its start, middle and end.
void PreferencesStationsTest::longCallList()
{
    constexpr int kCalls = 40009;
    qxtest::resetStationArrays(kCalls + 2);
    // Entry i holds call number i * 7919 mod kCalls: each number once, the
    // entries far out of order (7919 is a prime not dividing kCalls).
    const auto call = [](int number) { return QStringLiteral("QA%1").arg(number, 6, 10, QLatin1Char('0')); };
    for (int i = 1; i <= kCalls; ++i) {
        G::gcallsign[i] = call(int((qint64(i) * 7919) % kCalls));
    }
    G::gcallsign[kCalls + 2] = call(123);  // entry kCalls + 1 stays empty
    G::stationListChanged();

    Preferences* dialog = openDialog();
    qx::LongList* list = dialog->CallList();
    QCOMPARE(list->count(), kCalls + 1);
    for (int r = 0; r < list->count(); ++r) {
        const QString expected = call(r <= 123 ? r : r - 1);  // QA000123 in rows 123 and 124
        if (list->rowText(r) != expected) {
            QFAIL(qPrintable(QStringLiteral("row %1 holds %2, not %3").arg(r).arg(list->rowText(r), expected)));
        }
    }
    QVERIFY(list->selectedRow() < 0);

    const struct {
        int number;
        int row;
    } finds[] = {{kCalls - 1, kCalls}, {124, 125}, {0, 0}};
    for (const auto& f : finds) {
        dialog->DXCallsign()->selectAll();
        type(call(f.number).toLower());
        clickOn(dialog->PushButton1());
        QCOMPARE(list->currentRow(), f.row);
        QCOMPARE(dialog->DXCallsign()->text(), call(f.number));
    }
}

void PreferencesStationsTest::okTakesAKnownCallsignsPosition()
{
    Preferences* dialog = openDialog();
    dialog->DXCallsign()->selectAll();
    type(QStringLiteral("qm7xy"));
    clickOn(dialog->DXLatitude());
    dialog->DXLatitude()->selectAll();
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
    QCOMPARE(G::gDXinfo, QStringLiteral("8x17 el, 1 kW"));  // what Info showed
}

void PreferencesStationsTest::refusedOkChangesNothing_data()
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

void PreferencesStationsTest::refusedOkChangesNothing()
{
    QFETCH(QString, field);
    QFETCH(int, tab);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    G::gDXCallsign = QStringLiteral("QZ9NEW");  // not in the list: the typed DX position counts
    const QString before = globalsSnapshot();
    AppHooks::hooks().clearSkedResults = [] { QFAIL("results emptied by a refused OK"); };
    Menu::instance().itemNamed(QStringLiteral("WindowSkedMaker")).setChecked(true);
    Preferences* dialog = openDialog();
    dialog->Cancel()->setEnabled(false);  // as at the first run
    if (tab >= 0) {
        dialog->TabPanel1()->setCurrentIndex(tab);
    }
    QLineEdit* edit = dialog->control<QLineEdit>(field.toLatin1().constData());
    clickOn(edit);
    edit->selectAll();
    type(typed);
    clickOn(dialog->MoonGraphCheckBox());  // a change that must not reach the global state either
    press(Qt::Key_Return);

    QCOMPARE(dialogs_->messages(), QStringList{message});
    QCOMPARE(Preferences::openInstance(), dialog);
    QVERIFY(!dialog->Cancel()->isEnabled());
    QCOMPARE(globalsSnapshot(), before);
    QVERIFY(!PrefsModule::GetBooleanValue(QStringLiteral("OpenMoonGraph"), false, false));
}

void PreferencesStationsTest::okEmptiesSkedResultsOnlyWhileSkedMakerIsOpen()
{
    int emptied = 0;
    AppHooks::hooks().clearSkedResults = [&emptied] { ++emptied; };
    openDialog();
    press(Qt::Key_Return);
    QCOMPARE(emptied, 0);
    Menu::instance().itemNamed(QStringLiteral("WindowSkedMaker")).setChecked(true);
    openDialog();
    press(Qt::Key_Return);  // even with nothing changed
    QCOMPARE(emptied, 1);
}

// An information text as long as a list's field holds reads its start and
// "…" in its label, whether it comes at Open, from the list or by Find, and
// OK keeps the whole text.
void PreferencesStationsTest::longInformation_data()
{
    QTest::addColumn<QString>("path");
    for (const char* path : {"at Open", "chosen in the list", "found"}) {
        QTest::newRow(path) << QString::fromLatin1(path);
    }
}

void PreferencesStationsTest::longInformation()
{
    QFETCH(QString, path);
    const QString info =
        qxtest::longText(QStringLiteral("8×17 él, 1 kW; Ørsted — "), int(qx::stations::kMaxFieldBytes));
    G::gDXCallsign = QStringLiteral("QZ9ZZ");  // not in the list: OK takes the text Info holds
    G::gDXinfo = info;
    G::gStationInfo[2] = info;  // QM7XY
    Preferences* dialog = openDialog();
    if (path == QLatin1String("chosen in the list")) {
        qx::LongList* list = dialog->CallList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    } else if (path == QLatin1String("found")) {
        dialog->DXCallsign()->selectAll();
        type(QStringLiteral("QM7XY"));
        clickOn(dialog->PushButton1());
    }
    QVERIFY2(qxtest::cutText(dialog->Info(), info).isEmpty(), qPrintable(qxtest::cutText(dialog->Info(), info)));
    const QStringList clipped = qxtest::clippedTexts(dialog);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    G::gDXinfo.clear();
    clickOn(dialog->OK());
    QVERIFY(Preferences::openInstance() == nullptr);
    QCOMPARE(G::gDXinfo, info);
}

int main(int argc, char* argv[])
{
    qxtest::TestEnvironment environment;
    qx::QuorvaneApplication application(argc, argv);
    PreferencesStationsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_preferencesstations.moc"
