#pragma once
// The TX/RX period sequencer of both Moon Track forms, without widgets.
//
// The hour is cut into periods of 1, 2 or 2.5 minutes (period codes 1, 2 and
// 25); each period belongs to the East or the West side, from the UTC minute
// and second alone. A station on the "EAST" side (letter case ignored)
// transmits in East periods, any other station in West periods. Any other
// period code gives no side: an EAST station then receives, any other
// station transmits, all the time.
//
//   1 minute:    East in even minutes, West in odd ones.
//   2 minutes:   East in minutes 0-1, 4-5, ... 56-57; West in 2-3, ... 58-59.
//   2.5 minutes: the table kTwoAndAHalfMinuteSlots; West holds 7.5 to 12.5
//                and East 57.5 to 2.5 of the next hour, five minutes each.
//
// The window's three labels are the sequencer's only memory: sequence()
// compares what they show with what is due and says what to write. A label
// is written only when its text differs; the status colour and the beeps go
// only with a change of status (two beeps to TX, one to RX, audio alerts on).
// Example: period 25, station "EAST": 12:09:59 RX, 12:10:00 RX (no change),
// 12:12:30 TX with two beeps.

#include <QColor>
#include <QString>

#include <cstdint>

namespace moontrack {

enum class PeriodSide { None, East, West };
enum class TxRx { TX, RX };

struct PeriodSlot {
    double fromMinute;  // included
    double toMinute;    // excluded
    PeriodSide side;
};

// The 2.5-minute periods of every hour, in minutes into the hour.
inline constexpr PeriodSlot kTwoAndAHalfMinuteSlots[] = {
    {0.0, 2.5, PeriodSide::East},   {2.5, 5.0, PeriodSide::West},   {5.0, 7.5, PeriodSide::East},
    {7.5, 10.0, PeriodSide::West},  {10.0, 12.5, PeriodSide::West}, {12.5, 15.0, PeriodSide::East},
    {15.0, 17.5, PeriodSide::West}, {17.5, 20.0, PeriodSide::East}, {20.0, 22.5, PeriodSide::West},
    {22.5, 25.0, PeriodSide::East},  // 10
    {25.0, 27.5, PeriodSide::West}, {27.5, 30.0, PeriodSide::East}, {30.0, 32.5, PeriodSide::West},
    {32.5, 35.0, PeriodSide::East}, {35.0, 37.5, PeriodSide::West}, {37.5, 40.0, PeriodSide::East},
    {40.0, 42.5, PeriodSide::West}, {42.5, 45.0, PeriodSide::East}, {45.0, 47.5, PeriodSide::West},
    {47.5, 50.0, PeriodSide::East},  // 20
    {50.0, 52.5, PeriodSide::West}, {52.5, 55.0, PeriodSide::East}, {55.0, 57.5, PeriodSide::West},
    {57.5, 60.0, PeriodSide::East},
};
static_assert(sizeof(kTwoAndAHalfMinuteSlots) / sizeof(PeriodSlot) == 24, "24 periods of 2.5 minutes an hour");

inline constexpr std::int32_t kPeriodOneMinute = 1;
inline constexpr std::int32_t kPeriodTwoMinutes = 2;
inline constexpr std::int32_t kPeriodTwoAndAHalfMinutes = 25;

// Status colours: TX red, RX green.
inline const QColor kTxColour{255, 0, 0};
inline const QColor kRxColour{0, 255, 0};

// The side of the period holding UTC minute:second under a period code.
// Minute and second outside 0..59 are taken modulo the hour.
PeriodSide periodSide(std::int32_t periodCode, std::int32_t minute, std::int32_t second);

// "1 Min", "2 Mins", "2.5 Mins"; empty for any other code.
QString periodName(std::int32_t periodCode);

// True when the station text is "EAST", letter case ignored.
bool isEastStation(const QString& station);

// TX or RX for a station side text at minute:second.
TxRx stationStatus(std::int32_t periodCode, const QString& station, std::int32_t minute, std::int32_t second);

// "TX" or "RX".
QString statusText(TxRx status);

// What one call of the sequencer writes, given what the labels show now.
struct SequencerStep {
    bool writePeriod = false;   // Periodtext := periodText
    QString periodText;
    bool writeStation = false;  // Stationtext := stationText
    QString stationText;
    bool statusChanged = false;  // in this order: beeps, colour, then StatusField := statusText
    QString statusText;
    QColor statusColour;
    int beeps = 0;  // 2 to TX, 1 to RX, 0 with audio off or no change
};

struct SequencerInputs {
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t periodCode = 0;  // gPeriod
    QString station;              // gStation
    bool audio = false;           // gAudio
};

// The shown texts of Periodtext, Stationtext and StatusField.
struct SequencerLabels {
    QString period;
    QString station;
    QString status;
};

SequencerStep sequence(const SequencerInputs& inputs, const SequencerLabels& shown);

}  // namespace moontrack
