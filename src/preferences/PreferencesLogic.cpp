/*
 * Implements the widget-free side of Preferences. It maps a stored value to the radio button that
 * shows it, parses the Other band field, and runs the ordered checks behind a refused OK. It also
 * copies data between GlobalsModule's DX and station-list globals and plain structs.
 * DxStation::fromGlobals and toGlobals mirror each other over the same ten globals, while
 * writeDxDetails and clearDxDetails both leave the callsign and locator alone.
 */
#include "PreferencesLogic.h"

#include "GlobalsModule.h"

namespace qx::preferences {

namespace {

// Scans linearly and returns the button of the first row whose value matches. A value in no row
// gives nullptr, which bandButton and periodButton pass on and intervalButton replaces.
template <std::size_t N>
const char* buttonOf(const IntChoice (&table)[N], int value)
{
    for (const IntChoice& choice : table) {
        if (choice.value == value) {
            return choice.button;
        }
    }
    return nullptr;
}

bool inRange(double value, double low, double high)
{
    return value >= low && value <= high;  // false for NaN
}

bool isSquareDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

const char* PreferencesLogic::bandButton(int bandMHz)
{
    return buttonOf(kBandChoices, bandMHz);
}

const char* PreferencesLogic::intervalButton(int seconds)
{
    const char* button = buttonOf(kIntervalChoices, seconds);
    // An unknown interval such as 45 falls back to ButtonOff, the same button a stored 0 finds in
    // the table.
    return button != nullptr ? button : "ButtonOff";
}

const char* PreferencesLogic::periodButton(int period)
{
    return buttonOf(kPeriodChoices, period);
}

bool PreferencesLogic::isEastSide(const QString& station)
{
    return station.compare(QLatin1String(kEastSide), Qt::CaseInsensitive) == 0;
}

std::optional<int> PreferencesLogic::otherBand(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return kDefaultBandMHz;
    }
    // Counting characters before parsing keeps the sum from overflowing, since at most seven
    // digits, 9,999,999, fits an int. Leading zeros count, so "0000144" reads as 144 but
    // "00000144" is refused.
    if (trimmed.size() > 7) {  // more digits than 1,000,000 has
        return std::nullopt;
    }
    int value = 0;
    for (const QChar c : trimmed) {
        // Only ASCII 0 to 9 pass, so signs, decimal points and inner blanks stop the parse: "-5"
        // and "1 296" give nothing.
        if (!isSquareDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - '0');
    }
    // Catches 0 and anything from 1000001 to 9999999 that the length check let through.
    if (value < kOtherBandMinMHz || value > kOtherBandMaxMHz) {
        return std::nullopt;
    }
    return value;
}

QString PreferencesLogic::refusal(const Entries& entries)
{
    if (entries.homeLocator.isEmpty()) {
        return QLatin1String(kNeedHomeLocatorText);
    }
    if (!inRange(entries.homeLatitudeDeg, -90.0, 90.0)) {
        return QLatin1String(kHomeLatitudeText);
    }
    if (!inRange(entries.homeLongitudeDeg, -180.0, 180.0)) {
        return QLatin1String(kHomeLongitudeText);
    }
    // With dxPositionTyped false the DX coordinates go unchecked, whatever they hold.
    if (entries.dxPositionTyped) {
        if (!inRange(entries.dxLatitudeDeg, -90.0, 90.0)) {
            return QLatin1String(kDxLatitudeText);
        }
        if (!inRange(entries.dxLongitudeDeg, -180.0, 180.0)) {
            return QLatin1String(kDxLongitudeText);
        }
    }
    // An empty Other field passes here because otherBand turns it into 144.
    if (entries.otherBandChosen && !otherBand(entries.otherBandText)) {
        return QLatin1String(kOtherBandText);
    }
    // Written as a negated range so that a NaN beamwidth is refused too. 0 is refused and 180
    // accepted.
    if (!(entries.beamwidthDeg > 0.0 && entries.beamwidthDeg <= kMaxBeamwidthDeg)) {
        return QLatin1String(kBeamwidthText);
    }
    return {};
}

bool PreferencesLogic::isLocatorOnly(const QString& callsign)
{
    return callsign.compare(QLatin1String(kLocatorOnlyCallsign), Qt::CaseInsensitive) == 0;
}

DxStation DxStation::fromGlobals()
{
    namespace G = GlobalsModule;
    DxStation dx;
    dx.callsign = G::gDXCallsign;
    dx.latitudeDeg = G::gDXLatitude;
    dx.longitudeDeg = G::gDXLongitude;
    dx.locator = G::gDxLocator;
    dx.info = G::gDXinfo;
    dx.eme = G::gDXEME;
    dx.state = G::gDXState;
    dx.firstName = G::gDXfirstname;
    dx.update = G::gDXUpdate;
    dx.email = G::gDXemail;
    return dx;
}

void DxStation::toGlobals() const
{
    namespace G = GlobalsModule;
    G::gDXCallsign = callsign;
    G::gDXLatitude = latitudeDeg;
    G::gDXLongitude = longitudeDeg;
    G::gDxLocator = locator;
    G::gDXinfo = info;
    G::gDXEME = eme;
    G::gDXState = state;
    G::gDXfirstname = firstName;
    G::gDXUpdate = update;
    G::gDXemail = email;
}

StationEntry StationEntry::at(int index)
{
    namespace G = GlobalsModule;
    StationEntry entry;
    if (index < 0) {
        return entry;
    }
    const auto i = static_cast<qsizetype>(index);
    // value(i) gives a default-built element for an index past the end, so a short array reads as
    // zero, empty text or false rather than failing. A false or missing EME flag gives an empty
    // eme.
    entry.latitudeDeg = G::glatitude.value(i);
    entry.longitudeDeg = G::glongitude.value(i);
    entry.info = G::gStationInfo.value(i);
    entry.eme = G::gEMEflag.value(i) ? QStringLiteral("EME") : QString();
    entry.state = G::gState.value(i);
    entry.firstName = G::gFirstName.value(i);
    entry.update = G::gUpdate.value(i);
    entry.email = G::gEmail.value(i);
    return entry;
}

void PreferencesLogic::writeDxDetails(const StationEntry& entry)
{
    namespace G = GlobalsModule;
    G::gDXLatitude = entry.latitudeDeg;
    G::gDXLongitude = entry.longitudeDeg;
    G::gDXinfo = entry.info;
    G::gDXEME = entry.eme;
    G::gDXState = entry.state;
    G::gDXfirstname = entry.firstName;
    G::gDXUpdate = entry.update;
    G::gDXemail = entry.email;
}

void PreferencesLogic::clearDxDetails()
{
    namespace G = GlobalsModule;
    G::gDXEME.clear();
    G::gDXState.clear();
    G::gDXfirstname.clear();
    G::gDXUpdate.clear();
    G::gDXemail.clear();
}

}  // namespace qx::preferences
