// The Moon's mean elements, its apparent position from the abridged
// ELP-2000/82 series, and the lunar tables.
#include <QtTest>

#include <cmath>

#include "AstroEarth.h"
#include "AstroInitialise.h"
#include "AstroMoon.h"
#include "AstroNutation.h"
#include "JulianCenturies.h"

namespace {
constexpr double kSixDecimalsDeg = 0.0000005 + 1e-12;  // examples give six decimals
constexpr double kEccentricityTolerance = 0.0000000005 + 1e-15;
// The examples' six decimals of A1, A2, A3, L' and F move the additive
// terms by less than 1e-10 degree.
constexpr double kAdditiveToleranceDeg = 1e-10;
constexpr double kCenturiesTolerance = 5e-13;  // the examples give T to 12 decimals
constexpr double kThreeDecimalsKm = 0.0005 + 1e-9;
constexpr double kExampleJd = 2448724.5;  // 1992 April 12, 0h TD (Meeus example 47.a)

double withoutNutation(double lambdaDeg, double jd)
{
    return lambdaDeg - AstroNutation::NutationInLongitude(jd) / 3600.0;
}
}  // namespace

class AstroMoonTest : public QObject {
    Q_OBJECT
private slots:
    // Before the tables are filled every array is empty and the series add
    // no periodic term: the distance is the constant 385000.56 km, and the
    // longitude and latitude carry the additive terms alone. Worked examples
    // for the additive terms' arguments: A1 = 109.568478, A2 = 123.783225,
    // A3 = 229.531639 degrees at JD 2448724.5 (Meeus, Astronomical
    // Algorithms 2nd ed., example 47.a), and 119.75, 53.09, 313.45 at T = 0.
    void emptyTablesAddNoTerms_data()
    {
        QTest::addColumn<double>("jd");
        QTest::addColumn<double>("Ldash");
        QTest::addColumn<double>("F");
        QTest::addColumn<double>("Mdash");
        QTest::addColumn<double>("A1");
        QTest::addColumn<double>("A2");
        QTest::addColumn<double>("A3");
        QTest::newRow("Meeus example 47.a") << kExampleJd << 134.290182 << 219.889721 << 5.150833 << 109.568478
                                            << 123.783225 << 229.531639;
        QTest::newRow("J2000.0") << 2451545.0 << 218.3164477 << 93.272095 << 134.9633964 << 119.75 << 53.09
                                 << 313.45;
    }
    void emptyTablesAddNoTerms()
    {
        QFETCH(double, jd);
        QFETCH(double, Ldash);
        QFETCH(double, F);
        QFETCH(double, Mdash);
        QFETCH(double, A1);
        QFETCH(double, A2);
        QFETCH(double, A3);
        QVERIFY(AstroMoon::g_MoonCoefficients1.empty());
        QVERIFY(AstroMoon::g_MoonCoefficients2.empty());
        QVERIFY(AstroMoon::g_MoonCoefficients3.empty());
        QVERIFY(AstroMoon::g_MoonCoefficients4.empty());
        QVERIFY(AstroNutation::G_NutationCoefficients.empty());  // no nutation either

        QCOMPARE(AstroMoon::RadiusVector(jd), 385000.56);
        const double r = 0.017453292519943295;
        const double sumL = 3958.0 * std::sin(A1 * r) + 1962.0 * std::sin((Ldash - F) * r) + 318.0 * std::sin(A2 * r);
        // the mean longitude itself enters as computed (checked to six
        // decimals by meanElements)
        const double additive = AstroMoon::EclipticLongitude(jd) - AstroMoon::MeanLongitude(jd);
        QVERIFY2(std::abs(additive - sumL / 1e6) < kAdditiveToleranceDeg,
                 qPrintable(QString::number(additive - sumL / 1e6)));
        const double sumB = -2235.0 * std::sin(Ldash * r) + 382.0 * std::sin(A3 * r)
                            + 175.0 * std::sin((A1 - F) * r) + 175.0 * std::sin((A1 + F) * r)
                            + 127.0 * std::sin((Ldash - Mdash) * r) - 115.0 * std::sin((Ldash + Mdash) * r);
        const double beta = AstroMoon::EclipticLatitude(jd);
        QVERIFY2(std::abs(beta - sumB / 1e6) < kAdditiveToleranceDeg, qPrintable(QString::number(beta - sumB / 1e6)));
    }

    // Worked examples; Meeus, Astronomical Algorithms 2nd ed., example 47.a
    // (JD 2448724.5) and J2000.0 (T = 0: the constants, E = 1 exactly).
    void meanElements_data()
    {
        QTest::addColumn<double>("jd");
        QTest::addColumn<double>("Ldash");
        QTest::addColumn<double>("D");
        QTest::addColumn<double>("M");
        QTest::addColumn<double>("Mdash");
        QTest::addColumn<double>("F");
        QTest::addColumn<double>("Omega");
        QTest::addColumn<double>("E");
        QTest::addColumn<double>("E2");
        QTest::addColumn<double>("T");
        QTest::newRow("Meeus example 47.a") << kExampleJd << 134.290182 << 113.842304 << 97.643514 << 5.150833
                                            << 219.889721 << 274.400656 << 1.000194244 << 1.000388526
                                            << -0.077221081451;
        QTest::newRow("J2000.0") << 2451545.0 << 218.3164477 << 297.8501921 << 357.5291092 << 134.9633964
                                 << 93.272095 << 125.0445479 << 1.0 << 1.0 << 0.0;
    }
    void meanElements()
    {
        QFETCH(double, jd);
        QFETCH(double, Ldash);
        QFETCH(double, D);
        QFETCH(double, M);
        QFETCH(double, Mdash);
        QFETCH(double, F);
        QFETCH(double, Omega);
        QFETCH(double, E);
        QFETCH(double, E2);
        QFETCH(double, T);
        QVERIFY(std::abs(qx::astro::centuriesFromJ2000(jd) - T) < kCenturiesTolerance);
        const double e = AstroEarth::Eccentricity(jd);
        QVERIFY(std::abs(e * e - E2) < kEccentricityTolerance);
        QVERIFY(std::abs(AstroMoon::MeanLongitude(jd) - Ldash) < kSixDecimalsDeg);
        QVERIFY(std::abs(AstroMoon::MeanElongation(jd) - D) < kSixDecimalsDeg);
        QVERIFY(std::abs(AstroEarth::SunMeanAnomaly(jd) - M) < kSixDecimalsDeg);
        QVERIFY(std::abs(AstroMoon::MeanAnomaly(jd) - Mdash) < kSixDecimalsDeg);
        QVERIFY(std::abs(AstroMoon::ArgumentOfLatitude(jd) - F) < kSixDecimalsDeg);
        QVERIFY(std::abs(AstroMoon::MeanLongitudeAscendingNode(jd) - Omega) < kSixDecimalsDeg);
        QVERIFY(std::abs(AstroEarth::Eccentricity(jd) - E) < kEccentricityTolerance);
    }

    // At T = 0 the constants come back exactly; E exceeds 1 before J2000.0
    // and falls below it after, never clamped.
    void constantsAndEccentricity()
    {
        QCOMPARE(AstroMoon::MeanLongitude(2451545.0), 218.3164477);
        QCOMPARE(AstroEarth::Eccentricity(2451545.0), 1.0);
        QVERIFY(AstroEarth::Eccentricity(2451545.0 - 36525.0) > 1.0);
        QVERIFY(AstroEarth::Eccentricity(2451545.0 + 36525.0) < 1.0);
        QCOMPARE(AstroEarth::Eccentricity(2451545.0 - 3652500.0), (1.0 + 0.2516) - 0.074);  // T = -100
    }

    // Worked examples; Meeus example 47.a (sum l / 1e6 = -1.127527, so
    // L' + sum l = 133.162655 deg; beta -3.229126; distance 368409.685 km;
    // parallax 0.991990 deg) and J2000.0 (L' + sum l = 223.318711;
    // beta 5.171280; distance 402444.812 km; parallax 0.908089).
    void position_data()
    {
        QTest::addColumn<double>("jd");
        QTest::addColumn<double>("meanPlusSumL");
        QTest::addColumn<double>("beta");
        QTest::addColumn<double>("distanceKm");
        QTest::addColumn<double>("parallaxDeg");
        QTest::newRow("Meeus example 47.a") << kExampleJd << 133.162655 << -3.229126 << 368409.685 << 0.991990;
        QTest::newRow("J2000.0") << 2451545.0 << 223.318711 << 5.171280 << 402444.812 << 0.908089;
    }
    void position()
    {
        AstroInitialise::initialise();
        QFETCH(double, jd);
        QFETCH(double, meanPlusSumL);
        QFETCH(double, beta);
        QFETCH(double, distanceKm);
        QFETCH(double, parallaxDeg);
        const double lambda = AstroMoon::EclipticLongitude(jd);
        QVERIFY2(std::abs(withoutNutation(lambda, jd) - meanPlusSumL) < kSixDecimalsDeg,
                 qPrintable(QString::number(withoutNutation(lambda, jd), 'f', 7)));
        QVERIFY(std::abs(AstroMoon::EclipticLatitude(jd) - beta) < kSixDecimalsDeg);
        const double distance = AstroMoon::RadiusVector(jd);
        QVERIFY2(std::abs(distance - distanceKm) < kThreeDecimalsKm, qPrintable(QString::number(distance, 'f', 4)));
        QVERIFY(std::abs(AstroMoon::RadiusVectorToHorizontalParallax(distance) - parallaxDeg) < kSixDecimalsDeg);
    }

    // Meeus example 47.a: the apparent longitude with the nutation of the
    // book's example (delta-psi +0.004610 deg) is 133.167265; the 63-term
    // nutation gives 133.167264 (worked example).
    void apparentLongitude()
    {
        AstroInitialise::initialise();
        QVERIFY(std::abs(AstroMoon::EclipticLongitude(kExampleJd) - 133.167264) < kSixDecimalsDeg);
        QVERIFY(std::abs(AstroMoon::EclipticLongitude(kExampleJd) - 133.167265) < 2.0 * kSixDecimalsDeg);
    }

    // Worked examples for the parallax: at the Earth's radius 90 degrees, at
    // the mean distance 0.949238 degrees; below the radius the formula has no
    // value.
    void parallax_data()
    {
        QTest::addColumn<double>("distanceKm");
        QTest::addColumn<double>("expectedDeg");
        QTest::newRow("Earth radius") << 6378.14 << 90.0;
        QTest::newRow("mean distance") << 385000.56 << 0.949238;
    }
    void parallax()
    {
        QFETCH(double, distanceKm);
        QFETCH(double, expectedDeg);
        QVERIFY(std::abs(AstroMoon::RadiusVectorToHorizontalParallax(distanceKm) - expectedDeg) < kSixDecimalsDeg);
    }
    void parallaxOutsideDomain()
    {
        QVERIFY(std::isnan(AstroMoon::RadiusVectorToHorizontalParallax(6378.0)));
        QVERIFY(std::isnan(AstroMoon::RadiusVectorToHorizontalParallax(0.0)));
        QVERIFY(std::isnan(AstroMoon::RadiusVectorToHorizontalParallax(-385000.0)));
        QVERIFY(std::isnan(AstroMoon::RadiusVectorToHorizontalParallax(std::nan(""))));
    }

    // The eccentricity factor: rows with M = +-1 are weighted by E, rows
    // with M = +-2 by E squared, in each of the three series. With only one
    // row left in a table, the distance moves by exactly that weighted term,
    // and the longitude and latitude move by it against the same row with a
    // zero coefficient.
    void eccentricityWeighting_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("power");
        const struct {
            const char* name;
            int series;  // 0 distance, 1 longitude (Table 47.A), 2 latitude (Table 47.B)
            int row;
            int power;
        } cases[] = {
            {"row 5, M = 1", 0, 4, 1},
            {"row 32, M = -2", 0, 31, 2},
            {"row 1, M = 0", 0, 0, 0},
            {"longitude, row 5, M = 1", 1, 4, 1},
            {"longitude, row 32, M = -2", 1, 31, 2},
            {"longitude, row 1, M = 0", 1, 0, 0},
            {"latitude, row 14, M = 1", 2, 13, 1},
            {"latitude, row 44, M = -2", 2, 43, 2},
            {"latitude, row 1, M = 0", 2, 0, 0},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.series << c.row << c.power;
        }
    }
    void eccentricityWeighting()
    {
        QFETCH(int, series);
        QFETCH(int, row);
        QFETCH(int, power);
        AstroInitialise::initialise();
        const double jd = 2451545.0 - 36525.0 * 20.0;  // T = -20: E = 1.0473
        const MoonCoefficient1 args = series == 2 ? AstroMoon::g_MoonCoefficients3[row] : AstroMoon::g_MoonCoefficients1[row];
        const double r = 3.14159265358979323846 / 180.0;
        const double theta = args.D * AstroMoon::MeanElongation(jd) * r + args.M * AstroEarth::SunMeanAnomaly(jd) * r
                             + args.Mdash * AstroMoon::MeanAnomaly(jd) * r + args.F * AstroMoon::ArgumentOfLatitude(jd) * r;
        const double weight = std::pow(AstroEarth::Eccentricity(jd), power);
        if (series == 0) {
            const MoonCoefficient2 coeffs = AstroMoon::g_MoonCoefficients2[row];
            AstroMoon::g_MoonCoefficients1.assign(1, args);
            AstroMoon::g_MoonCoefficients2.assign(1, coeffs);
            const double expected = 385000.56 + coeffs.B * std::cos(theta) * weight / 1000.0;
            QVERIFY2(std::abs(AstroMoon::RadiusVector(jd) - expected) < 1e-6,
                     qPrintable(QString::number(AstroMoon::RadiusVector(jd) - expected)));
        } else if (series == 1) {
            const MoonCoefficient2 coeffs = AstroMoon::g_MoonCoefficients2[row];
            AstroMoon::g_MoonCoefficients1.assign(1, args);
            AstroMoon::g_MoonCoefficients2.assign(1, coeffs);
            const double with = AstroMoon::EclipticLongitude(jd);
            AstroMoon::g_MoonCoefficients2.assign(1, MoonCoefficient2{0.0, coeffs.B});
            const double without = AstroMoon::EclipticLongitude(jd);
            const double expected = coeffs.A * std::sin(theta) * weight / 1000000.0;
            const double moved = std::remainder(with - without, 360.0);
            QVERIFY2(std::abs(moved - expected) < 1e-9, qPrintable(QString::number(moved - expected)));
        } else {
            const std::int32_t coefficient = AstroMoon::g_MoonCoefficients4[row];
            AstroMoon::g_MoonCoefficients3.assign(1, args);
            AstroMoon::g_MoonCoefficients4.assign(1, coefficient);
            const double with = AstroMoon::EclipticLatitude(jd);
            AstroMoon::g_MoonCoefficients4.assign(1, 0);
            const double without = AstroMoon::EclipticLatitude(jd);
            const double expected = coefficient * std::sin(theta) * weight / 1000000.0;
            QVERIFY2(std::abs((with - without) - expected) < 1e-12,
                     qPrintable(QString::number((with - without) - expected)));
        }
        AstroInitialise::initialise();
    }

    // The filled arrays are Tables 47.A and 47.B: telling rows, order and
    // the rows that carry the eccentricity factor.
    void tableContents()
    {
        AstroInitialise::initialise();
        const auto& a1 = AstroMoon::g_MoonCoefficients1;
        const auto& a2 = AstroMoon::g_MoonCoefficients2;
        const auto& a3 = AstroMoon::g_MoonCoefficients3;
        const auto& a4 = AstroMoon::g_MoonCoefficients4;
        QCOMPARE(a1.size(), std::size_t(60));
        QCOMPARE(a2.size(), std::size_t(60));
        QCOMPARE(a3.size(), std::size_t(60));
        QCOMPARE(a4.size(), std::size_t(60));

        const struct {
            int index;
            double D, M, Mdash, F, A, B;
        } rows47A[] = {
            {0, 0, 0, 1, 0, 6288774, -20905355}, {1, 2, 0, -1, 0, 1274027, -3699111},
            {2, 2, 0, 0, 0, 658314, -2955968},   {5, 0, 0, 0, 2, -114332, -3149},
            {14, 0, 0, 1, 2, -12528, 0},         {31, 2, -2, 0, 0, 2236, -9884},
            {58, 2, 0, 3, 0, 294, 0},            {59, 2, 0, -1, -2, 0, 8752},
        };
        for (const auto& r : rows47A) {
            QCOMPARE(a1[r.index].D, r.D);
            QCOMPARE(a1[r.index].M, r.M);
            QCOMPARE(a1[r.index].Mdash, r.Mdash);
            QCOMPARE(a1[r.index].F, r.F);
            QCOMPARE(a2[r.index].A, r.A);
            QCOMPARE(a2[r.index].B, r.B);
        }
        const struct {
            int index;
            double D, M, Mdash, F;
            int sigmaB;
        } rows47B[] = {
            {0, 0, 0, 0, 1, 5128122}, {1, 0, 0, 1, 1, 280602}, {2, 0, 0, 1, -1, 277693},
            {13, 2, 1, 0, -1, -3359}, {20, 0, 0, 0, 3, -1749}, {43, 2, -2, 0, -1, 302},
            {59, 2, -2, 0, 1, 107},
        };
        for (const auto& r : rows47B) {
            QCOMPARE(a3[r.index].D, r.D);
            QCOMPARE(a3[r.index].M, r.M);
            QCOMPARE(a3[r.index].Mdash, r.Mdash);
            QCOMPARE(a3[r.index].F, r.F);
            QCOMPARE(a4[r.index], r.sigmaB);
        }

        QList<int> m2InA;
        int m1InA = 0;
        QList<int> sigmaRZero;
        for (int i = 0; i < 60; ++i) {
            if (i > 0 && i < 59) {
                QVERIFY(std::abs(a2[i].A) <= std::abs(a2[i - 1].A));
            }
            if (std::abs(a1[i].M) == 2.0) {
                m2InA << i;
            }
            if (std::abs(a1[i].M) == 1.0) {
                ++m1InA;
            }
            if (a2[i].B == 0.0) {
                sigmaRZero << i;
            }
        }
        QCOMPARE(m2InA, (QList<int>{31, 33, 34, 42, 43, 56}));
        QCOMPARE(m1InA, 22);
        QCOMPARE(sigmaRZero, (QList<int>{14, 28, 33, 36, 38, 44, 45, 50, 52, 53, 54, 55, 57, 58}));

        QList<int> m2InB;
        int m1InB = 0;
        for (int i = 0; i < 60; ++i) {
            if (i > 0) {
                QVERIFY(std::abs(a4[i]) <= std::abs(a4[i - 1]));
            }
            if (std::abs(a3[i].M) == 2.0) {
                m2InB << i;
            }
            if (std::abs(a3[i].M) == 1.0) {
                ++m1InB;
            }
        }
        QCOMPARE(m2InB, (QList<int>{43, 59}));
        QCOMPARE(m1InB, 24);
        // equal magnitudes in the published order
        QCOMPARE(a3[46].F, -1.0);
        QCOMPARE(a3[47].F, 1.0);
        QCOMPARE(a3[48].D, 0.0);
        QCOMPARE(a3[49].D, 2.0);
    }

    // Filling again leaves the same 60 rows in each array.
    void refillKeepsRows()
    {
        AstroInitialise::initialise();
        const double before = AstroMoon::RadiusVector(kExampleJd);
        AstroInitialise::initialise();
        QCOMPARE(AstroMoon::g_MoonCoefficients1.size(), std::size_t(60));
        QCOMPARE(AstroMoon::g_MoonCoefficients4.size(), std::size_t(60));
        QCOMPARE(AstroMoon::RadiusVector(kExampleJd), before);
    }

    // Over eight thousand years the series stay in the Moon's real ranges.
    void plausibleRanges()
    {
        AstroInitialise::initialise();
        for (double jd = 260057.5; jd < 3182029.5; jd += 1234.567) {
            const double lambda = AstroMoon::EclipticLongitude(jd);
            const double beta = AstroMoon::EclipticLatitude(jd);
            const double distance = AstroMoon::RadiusVector(jd);
            QVERIFY(lambda >= 0.0 && lambda <= 360.0);
            QVERIFY(std::abs(beta) < 5.4);
            QVERIFY(distance > 356000.0 && distance < 407000.0);
        }
    }
};

QTEST_APPLESS_MAIN(AstroMoonTest)
#include "tst_astromoon.moc"
