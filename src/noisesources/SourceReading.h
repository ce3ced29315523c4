#pragma once
// Where a chosen source stands for the home station at one instant, as the
// Noise Source Track window shows it: the azimuth and elevation texts, the
// horizon test and, for a fixed or custom source, its map marker. No widget.
//
// Fixed sources are precessed from their 1950.0 positions to the instant
// (UTC taken as Terrestrial Time; the difference is far below what a beam
// notices) before they become azimuth and elevation; their markers stay
// where the table's constants put them. A custom position is used as given.

#include <QDateTime>
#include <QString>

#include <optional>

#include "MoonTrackReadouts.h"
#include "NoiseSourceLogic.h"
#include "NoiseSourceTable.h"
#include "SourcePrecession.h"

namespace noisesources {

// An accepted custom position.
struct CustomPosition {
    double raHours = 0.0;
    double decDegrees = 0.0;
};

// The azimuth and elevation as both Moon Track forms show the Moon's.
struct SourceReading : moontrack::AzElReadout {
    std::optional<MapPixel> marker;  // fixed and custom sources only
};

// The time text of a UTC instant: hour, minute and second with the mask
// "0#", joined by ":" (07:05:09).
QString timeText(const QDateTime& utc);

// The Julian Day of a UTC instant (AstroDate::SetD of its date and time).
double julianDay(const QDateTime& utc);

// A fixed source's position of the equinox 1950.0 carried to the instant.
EquatorialRadians precessedPosition(const NoiseSource& source, const QDateTime& utc);

// The reading of a source for a UTC instant (whole seconds) and a home
// station (degrees, North and West positive).
SourceReading readSource(const NoiseSource& source, const QDateTime& utc, double homeLatitude,
                         double homeLongitude, const CustomPosition& custom);

}  // namespace noisesources
