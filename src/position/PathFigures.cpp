// Figures of the Earth-Moon-Earth path: sky temperature behind the Moon,
// receiver temperature, degradation and path loss, polarisation angle and
// offset, and the loss caused by the offset (MNR).

#include <cmath>
#include <cstdint>

#include "EngineConstants.h"
#include "IntegerConversion.h"
#include "ObjectPosition.h"
#include "PhysicalConstants.h"

namespace ObjectPosition {

using namespace detail;

namespace {

// Sky temperature behind the Moon along right ascension, one row per half
// hour from 0.0 h to 24.5 h (row 49 is 0 h again, row 50 repeats 0.5 h), at
// 144 and 432 MHz, kelvin as stored; scaled by 0.87 and 0.83 before use.
struct SkyTemperatureRow {
    double raHours;
    double t144K;
    double t432K;
};

constexpr SkyTemperatureRow kSkyTemperature[] = {
    {0.0, 275, 24.0}, {0.5, 300, 24.5}, {1.0, 320, 25.0}, {1.5, 340, 25.5}, {2.0, 350, 27.0},
    {2.5, 400, 29.0}, {3.0, 425, 30.0}, {3.5, 400, 28.0}, {4.0, 425, 30.5}, {4.5, 460, 34.5},
    // 5.0 h
    {5.0, 500, 37.5}, {5.5, 575, 45.0}, {6.0, 575, 44.5}, {6.5, 475, 37.5}, {7.0, 425, 32.0},
    {7.5, 350, 25.5}, {8.0, 260, 19.5}, {8.5, 230, 17.5}, {9.0, 200, 15.0}, {9.5, 210, 15.5},
    // 10.0 h
    {10.0, 215, 16.5}, {10.5, 225, 17.5}, {11.0, 235, 18.0}, {11.5, 245, 19.0}, {12.0, 300, 22.5},
    {12.5, 360, 27.5}, {13.0, 360, 27.5}, {13.5, 350, 25.0}, {14.0, 375, 27.0}, {14.5, 415, 30.0},
    // 15.0 h
    {15.0, 450, 32.5}, {15.5, 480, 35.0}, {16.0, 550, 39.0}, {16.5, 700, 45.0}, {17.0, 1000, 55.0},
    {17.5, 1850, 110.0}, {18.0, 3800, 180.0}, {18.5, 2400, 160.0}, {19.0, 1000, 80.0}, {19.5, 600, 52.0},
    // 20.0 h
    {20.0, 425, 32.0}, {20.5, 375, 28.5}, {21.0, 375, 27.5}, {21.5, 375, 27.5}, {22.0, 340, 25.0},
    {22.5, 280, 22.0}, {23.0, 280, 22.5}, {23.5, 275, 23.0}, {24.0, 275, 23.5}, {24.5, 300, 24.5},
};
constexpr int kSkyTemperatureRows = 50;
static_assert(sizeof(kSkyTemperature) / sizeof(SkyTemperatureRow) == kSkyTemperatureRows,
              "50 rows of sky temperature");

constexpr double kScale144 = 0.87;
constexpr double kScale432 = 0.83;

// Loss in dB from a polarisation offset of 0..90 whole degrees:
// min(25, -20 log10 |cos 2 theta|), to a tenth of a dB.
constexpr double kMnrDb[] = {
    0.0, 0.0, 0.0, 0.0, 0.1, 0.1, 0.2, 0.3, 0.3, 0.4,              // 0
    0.5, 0.7, 0.8, 0.9, 1.1, 1.2, 1.4, 1.6, 1.8, 2.1,              // 10
    2.3, 2.6, 2.9, 3.2, 3.5, 3.8, 4.2, 4.6, 5.0, 5.5,              // 20
    6.0, 6.6, 7.2, 7.8, 8.5, 9.3, 10.2, 11.2, 12.3, 13.6,          // 30
    15.2, 17.1, 19.6, 23.1, 25.0, 25.0, 25.0, 23.1, 19.6, 17.1,    // 40
    15.2, 13.6, 12.3, 11.2, 10.2, 9.3, 8.5, 7.8, 7.2, 6.6,         // 50
    6.0, 5.5, 5.0, 4.6, 4.2, 3.8, 3.5, 3.2, 2.9, 2.6,              // 60
    2.3, 2.1, 1.8, 1.6, 1.4, 1.2, 1.1, 0.9, 0.8, 0.7,              // 70
    0.5, 0.4, 0.3, 0.3, 0.2, 0.1, 0.1, 0.0, 0.0, 0.0,              // 80
    0.0,                                                           // 90
};
static_assert(sizeof(kMnrDb) / sizeof(double) == 91, "MNR entries for 0..90 degrees");

}  // namespace

// Returns the sky temperature in kelvin (Int32, by the program's one
// conversion rule) for a right ascension in hours and a band in MHz: linear
// interpolation of the scaled 144 and 432 MHz curves, floored; fixed factors
// at 50 and 222 MHz, a power law (exponent 2.4) for other bands up to
// 1000 MHz, 3 K above. A band of 0 MHz or below gives 0 K.
std::int32_t MoonSkyTemp(double raHours, std::int32_t bandMHz)
{
    int k = kSkyTemperatureRows;  // 1-based row numbers as in the table
    for (int row = 2; row <= kSkyTemperatureRows - 1; ++row) {
        if (raHours < kSkyTemperature[row - 1].raHours) {
            k = row;
            break;
        }
    }
    const SkyTemperatureRow& lower = kSkyTemperature[k - 2];
    const SkyTemperatureRow& upper = kSkyTemperature[k - 1];
    const double lower144 = lower.t144K * kScale144;
    const double upper144 = upper.t144K * kScale144;
    const double lower432 = lower.t432K * kScale432;
    const double upper432 = upper.t432K * kScale432;
    const double v144 = std::floor((upper144 - lower144) / 0.5 * (raHours - lower.raHours) + lower144);
    const double v432 = std::floor((upper432 - lower432) / 0.5 * (raHours - lower.raHours) + lower432);

    const double f = static_cast<double>(bandMHz);
    double value;
    if (bandMHz == 50) {
        value = v144 * 12.7;
    } else if (bandMHz == 144) {
        value = v144;
    } else if (bandMHz == 222) {
        value = v144 * 0.35;
    } else if (bandMHz == 432) {
        value = v432;
    } else if (bandMHz <= 0) {
        value = 0.0;  // no power law for a band of 0 MHz or below
    } else if (bandMHz < 300) {
        value = v144 * std::pow(144.0 / f, 2.4);
    } else if (bandMHz <= 1000) {
        value = v432 * std::pow(432.0 / f, 2.4);
    } else {
        value = 3.0;
    }
    return qx::toInt32(value);
}

// Returns ln(x) / ln(10).
double CommonLog(double x)
{
    return std::log(x) / std::log(10.0);
}

// Returns the receiver temperature in kelvin assumed for a band in MHz:
// 100 K below 108, 60 K to 180, 40 K to 300, 30 K to 750, 20 K to 1000
// (included), 0 K above.
std::int32_t ReceiverTemperature(std::int32_t bandMHz)
{
    if (bandMHz < 108) {
        return 100;
    }
    if (bandMHz < 180) {
        return 60;
    }
    if (bandMHz < 300) {
        return 40;
    }
    if (bandMHz < 750) {
        return 30;
    }
    if (bandMHz <= 1000) {
        return 20;
    }
    return 0;
}

// Returns the degradation in dB: 40 log10(R / 356410 km), plus for bands up
// to 1000 MHz 10 log10((Trx + Tsky) / (Trx + Tref)), Tref the coldest sky of
// the band (fixed at 50, 144, 222 and 432 MHz, else 174 K (144 / f)^2.4).
// A band of 0 MHz or below has no reference sky and gets the path term only.
double dBDegradation(std::int32_t bandMHz, std::int32_t skyTempK, double rangeKm,
                     std::int32_t receiverTempK)
{
    const double pathLoss = 40.0 * CommonLog(rangeKm / qx::constants::kPerigeeReferenceKm);
    if (bandMHz > 1000 || bandMHz <= 0) {
        return pathLoss;
    }
    double referenceK;
    if (bandMHz == 50) {
        referenceK = 2210.0;
    } else if (bandMHz == 144) {
        referenceK = 174.0;
    } else if (bandMHz == 222) {
        referenceK = 61.0;
    } else if (bandMHz == 432) {
        referenceK = 12.45;
    } else {
        referenceK = 174.0 * std::pow(144.0 / static_cast<double>(bandMHz), 2.4);
    }
    const std::int64_t systemK = std::int64_t{receiverTempK} + skyTempK;
    const double skyTerm = 10.0 * CommonLog(static_cast<double>(systemK)
                                            / (static_cast<double>(receiverTempK) + referenceK));
    return pathLoss + skyTerm;
}

// Returns the station's polarisation angle in radians (-pi/2 to pi/2):
// atan((sin phi cos e - cos phi cos A sin e) / (cos phi sin A)). Where both
// numerator and denominator are 0 the angle is undefined and 0 is returned.
double Pol(double azimuthRad, double elevationRad, double latitudeRad)
{
    return detail::polarisationAngle(azimuthRad, elevationRad, std::sin(latitudeRad), std::cos(latitudeRad));
}

namespace detail {

// Pol from the sine and cosine of the latitude.
double polarisationAngle(double azimuthRad, double elevationRad, double sinLatitude, double cosLatitude)
{
    const double numerator = sinLatitude * std::cos(elevationRad)
                             - cosLatitude * std::cos(azimuthRad) * std::sin(elevationRad);
    const double denominator = cosLatitude * std::sin(azimuthRad);
    if (numerator == 0.0 && denominator == 0.0) {
        return 0.0;
    }
    return std::atan(numerator / denominator);
}

}  // namespace detail

// Returns the whole-degree offset in -90..90 for a difference d (degrees)
// of the two polarisation angles: |d| to the nearest degree, halves away
// from zero, with the sign of d; 90 or more in magnitude folds by 180.
double TotalPolFromDifference(double differenceDeg)
{
    double total = std::round(std::fabs(differenceDeg)) * static_cast<double>(SGN(differenceDeg));
    if (!(std::fabs(total) < 90.0)) {
        total = total - static_cast<double>(SGN(total) * 180);
    }
    return total;
}

// Returns the MNR table entry (dB) for |offset| in whole degrees (the
// program's conversion rule). The loss repeats every 90 degrees, so an
// offset beyond 90 reads the entry of its remainder.
double MNR(double offsetDeg)
{
    std::int32_t index = qx::toInt32(std::fabs(offsetDeg));
    if (index > 90) {
        index = index % 90;
    }
    return kMnrDb[index];
}

}  // namespace ObjectPosition
