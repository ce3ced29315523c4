/*
 * Holds the widget-free rules behind the large Moon Track window's read-outs. Each function is
 * pure, except lossBarUpdate, which keeps its memory in a double the caller owns. The phase table,
 * the MNR thresholds and the pixel scale are file-local constants. The azimuth and elevation
 * read-out uses the same two-decimal rounding for its texts and its below-horizon colour.
 */
#include "MoonTrackReadouts.h"

#include <QLocale>

#include <cmath>

#include "Format.h"
#include "IntegerConversion.h"
#include "ObjectPosition.h"

namespace moontrack {

namespace {

// One phase picture's age range in days, with the lower bound included and the upper excluded.
struct PhaseRow {
    int number;
    double fromDays;  // included
    double toDays;    // excluded
};

// Phases 2 to 8; phase 1 takes the rest of the lunation.
constexpr PhaseRow kPhaseRows[] = {
    {2, 2.0, 5.7},   {3, 5.7, 9.4},   {4, 9.4, 13.1}, {5, 13.1, 16.8},
    {6, 16.8, 20.5}, {7, 20.5, 24.2}, {8, 24.2, 28.0},
};
// Ages below this bound or at and above kWaningToDays go to phase 1 before the table is searched.
constexpr double kWaxingFromDays = 2.0;
constexpr double kWaningToDays = 28.0;

constexpr double kMnrRedDb = 6.0;
constexpr double kMnrMagentaDb = 3.0;
const QColor kMnrRed(255, 0, 0);
const QColor kMnrMagenta(255, 0, 255);
const QColor kMnrGreen(0, 153, 0);

constexpr double kPixelsPerDb = 45.0;

}  // namespace

int phaseNumber(double moonAgeDays, bool newMoon)
{
    // A NaN age fails both comparisons and every row test below, so it falls through to 0. An age
    // of 13.1 matches row 5, because lower bounds are included.
    if (newMoon || moonAgeDays < kWaxingFromDays || moonAgeDays >= kWaningToDays) {
        return 1;
    }
    for (const PhaseRow& row : kPhaseRows) {
        if (moonAgeDays >= row.fromDays && moonAgeDays < row.toDays) {
            return row.number;
        }
    }
    return 0;  // not a number
}

QColor mnrColour(const QString& mnrText)
{
    const double v = qx::readNumber(mnrText);
    // For example, 6.0 gives red, 5.99 gives magenta and 2.9 gives green.
    if (v >= kMnrRedDb) {
        return kMnrRed;
    }
    if (v >= kMnrMagentaDb) {
        return kMnrMagenta;
    }
    return kMnrGreen;
}

QString rxPolarisationText(RxPolarisation mode)
{
    switch (mode) {
    case RxPolarisation::Horizontal:
        return QStringLiteral("0");
    case RxPolarisation::Vertical:
        return QStringLiteral("90");
    case RxPolarisation::Degrees:
        break;
    }
    return QString();
}

QString txPolarisationText(RxPolarisation mode, double totalPolDeg, const QString& rxFieldText)
{
    // The H and V modes read their fixed text through the same reader as the typed field. With H
    // and an offset of 30 degrees, 2 × 30 − 0 gives "60".
    const double rx = mode == RxPolarisation::Degrees ? qx::readNumber(rxFieldText)
                                                      : qx::readNumber(rxPolarisationText(mode));
    return qx::numberToText(2.0 * totalPolDeg - rx);
}

QString txPolarisationLetter(const QString& txAngleText)
{
    // The absolute value makes -100 and 100 both read as V.
    const double a = std::abs(qx::readNumber(txAngleText));
    const bool vertical = (a > 45.0 && a < 135.0) || (a > 225.0 && a < 315.0);
    return vertical ? QStringLiteral("V") : QStringLiteral("H");
}

QString timeText(const QTime& time)
{
    const QString twoDigits = QStringLiteral("0#");
    return qx::formatNumber(time.hour(), twoDigits) + QLatin1Char(':') + qx::formatNumber(time.minute(), twoDigits)
           + QLatin1Char(':') + qx::formatNumber(time.second(), twoDigits);
}

QString dateText(const QDate& date)
{
    // The C locale keeps the English day and month names whatever the system locale is.
    return QLocale::c().toString(date, QStringLiteral("ddd, d MMM yyyy"));
}

std::int32_t lossBarLength(double pathLossDb)
{
    // At 45 pixels per dB, a loss of 1 dB gives 45 pixels.
    return qx::toInt32(pathLossDb * kPixelsPerDb);
}

std::optional<std::int32_t> lossBarUpdate(double& oldvalue, double pathLossDb)
{
    // On the first call with oldvalue 0, a loss of 0.004 rounds to 0, so no bar length is
    // returned.
    const double rounded = ObjectPosition::Round2(pathLossDb);
    const bool changed = rounded != oldvalue;
    oldvalue = rounded;
    if (!changed) {
        return std::nullopt;
    }
    return lossBarLength(pathLossDb);
}

bool moonBelowHorizon(double elevationDeg)
{
    // Rounding before the test keeps the grey colour in step with the two-decimal elevation text.
    return ObjectPosition::Round2(elevationDeg) < 0.0;
}

QColor AzElReadout::colour() const
{
    // Grey while below the horizon, navy otherwise.
    return belowHorizon ? QColor(128, 128, 128) : QColor(0, 0, 128);
}

AzElReadout azElReadout(double azimuthDeg, double elevationDeg)
{
    AzElReadout shown;
    shown.azimuthDeg = ObjectPosition::Round2(azimuthDeg);
    shown.elevationDeg = ObjectPosition::Round2(elevationDeg);
    shown.azimuthText = qx::formatNumber(shown.azimuthDeg, QStringLiteral("###.00\\°"));
    shown.elevationText = qx::formatNumber(shown.elevationDeg, QStringLiteral("+##.00\\°"));
    shown.belowHorizon = moonBelowHorizon(elevationDeg);
    return shown;
}

}  // namespace moontrack
