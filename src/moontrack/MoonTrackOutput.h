#pragma once
// The tracking-output step of both Moon Track forms' ticks: the two gates
// (track only during TX while the status the previous tick left reads "RX";
// the Noise Source Track window open, its Window-menu item checked), the
// sockets' connection flags, and the lines the shared schedule answers, each
// one ObjectPosition::TrackFileWrite(time, azimuth, elevation, "Moon") with
// the texts the window shows in that tick.

#include <QString>

#include <cstdint>

#include "TrackingSchedule.h"

class QObject;

namespace moontrack {

// Runs the step for one tick at UTC second count utcSecond. False when
// `window` was deleted while a line was written (a failure report closed
// it): the caller then stops its tick.
bool sendMoonTrackingLines(TrackingSchedule& schedule, std::int64_t utcSecond, const QString& statusText,
                           const QString& time, const QString& azimuth, const QString& elevation,
                           const QObject* window);

}  // namespace moontrack
