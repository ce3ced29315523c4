#pragma once
// A call sign dropped as text on a Moon Track window becomes the DX station.
// No widget: both forms call it with the dropped text.
//
// The text is stripped of trailing white space only (leading blanks stay and
// so find nothing) and looked up in the station list, letter case ignored.
// Found: all ten DX fields of GlobalsModule take the station's entry, the
// call sign in upper case and the locator computed from the listed position
// (WWLocator, six characters). Not found: one beep, nothing changes.

#include <QString>

namespace moontrack {

// The dropped text without its trailing white space.
QString rightTrimmed(const QString& text);

// Makes the station named by the dropped text the DX station; true when
// found. Beeps once (qx::Sound::beep) when not found.
bool takeDroppedCallsign(const QString& droppedText);

}  // namespace moontrack
