// The Moon record: time base, age and perigee, distance, libration (while
// switched on), geocentric place, sky temperature, degradation, hour angles,
// the place seen from the home station, azimuth and elevation at both
// stations, and the polarisation offset with its loss.

#include <cmath>
#include <cstdint>

#include "AstroPhysicalMoon.h"
#include "AstroPhysicalMoonDetails.h"
#include "EngineConstants.h"
#include "ObjectPosition.h"
#include "PhysicalConstants.h"

namespace ObjectPosition {

bool gLibCalc = false;
double StoredJD = 0.0;
std::int32_t StoredDaysSincePerigee = 0;

using namespace detail;

namespace {

constexpr double kEarthRadiusKm = qx::constants::kEarthRadiusKm;

// The Moon's place as seen from the home station (radians, except as noted).
struct TopocentricPlace {
    double declinationDeg;
    double ghaDeg;
    double lhaDeg;
};

// Returns the Moon's declination, Greenwich and local hour angle (degrees)
// seen from a station at latitude phi and West longitude lon (radians),
// from the geocentric alpha, delta, GHA H (radians), mean sidereal time g
// (hours) and distance R (km). First-order parallax with the station's
// geocentric latitude (0.1924 degrees correction) and radius.
TopocentricPlace topocentricPlace(double alpha, double delta, double H, double g, double R,
                                  double phi, double lon)
{
    const double p0 = std::asin(1.0 / (R / kEarthRadiusKm));  // horizontal parallax
    const double phiGeocentric = phi - (0.1924 * kTwoPi / 360.0) * std::sin(2.0 * phi);
    const double rho = 0.99833 + 0.00167 * std::cos(2.0 * phi);
    const double h = H - lon;
    const double alphaTopo = alpha - p0 * rho * std::cos(phiGeocentric) * std::sin(h) / std::cos(delta);
    // Parallax in declination without the auxiliary angle gamma = atan(tan phi' / cos h),
    // whose form sin(gamma - delta) / sin gamma is 0 / 0 on the equator:
    // sin phi' sin(gamma - delta) / sin gamma = sin phi' cos delta - cos phi' cos h sin delta.
    const double deltaTopo = delta - p0 * rho
                             * (std::sin(phiGeocentric) * std::cos(delta)
                                - std::cos(phiGeocentric) * std::cos(h) * std::sin(delta));
    double Htopo = (g / 24.0) * kTwoPi - alphaTopo;
    if (Htopo < 0.0) {
        Htopo = Htopo + kTwoPi;
    }
    if (!(Htopo < kTwoPi)) {
        Htopo = Htopo - kTwoPi;
    }
    double lhaDeg = (Htopo - lon) * kDegPerRad;
    if (lhaDeg < 0.0) {
        lhaDeg = lhaDeg + 360.0;
    }
    if (lhaDeg > 360.0) {
        lhaDeg = lhaDeg - 360.0;
    }
    return TopocentricPlace{deltaTopo * kDegPerRad, Htopo * kDegPerRad, lhaDeg};
}

struct Horizontal {
    double azimuth;    // radians, 0 to below 2 pi
    double elevation;  // radians
};

// Returns the Moon's topocentric azimuth and elevation (radians) at a
// station at latitude phi and West longitude lon (radians), from the
// geocentric delta, GHA H (radians) and distance R (km): geocentric
// horizontal place, then the parallax in azimuth and zenith distance on the
// reference ellipsoid.
Horizontal horizontalPlace(double delta, double H, double R, double phi, double lon)
{
    const double w = lon - H;
    const double sinDelta = std::sin(delta);
    const double cosDelta = std::cos(delta);
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double s = cosPhi * std::cos(w) * cosDelta + sinDelta * sinPhi;
    const double e = angleFromSine(s);
    const double x = sinDelta / (cosPhi * std::cos(e)) - (sinPhi / cosPhi) * std::sin(e) / std::cos(e);
    const double s2 = clampUnit(sinPhi * sinDelta + cosPhi * cosDelta * std::cos(w));
    const double cosE2 = std::sqrt(1.0 - s2 * s2);
    // In the zenith (cosE2 = 0) the azimuth is undefined: take the x direction.
    const double y = cosE2 > 0.0 ? std::sin(w) * cosDelta / cosE2 : 0.0;
    double A = directionOrNorth(y, x);
    if (!(A > 0.0)) {
        A = A + kTwoPi;
    }

    const double A1 = A - kPi;
    const double z = kHalfPi - e;
    const double u = 0.000536775 * std::sin(2.0 * phi) - 0.000000903 * std::sin(4.0 * phi);
    const double rho2 = 0.99832005 + 0.00168349 * std::cos(2.0 * phi)
                        - 0.00000355 * std::cos(4.0 * phi) + 0.00000001 * std::cos(6.0 * phi);
    const double p = kEarthRadiusKm / R;
    const double sinZ = std::sin(z);
    // In the zenith (sin z = 0) the azimuth correction is undefined; it is left out.
    const double A2 = sinZ != 0.0 ? A1 + rho2 * p * std::sin(u) * std::sin(A1) / sinZ : A1;
    double z2 = z + rho2 * p * std::sin(z - u * std::cos(A1));
    double Az = A2 + kPi;
    // Within a few thousandths of a degree of the zenith the corrected zenith
    // distance can come out negative: the Moon then stands just past the
    // zenith on the opposite azimuth, not at an elevation above 90 degrees.
    if (z2 < 0.0) {
        z2 = -z2;
        Az = Az + kPi;
    }
    if (!(Az < kTwoPi)) {
        Az = Az - kTwoPi;
    }
    // Within arcseconds of the zenith the first-order azimuth correction
    // grows without bound; keep the azimuth within one turn all the same.
    if (std::isfinite(Az) && (Az < 0.0 || !(Az < kTwoPi))) {
        Az = Az - kTwoPi * std::floor(Az / kTwoPi);
        if (!(Az < kTwoPi)) {
            Az = 0.0;
        }
    }
    return Horizontal{Az, kHalfPi - z2};
}

}  // namespace

// Returns a new Moon record for the UTC instant, stations (degrees, North
// and West positive) and band (MHz); see MoonClass for the fields.
MoonClass MoonCalc(std::int32_t day, std::int32_t month, std::int32_t year,
                   std::int32_t hour, std::int32_t minute, std::int32_t second,
                   double homeLatitude, double homeLongitude,
                   double dxLatitude, double dxLongitude, std::int32_t band)
{
    MoonClass moon;
    const double f = DayFraction(hour, minute, second);
    const std::int32_t dayCount = JulianDate(day, month, year);
    const double N = static_cast<double>(dayCount);
    const double d0 = daysAt0h(N);

    moon.MoonAge = CalcAge(N);
    if (StoredJD != N) {
        StoredJD = N;
        const std::int32_t days = FindPerigee(N);
        moon.DaysSincePerigee = static_cast<double>(days);
        StoredDaysSincePerigee = days;
    } else {
        moon.DaysSincePerigee = static_cast<double>(StoredDaysSincePerigee);
    }

    const double t = d0 + f;
    // The geocentric place and the distance from one evaluation of the series.
    const MoonSeries series = moonSeries(t);
    const double R = series.rangeKm;
    moon.Range = R;

    // Libration (ELP-2000/82 place and IAU 1980 nutation of the astronomy
    // library) at the Julian Day of the instant, UTC as UT: what depends on the
    // instant alone is computed once, then each station's correction; the DX
    // station gets a correction of its own unless it stands exactly at the
    // home station.
    const bool libration = gLibCalc;
    AstroPhysicalMoonDetails homeLibration;
    AstroPhysicalMoonDetails dxLibration;
    bool dxComputed = false;
    if (libration) {
        const double JD = t + qx::constants::kJ2000JulianDay;
        const AstroPhysicalMoon::GeocentricLibration geocentric = AstroPhysicalMoon::CalculateGeocentric(JD);
        homeLibration = AstroPhysicalMoon::CalculateTopocentric(geocentric, homeLongitude, homeLatitude);
        if (!(dxLongitude == homeLongitude && dxLatitude == homeLatitude)) {
            dxLibration = AstroPhysicalMoon::CalculateTopocentric(geocentric, dxLongitude, dxLatitude);
            dxComputed = true;
        }
    }

    const MoonPlace& place = series.place;
    const double alpha = place.rightAscension;
    const double delta = place.declination;
    moon.RAradians = alpha;
    moon.MoonDecDegrees = delta * kDegPerRad;

    moon.SkyTemp = MoonSkyTemp(alpha / kTwoPi * 24.0, band);
    const std::int32_t receiverTemp = ReceiverTemperature(band);
    moon.DGR = dBDegradation(band, moon.SkyTemp, R, receiverTemp);
    moon.dBPathLoss = dBDegradation(1296, moon.SkyTemp, R, receiverTemp);

    const double g = GST(d0, f);
    double H = (g / 24.0) * kTwoPi - alpha;
    if (H < 0.0) {
        H = H + kTwoPi;
    }
    if (!(H < kTwoPi)) {
        H = H - kTwoPi;
    }
    moon.GHA = H * kDegPerRad;

    const double homePhi = homeLatitude * kRadPerDeg;
    const double homeLon = homeLongitude * kRadPerDeg;
    const TopocentricPlace topo = topocentricPlace(alpha, delta, H, g, R, homePhi, homeLon);
    moon.MoonDecTopocentric = topo.declinationDeg;
    moon.MoonGHAtopocentric = topo.ghaDeg;
    moon.MoonLHAtopocentric = topo.lhaDeg;

    const Horizontal home = horizontalPlace(delta, H, R, homePhi, homeLon);
    moon.AzHome = home.azimuth * kDegPerRad;
    moon.ElHome = home.elevation * kDegPerRad;
    const double polHomeDeg = Pol(home.azimuth, home.elevation, homePhi) * kDegPerRad;

    const double dxPhi = dxLatitude * kRadPerDeg;
    const Horizontal dx = horizontalPlace(delta, H, R, dxPhi, dxLongitude * kRadPerDeg);
    moon.AzDX = dx.azimuth * kDegPerRad;
    moon.ELDX = dx.elevation * kDegPerRad;
    const double polDxDeg = Pol(dx.azimuth, dx.elevation, dxPhi) * kDegPerRad;

    moon.TotalPol = TotalPolFromDifference(polHomeDeg - polDxDeg);
    moon.MNRdB = MNR(moon.TotalPol);

    if (libration) {
        moon.MoonLibrationLatTopo = homeLibration.b;
        moon.MoonLibrationLongTopo = homeLibration.l;
        const AstroPhysicalMoonDetails& seenFromDx = dxComputed ? dxLibration : homeLibration;
        moon.DXMoonLibrationLatTopo = seenFromDx.b;
        moon.DXMoonLibrationLongTopo = seenFromDx.l;
    }
    return moon;
}

}  // namespace ObjectPosition
