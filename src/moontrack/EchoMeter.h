#pragma once
// Echo Doppler and echo spreading, measured between two samples of the Moon
// record, as rates per second. No widget: the Moon Track forms and the sked
// calculation call the same functions.
//
// A sample keeps its UTC second, the Moon's distance, the unrounded
// elevations at home and DX (radians), both stations' positions and the
// topocentric librations. Two samples are compared only when they lie
// 1 to 60 seconds apart with the same home and DX positions; otherwise there
// is no figure (the same second, a clock step back, a gap over a minute, a
// changed station), and a caller keeping a baseline simply takes the newer
// sample as its next baseline.
//
// With n the seconds between the samples, f the band in MHz (as a Double:
// no integer product can overflow), c = 299792458 m/s, and the path lengths
// s = ObjectPosition::SlantRange(range, 6378.135 km, elevation):
//   home echo (home-Moon-home):  D  = -2 f * (dsHome / n) / c * 1e6 Hz
//   DX signal heard at home:     Dx = D / 2 - f * (dsDX / n) / c * 1e6 Hz
//   spreading:  A = (dLonHome + dLonDX), B = (dLatHome + dLatDX), the
//   libration changes previous - current in degrees;
//   v = sqrt(A^2 + B^2) * pi/180 * 1737400 m / n;  S = 2 f 1e6 v / c Hz.
// ds in metres, current minus previous: a growing distance gives a negative
// shift. Example: 144 MHz and a home path 0.1 km longer after one second give
// -96.066 Hz ("-96Hz"); 432 MHz and 0.25 km shorter give +720.498 Hz ("+720Hz").
// Spreading needs librations from a Moon record made with libration on:
// a previous sample whose home libration latitude or longitude is exactly 0
// counts as taken without libration and gives no figure, and so does a
// home libration latitude unchanged since the previous sample.

#include <QString>

#include <cstdint>
#include <optional>

#include "MoonClass.h"

namespace moontrack {

struct EchoSample {
    std::int64_t utcSecond = 0;    // seconds since 1970-01-01 00:00:00 UTC
    double rangeKm = 0.0;          // MoonClass::Range
    double homeElevationRad = 0.0; // MoonClass::ElHome, unrounded, in radians
    double dxElevationRad = 0.0;   // MoonClass::ELDX, unrounded, in radians
    double homeLatitudeDeg = 0.0;  // the stations, North and West positive
    double homeLongitudeDeg = 0.0;
    double dxLatitudeDeg = 0.0;
    double dxLongitudeDeg = 0.0;
    double homeLibrationLatDeg = 0.0;  // topocentric librations, degrees
    double homeLibrationLonDeg = 0.0;
    double dxLibrationLatDeg = 0.0;
    double dxLibrationLonDeg = 0.0;
};

// The sample of a Moon record (before its elevations are rounded) taken at
// utcSecond for these stations.
EchoSample echoSample(const MoonClass& moon, std::int64_t utcSecond, double homeLatitudeDeg,
                      double homeLongitudeDeg, double dxLatitudeDeg, double dxLongitudeDeg);

// Seconds from previous to current when the two can be compared (1 to 60,
// same stations); 0 when they cannot.
std::int64_t comparableSeconds(const EchoSample& previous, const EchoSample& current);

// The figures of the header, in Hz; nothing when the samples cannot be compared.
std::optional<double> homeEchoDopplerHz(const EchoSample& previous, const EchoSample& current,
                                        std::int32_t bandMHz);
std::optional<double> dxDopplerHz(const EchoSample& previous, const EchoSample& current,
                                  std::int32_t bandMHz);
std::optional<double> echoSpreadHz(const EchoSample& previous, const EchoSample& current,
                                   std::int32_t bandMHz);

// The Doppler label text: whole hertz with a sign, "+#\H\z" ("-96Hz", "+0Hz").
QString dopplerText(double hertz);
// The spreading label text: "####.00\ \H\z" below 1296 MHz, else "####\ \H\z".
QString spreadText(double hertz, std::int32_t bandMHz);

// A window's running measurement: each call compares with the sample of the
// previous call and then keeps the new one. Doppler and spreading keep
// separate baselines, so spreading can start over on its own.
class EchoMeter {
public:
    struct Doppler {
        std::optional<double> homeHz;
        std::optional<double> dxHz;
    };

    Doppler measureDoppler(const EchoSample& sample, std::int32_t bandMHz);
    std::optional<double> measureSpread(const EchoSample& sample, std::int32_t bandMHz);

    // The next measureSpread only stores its sample.
    void restartSpread() { spreadBaseline_.reset(); }

private:
    std::optional<EchoSample> dopplerBaseline_;
    std::optional<EchoSample> spreadBaseline_;
};

}  // namespace moontrack
