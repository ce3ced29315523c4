// The Preferences dialog's handlers: Open, the station fields kept in step,
// the call list, Find, OK, Cancel and the focus of the locator and band fields.

#include "Preferences.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "AppClass.h"
#include "AppHooks.h"
#include "Dialogs.h"
#include "EditedSinceFocus.h"
#include "Format.h"
#include "GlobalsModule.h"
#include "Guard.h"
#include "LabelText.h"
#include "LocatorUtil.h"
#include "Menu.h"
#include "PrefsModule.h"
#include "SettingsTable.h"
#include "Sound.h"
#include "StationLookup.h"

using namespace qx::preferences;
namespace G = GlobalsModule;

namespace {

// How many characters of the DX call sign Open selects.
constexpr int kCallsignSelectionLength = 12;

double numberIn(const QLineEdit* field)
{
    return qx::readNumber(field->text());
}

QString textOf(double value)
{
    return qx::numberToText(value);
}

// A number put into a field shows from its first digit, however long it is.
void showNumber(QLineEdit* field, const QString& text)
{
    field->setText(text);
    field->setCursorPosition(0);
}

}  // namespace

// ---- Open and Close ----------------------------------------------------------

void Preferences::Event_Open()
{
    dxAtOpen_ = DxStation::fromGlobals();

    for (const FlagChoice& flag : kFlagChoices) {
        control<QCheckBox>(flag.box)->setChecked(*flag.global);
    }
    control<QCheckBox>(kAutoUpdateBox)
        ->setChecked(PrefsModule::GetBooleanValue(QLatin1String(kAutoUpdateKey), false, false));
    showNumber(beamwidthfield(), textOf(G::gBeamwidth));

    if (const char* band = PreferencesLogic::bandButton(G::gBand)) {
        checkRadio(band);
    } else {
        checkRadio(kBandOtherButton);
        OtherField()->setText(QString::number(G::gBand));
    }
    checkRadio(PreferencesLogic::intervalButton(G::gTrackingInterval));
    if (const char* period = PreferencesLogic::periodButton(G::gPeriod)) {
        checkRadio(period);
    }
    checkRadio(PreferencesLogic::isEastSide(G::gStation) ? kEastButton : kWestButton);

    // Each locator is set after its coordinates, so it shows as stored.
    showNumber(HomeLatitude(), textOf(G::gHomeLatitude));
    showNumber(HomeLongitude(), textOf(G::gHomeLongitude));
    setLocatorText(HomeLocator(), G::gHomeLocator);
    MyCallsign()->setText(G::gHomeCallsign);
    showNumber(DXLatitude(), textOf(G::gDXLatitude));
    showNumber(DXLongitude(), textOf(G::gDXLongitude));
    setLocatorText(DXLocator(), G::gDxLocator);
    DXCallsign()->setText(G::gDXCallsign);
    qx::setElidedText(Info(), G::gDXinfo);

    // Every call of the station list in place as the dialog opens, sorted,
    // no row chosen.
    qx::LongList* list = CallList();
    list->setModel(new StationList::CallListModel(StationList::CallIndex::current(), list));
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { qx::guarded([this] { CallList_Change(); }); });

    DXCallsign()->setFocus(Qt::OtherFocusReason);
    DXCallsign()->setSelection(0, kCallsignSelectionLength);
}

void Preferences::Event_Close()
{
    if (QAction* item = Menu::instance().item(QStringLiteral("EditPreferences"))) {
        item->setChecked(false);
    }
}

// ---- position and locator in step ---------------------------------------------

void Preferences::HomeLatitude_TextChange()
{
    setLocatorText(HomeLocator(), LocatorUtil::WWLocator(numberIn(HomeLatitude()), numberIn(HomeLongitude())));
}

void Preferences::HomeLongitude_TextChange()
{
    HomeLatitude_TextChange();
}

void Preferences::DXLatitude_TextChange()
{
    setLocatorText(DXLocator(), LocatorUtil::WWLocator(numberIn(DXLatitude()), numberIn(DXLongitude())));
}

void Preferences::DXLongitude_TextChange()
{
    DXLatitude_TextChange();
}

void Preferences::HomeLocator_LostFocus()
{
    applyLocator(HomeLocator());
}

void Preferences::DXLocator_LostFocus()
{
    applyLocator(DXLocator());
}

bool Preferences::applyLocator(QLineEdit* field)
{
    const QString text = field->text();
    if (text.isEmpty()) {
        return true;  // an empty field is left alone
    }
    if (!LocatorUtil::isReadableLocator(text)) {
        qx::Sound::beep();
        setLocatorText(field, edits_->textAtFocus(field));
        return false;
    }
    const QStringList parts = LocatorUtil::LocatorToLatLon(text).split(QLatin1Char(','));
    const bool home = field == HomeLocator();
    setLocatorText(field, parts.value(0));
    // The locator of the centre replaces what was typed: the coordinates'
    // change handlers write it, and so does the explicit call for a position
    // whose text did not change.
    showNumber(home ? HomeLatitude() : DXLatitude(), parts.value(1));
    showNumber(home ? HomeLongitude() : DXLongitude(), parts.value(2));
    if (home) {
        HomeLatitude_TextChange();
    } else {
        DXLatitude_TextChange();
    }
    if (!home) {
        DXCallsign()->setText(QLatin1String(kLocatorOnlyCallsign));
        Info()->clear();
        forgetDxDetails_ = true;  // the previous station's details go at OK
    }
    return true;
}

bool Preferences::applyEditedLocators()
{
    for (QLineEdit* field : {HomeLocator(), DXLocator()}) {
        if (edits_->isEdited(field) && !applyLocator(field)) {
            return false;
        }
    }
    return true;
}

void Preferences::setLocatorText(QLineEdit* field, const QString& text)
{
    field->setText(text);
    edits_->markApplied(field);
}

// ---- the DX station from the station list -------------------------------------

void Preferences::loadDxStation(int index)
{
    const StationEntry entry = StationEntry::at(index);
    PreferencesLogic::writeDxDetails(entry);
    forgetDxDetails_ = false;
    showNumber(DXLatitude(), textOf(entry.latitudeDeg));
    showNumber(DXLongitude(), textOf(entry.longitudeDeg));
    setLocatorText(DXLocator(), LocatorUtil::WWLocator(numberIn(DXLatitude()), numberIn(DXLongitude())));
    qx::setElidedText(Info(), entry.info);
}

void Preferences::CallList_Change()
{
    const int chosen = CallList()->selectedRow();
    if (chosen < 0) {
        return;  // nothing chosen, nothing loaded
    }
    const QString callsign = CallList()->rowText(chosen);
    DXCallsign()->setText(callsign);
    loadDxStation(G::FindCallsign(callsign));
}

void Preferences::PushButton1_Action()
{
    const QString callsign = DXCallsign()->text();
    if (PreferencesLogic::isLocatorOnly(callsign)) {
        return;
    }
    const int index = G::FindCallsign(callsign);
    if (index == 0) {
        qx::Sound::beep();
        return;
    }
    qx::LongList* list = CallList();
    const int row = G::FindCallsignRow(callsign, *list->model());
    if (row >= 0 && row == list->selectedRow()) {
        CallList_Change();  // the row is chosen already: load it as a new choice would
    } else {
        list->setCurrentRow(row);
    }
    loadDxStation(index);  // the entry found, whichever row the list chose
}

// ---- OK and Cancel -------------------------------------------------------------

void Preferences::OK_Action()
{
    if (!applyEditedLocators()) {
        return;  // the locator went back as it was; the user sees that first
    }

    const QString callsign = DXCallsign()->text();
    const int listIndex = PreferencesLogic::isLocatorOnly(callsign) ? 0 : G::FindCallsign(callsign);

    Entries entries;
    entries.homeLocator = HomeLocator()->text();
    entries.homeLatitudeDeg = numberIn(HomeLatitude());
    entries.homeLongitudeDeg = numberIn(HomeLongitude());
    entries.dxPositionTyped = listIndex == 0;
    entries.dxLatitudeDeg = numberIn(DXLatitude());
    entries.dxLongitudeDeg = numberIn(DXLongitude());
    entries.otherBandChosen = ButtonOther()->isChecked();
    entries.otherBandText = OtherField()->text();
    entries.beamwidthDeg = numberIn(beamwidthfield());
    const QString refusal = PreferencesLogic::refusal(entries);
    if (!refusal.isEmpty()) {
        qx::showMessageBox(refusal);
        return;
    }

    if (listIndex > 0) {
        loadDxStation(listIndex);
    }
    G::gBeamwidth = entries.beamwidthDeg;
    for (const IntChoice& period : kPeriodChoices) {
        if (isOn(period.button)) {
            G::gPeriod = period.value;
        }
    }
    G::gStation = QLatin1String(isOn(kEastButton) ? kEastSide : kWestSide);
    for (const IntChoice& interval : kIntervalChoices) {
        if (isOn(interval.button)) {
            G::gTrackingInterval = interval.value;
            break;
        }
    }
    G::gHomeLocator = HomeLocator()->text();
    G::gHomeLatitude = numberIn(HomeLatitude());
    G::gHomeLongitude = numberIn(HomeLongitude());
    G::gHomeCallsign = MyCallsign()->text().toUpper();
    G::gDxLocator = DXLocator()->text();
    G::gDXLatitude = numberIn(DXLatitude());
    G::gDXLongitude = numberIn(DXLongitude());
    G::gDXCallsign = DXCallsign()->text().toUpper();
    G::gDXinfo = qx::wholeText(Info());
    if (forgetDxDetails_) {
        PreferencesLogic::clearDxDetails();
    }
    for (const FlagChoice& flag : kFlagChoices) {
        *flag.global = control<QCheckBox>(flag.box)->isChecked();
    }
    // Every setting the dialog keeps reaches the file in one rewrite.
    PrefsModule::OneRewrite acceptedSettings;
    PrefsModule::SetBooleanValue(QLatin1String(kAutoUpdateKey), control<QCheckBox>(kAutoUpdateBox)->isChecked(),
                                 false);
    for (const IntChoice& band : kBandChoices) {
        if (isOn(band.button)) {
            G::gBand = band.value;
        }
    }
    if (isOn(kBandOtherButton)) {
        G::gBand = PreferencesLogic::otherBand(entries.otherBandText).value_or(G::gBand);
    }
    Cancel()->setEnabled(true);

    const QAction* skedMakerItem = Menu::instance().item(QStringLiteral("WindowSkedMaker"));
    if (skedMakerItem != nullptr && skedMakerItem->isChecked()) {
        AppHooks::call(AppHooks::hooks().clearSkedResults);
    }
    // Kept at once: a setup survives a program that never gets to quit.
    Settings::writeAll();
    finish(QDialog::Accepted);
}

void Preferences::Cancel_Action()
{
    dxAtOpen_.toGlobals();
    finish(QDialog::Rejected);
}

void Preferences::reject()
{
    // Esc and the window manager's close: the dialog ends only through OK or
    // Cancel. The close of a quit under way (the quit key while Find adds the
    // rest of the call list) ends it as Cancel does, so the quit goes on.
    if (AppClass::quitBegun() && !closing_) {
        Cancel_Action();
    }
}

void Preferences::finish(int result)
{
    closing_ = true;
    edits_->setSuspended(true);
    if (instance_ == this) {
        instance_ = nullptr;  // the next use of the accessor builds a new dialog
    }
    Event_Close();
    done(result);
}

// ---- the rest -------------------------------------------------------------------

// Runs on a click into the "Other" band field and on typing in it
// (eventFilter, CreateControls), not when Tab passes over it.
void Preferences::OtherField_GotFocus()
{
    checkRadio(kBandOtherButton);
}

void Preferences::Canvas1_Paint(QPainter& painter)
{
    const QPixmap logo = logoPicture();
    if (!logo.isNull()) {
        painter.drawPixmap(0, 0, logo);
    }
}

void Preferences::checkRadio(const char* name)
{
    control<QRadioButton>(name)->setChecked(true);
}

bool Preferences::isOn(const char* name) const
{
    return control<QRadioButton>(name)->isChecked();
}

bool Preferences::eventFilter(QObject* watched, QEvent* event)
{
    // A click into the field chooses "Other", also when the field had the
    // focus already; reaching it by Tab or Shift+Tab chooses nothing.
    if (watched == OtherField() && event->type() == QEvent::MouseButtonPress && !closing_) {
        qx::guarded([this] { OtherField_GotFocus(); });
    }
    return QDialog::eventFilter(watched, event);
}
