/*
 * Runs one tick of the Moon tracking output. It builds a single gate from the TX-only rule and the
 * checked noise-source menu item, then passes that gate to the shared schedule's tick. The tick
 * also gets the tracking interval and the two sockets' send-now flags. Each line the schedule
 * answers is written to the track file.
 */
#include "MoonTrackOutput.h"

#include <QPointer>

#include "GlobalsModule.h"
#include "Menu.h"
#include "MyIPCSocket.h"
#include "TrackingOutput.h"

namespace moontrack {

bool sendMoonTrackingLines(TrackingSchedule& schedule, std::int64_t utcSecond, const QString& statusText,
                           const QString& time, const QString& azimuth, const QString& elevation,
                           const QObject* window)
{
    using namespace GlobalsModule;
    // This gate applies only while the global setting is on and the status label reads "RX" in any
    // letter case.
    const bool txOnlyGate =
        gTrackOnlyDuringTXPeriods && statusText.compare(QLatin1String("RX"), Qt::CaseInsensitive) == 0;
    const bool noiseSourcesGate = Menu::instance().itemNamed(QStringLiteral("WindowNoiseSources")).isChecked();
    // A socket that does not exist passes a null flag pointer.
    const TrackingSchedule::Lines lines =
        schedule.tick(utcSecond, gTrackingInterval, txOnlyGate || noiseSourcesGate,
                      Sock1 != nullptr ? &Sock1->gSendIPCDataNow : nullptr,
                      Sock2 != nullptr ? &Sock2->gSendIPCDataNow : nullptr);
    // QPointer becomes null when the window is destroyed, so a write that closes the window ends
    // the loop.
    const QPointer<const QObject> alive(window);
    for (int i = 0; i < lines.count(); ++i) {
        ObjectPosition::TrackFileWrite(time, azimuth, elevation, QStringLiteral("Moon"));
        if (alive.isNull()) {
            return false;
        }
    }
    return true;
}

}  // namespace moontrack
