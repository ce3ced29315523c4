/*
 * Works out TX and RX periods from the UTC minute and second with no stored state. periodSide
 * folds the time into the hour and picks East or West by period code. stationStatus turns that
 * side into TX or RX for the station. sequence compares each label's current text with what is
 * due, and fills a step that writes only the labels that differ.
 */
#include "PeriodSequencer.h"

namespace moontrack {

namespace {

// Minute and second folded into the hour, as whole seconds 0..3599.
std::int64_t secondOfHour(std::int32_t minute, std::int32_t second)
{
    // In 64-bit arithmetic, minute 61 and second 5 give 3665, which folds to 65.
    const std::int64_t total = std::int64_t(minute) * 60 + second;
    // In C++ the remainder of a negative total is negative: minute −1 gives −60, which is raised
    // to 3540.
    const std::int64_t r = total % 3600;
    return r < 0 ? r + 3600 : r;
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

PeriodSide periodSide(std::int32_t periodCode, std::int32_t minute, std::int32_t second)
{
    const std::int64_t s = secondOfHour(minute, second);
    const std::int64_t wholeMinute = s / 60;
    switch (periodCode) {
    case kPeriodOneMinute:
        // For example, minute 12 is even and gives East, while minute 13 gives West.
        return wholeMinute % 2 == 0 ? PeriodSide::East : PeriodSide::West;
    case kPeriodTwoMinutes:
        // Pairs of minutes alternate: 2 and 3 give pair 1, which is West.
        return (wholeMinute / 2) % 2 == 0 ? PeriodSide::East : PeriodSide::West;
    case kPeriodTwoAndAHalfMinutes: {
        // Fractional minutes: 12:30 gives 12.5, which falls in the East slot from 12.5 to 15.
        // 10:00 gives 10.0, which is West.
        const double t = double(wholeMinute) + double(s % 60) / 60.0;  // minutes into the hour
        for (const PeriodSlot& slot : kTwoAndAHalfMinuteSlots) {
            if (slot.fromMinute <= t && t < slot.toMinute) {
                return slot.side;
            }
        }
        return PeriodSide::None;  // not reached: the slots cover the hour
    }
    default:
        return PeriodSide::None;
    }
}

QString periodName(std::int32_t periodCode)
{
    switch (periodCode) {
    case kPeriodOneMinute:
        return QStringLiteral("1 Min");
    case kPeriodTwoMinutes:
        return QStringLiteral("2 Mins");
    case kPeriodTwoAndAHalfMinutes:
        return QStringLiteral("2.5 Mins");
    default:
        return QString();
    }
}

bool isEastStation(const QString& station)
{
    return sameText(station, QStringLiteral("EAST"));
}

TxRx stationStatus(std::int32_t periodCode, const QString& station, std::int32_t minute, std::int32_t second)
{
    const PeriodSide side = periodSide(periodCode, minute, second);
    // With side None, an EAST station always receives and any other station always transmits.
    if (isEastStation(station)) {
        return side == PeriodSide::East ? TxRx::TX : TxRx::RX;
    }
    return side == PeriodSide::East ? TxRx::RX : TxRx::TX;
}

QString statusText(TxRx status)
{
    return status == TxRx::TX ? QStringLiteral("TX") : QStringLiteral("RX");
}

SequencerStep sequence(const SequencerInputs& inputs, const SequencerLabels& shown)
{
    SequencerStep step;
    const QString name = periodName(inputs.periodCode);
    // An unknown period code has an empty name and never overwrites the period label.
    if (!name.isEmpty() && !sameText(shown.period, name)) {
        step.writePeriod = true;
        step.periodText = name;
    }
    // Any station text other than EAST is shown as WEST.
    const QString station = isEastStation(inputs.station) ? QStringLiteral("EAST") : QStringLiteral("WEST");
    if (!sameText(shown.station, station)) {
        step.writeStation = true;
        step.stationText = station;
    }
    const TxRx status = stationStatus(inputs.periodCode, inputs.station, inputs.minute, inputs.second);
    const QString text = statusText(status);
    // The comparison ignores letter case, so a label already showing "tx" counts as no change.
    if (!sameText(shown.status, text)) {
        step.statusChanged = true;
        step.statusText = text;
        step.statusColour = status == TxRx::TX ? kTxColour : kRxColour;
        // Beeps are set only when the status changes and audio is on.
        if (inputs.audio) {
            step.beeps = status == TxRx::TX ? 2 : 1;
        }
    }
    return step;
}

}  // namespace moontrack
