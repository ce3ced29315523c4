#pragma once
// The TX/RX sequencer (PeriodSequencer.h) run on a Moon Track window's own
// three labels, with the settings of GlobalsModule (gPeriod, gStation,
// gAudio): each label is written only when its text changes; a change of
// status beeps (two to TX, one to RX, audio alerts on), then recolours the
// status, then writes it. Both Moon Track forms call it once per tick.

#include <cstdint>

class QLabel;

namespace moontrack {

void showSequence(QLabel* periodText, QLabel* stationText, QLabel* statusField, std::int32_t minute,
                  std::int32_t second);

}  // namespace moontrack
