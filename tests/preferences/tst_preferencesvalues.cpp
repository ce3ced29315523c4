// Every value the Preferences dialog edits with a radio button or a check
// box, each way: Open shows the global on its control, and an accepted OK
// writes the control's value to the global and to the preference store.
#include "PreferencesDriver.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "Application.h"
#include "TestEnvironment.h"

using namespace prefstest;

namespace {

enum class Setting { Band, Interval, Period, Station, Flag, AutoUpdate };

// One control and the value it stands for. Source: the dialog's value
// tables (band in MHz, interval in seconds, period 25 for 2.5 minutes,
// station side, the check boxes and their settings with the store keys
// that start-up reads).
struct ValueRow {
    const char* control;
    Setting setting;
    int number;          // Band, Interval, Period
    const char* text;    // Station
    bool* flag;          // Flag
    const char* storeKey;
};

const ValueRow kRows[] = {
    {"Button50", Setting::Band, 50, nullptr, nullptr, "Band"},
    {"Button144", Setting::Band, 144, nullptr, nullptr, "Band"},
    {"Button222", Setting::Band, 222, nullptr, nullptr, "Band"},
    {"Button432", Setting::Band, 432, nullptr, nullptr, "Band"},
    {"Button1296", Setting::Band, 1296, nullptr, nullptr, "Band"},
    {"Button2320", Setting::Band, 2320, nullptr, nullptr, "Band"},
    {"Button3456", Setting::Band, 3456, nullptr, nullptr, "Band"},
    {"Button5760", Setting::Band, 5760, nullptr, nullptr, "Band"},
    {"Button10368", Setting::Band, 10368, nullptr, nullptr, "Band"},
    {"Button24G", Setting::Band, 24192, nullptr, nullptr, "Band"},
    {"Button47G", Setting::Band, 47088, nullptr, nullptr, "Band"},
    {"Button5sec", Setting::Interval, 5, nullptr, nullptr, "interval"},
    {"Button15sec", Setting::Interval, 15, nullptr, nullptr, "interval"},
    {"Button30sec", Setting::Interval, 30, nullptr, nullptr, "interval"},
    {"Button1min", Setting::Interval, 60, nullptr, nullptr, "interval"},
    {"Button2min", Setting::Interval, 120, nullptr, nullptr, "interval"},
    {"Button5min", Setting::Interval, 300, nullptr, nullptr, "interval"},
    {"ButtonOff", Setting::Interval, 0, nullptr, nullptr, "interval"},
    {"Period1Btn", Setting::Period, 1, nullptr, nullptr, "Period"},
    {"Period2Btn", Setting::Period, 2, nullptr, nullptr, "Period"},
    {"Period25Btn", Setting::Period, 25, nullptr, nullptr, "Period"},
    {"EastBtn", Setting::Station, 0, "EAST", nullptr, "Station"},
    {"WestBtn", Setting::Station, 0, "WEST", nullptr, "Station"},
    {"SkedMakerCheckBox", Setting::Flag, 0, nullptr, &G::gOpenSkedMaker, "OpenSkedMaker"},
    {"MoonTrackCheckBox", Setting::Flag, 0, nullptr, &G::gOpenMoonTracking, "OpenMoonTracking"},
    {"NoiseSourceCheckBox", Setting::Flag, 0, nullptr, &G::gOpenNoiseSources, "OpenNoiseSources"},
    {"WorldMapCheckBox", Setting::Flag, 0, nullptr, &G::gOpenWorldMap, "OpenWorldMap"},
    {"CallFinderCheckBox", Setting::Flag, 0, nullptr, &G::gOpenCallFinder, "OpenCallFinder"},
    {"MoonGraphCheckBox", Setting::Flag, 0, nullptr, &G::gOpenMoonGraph, "OpenMoonGraph"},
    {"BigMapBtn", Setting::Flag, 0, nullptr, &G::gBigMap, "BigMap"},
    {"AudioCheckBox", Setting::Flag, 0, nullptr, &G::gAudio, "Audio"},
    {"Trackfilecheckbox", Setting::Flag, 0, nullptr, &G::gAZELdat, "azeldat"},
    {"TXTrackCheckbox", Setting::Flag, 0, nullptr, &G::gTrackOnlyDuringTXPeriods, "TrackTXOnly"},
    {"autoupdatecheckbox", Setting::AutoUpdate, 0, nullptr, nullptr, "autoupdate"},
};

int* numberGlobal(Setting setting)
{
    switch (setting) {
    case Setting::Band:
        return &G::gBand;
    case Setting::Interval:
        return &G::gTrackingInterval;
    case Setting::Period:
        return &G::gPeriod;
    default:
        return nullptr;
    }
}

// Every check box off, in the globals and in the store.
void clearAllFlags()
{
    for (const ValueRow& row : kRows) {
        if (row.setting == Setting::Flag) {
            *row.flag = false;
        }
    }
    PrefsModule::SetBooleanValue(QStringLiteral("autoupdate"), false, false);
}

// Puts the row's value into the global state (true for a check box).
void storeRowValue(const ValueRow& row)
{
    switch (row.setting) {
    case Setting::Band:
    case Setting::Interval:
    case Setting::Period:
        *numberGlobal(row.setting) = row.number;
        break;
    case Setting::Station:
        G::gStation = QString::fromLatin1(row.text);
        break;
    case Setting::Flag:
        *row.flag = true;
        break;
    case Setting::AutoUpdate:
        PrefsModule::SetBooleanValue(QStringLiteral("autoupdate"), true, false);
        break;
    }
}

// Puts a value of the same setting that is not the row's into the global state.
void storeAnotherValue(const ValueRow& row)
{
    switch (row.setting) {
    case Setting::Band:
        G::gBand = row.number == 144 ? 432 : 144;
        break;
    case Setting::Interval:
        G::gTrackingInterval = row.number == 15 ? 5 : 15;
        break;
    case Setting::Period:
        G::gPeriod = row.number == 2 ? 1 : 2;
        break;
    case Setting::Station:
        G::gStation = QString::fromLatin1(row.text) == QLatin1String("EAST") ? QStringLiteral("WEST")
                                                                          : QStringLiteral("EAST");
        break;
    case Setting::Flag:
    case Setting::AutoUpdate:
        clearAllFlags();
        break;
    }
}

QAbstractButton* button(Preferences* dialog, const char* name)
{
    return dialog->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

}  // namespace

class PreferencesValuesTest : public QObject, private PreferencesDriver {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void openShowsTheGlobal_data() { rows(); }
    void openShowsTheGlobal();
    void okWritesTheControlsValue_data() { rows(); }
    void okWritesTheControlsValue();

private:
    static void rows()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kRows)); ++i) {
            QTest::newRow(kRows[i].control) << i;
        }
    }
};

void PreferencesValuesTest::openShowsTheGlobal()
{
    QFETCH(int, index);
    const ValueRow& row = kRows[index];
    clearAllFlags();
    storeRowValue(row);
    Preferences* dialog = openDialog();
    QAbstractButton* control = button(dialog, row.control);
    QVERIFY(control != nullptr);
    QVERIFY(control->isChecked());
    if (row.setting == Setting::Band) {
        QCOMPARE(dialog->OtherField()->text(), QString());  // a band of its own shows no number there
    }
    // Only the row's own box is on: no box reads another box's setting.
    if (row.setting == Setting::Flag || row.setting == Setting::AutoUpdate) {
        for (const ValueRow& other : kRows) {
            if (&other != &row && (other.setting == Setting::Flag || other.setting == Setting::AutoUpdate)) {
                QVERIFY2(!button(dialog, other.control)->isChecked(), other.control);
            }
        }
    }
}

void PreferencesValuesTest::okWritesTheControlsValue()
{
    QFETCH(int, index);
    const ValueRow& row = kRows[index];
    storeAnotherValue(row);
    if (row.setting != Setting::Flag && row.setting != Setting::AutoUpdate) {
        clearAllFlags();
    }
    Preferences* dialog = openDialog();
    QAbstractButton* control = button(dialog, row.control);
    QVERIFY(control != nullptr);
    QVERIFY(!control->isChecked());
    control->click();  // as a click on it, whichever tab shows it
    QVERIFY(control->isChecked());
    clickOn(dialog->OK());
    QVERIFY(Preferences::openInstance() == nullptr);

    const QString key = QString::fromLatin1(row.storeKey);
    switch (row.setting) {
    case Setting::Band:
    case Setting::Interval:
    case Setting::Period:
        QCOMPARE(*numberGlobal(row.setting), row.number);
        QCOMPARE(PrefsModule::GetIntegerValue(key, -1, false), row.number);
        break;
    case Setting::Station:
        QCOMPARE(G::gStation, QString::fromLatin1(row.text));
        QCOMPARE(PrefsModule::GetStringValue(key, QString(), false), QString::fromLatin1(row.text));
        break;
    case Setting::Flag:
    case Setting::AutoUpdate:
        // The row's setting alone is on, in the global state and in the store.
        for (const ValueRow& other : kRows) {
            if (other.setting != Setting::Flag && other.setting != Setting::AutoUpdate) {
                continue;
            }
            const bool expected = &other == &row;
            if (other.flag != nullptr) {
                QVERIFY2(*other.flag == expected, other.control);
            }
            QVERIFY2(PrefsModule::GetBooleanValue(QString::fromLatin1(other.storeKey), !expected, false) == expected,
                     other.storeKey);
        }
        break;
    }
}

int main(int argc, char* argv[])
{
    qxtest::TestEnvironment environment;
    qx::QuorvaneApplication application(argc, argv);
    PreferencesValuesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_preferencesvalues.moc"
