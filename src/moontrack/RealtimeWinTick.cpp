// The large Moon Track window's half-second tick: the whole-second UTC
// instant, the Moon and Sun records, every read-out, the echo Doppler and
// spreading, the tracking output and the sequencer, in this order.
#include "RealtimeWin.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>

#include <cmath>

#include "Format.h"
#include "GlobalsModule.h"
#include "LabelText.h"
#include "MoonTrackOutput.h"
#include "MoonTrackReadouts.h"
#include "ObjectPosition.h"
#include "PictureCanvas.h"
#include "Resources.h"
#include "SequencerDisplay.h"
#include "TextColour.h"
#include "ToolTipText.h"
#include "UtcClock.h"
#include "pathlossbar.h"

namespace {

// Side of the square transparent canvas that each phase picture is drawn onto; any part of a
// resource image beyond 44 by 44 pixels is clipped away.
constexpr int kPhasePictureSize = 44;

using qx::showElidedText;
using qx::showText;

QString twoDecimalsText(double value)
{
    return qx::numberToText(ObjectPosition::Round2(value));
}

// The phase pictures, phase 1 to 8.
using PictureItem = const QImage* (*)();
// Each entry is a getter that is called only when the phase changes; showPhase treats phase 0 as
// no picture and indexes the rest with phase - 1, so the phase must be 1 to 8 here.
constexpr PictureItem kPhasePictures[] = {
    Resources::newmoon,      Resources::waxingcrescent, Resources::firstquarter, Resources::waxinggibbous,
    Resources::fullmoon,     Resources::waninggibbous,  Resources::lastquarter,  Resources::waningcrescent,
};

}  // namespace

void RealtimeWin::CalcTimer_Action()
{
    tickGuard_.run([this] { tick(); });
}

// Rebuilds the call sign's tooltip from the DX globals on every tick, one field per line; the
// gDXinfo and gDXEME lines carry no caption.
void RealtimeWin::showDXDetails()
{
    using namespace GlobalsModule;
    const QString details = gDXinfo + QLatin1Char('\n') + QStringLiteral("State:") + gDXState + QLatin1Char('\n')
                            + QStringLiteral("Locator:") + gDxLocator + QLatin1Char('\n') + QStringLiteral("Name:")
                            + gDXfirstname + QLatin1Char('\n') + QStringLiteral("Email:") + gDXemail
                            + QLatin1Char('\n') + gDXEME + QLatin1Char('\n') + QStringLiteral("Updated:") + gDXUpdate;
    qx::setWrappedToolTip(DXCallsign(), details);
}

// Everything is read from one clock reading and one Moon record, so all read-outs of a tick belong
// to the same second; when sendMoonTrackingLines returns false, the tick ends before the sequencer
// and the spreading.
void RealtimeWin::tick()
{
    using namespace GlobalsModule;
    // Read once, so the band label, the Moon calculation, the Doppler and the spreading of this
    // tick all use the same band.
    const std::int32_t band = gBand;

    // Station labels and the DX details.
    showElidedText(DxState(), gDXState);
    showElidedText(DXname(), gDXfirstname);
    showElidedText(DXStatinfotext(), gDXinfo);
    showText(Bandtext(), qx::numberToText(band) + QStringLiteral("MHz Doppler"));
    showElidedText(HomeLocator(), gHomeLocator);
    showElidedText(DXLocator(), gDxLocator);
    showElidedText(DXCallsign(), gDXCallsign);
    showDXDetails();

    // The whole-second UTC instant the tick works on.
    const QDateTime now = qx::UtcClock::now();
    // Whole seconds since the epoch, for the echo sample and the tracking schedule; the date and
    // time parts below come from the same reading.
    const std::int64_t utcSecond = now.toSecsSinceEpoch();
    const QDate date = now.date();
    const QTime clock = now.time();
    const int minute = clock.minute();
    const int second = clock.second();
    showText(DateText(), moontrack::dateText(date));
    showText(Homelattext(), twoDecimalsText(gHomeLatitude));
    showText(HomeLonText(), twoDecimalsText(gHomeLongitude));
    showText(DXLatText(), twoDecimalsText(gDXLatitude));
    showText(DXLonText(), twoDecimalsText(gDXLongitude));
    const QString time = moontrack::timeText(clock);

    // Libration for the spreading, unless a sked calculation owns the switch.
    if (SpreadingCheckbox()->isChecked() && !gPauseRealtimeSpread) {
        // This file only ever sets the flag to true; UpdateEchoSpreading reads it again at the end
        // of the tick to decide whether to measure.
        ObjectPosition::gLibCalc = true;
    }
    MoonClass moon = ObjectPosition::MoonCalc(date.day(), date.month(), date.year(), clock.hour(), minute, second,
                                              gHomeLatitude, gHomeLongitude, gDXLatitude, gDXLongitude, band);
    // Taken before the elevations are rounded.
    const moontrack::EchoSample sample =
        moontrack::echoSample(moon, utcSecond, gHomeLatitude, gHomeLongitude, gDXLatitude, gDXLongitude);
    UpdateEchoDoppler(sample, band);

    // Note the argument order: year, month, day here, while MoonCalc above takes day, month, year.
    const SunClass sun = ObjectPosition::SunRADEC(date.year(), date.month(), date.day(), clock.hour(), minute, second);
    const bool newMoon = ObjectPosition::NewMoonCheck(moon.RAradians, sun.SunRARadians, gBeamwidth);
    showPhase(moon, newMoon);

    showText(GHAtext(), qx::formatNumber(ObjectPosition::Round2(moon.GHA), QStringLiteral("#.0\\°")));
    showText(DecText(), qx::formatNumber(ObjectPosition::Round2(moon.MoonDecDegrees), QStringLiteral("+#.0\\°")));
    showText(GHAtopotext(), qx::formatNumber(ObjectPosition::Round2(moon.MoonGHAtopocentric), QStringLiteral("#.00\\°")));
    showText(DecTopoText(), qx::formatNumber(ObjectPosition::Round2(moon.MoonDecTopocentric), QStringLiteral("+#.00\\°")));
    showText(LHAtopotext(), qx::formatNumber(ObjectPosition::Round2(moon.MoonLHAtopocentric), QStringLiteral("#.00\\°")));
    // The range is rounded to a whole number with std::round before formatting.
    showText(RangeText(), qx::formatNumber(std::round(moon.Range), QStringLiteral("#\\ \\K\\m")));

    // Home azimuth and elevation, every tick, grey below the horizon.
    const moontrack::AzElReadout shown = moontrack::azElReadout(moon.AzHome, moon.ElHome);
    const QString& az = shown.azimuthText;
    const QString& el = shown.elevationText;
    UTCresult()->setText(time);
    showText(AzResult(), az, shown.colour());
    showText(ElResult(), el, shown.colour());

    showText(AzDXtext(), qx::formatNumber(ObjectPosition::Round2(moon.AzDX), QStringLiteral("###.00\\°")));
    showText(ELDXtext(), qx::formatNumber(ObjectPosition::Round2(moon.ELDX), QStringLiteral("+##.00\\°")));
    showText(Agetext(), newMoon ? QStringLiteral("New Moon!") : QString());
    // Truncated to whole days: 3.8 days since perigee becomes 3.
    showText(per(), qx::numberToText(std::floor(moon.DaysSincePerigee)));
    showText(Temp(), qx::formatNumber(moon.SkyTemp, QStringLiteral("#\\°\\K")));
    showText(dBLosstext(), qx::formatNumber(moon.dBPathLoss, QStringLiteral("(#.00\\d\\B)")));

    // The bar follows the unrounded loss, redrawn when the rounded one changes.
    if (const std::optional<std::int32_t> length = moontrack::lossBarUpdate(oldvalue, moon.dBPathLoss)) {
        Lossometer()->update(*length);
    }
    showText(DGRtext(), qx::formatNumber(ObjectPosition::Round2(moon.DGR), QStringLiteral("#.00\\d\\B")));

    // MNR: the colour from the unrounded value, the text rounded.
    const QColor mnr = moontrack::mnrColour(qx::numberToText(moon.MNRdB));
    // Compared first, so the label is restyled only on the ticks where the colour actually
    // changes.
    if (qx::textColour(MNRdBtext()) != mnr) {
        qx::setTextColour(MNRdBtext(), mnr);
    }
    showText(MNRdBtext(), qx::formatNumber(moon.MNRdB, QStringLiteral("#\\d\\B")));
    showText(TotalPoltext(), qx::formatNumber(moon.TotalPol, QStringLiteral("+#\\°")));
    showPolarisation(moon);

    // The status passed here is the one the previous tick's sequencer wrote, since Sequence runs
    // after this call.
    if (!moontrack::sendMoonTrackingLines(schedule_, utcSecond, StatusField()->text(), time, az, el, this)) {
        return;  // closed under a failure report
    }
    Sequence(minute, second);
    UpdateEchoSpreading(sample, band);
}

// Returns at once when the phase is 0 or equals gPhase; gPhase is updated only after a successful
// draw, so a redraw happens once per phase change.
void RealtimeWin::showPhase(const MoonClass& moon, bool newMoon)
{
    const int phase = moontrack::phaseNumber(moon.MoonAge, newMoon);
    if (phase == 0 || phase == gPhase) {
        return;
    }
    const QImage* item = kPhasePictures[phase - 1]();
    if (item == nullptr) {
        // Resources missing or damaged: nothing shows, and the next tick tries again.
        MoonPhase()->setPicture(QImage());
        return;
    }
    QImage picture(kPhasePictureSize, kPhasePictureSize, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.drawImage(0, 0, *item);  // white is already transparent in the item
    }
    MoonPhase()->setPicture(picture);
    gPhase = phase;
}

// The mode comes from the radio buttons, Degrees when neither H nor V is checked; only Degrees
// lets the user type in the RX field, otherwise the field is overwritten with the mode's text.
void RealtimeWin::showPolarisation(const MoonClass& moon)
{
    using moontrack::RxPolarisation;
    RxPolarisation mode = RxPolarisation::Degrees;
    if (HButton()->isChecked()) {
        mode = RxPolarisation::Horizontal;
    } else if (VButton()->isChecked()) {
        mode = RxPolarisation::Vertical;
    }
    QLineEdit* field = RXPolfield();
    const bool typed = mode == RxPolarisation::Degrees;
    field->setEnabled(typed);
    // Written only when different, so the field is not reset on every tick.
    if (!typed && field->text() != moontrack::rxPolarisationText(mode)) {
        field->setText(moontrack::rxPolarisationText(mode));
    }
    showText(TXPoltext(), moontrack::txPolarisationText(mode, moon.TotalPol, field->text()));
    // Reads TXPoltext back, so it must follow the line above.
    showText(TX(), moontrack::txPolarisationLetter(TXPoltext()->text()));
}

void RealtimeWin::Sequence(int minute, int second)
{
    moontrack::showSequence(Periodtext(), Stationtext(), StatusField(), minute, second);
}

// Each label changes only when the meter returns a value for it; otherwise it keeps its previous
// text.
void RealtimeWin::UpdateEchoDoppler(const moontrack::EchoSample& sample, std::int32_t band)
{
    const moontrack::EchoMeter::Doppler doppler = echoMeter_.measureDoppler(sample, band);
    if (doppler.homeHz) {
        showText(DopplerHometext(), moontrack::dopplerText(*doppler.homeHz));
    }
    if (doppler.dxHz) {
        showText(DopplerDX(), moontrack::dopplerText(*doppler.dxHz));
    }
}

// While a sked calculation pauses spreading, the meter is restarted on each tick. A measurement is
// taken only with gLibCalc set and no pause, and it is shown only with the box ticked. A ticked
// box with no value keeps the old text; an unticked box blanks it.
void RealtimeWin::UpdateEchoSpreading(const moontrack::EchoSample& sample, std::int32_t band)
{
    using GlobalsModule::gPauseRealtimeSpread;
    if (gPauseRealtimeSpread) {
        echoMeter_.restartSpread();  // a sked calculation owns the libration switch
    }
    const bool ticked = SpreadingCheckbox()->isChecked();
    if (ObjectPosition::gLibCalc && !gPauseRealtimeSpread) {
        const std::optional<double> spread = echoMeter_.measureSpread(sample, band);
        if (spread && ticked) {
            showText(SpreadingText(), moontrack::spreadText(*spread, band));
        }
    }
    if (!ticked) {
        SpreadingText()->setText(QString());
    }
}
