// The Sked Maker's control handlers: the date arrows, ">>", "<<", Today,
// Home and Calculate, and the two station panels.
//
// Handlers nest as the controls' own signals do: setting a latitude or
// longitude text runs its text-change handler at once, moving a call list's
// selection runs the list's handler, setting a slider runs its handler.
#include "SkedMakerWin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include <utility>

#include "EditedSinceFocus.h"
#include "Format.h"
#include "GlobalsModule.h"
#include "Guard.h"
#include "IntegerConversion.h"
#include "LabelText.h"
#include "LocatorUtil.h"
#include "ObjectPosition.h"
#include "Sound.h"
#include "StationLookup.h"
#include "UpDownArrows.h"
#include "UtcClock.h"

namespace G = GlobalsModule;

namespace {

// One observer shared by every window of this class, held in a function-local static; it stays
// empty until setCalculationObserverForTesting fills it, and Calculate_Action calls it only when
// it holds a target.
std::function<void()>& calculationObserver()
{
    static std::function<void()> observer;
    return observer;
}

// Reads the field's text with qx::readNumber and narrows the result with qx::toInt32; the date
// arrows and stepRange read their year, month and day fields through this.
std::int32_t fieldNumber(const QLineEdit* field)
{
    return qx::toInt32(qx::readNumber(field->text()));
}

// A slider value as label text, e.g. 45 gives "45°".
QString degreesText(int value)
{
    return QString::number(value) + QStringLiteral("°");
}

}  // namespace

// Replaces the observer for every window at once, since it is one static; an empty function
// switches the call off again.
void SkedMakerWin::setCalculationObserverForTesting(std::function<void()> observer)
{
    calculationObserver() = std::move(observer);
}

// Wires each control's signal to its handler, and the four call and locator fields to their
// focus-leave handlers through edits_; edits_ is created here, and settleFields and
// Calculate_Action use it.
void SkedMakerWin::connectHandlers()
{
    // Binds one signal to one member handler: the lambda calls the handler through its member
    // pointer inside qx::guarded, and with this as the connection's context Qt drops the
    // connection when the window is destroyed.
    const auto on = [this](auto* sender, auto signal, void (SkedMakerWin::*handler)()) {
        connect(sender, signal, this, [this, handler] { qx::guarded([this, handler] { (this->*handler)(); }); });
    };
    on(LittleArrows1(), &UpDownArrows::up, &SkedMakerWin::LittleArrows1_Up);
    on(LittleArrows1(), &UpDownArrows::down, &SkedMakerWin::LittleArrows1_Down);
    on(LittleArrows2(), &UpDownArrows::up, &SkedMakerWin::LittleArrows2_Up);
    on(LittleArrows2(), &UpDownArrows::down, &SkedMakerWin::LittleArrows2_Down);
    on(LittleArrows3(), &UpDownArrows::up, &SkedMakerWin::LittleArrows3_Up);
    on(LittleArrows3(), &UpDownArrows::down, &SkedMakerWin::LittleArrows3_Down);
    on(LittleArrows4(), &UpDownArrows::up, &SkedMakerWin::LittleArrows4_Up);
    on(LittleArrows4(), &UpDownArrows::down, &SkedMakerWin::LittleArrows4_Down);
    on(LittleArrows5(), &UpDownArrows::up, &SkedMakerWin::LittleArrows5_Up);
    on(LittleArrows5(), &UpDownArrows::down, &SkedMakerWin::LittleArrows5_Down);
    on(LittleArrows6(), &UpDownArrows::up, &SkedMakerWin::LittleArrows6_Up);
    on(LittleArrows6(), &UpDownArrows::down, &SkedMakerWin::LittleArrows6_Down);
    // The selection model's selectionChanged, not a click signal, so the handler also runs when
    // code moves the selection, as callsignLeft does with setCurrentRow.
    on(HomeCallList()->selectionModel(), &QItemSelectionModel::selectionChanged, &SkedMakerWin::HomeCallList_Change);
    // textChanged fires on setText as well as on typing, so every handler that writes a latitude
    // or longitude text recomputes the locator through positionChanged at that moment.
    on(HomeLatitude(), &QLineEdit::textChanged, &SkedMakerWin::HomeLatitude_TextChange);
    on(HomeLongitude(), &QLineEdit::textChanged, &SkedMakerWin::HomeLongitude_TextChange);
    on(HomeSlider(), &QSlider::valueChanged, &SkedMakerWin::HomeSlider_ValueChanged);
    on(HomeSliderMin(), &QSlider::valueChanged, &SkedMakerWin::HomeSliderMin_ValueChanged);
    on(NextBtn(), &QPushButton::clicked, &SkedMakerWin::NextBtn_Action);
    on(PrevBtn(), &QPushButton::clicked, &SkedMakerWin::PrevBtn_Action);
    on(DXCallList()->selectionModel(), &QItemSelectionModel::selectionChanged, &SkedMakerWin::DXCallList_Change);
    on(DXLatitude(), &QLineEdit::textChanged, &SkedMakerWin::DXLatitude_TextChange);
    on(DXLongitude(), &QLineEdit::textChanged, &SkedMakerWin::DXLongitude_TextChange);
    on(DXSlider(), &QSlider::valueChanged, &SkedMakerWin::DXSlider_ValueChanged);
    on(DXSliderMin(), &QSlider::valueChanged, &SkedMakerWin::DXSliderMin_ValueChanged);
    on(TodayBevelBtn(), &QPushButton::clicked, &SkedMakerWin::TodayBevelBtn_Action);
    on(HomeBevelBtn(), &QPushButton::clicked, &SkedMakerWin::HomeBevelBtn_Action);
    on(Calculate(), &QPushButton::clicked, &SkedMakerWin::Calculate_Action);

    // A call or locator field acts when the focus leaves it after an edit.
    edits_ = new qx::EditedSinceFocus(this);
    // Each callback runs once focus leaves the field after an edit; Calculate_Action's
    // applyPending covers a field still being edited when a run starts.
    edits_->watch(HomeCallsign(), [this] { HomeCallsign_LostFocus(); });
    edits_->watch(HomeLocator(), [this] { HomeLocator_LostFocus(); });
    edits_->watch(DxCallsign(), [this] { DxCallsign_LostFocus(); });
    edits_->watch(DXLocator(), [this] { DXLocator_LostFocus(); });
}

// ---- station panels: state -------------------------------------------------------

SkedMakerWin::Panel SkedMakerWin::panel(Station station) const
{
    // Station A gets the Home widgets and the gA globals; any other value gets the DX widgets and
    // the gB globals. The globals go in as pointers, so handlers read and write the stored station
    // through the Panel.
    if (station == Station::A) {
        return Panel{HomeCallList(), HomeCallsign(), HomeLatitude(), HomeLongitude(), HomeLocator(), HomeInfo(),
                     &G::gACallsign, &G::gAlatitude, &G::gAlongitude, &G::gAlocator, &G::gAinfo, "Homestation"};
    }
    return Panel{DXCallList(), DxCallsign(), DXLatitude(), DXLongitude(), DXLocator(), DXInfo(),
                 &G::gBCallsign, &G::gBLatitude, &G::gBLongitude, &G::gBlocator, &G::gBInfo, "DXstation"};
}

// Taken from the stored globals, not from the field texts, so it records what the station holds
// after a handler has written it.
SkedMakerWin::StationSnapshot SkedMakerWin::snapshotOf(Station station) const
{
    const Panel p = panel(station);
    return StationSnapshot{true, *p.gCallsign, *p.gLatitude, *p.gLongitude, *p.gLocator, *p.gInfo};
}

// Called after each handler that writes a station's globals, storing the new snapshot in shownA_
// or shownB_; locatorLeft writes no globals and does not call it.
void SkedMakerWin::noteStationTaken(Station station)
{
    (station == Station::A ? shownA_ : shownB_) = snapshotOf(station);
}

// Marks all four fields, not only one station's, because HomeBevelBtn_Action writes both stations'
// fields and calls this once.
void SkedMakerWin::settleFields()
{
    for (QLineEdit* field : {HomeCallsign(), HomeLocator(), DxCallsign(), DXLocator()}) {
        edits_->markApplied(field);
    }
}

// True only for a row inside the list whose text equals the call sign ignoring case; a negative
// row, or one at or past count(), gives false before the list is read, e.g. row -1, or row 5 in a
// five-row list.
bool SkedMakerWin::holdsCallsign(const qx::LongList* list, int row, const QString& callsign)
{
    return row >= 0 && row < list->count() && list->rowText(row).compare(callsign, Qt::CaseInsensitive) == 0;
}

// Searches the Home list's model with G::FindCallsignRow; FindDXCallsign does the same for the DX
// list.
std::int32_t SkedMakerWin::FindHomeCallsign(const QString& callsign) const
{
    return G::FindCallsignRow(callsign, *HomeCallList()->model());
}

std::int32_t SkedMakerWin::FindDXCallsign(const QString& callsign) const
{
    return G::FindCallsignRow(callsign, *DXCallList()->model());
}

// The panel from its station's globals; the info text from the station list.
void SkedMakerWin::refillStation(Station station)
{
    const Panel p = panel(station);
    // This locator text does not last: each latitude or longitude setText that changes a text, and
    // the direct positionChanged call below, write the locator computed from the two fields.
    p.locator->setText(*p.gLocator);
    p.latitude->setText(qx::numberToText(*p.gLatitude));
    p.longitude->setText(qx::numberToText(*p.gLongitude));
    // Qt emits textChanged only when the text differs, so without this call an unchanged position
    // would leave the stored locator showing.
    positionChanged(station);  // also when neither text changed
    // The info lookup that follows uses the call field's text once it is set.
    p.callsign->setText(*p.gCallsign);
    *p.gInfo = G::gStationInfo.value(G::FindCallsign(p.callsign->text()));
    qx::setElidedText(p.info, *p.gInfo);
    // The snapshot and settleFields come last, so they see the globals and texts in their final
    // state.
    noteStationTaken(station);
    settleFields();
}

// ---- station panels: handlers ----------------------------------------------------

void SkedMakerWin::positionChanged(Station station)
{
    // The locator always comes from the two field texts: when refillStation sets the latitude
    // first, this runs once with the new latitude and the old longitude, and again once both are
    // new.
    const Panel p = panel(station);
    p.locator->setText(
        LocatorUtil::WWLocator(qx::readNumber(p.latitude->text()), qx::readNumber(p.longitude->text())));
}

// Fills latitude, longitude and info from entry index of the global station arrays. It writes
// neither the call nor the locator global; callers store the locator from the field after this
// returns.
void SkedMakerWin::showStationEntry(Station station, std::int32_t index)
{
    const Panel p = panel(station);
    *p.gLatitude = G::glatitude.value(index);
    p.latitude->setText(qx::numberToText(*p.gLatitude));
    *p.gLongitude = G::glongitude.value(index);
    p.longitude->setText(qx::numberToText(*p.gLongitude));
    positionChanged(station);  // also when neither text changed
    *p.gInfo = G::gStationInfo.value(index);
    qx::setElidedText(p.info, *p.gInfo);
}

// The stored call is read back from the field after setText, so the globals hold exactly what the
// panel shows.
void SkedMakerWin::callListChanged(Station station)
{
    const Panel p = panel(station);
    const int chosen = p.list->selectedRow();
    if (chosen < 0) {
        return;  // no row chosen is no choice of a station: the panel and the station stay
    }
    const QString rowText = p.list->rowText(chosen);
    p.callsign->setText(rowText);
    *p.gCallsign = p.callsign->text();
    // showStationEntry must run before the locator is stored, since it rewrites the locator field.
    showStationEntry(station, G::FindCallsign(rowText));
    *p.gLocator = p.locator->text();
    noteStationTaken(station);
    settleFields();
}

// Looks the typed call up in the station data (index) and in this panel's list (row). An index of
// 0 beeps but the handler goes on, and showStationEntry runs with index 0 as with any other.
void SkedMakerWin::callsignLeft(Station station)
{
    const Panel p = panel(station);
    const QString typed = p.callsign->text();  // exactly as typed: no trimming, no change of case
    const std::int32_t index = G::FindCallsign(typed);
    const std::int32_t row = G::FindCallsignRow(typed, *p.list->model());
    if (index == 0) {
        qx::Sound::beep();
    }
    // Selecting the row runs callListChanged inside this handler, which writes the row's text into
    // the call field, so the stored call takes the list's spelling rather than the typed case.
    if (holdsCallsign(p.list, row, typed)) {
        p.list->setCurrentRow(row);  // runs the list's handler when the selection moves
    }
    // Runs even when the list handler already filled the panel, so a call with no matching row
    // still gets its entry's position and info.
    showStationEntry(station, index);
    *p.gCallsign = p.callsign->text();
    *p.gLocator = p.locator->text();
    noteStationTaken(station);
    settleFields();
}

// Turns a typed locator into a position. An empty field is left as it is, with no beep and no
// settleFields call. Nothing here writes the station's globals or takes a snapshot.
void SkedMakerWin::locatorLeft(Station station)
{
    const Panel p = panel(station);
    const QString typed = p.locator->text();
    if (typed.isEmpty()) {
        return;
    }
    if (!LocatorUtil::isReadableLocator(typed)) {
        // One beep; the locator goes back to what it held, the position stays.
        qx::Sound::beep();
        p.locator->setText(edits_->textAtFocus(p.locator));
        // Settling marks the restored text as applied, so it is not taken as a fresh edit.
        settleFields();
        return;
    }
    // LocatorToLatLon's result is read as locator, latitude and longitude separated by commas;
    // QStringList::value gives an empty string for a missing part.
    const QStringList parts = LocatorUtil::LocatorToLatLon(typed).split(QLatin1Char(','));
    p.locator->setText(parts.value(0));
    p.latitude->setText(parts.value(1));
    // Setting these texts runs positionChanged, and the call below runs it again, so the locator
    // from part 0 is replaced by the one computed from the new position.
    p.longitude->setText(parts.value(2));
    positionChanged(station);
    // The call field takes the panel's locatorOnlyCallsign text and the info label is cleared,
    // since the position no longer comes from a listed station.
    p.callsign->setText(QString::fromLatin1(p.locatorOnlyCallsign));
    p.info->clear();
    settleFields();
}

void SkedMakerWin::HomeCallList_Change() { callListChanged(Station::A); }
void SkedMakerWin::DXCallList_Change() { callListChanged(Station::B); }
void SkedMakerWin::HomeCallsign_LostFocus() { callsignLeft(Station::A); }
void SkedMakerWin::DxCallsign_LostFocus() { callsignLeft(Station::B); }
void SkedMakerWin::HomeLatitude_TextChange() { positionChanged(Station::A); }
void SkedMakerWin::HomeLongitude_TextChange() { positionChanged(Station::A); }
void SkedMakerWin::DXLatitude_TextChange() { positionChanged(Station::B); }
void SkedMakerWin::DXLongitude_TextChange() { positionChanged(Station::B); }
void SkedMakerWin::HomeLocator_LostFocus() { locatorLeft(Station::A); }
void SkedMakerWin::DXLocator_LostFocus() { locatorLeft(Station::B); }
// Each slider shows its value in its label, e.g. 30 gives "30°".
void SkedMakerWin::HomeSlider_ValueChanged() { HomeMaxEltext()->setText(degreesText(HomeSlider()->value())); }
void SkedMakerWin::HomeSliderMin_ValueChanged() { HomeMinEltext()->setText(degreesText(HomeSliderMin()->value())); }
void SkedMakerWin::DXSlider_ValueChanged() { DXMaxEltext()->setText(degreesText(DXSlider()->value())); }
void SkedMakerWin::DXSliderMin_ValueChanged() { DXMinEltext()->setText(degreesText(DXSliderMin()->value())); }

// ---- date range ------------------------------------------------------------------

void SkedMakerWin::stepDateField(QLineEdit* field, bool up, SkedDates::ArrowLimits limits)
{
    // Reads the field through fieldNumber, lets SkedDates step it within the given limits, and
    // writes the result back.
    const std::int32_t number = fieldNumber(field);
    field->setText(QString::number(up ? SkedDates::arrowUp(number, limits) : SkedDates::arrowDown(number, limits)));
}

// Arrows 1 to 3 step the Start year, month and day; arrows 4 to 6 step the Finish ones.
void SkedMakerWin::LittleArrows1_Up() { stepDateField(StartYear(), true, SkedDates::kYearLimits); }
void SkedMakerWin::LittleArrows1_Down() { stepDateField(StartYear(), false, SkedDates::kYearLimits); }
void SkedMakerWin::LittleArrows2_Up() { stepDateField(StartMonth(), true, SkedDates::kMonthLimits); }
void SkedMakerWin::LittleArrows2_Down() { stepDateField(StartMonth(), false, SkedDates::kMonthLimits); }
void SkedMakerWin::LittleArrows3_Up() { stepDateField(StartDay(), true, SkedDates::kDayLimits); }
void SkedMakerWin::LittleArrows3_Down() { stepDateField(StartDay(), false, SkedDates::kDayLimits); }
void SkedMakerWin::LittleArrows4_Up() { stepDateField(finishYear(), true, SkedDates::kYearLimits); }
void SkedMakerWin::LittleArrows4_Down() { stepDateField(finishYear(), false, SkedDates::kYearLimits); }
void SkedMakerWin::LittleArrows5_Up() { stepDateField(finishMonth(), true, SkedDates::kMonthLimits); }
void SkedMakerWin::LittleArrows5_Down() { stepDateField(finishMonth(), false, SkedDates::kMonthLimits); }
void SkedMakerWin::LittleArrows6_Up() { stepDateField(finishDay(), true, SkedDates::kDayLimits); }
void SkedMakerWin::LittleArrows6_Down() { stepDateField(finishDay(), false, SkedDates::kDayLimits); }

// Writes both ends of the range into the six fields, each number without padding, e.g. month 3
// shows as "3".
void SkedMakerWin::showRange(const SkedDates::Range& range)
{
    const SkedDates::DateFields start = SkedDates::fieldsOf(range.start);
    const SkedDates::DateFields finish = SkedDates::fieldsOf(range.finish);
    StartDay()->setText(QString::number(start.day));
    StartMonth()->setText(QString::number(start.month));
    StartYear()->setText(QString::number(start.year));
    finishDay()->setText(QString::number(finish.day));
    finishMonth()->setText(QString::number(finish.month));
    finishYear()->setText(QString::number(finish.year));
}

void SkedMakerWin::stepRange(SkedDates::Direction direction)
{
    // The start fields, normalised (31 February is 3 March); the finish
    // fields are not read. Numbers beyond any calendar leave the range alone.
    const SkedDates::DateFields fields{fieldNumber(StartYear()), fieldNumber(StartMonth()), fieldNumber(StartDay())};
    // Only a popup text equal to "day" or "weekend", ignoring case, steps the range; any other
    // text, or a start that gives no date, leaves the fields as they are, and the recalculation
    // still runs.
    if (const std::optional<QDate> start = SkedDates::dateOf(fields)) {
        const QString unit = PopupSelect()->currentText();
        if (unit.compare(QLatin1String("day"), Qt::CaseInsensitive) == 0) {
            showRange(SkedDates::stepped(*start, SkedDates::Unit::Day, direction));
        }
        if (unit.compare(QLatin1String("weekend"), Qt::CaseInsensitive) == 0) {
            showRange(SkedDates::stepped(*start, SkedDates::Unit::Weekend, direction));
        }
    }
    // click() emits clicked, so the run goes through the connected Calculate_Action under
    // qx::guarded; QAbstractButton::click does nothing while the button is disabled.
    Calculate()->click();
}

void SkedMakerWin::NextBtn_Action()
{
    stepRange(SkedDates::Direction::Next);
}

void SkedMakerWin::PrevBtn_Action()
{
    stepRange(SkedDates::Direction::Previous);
}

void SkedMakerWin::TodayBevelBtn_Action()
{
    // Fills the range for the current UTC time, then recalculates through the Calculate button as
    // stepRange does.
    showRange(SkedDates::today(qx::UtcClock::now()));
    Calculate()->click();
}

// ---- Home and Calculate ----------------------------------------------------------

void SkedMakerWin::HomeBevelBtn_Action()
{
    // Sets both stations to the home call sign and one shared position, so A and B start
    // identical.
    G::gACallsign = G::gHomeCallsign;
    G::gBCallsign = G::gHomeCallsign;
    HomeCallsign()->setText(G::gACallsign);
    DxCallsign()->setText(G::gBCallsign);
    // A home call sign the station list lacks (or none): the home position.
    const std::int32_t index = G::FindCallsign(G::gACallsign);
    const double latitude = index != 0 ? G::glatitude.value(index) : G::gHomeLatitude;
    const double longitude = index != 0 ? G::glongitude.value(index) : G::gHomeLongitude;
    G::gAlatitude = latitude;
    G::gBLatitude = latitude;
    HomeLatitude()->setText(qx::numberToText(latitude));
    DXLatitude()->setText(qx::numberToText(latitude));
    G::gAlongitude = longitude;
    G::gBLongitude = longitude;
    HomeLongitude()->setText(qx::numberToText(longitude));
    DXLongitude()->setText(qx::numberToText(longitude));
    // The direct calls make both locators follow the positions even when no latitude or longitude
    // text changed.
    positionChanged(Station::A);
    positionChanged(Station::B);
    // Both info texts come from the same entry; when the home call is not found the entry used is
    // index 0.
    G::gAinfo = G::gStationInfo.value(index);
    G::gBInfo = G::gAinfo;
    qx::setElidedText(HomeInfo(), G::gAinfo);
    qx::setElidedText(DXInfo(), G::gBInfo);
    // The locators are read from the fields after positionChanged, so they match the positions
    // just set.
    G::gAlocator = HomeLocator()->text();
    G::gBlocator = DXLocator()->text();
    noteStationTaken(Station::A);
    noteStationTaken(Station::B);
    settleFields();
}

void SkedMakerWin::Calculate_Action()
{
    // Returns at once while calculating_ is set. Otherwise pending call or locator edits are
    // applied first, which may run callsignLeft or locatorLeft before the calculation reads the
    // station globals.
    if (calculating_) {
        return;  // no run starts inside a running one
    }
    // A call or locator being typed counts as entered.
    edits_->applyPending();

    // Both switches hold for exactly the run, however it ends.
    class RunSwitches {
    public:
        // Pauses the realtime spread and sets the libration switch from the Echo Width box for the
        // run.
        explicit RunSwitches(bool libration)
        {
            G::gPauseRealtimeSpread = true;
            ObjectPosition::gLibCalc = libration;
        }
        // Both go back to false rather than to their values before the run.
        ~RunSwitches()
        {
            ObjectPosition::gLibCalc = false;
            G::gPauseRealtimeSpread = false;
        }
        RunSwitches(const RunSwitches&) = delete;
        RunSwitches& operator=(const RunSwitches&) = delete;
    };
    const LongWork work(this);  // a close during the run happens after it
    // Declared after work, so its destructor runs first and the switches are off before LongWork
    // ends.
    const RunSwitches run(LibrationCheckbox()->isChecked());
    // The observer runs with both switches already set, just before MoonDataCalculate.
    if (calculationObserver()) {
        calculationObserver()();
    }
    MoonDataCalculate();
}
