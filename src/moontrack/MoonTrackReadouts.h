#pragma once
// The read-out rules of the large Moon Track window that need no widget:
// which Moon-phase picture shows, the MNR colour, the advised TX
// polarisation and its letter, the date text and the path-loss bar length.
//
// Phase pictures by the Moon's age in days (first matching row):
//   1 new moon        age < 2, age >= 28, or the Sun within the beam
//   2 waxing crescent 2 .. 5.7      3 first quarter   5.7 .. 9.4
//   4 waxing gibbous  9.4 .. 13.1   5 full moon       13.1 .. 16.8
//   6 waning gibbous  16.8 .. 20.5  7 last quarter    20.5 .. 24.2
//   8 waning crescent 24.2 .. 28    (each from included, to excluded)
// An age that is not a number, without the new-moon flag, matches no row (0).
//
// MNR colour from the value its default text reads back as: 6 dB or more
// red, 3 dB or more magenta, below green (so 2.9 dB shows "3dB" in green).
//
// TX polarisation: twice the spatial offset, less the receive angle (0 for
// H, 90 for V, the typed angle for "Degrees"). Its letter from a = |angle|:
// "V" for 45 < a < 135 or 225 < a < 315, else "H" (bounds give "H";
// angles of 360 or more are taken as they are).
//
// Example (2000-01-01 12:00 UTC, 40 N 75 W to 52 N 5 E, 144 MHz): offset
// -50 degrees, receive H: TX "-100", letter "V"; path loss 2.1088 dB gives a
// bar of 94 pixels (94.9, truncated).

#include <QColor>
#include <QDate>
#include <QTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace moontrack {

// 1 to 8, or 0 when no row matches.
int phaseNumber(double moonAgeDays, bool newMoon);

// Red, magenta or green for the MNR text as the label shows it by Str.
QColor mnrColour(const QString& mnrText);

enum class RxPolarisation { Horizontal, Vertical, Degrees };

// The receive angle each mode puts in the field ("0", "90"); empty for Degrees.
QString rxPolarisationText(RxPolarisation mode);

// The advised TX angle as Str writes it; rxFieldText is read in the Degrees
// mode only ("", "abc" and "-" read as 0).
QString txPolarisationText(RxPolarisation mode, double totalPolDeg, const QString& rxFieldText);

// "V" or "H" for the TX angle text as it stands.
QString txPolarisationLetter(const QString& txAngleText);

// The time of a tick, hour, minute and second with the mask "0#" each,
// joined by ":" ("07:05:09"), as both Moon Track forms show and send it.
QString timeText(const QTime& time);

// The UTC date in one fixed short form, C locale: "Sat, 1 Jan 2000".
QString dateText(const QDate& date);

// The path-loss bar length: 45 pixels a dB of the unrounded loss.
std::int32_t lossBarLength(double pathLossDb);

// The bar's new length when the loss to two decimals differs from
// `oldvalue` (the rounded loss the bar last showed, 0 at first); nothing
// otherwise. `oldvalue` takes the rounded loss at every call. So 0.7471 dB
// gives 33 pixels (of 33.62) and a following 0.7479 dB, also 0.75, nothing.
std::optional<std::int32_t> lossBarUpdate(double& oldvalue, double pathLossDb);

// True when the home elevation, rounded to two decimals, is below 0: the
// azimuth and elevation read-outs then turn grey (-0.005 rounds to 0: up).
bool moonBelowHorizon(double elevationDeg);

// The azimuth and elevation read-out of the tracked object (the Moon on both
// Moon Track forms, the chosen source on the Noise Source Track window):
// both rounded to two decimals and shown with the masks "###.00\°" and
// "+##.00\°", in navy, or grey while below the horizon (moonBelowHorizon).
struct AzElReadout {
    double azimuthDeg = 0.0;    // rounded to two decimals
    double elevationDeg = 0.0;  // rounded to two decimals
    QString azimuthText;
    QString elevationText;
    bool belowHorizon = false;

    QColor colour() const;
};
AzElReadout azElReadout(double azimuthDeg, double elevationDeg);

}  // namespace moontrack
