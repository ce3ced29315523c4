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

}  // namespace

// Optical libration (Meeus eq. 53.1) and physical libration (eq. 53.2).
void CalculateOpticalLibration(double JD, double lambda, double beta, double& ldash, double& bdash,
                               double& ldash2, double& bdash2, double& epsilon, double& omega,
                               double& deltaU, double& sigma, double& I, double& rho)
{
    const double lambdaRad = rad(lambda);
    const double betaRad = rad(beta);
    I = rad(qx::constants::kMoonEquatorInclinationDeg);
    deltaU = rad(AstroNutation::NutationInLongitude(JD) / 3600.0);
    const double F = rad(AstroMoon::ArgumentOfLatitude(JD));
    omega = rad(AstroMoon::MeanLongitudeAscendingNode(JD));
    epsilon = AstroNutation::MeanObliquityOfEcliptic(JD) + AstroNutation::NutationInObliquity(JD) / 3600.0;

    const double W = lambdaRad - deltaU - omega;
    const double A = std::atan2(std::sin(W) * std::cos(betaRad) * std::cos(I)
                                    - std::sin(betaRad) * std::sin(I),
                                std::cos(W) * std::cos(betaRad));
    ldash = AstroCoordinateTransformation::MapTo0To360Range(deg(A) - deg(F));
    if (ldash > 180.0) {
        ldash = ldash - 360.0;
    }
    const double bdashRad = std::asin(-std::sin(W) * std::cos(betaRad) * std::sin(I)
                                      - std::sin(betaRad) * std::cos(I));

    const double T = qx::astro::centuriesFromJ2000(JD);
    PhysicalArguments a;
    a.K1 = rad(119.75 + 131.849 * T);
    a.K2 = rad(72.56 + 20.186 * T);
    a.M = rad(AstroEarth::SunMeanAnomaly(JD));
    a.Mdash = rad(AstroMoon::MeanAnomaly(JD));
    a.D = rad(AstroMoon::MeanElongation(JD));
    a.E = AstroEarth::Eccentricity(JD);
    a.F = F;
    a.Omega = omega;

    rho = rhoSum(a);
    sigma = sigmaSum(a);
    const double tau = tauSum(a);

    ldash2 = -tau + (rho * std::cos(A) + sigma * std::sin(A)) * std::tan(bdashRad);
    bdash = deg(bdashRad);
    bdash2 = sigma * std::cos(A) - rho * std::sin(A);
}

// Geocentric libration and position angle of the axis; Meeus ch. 53.
AstroPhysicalMoonDetails CalculateHelper(double JD, double& lambda, double& beta, double& epsilon,
                                         Astro2DCoordinate& equatorial)
{
    lambda = AstroMoon::EclipticLongitude(JD);
    beta = AstroMoon::EclipticLatitude(JD);

    double ldash = 0.0;
    double bdash = 0.0;
    double ldash2 = 0.0;
    double bdash2 = 0.0;
    double omega = 0.0;
    double deltaU = 0.0;
    double sigma = 0.0;
    double I = 0.0;
    double rho = 0.0;
    CalculateOpticalLibration(JD, lambda, beta, ldash, bdash, ldash2, bdash2, epsilon, omega, deltaU,
                              sigma, I, rho);

    AstroPhysicalMoonDetails details;
    details.ldash = ldash;
    details.bdash = bdash;
    details.ldash2 = ldash2;
    details.bdash2 = bdash2;

    const double epsilonRad = rad(epsilon);
    details.l = ldash + ldash2;
    details.b = bdash + bdash2;
    const double bRad = rad(details.b);

    const double V = omega + deltaU + rad(sigma) / std::sin(I);
    const double J = I + rad(rho);
    const double X = std::sin(J) * std::sin(V);
    const double Y = std::sin(J) * std::cos(V) * std::cos(epsilonRad) - std::cos(J) * std::sin(epsilonRad);
    const double w = std::atan2(X, Y);

    equatorial = AstroCoordinateTransformation::Ecliptic2Equatorial(lambda, beta, epsilon);
    const double alpha = hrad(equatorial.X);

    details.P = deg(std::asin(std::sqrt(X * X + Y * Y) * std::cos(alpha - w) / std::cos(bRad)));
    return details;
}

// Topocentric libration by corrections to the geocentric one; Meeus ch. 53.
AstroPhysicalMoonDetails CalculateTopocentric(double JD, double longitude, double latitude)
{
    const double L = rad(longitude);
    const double phi = rad(latitude);

    double lambda = 0.0;
    double beta = 0.0;
    double epsilon = 0.0;
    Astro2DCoordinate equatorial;
    AstroPhysicalMoonDetails details = CalculateHelper(JD, lambda, beta, epsilon, equatorial);
    const double alpha = hrad(equatorial.X);
    const double delta = rad(equatorial.Y);

    const double parallax = AstroMoon::RadiusVectorToHorizontalParallax(AstroMoon::RadiusVector(JD));

    const double H = hrad(AstroSidereal::ApparentGreenwichSiderealTime(JD)) - L - alpha;
    const double Q = std::atan2(std::cos(phi) * std::sin(H),
                                std::cos(delta) * std::sin(phi) - std::sin(delta) * std::cos(phi) * std::cos(H));
    const double z = std::acos(std::sin(delta) * std::sin(phi) + std::cos(delta) * std::cos(phi) * std::cos(H));
    const double parallaxDash = parallax * (std::sin(z) + 0.0084 * std::sin(2 * z));

    const double Pr = rad(details.P);
    const double deltaL = -parallaxDash * std::sin(Q - Pr) / std::cos(rad(details.b));
    details.l = details.l + deltaL;
    const double deltaB = parallaxDash * std::cos(Q - Pr);
    details.b = details.b + deltaB;
    details.P = details.P + deltaL * std::sin(rad(details.b)) - parallaxDash * std::sin(Q) * std::tan(delta);
    return details;
}

}  // namespace AstroPhysicalMoon
