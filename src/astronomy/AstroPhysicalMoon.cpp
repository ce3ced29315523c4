#include "AstroPhysicalMoon.h"

#include <cmath>

#include "AstroCoordinateTransformation.h"
#include "AstroEarth.h"
#include "AstroMoon.h"
#include "AstroNutation.h"
#include "AstroSidereal.h"
#include "JulianCenturies.h"
#include "PhysicalConstants.h"

namespace AstroPhysicalMoon {

namespace {

// The notation of the libration formulas: rad() returns an angle in
// degrees in radians.
double rad(double degrees)
{
    return AstroCoordinateTransformation::DegreesToradians(degrees);
}

// Returns an angle in radians in degrees.
double deg(double radians)
{
    return AstroCoordinateTransformation::RadiansToDegrees(radians);
}

// Returns an angle in hours in radians.
double hrad(double hours)
{
    return AstroCoordinateTransformation::HoursToRadians(hours);
}

// The arguments of the physical libration series, radians (Meeus ch. 53).
struct PhysicalArguments {
    double Mdash;  // Moon's mean anomaly M'
    double M;      // Sun's mean anomaly
    double D;      // Moon's mean elongation
    double F;      // Moon's argument of latitude
    double Omega;  // longitude of the Moon's mean ascending node
    double K1;
    double K2;
    double E;      // eccentricity factor (pure number)
};

// Returns rho, degrees: Meeus ch. 53, summed left to right.
double rhoSum(const PhysicalArguments& a)
{
    const double Md = a.Mdash;
    const double F = a.F;
    const double D = a.D;
    return -0.02752 * std::cos(Md) - 0.02245 * std::sin(F) + 0.00684 * std::cos(Md - 2 * F)
           - 0.00293 * std::cos(2 * F) - 0.00085 * std::cos(2 * F - 2 * D)
           - 0.00054 * std::cos(Md - 2 * D) - 0.00020 * std::sin(Md + F)
           - 0.00020 * std::cos(Md + 2 * F) - 0.00020 * std::cos(Md - F)
           + 0.00014 * std::cos(Md + 2 * F - 2 * D);
}

// Returns sigma, degrees: Meeus ch. 53, summed left to right.
double sigmaSum(const PhysicalArguments& a)
{
    const double Md = a.Mdash;
    const double F = a.F;
    const double D = a.D;
    return -0.02816 * std::sin(Md) + 0.02244 * std::cos(F) - 0.00682 * std::sin(Md - 2 * F)
           - 0.00279 * std::sin(2 * F) - 0.00083 * std::sin(2 * F - 2 * D)
           + 0.00069 * std::sin(Md - 2 * D) + 0.00040 * std::cos(Md + F)
           - 0.00025 * std::sin(2 * Md) - 0.00023 * std::sin(Md + 2 * F)
           + 0.00020 * std::cos(Md - F) + 0.00019 * std::sin(Md - F)
           + 0.00013 * std::sin(Md + 2 * F - 2 * D) - 0.00010 * std::cos(Md - 3 * F);
}

// Returns tau, degrees: Meeus ch. 53, summed left to right; the first term
// carries the eccentricity factor.
double tauSum(const PhysicalArguments& a)
{
    const double Md = a.Mdash;
    const double M = a.M;
    const double F = a.F;
    const double D = a.D;
    return 0.02520 * a.E * std::sin(M) + 0.00473 * std::sin(2 * Md - 2 * F)
           - 0.00467 * std::sin(Md) + 0.00396 * std::sin(a.K1) + 0.00276 * std::sin(2 * Md - 2 * D)
           + 0.00196 * std::sin(a.Omega) - 0.00183 * std::cos(Md - F)
           + 0.00115 * std::sin(Md - 2 * D) - 0.00096 * std::sin(Md - D)
           + 0.00046 * std::sin(2 * F - 2 * D) - 0.00039 * std::sin(Md - F)
           - 0.00032 * std::sin(Md - M - D) + 0.00027 * std::sin(2 * Md - M - 2 * D)
           + 0.00023 * std::sin(a.K2) - 0.00014 * std::sin(2 * D) + 0.00014 * std::cos(2 * Md - 2 * F)
           - 0.00012 * std::sin(Md - 2 * F) - 0.00012 * std::sin(2 * Md)
           + 0.00011 * std::sin(2 * Md - 2 * M - 2 * D);
}

// The outputs of the optical and physical libration, in the units of
// CalculateOpticalLibration.
struct OpticalLibration {
    double ldash = 0.0;
    double bdash = 0.0;
    double ldash2 = 0.0;
    double bdash2 = 0.0;
    double epsilon = 0.0;
    double omega = 0.0;
    double deltaU = 0.0;
    double sigma = 0.0;
    double I = 0.0;
    double rho = 0.0;
};

// Optical libration (Meeus eq. 53.1) and physical libration (eq. 53.2) for
// the Julian Day JD, lambda and beta (degrees) and the nutation of that day.
OpticalLibration opticalLibration(double JD, double lambda, double beta, const AstroNutation::Nutation& nutation)
{
    OpticalLibration o;
    const double lambdaRad = rad(lambda);
    const double betaRad = rad(beta);
    o.I = rad(qx::constants::kMoonEquatorInclinationDeg);
    o.deltaU = rad(nutation.longitude / 3600.0);
    const double F = rad(AstroMoon::ArgumentOfLatitude(JD));
    o.omega = rad(AstroMoon::MeanLongitudeAscendingNode(JD));
    o.epsilon = AstroNutation::MeanObliquityOfEcliptic(JD) + nutation.obliquity / 3600.0;

    const double W = lambdaRad - o.deltaU - o.omega;
    const double sinW = std::sin(W);
    const double cosBeta = std::cos(betaRad);
    const double sinBeta = std::sin(betaRad);
    const double sinI = std::sin(o.I);
    const double cosI = std::cos(o.I);
    const double A = std::atan2(sinW * cosBeta * cosI - sinBeta * sinI, std::cos(W) * cosBeta);
    o.ldash = AstroCoordinateTransformation::MapTo0To360Range(deg(A) - deg(F));
    if (o.ldash > 180.0) {
        o.ldash = o.ldash - 360.0;
    }
    const double bdashRad = std::asin(-sinW * cosBeta * sinI - sinBeta * cosI);

    const double T = qx::astro::centuriesFromJ2000(JD);
    PhysicalArguments a;
    a.K1 = rad(119.75 + 131.849 * T);
    a.K2 = rad(72.56 + 20.186 * T);
    a.M = rad(AstroEarth::SunMeanAnomaly(JD));
    a.Mdash = rad(AstroMoon::MeanAnomaly(JD));
    a.D = rad(AstroMoon::MeanElongation(JD));
    a.E = AstroEarth::Eccentricity(JD);
    a.F = F;
    a.Omega = o.omega;

    o.rho = rhoSum(a);
    o.sigma = sigmaSum(a);
    const double tau = tauSum(a);

    o.ldash2 = -tau + (o.rho * std::cos(A) + o.sigma * std::sin(A)) * std::tan(bdashRad);
    o.bdash = deg(bdashRad);
    o.bdash2 = o.sigma * std::cos(A) - o.rho * std::sin(A);
    return o;
}

// The geocentric record for the Julian Day JD from the Moon's apparent place
// and the nutation of that day; writes epsilon (degrees) and the apparent
// equatorial place (hours, degrees). Meeus ch. 53.
AstroPhysicalMoonDetails geocentricDetails(double JD, const AstroMoon::ApparentPlace& place,
                                           const AstroNutation::Nutation& nutation, double& epsilon,
                                           Astro2DCoordinate& equatorial)
{
    const double lambda = place.longitudeDeg;
    const double beta = place.latitudeDeg;
    const OpticalLibration o = opticalLibration(JD, lambda, beta, nutation);
    epsilon = o.epsilon;

    AstroPhysicalMoonDetails details;
    details.ldash = o.ldash;
    details.bdash = o.bdash;
    details.ldash2 = o.ldash2;
    details.bdash2 = o.bdash2;

    const double epsilonRad = rad(epsilon);
    details.l = o.ldash + o.ldash2;
    details.b = o.bdash + o.bdash2;
    const double bRad = rad(details.b);

    const double V = o.omega + o.deltaU + rad(o.sigma) / std::sin(o.I);
    const double J = o.I + rad(o.rho);
    const double X = std::sin(J) * std::sin(V);
    const double Y = std::sin(J) * std::cos(V) * std::cos(epsilonRad) - std::cos(J) * std::sin(epsilonRad);
    const double w = std::atan2(X, Y);

    equatorial = AstroCoordinateTransformation::Ecliptic2Equatorial(lambda, beta, epsilon);
    const double alpha = hrad(equatorial.X);

    details.P = deg(std::asin(std::sqrt(X * X + Y * Y) * std::cos(alpha - w) / std::cos(bRad)));
    return details;
}

// The geocentric libration and all else of the instant that the topocentric
// correction needs, from the apparent place and the nutation of JD.
GeocentricLibration geocentric(double JD, const AstroMoon::ApparentPlace& place,
                               const AstroNutation::Nutation& nutation)
{
    GeocentricLibration g;
    g.lambda = place.longitudeDeg;
    g.beta = place.latitudeDeg;
    g.details = geocentricDetails(JD, place, nutation, g.epsilon, g.equatorial);
    g.parallax = AstroMoon::RadiusVectorToHorizontalParallax(place.distanceKm);
    g.siderealTime = AstroSidereal::ApparentGreenwichSiderealTime(JD, nutation);
    return g;
}

}  // namespace

// Optical libration (Meeus eq. 53.1) and physical libration (eq. 53.2).
void CalculateOpticalLibration(double JD, double lambda, double beta, double& ldash, double& bdash,
                               double& ldash2, double& bdash2, double& epsilon, double& omega,
                               double& deltaU, double& sigma, double& I, double& rho)
{
    const OpticalLibration o = opticalLibration(JD, lambda, beta, AstroNutation::NutationAt(JD));
    ldash = o.ldash;
    bdash = o.bdash;
    ldash2 = o.ldash2;
    bdash2 = o.bdash2;
    epsilon = o.epsilon;
    omega = o.omega;
    deltaU = o.deltaU;
    sigma = o.sigma;
    I = o.I;
    rho = o.rho;
}

// Geocentric libration and position angle of the axis; Meeus ch. 53.
AstroPhysicalMoonDetails CalculateHelper(double JD, double& lambda, double& beta, double& epsilon,
                                         Astro2DCoordinate& equatorial)
{
    const AstroNutation::Nutation nutation = AstroNutation::NutationAt(JD);
    const AstroMoon::ApparentPlace place = AstroMoon::ApparentPlaceAt(JD, nutation.longitude);
    lambda = place.longitudeDeg;
    beta = place.latitudeDeg;
    return geocentricDetails(JD, place, nutation, epsilon, equatorial);
}

// Everything of the instant, series from the multiples; Meeus ch. 53.
GeocentricLibration CalculateGeocentric(double JD)
{
    const AstroNutation::Nutation nutation = AstroNutation::NutationAt(JD);
    return geocentric(JD, AstroMoon::ApparentPlaceAt(JD, nutation.longitude), nutation);
}

// The same with the series summed term by term.
GeocentricLibration CalculateGeocentricTermByTerm(double JD)
{
    const AstroNutation::Nutation nutation = AstroNutation::NutationTermByTerm(JD);
    return geocentric(JD, AstroMoon::ApparentPlaceTermByTerm(JD, nutation.longitude), nutation);
}

// Topocentric libration by corrections to the geocentric one; Meeus ch. 53.
AstroPhysicalMoonDetails CalculateTopocentric(const GeocentricLibration& geocentric, double longitude,
                                              double latitude)
{
    const double L = rad(longitude);
    const double phi = rad(latitude);

    AstroPhysicalMoonDetails details = geocentric.details;
    const double alpha = hrad(geocentric.equatorial.X);
    const double delta = rad(geocentric.equatorial.Y);
    const double parallax = geocentric.parallax;

    const double H = hrad(geocentric.siderealTime) - L - alpha;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double sinDelta = std::sin(delta);
    const double cosDelta = std::cos(delta);
    const double cosH = std::cos(H);
    const double Q = std::atan2(cosPhi * std::sin(H), cosDelta * sinPhi - sinDelta * cosPhi * cosH);
    const double z = std::acos(sinDelta * sinPhi + cosDelta * cosPhi * cosH);
    const double parallaxDash = parallax * (std::sin(z) + 0.0084 * std::sin(2 * z));

    const double Pr = rad(details.P);
    const double deltaL = -parallaxDash * std::sin(Q - Pr) / std::cos(rad(details.b));
    details.l = details.l + deltaL;
    const double deltaB = parallaxDash * std::cos(Q - Pr);
    details.b = details.b + deltaB;
    details.P = details.P + deltaL * std::sin(rad(details.b)) - parallaxDash * std::sin(Q) * std::tan(delta);
    return details;
}

// The geocentric part and the observer's corrections for one Julian Day.
AstroPhysicalMoonDetails CalculateTopocentric(double JD, double longitude, double latitude)
{
    return CalculateTopocentric(CalculateGeocentric(JD), longitude, latitude);
}

}  // namespace AstroPhysicalMoon
