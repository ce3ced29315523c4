/*
 * Trims a dropped call sign and, when the station list has it, copies that entry into the DX
 * globals.
 */
#include "DroppedCallsign.h"

#include "GlobalsModule.h"
#include "LocatorUtil.h"
#include "Sound.h"
#include "StationLookup.h"

namespace moontrack {

QString rightTrimmed(const QString& text)
{
    qsizetype end = text.size();
    // Stops at index 0, so all-blank text becomes empty; isSpace also counts tabs and line breaks.
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    return text.left(end);
}

bool takeDroppedCallsign(const QString& droppedText)
{
    using namespace GlobalsModule;
    const QString text = rightTrimmed(droppedText);
    const std::int32_t i = FindCallsign(text);
    // Index 0 is treated like a negative result, so only a positive index names a station.
    if (i <= 0) {
        qx::Sound::beep();
        return false;
    }
    // The stored call sign is upper-cased even though the lookup ignored case.
    gDXCallsign = text.toUpper();
    gDXLatitude = glatitude.value(i);
    gDXLongitude = glongitude.value(i);
    gDxLocator = LocatorUtil::WWLocator(gDXLatitude, gDXLongitude);
    gDXinfo = gStationInfo.value(i);
    gDXEME = gEMEflag.value(i) ? QStringLiteral("EME") : QString();
    gDXState = gState.value(i);
    gDXfirstname = gFirstName.value(i);
    gDXUpdate = gUpdate.value(i);
    gDXemail = gEmail.value(i);
    return true;
}

}  // namespace moontrack
