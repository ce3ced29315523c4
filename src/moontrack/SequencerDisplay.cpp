/*
 * Fills SequencerInputs from the clock and GlobalsModule, hands sequence() the three labels'
 * current texts, and applies the returned SequencerStep; the beeps, colour and status text are
 * applied only when statusChanged is set.
 */
#include "SequencerDisplay.h"

#include <QLabel>

#include "GlobalsModule.h"
#include "PeriodSequencer.h"
#include "Sound.h"
#include "TextColour.h"

namespace moontrack {

void showSequence(QLabel* periodText, QLabel* stationText, QLabel* statusField, std::int32_t minute,
                  std::int32_t second)
{
    SequencerInputs inputs;
    inputs.minute = minute;
    inputs.second = second;
    inputs.periodCode = GlobalsModule::gPeriod;
    inputs.station = GlobalsModule::gStation;
    inputs.audio = GlobalsModule::gAudio;
    // The current texts let sequence() report which labels actually need writing.
    const SequencerStep step =
        sequence(inputs, SequencerLabels{periodText->text(), stationText->text(), statusField->text()});
    if (step.writePeriod) {
        periodText->setText(step.periodText);
    }
    if (step.writeStation) {
        stationText->setText(step.stationText);
    }
    if (step.statusChanged) {
        // Queued one after another by the sound itself: no pause of our own.
        for (int i = 0; i < step.beeps; ++i) {
            qx::Sound::beep();
        }
        qx::setTextColour(statusField, step.statusColour);
        statusField->setText(step.statusText);
    }
}

}  // namespace moontrack
