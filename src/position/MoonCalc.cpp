// The Moon record: time base, age and perigee, distance, libration (while
// switched on), geocentric place, sky temperature, degradation, hour angles,
// the place seen from the home station, azimuth and elevation at both
// stations, and the polarisation offset with its loss.

#include <cmath>
#include <cstdint>

#include "AngleMultiples.h"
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

// A station's latitude phi (radians) with the sines and cosines of it and
// of its multiples that the parallax needs, taken once per station and
// record (the multiples by the angle-addition formulas).
struct StationLatitude {
    double phi;
    double sinPhi;
    double cosPhi;
    double sin2Phi;
    double cos2Phi;
    double sin4Phi;
    double cos4Phi;
    double cos6Phi;
};

// Returns the latitude phi (radians) with its sines and cosines.
StationLatitude stationLatitude(double phi)
{
    using qx::astro::addAngles;
    const qx::astro::SinCos one{std::sin(phi), std::cos(phi)};
    const qx::astro::SinCos two = addAngles(one, one);
    const qx::astro::SinCos four = addAngles(two, two);
    const qx::astro::SinCos six = addAngles(four, two);
    return StationLatitude{phi, one.sin, one.cos, two.sin, two.cos, four.sin, four.cos, six.cos};
}

// The Moon's geocentric declination delta (radians) with its sine and cosine.
struct Declination {
    double delta;
    double sinDelta;
    double cosDelta;
};

// Returns the Moon's declination, Greenwich and local hour angle (degrees)
// seen from a station at latitude phi and West longitude lon (radians),
// from the geocentric alpha, delta, GHA H (radians), mean sidereal time g
// (hours) and distance R (km). First-order parallax with the station's
// geocentric latitude (0.1924 degrees correction) and radius.
TopocentricPlace topocentricPlace(double alpha, const Declination& d, double H, double g, double R,
                                  const StationLatitude& station, double lon)
{
    const double delta = d.delta;
    const double p0 = std::asin(1.0 / (R / kEarthRadiusKm));  // horizontal parallax
    const double phiGeocentric = station.phi - (0.1924 * kTwoPi / 360.0) * station.sin2Phi;
    const double rho = 0.99833 + 0.00167 * station.cos2Phi;
    const double h = H - lon;
    const double cosPhiGeocentric = std::cos(phiGeocentric);
    const double alphaTopo = alpha - p0 * rho * cosPhiGeocentric * std::sin(h) / d.cosDelta;
    // Parallax in declination without the auxiliary angle gamma = atan(tan phi' / cos h),
    // whose form sin(gamma - delta) / sin gamma is 0 / 0 on the equator:
    // sin phi' sin(gamma - delta) / sin gamma = sin phi' cos delta - cos phi' cos h sin delta.
    const double deltaTopo = delta - p0 * rho
                             * (std::sin(phiGeocentric) * d.cosDelta
                                - cosPhiGeocentric * std::cos(h) * d.sinDelta);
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
Horizontal horizontalPlace(const Declination& d, double H, double R, const StationLatitude& station, double lon)
{
    const double w = lon - H;
    const double sinDelta = d.sinDelta;
    const double cosDelta = d.cosDelta;
    const double sinPhi = station.sinPhi;
    const double cosPhi = station.cosPhi;
    const double cosW = std::cos(w);
    const double s = cosPhi * cosW * cosDelta + sinDelta * sinPhi;
    const double e = angleFromSine(s);
    const double sinE = std::sin(e);
    const double cosE = std::cos(e);
    const double x = sinDelta / (cosPhi * cosE) - (sinPhi / cosPhi) * sinE / cosE;
    const double s2 = clampUnit(sinPhi * sinDelta + cosPhi * cosDelta * cosW);
    const double cosE2 = std::sqrt(1.0 - s2 * s2);
    // In the zenith (cosE2 = 0) the azimuth is undefined: take the x direction.
    const double y = cosE2 > 0.0 ? std::sin(w) * cosDelta / cosE2 : 0.0;
    double A = directionOrNorth(y, x);
    if (!(A > 0.0)) {
        A = A + kTwoPi;
    }

    const double A1 = A - kPi;
    const double z = kHalfPi - e;
    const double u = 0.000536775 * station.sin2Phi - 0.000000903 * station.sin4Phi;
    const double rho2 = 0.99832005 + 0.00168349 * station.cos2Phi - 0.00000355 * station.cos4Phi
                        + 0.00000001 * station.cos6Phi;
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

// Returns the Greenwich hour angle (radians, 0 to below 2 pi) of a right
// ascension alpha (radians) at Greenwich sidereal time g (hours).
double greenwichHourAngle(double g, double alpha)
{
    double H = (g / 24.0) * kTwoPi - alpha;
    if (H < 0.0) {
        H = H + kTwoPi;
    }
    if (!(H < kTwoPi)) {
        H = H - kTwoPi;
    }
    return H;
}

}  // namespace

GeocentricMoon GeocentricMoonAt(std::int32_t day, std::int32_t month, std::int32_t year,
                                std::int32_t hour, std::int32_t minute, std::int32_t second)
{
    const double f = DayFraction(hour, minute, second);
    const double d0 = daysAt0h(static_cast<double>(JulianDate(day, month, year)));
    const MoonSeries series = moonSeries(d0 + f);
    const double H = greenwichHourAngle(GST(d0, f), series.place.rightAscension);
    return GeocentricMoon{series.place.declination, series.sinDeclination, series.cosDeclination, H,
                          series.rangeKm};
}

double MoonElevation(const GeocentricMoon& moon, double latitude, double longitude)
{
    const Declination declination{moon.declination, moon.sinDeclination, moon.cosDeclination};
    const Horizontal place = horizontalPlace(declination, moon.ghaRadians, moon.rangeKm,
                                             stationLatitude(latitude * kRadPerDeg), longitude * kRadPerDeg);
    return place.elevation * kDegPerRad;
}

bool MoonAboveHorizon(const GeocentricMoon& moon, double latitude, double longitude)
{
    // The parallax moves the Moon by rho2 p sin(...) in zenith distance:
    // less than 1.00001 times p = Earth radius / distance (rho2 stays below
    // 1.00001). Where the geocentric elevation e is further than 1.5 p from
    // the horizon, its sign is the answer; as e and its sine share their
    // sign and |sin e| < |e|, comparing the sine with 1.5 p is enough. Near
    // the zenith (and for any input that is not a plain number) the whole
    // computation decides.
    const double margin = 1.5 * kEarthRadiusKm / moon.rangeKm;
    const double phi = latitude * kRadPerDeg;
    const double w = longitude * kRadPerDeg - moon.ghaRadians;
    const double s = std::cos(phi) * std::cos(w) * moon.cosDeclination + moon.sinDeclination * std::sin(phi);
    constexpr double kNearZenith = 0.99;
    if (margin > 0.0 && margin < 0.1) {
        if (s > margin && s < kNearZenith) {
            return true;
        }
        if (s < -margin) {
            return false;
        }
    }
    return MoonElevation(moon, latitude, longitude) > 0.0;
}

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
    const Declination declination{delta, series.sinDeclination, series.cosDeclination};
    moon.RAradians = alpha;
    moon.MoonDecDegrees = delta * kDegPerRad;

    moon.SkyTemp = MoonSkyTemp(alpha / kTwoPi * 24.0, band);
    const std::int32_t receiverTemp = ReceiverTemperature(band);
    moon.DGR = dBDegradation(band, moon.SkyTemp, R, receiverTemp);
    moon.dBPathLoss = dBDegradation(1296, moon.SkyTemp, R, receiverTemp);

    const double g = GST(d0, f);
    const double H = greenwichHourAngle(g, alpha);
    moon.GHA = H * kDegPerRad;

    const double homePhi = homeLatitude * kRadPerDeg;
    const double homeLon = homeLongitude * kRadPerDeg;
    const StationLatitude homeStation = stationLatitude(homePhi);
    const TopocentricPlace topo = topocentricPlace(alpha, declination, H, g, R, homeStation, homeLon);
    moon.MoonDecTopocentric = topo.declinationDeg;
    moon.MoonGHAtopocentric = topo.ghaDeg;
    moon.MoonLHAtopocentric = topo.lhaDeg;

    const Horizontal home = horizontalPlace(declination, H, R, homeStation, homeLon);
    moon.AzHome = home.azimuth * kDegPerRad;
    moon.ElHome = home.elevation * kDegPerRad;
    const double polHomeDeg =
        polarisationAngle(home.azimuth, home.elevation, homeStation.sinPhi, homeStation.cosPhi) * kDegPerRad;

    const StationLatitude dxStation = stationLatitude(dxLatitude * kRadPerDeg);
    const Horizontal dx = horizontalPlace(declination, H, R, dxStation, dxLongitude * kRadPerDeg);
    moon.AzDX = dx.azimuth * kDegPerRad;
    moon.ELDX = dx.elevation * kDegPerRad;
    const double polDxDeg = polarisationAngle(dx.azimuth, dx.elevation, dxStation.sinPhi, dxStation.cosPhi) * kDegPerRad;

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
