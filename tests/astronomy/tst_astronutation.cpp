// Nutation in longitude and obliquity, the mean obliquity of the ecliptic,
// and the nutation table.
#include <QtTest>

#include <cmath>
#include <set>

#include "AstroInitialise.h"
#include "AstroNutation.h"
#include "AstroNutationTable.h"

namespace {
constexpr double kArcsecTolerance = 0.0005;  // worked examples give 0.001"
constexpr double kObliquityToleranceDeg = 5e-8;  // half a unit of the examples' 7th decimal
}  // namespace

class AstroNutationTest : public QObject {
    Q_OBJECT
private slots:
    // Before the table is filled both nutation sums are 0; the mean
    // obliquity reads no table and is the same before and after.
    void emptyTableAddsNothing()
    {
        QVERIFY(AstroNutation::G_NutationCoefficients.empty());  // as the program starts
        QCOMPARE(AstroNutation::NutationInLongitude(2446895.5), 0.0);
        QCOMPARE(AstroNutation::NutationInObliquity(2446895.5), 0.0);
        const double before = AstroNutation::MeanObliquityOfEcliptic(2446895.5);
        AstroInitialise::initialise();
        QCOMPARE(AstroNutation::MeanObliquityOfEcliptic(2446895.5), before);
    }

    // Worked examples; Meeus, Astronomical Algorithms 2nd ed., example 22.a
    // (1987 April 10, 0h TD: delta-psi -3.788", delta-epsilon +9.443",
    // epsilon-0 23 26 27.407 = 23.4409463 deg), and J2000.0.
    void nutation_data()
    {
        QTest::addColumn<double>("jd");
        QTest::addColumn<double>("deltaPsi");
        QTest::addColumn<double>("deltaEpsilon");
        QTest::addColumn<double>("epsilon0");
        QTest::newRow("Meeus example 22.a") << 2446895.5 << -3.788 << 9.443 << 23.4409463;
        QTest::newRow("J2000.0") << 2451545.0 << -13.923 << -5.774 << 23.4392911;
    }
    void nutation()
    {
        AstroInitialise::initialise();
        QFETCH(double, jd);
        QFETCH(double, deltaPsi);
        QFETCH(double, deltaEpsilon);
        QFETCH(double, epsilon0);
        const double psi = AstroNutation::NutationInLongitude(jd);
        const double eps = AstroNutation::NutationInObliquity(jd);
        const double eps0 = AstroNutation::MeanObliquityOfEcliptic(jd);
        QVERIFY2(std::abs(psi - deltaPsi) < kArcsecTolerance, qPrintable(QString::number(psi, 'f', 6)));
        QVERIFY2(std::abs(eps - deltaEpsilon) < kArcsecTolerance, qPrintable(QString::number(eps, 'f', 6)));
        QVERIFY2(std::abs(eps0 - epsilon0) < kObliquityToleranceDeg, qPrintable(QString::number(eps0, 'f', 9)));
    }

    // Worked examples for the fundamental arguments, read through a table of
    // one term per argument whose sine and cosine coefficients are both
    // 1": delta-psi and delta-epsilon are then the sine and the cosine of
    // that argument. At T = 0 the constants; at JD 2446895.5 (Meeus,
    // Astronomical Algorithms 2nd ed., example 22.a) D = 136.9623,
    // M = 94.9792, M' = 229.2784, F = 143.4079, Omega = 11.2531 degrees.
    void fundamentalArguments_data()
    {
        QTest::addColumn<double>("jd");
        QTest::addColumn<int>("argument");  // 0 D, 1 M, 2 M', 3 F, 4 Omega
        QTest::addColumn<double>("expectedDeg");
        QTest::addColumn<double>("toleranceDeg");
        const struct {
            const char* name;
            double jd;
            int argument;
            double expectedDeg;
            double toleranceDeg;
        } cases[] = {
            {"D at J2000.0", 2451545.0, 0, 297.85036, 1e-9},
            {"M at J2000.0", 2451545.0, 1, 357.52772, 1e-9},
            {"M' at J2000.0", 2451545.0, 2, 134.96298, 1e-9},
            {"F at J2000.0", 2451545.0, 3, 93.27191, 1e-9},
            {"Omega at J2000.0", 2451545.0, 4, 125.04452, 1e-9},
            {"D, Meeus example 22.a", 2446895.5, 0, 136.9623, 0.00005},
            {"M, Meeus example 22.a", 2446895.5, 1, 94.9792, 0.00005},
            {"M', Meeus example 22.a", 2446895.5, 2, 229.2784, 0.00005},
            {"F, Meeus example 22.a", 2446895.5, 3, 143.4079, 0.00005},
            {"Omega, Meeus example 22.a", 2446895.5, 4, 11.2531, 0.00005},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.jd << c.argument << c.expectedDeg << c.toleranceDeg;
        }
    }
    void fundamentalArguments()
    {
        QFETCH(double, jd);
        QFETCH(int, argument);
        QFETCH(double, expectedDeg);
        QFETCH(double, toleranceDeg);
        NutationCoefficient probe;
        probe.D = argument == 0 ? 1 : 0;
        probe.M = argument == 1 ? 1 : 0;
        probe.Mprime = argument == 2 ? 1 : 0;
        probe.F = argument == 3 ? 1 : 0;
        probe.omega = argument == 4 ? 1 : 0;
        probe.sincoeff1 = 10000;  // 1 arcsecond
        probe.coscoeff1 = 10000;
        AstroNutation::G_NutationCoefficients.assign(1, probe);
        const double sine = AstroNutation::NutationInLongitude(jd);
        const double cosine = AstroNutation::NutationInObliquity(jd);
        AstroInitialise::initialise();
        double deg = std::atan2(sine, cosine) * 57.29577951308232;
        if (deg < 0.0) {
            deg += 360.0;
        }
        QVERIFY2(std::abs(deg - expectedDeg) < toleranceDeg, qPrintable(QString::number(deg, 'f', 9)));
    }

    // Worked example: at T = 0 the mean obliquity is the constant
    // 23 26 21.448 exactly as DMS; Meeus example 22.a gives the true
    // obliquity 23 26 36.850 for 1987 April 10.
    void obliquity()
    {
        QCOMPARE(AstroNutation::MeanObliquityOfEcliptic(2451545.0), 23.0 + 26.0 / 60.0 + 21.448 / 3600.0);
        AstroInitialise::initialise();
        const double trueObliquity = AstroNutation::MeanObliquityOfEcliptic(2446895.5)
                                     + AstroNutation::NutationInObliquity(2446895.5) / 3600.0;
        QVERIFY(std::abs(trueObliquity - (23.0 + 26.0 / 60.0 + 36.850 / 3600.0)) < 0.001 / 3600.0);
    }

    // The filled table is Table 22.A: 63 records in the published order,
    // with the first and last rows and the invariants of the printed table.
    void tableContents()
    {
        AstroInitialise::initialise();
        const auto& t = AstroNutation::G_NutationCoefficients;
        QCOMPARE(t.size(), std::size_t(63));
        const NutationCoefficient& first = t.front();
        QCOMPARE(first.D, 0);
        QCOMPARE(first.M, 0);
        QCOMPARE(first.Mprime, 0);
        QCOMPARE(first.F, 0);
        QCOMPARE(first.omega, 1);
        QCOMPARE(first.sincoeff1, -171996);
        QCOMPARE(first.sincoeff2, -174.2);
        QCOMPARE(first.coscoeff1, 92025);
        QCOMPARE(first.coscoeff2, 8.9);
        const NutationCoefficient& last = t.back();
        QCOMPARE(last.D, 2);
        QCOMPARE(last.M, -1);
        QCOMPARE(last.Mprime, 0);
        QCOMPARE(last.F, 2);
        QCOMPARE(last.omega, 2);
        QCOMPARE(last.sincoeff1, -3);
        QCOMPARE(last.sincoeff2, 0.0);
        QCOMPARE(last.coscoeff1, 0);
        QCOMPARE(last.coscoeff2, 0.0);
        // equal magnitudes 63 keep the published order
        QCOMPARE(t[13].D, 2);
        QCOMPARE(t[14].Mprime, 1);
        QCOMPARE(t[14].omega, 1);
        QCOMPARE(t[14].sincoeff2, 0.1);
        QCOMPARE(t[14].coscoeff1, -33);

        std::set<int> sinT;
        std::set<int> cosT;
        std::set<int> cosZero;
        for (int i = 0; i < 63; ++i) {
            const NutationCoefficient& r = t[i];
            if (i > 0) {
                QVERIFY(std::abs(r.sincoeff1) <= std::abs(t[i - 1].sincoeff1));
            }
            QVERIFY(r.D >= -2 && r.D <= 2);
            QVERIFY(r.M >= -1 && r.M <= 2);
            QVERIFY(r.Mprime >= -2 && r.Mprime <= 3);
            QVERIFY(r.F >= -2 && r.F <= 2);
            QVERIFY(r.omega >= 0 && r.omega <= 2);
            QVERIFY(std::abs(r.sincoeff1) >= 3);
            if (r.sincoeff2 != 0.0) {
                sinT.insert(i);
            }
            if (r.coscoeff2 != 0.0) {
                cosT.insert(i);
            }
            if (r.coscoeff1 == 0) {
                cosZero.insert(i);
            }
        }
        QCOMPARE(sinT, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 14, 16, 27, 29}));
        QCOMPARE(cosT, (std::set<int>{0, 1, 2, 3, 4, 6, 8, 9}));
        QCOMPARE(cosZero, (std::set<int>{10, 13, 18, 22, 24, 25, 27, 33, 37, 40, 45, 49, 50, 51, 52, 53,
                                         54, 55, 56, 57, 58, 59, 60, 61, 62}));
    }

    // Telling rows of Table 22.A (Meeus, Astronomical Algorithms 2nd ed.),
    // in field order: D, M, M', F, Omega, then the sine and cosine
    // coefficients with their parts per Julian century.
    void tellingRows_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("multipliers");
        QTest::addColumn<int>("sincoeff1");
        QTest::addColumn<double>("sincoeff2");
        QTest::addColumn<int>("coscoeff1");
        QTest::addColumn<double>("coscoeff2");
        const struct {
            const char* name;
            int index;
            int D, M, Mprime, F, omega, sincoeff1;
            double sincoeff2;
            int coscoeff1;
            double coscoeff2;
        } cases[] = {
            {"index 0", 0, 0, 0, 0, 0, 1, -171996, -174.2, 92025, 8.9},
            {"index 1", 1, -2, 0, 0, 2, 2, -13187, -1.6, 5736, -3.1},
            {"index 2", 2, 0, 0, 0, 2, 2, -2274, -0.2, 977, -0.5},
            {"index 4", 4, 0, 1, 0, 0, 0, 1426, -3.4, 54, -0.1},
            {"index 10", 10, -2, 0, 1, 0, 0, -158, 0, 0, 0},
            {"index 13", 13, 2, 0, 0, 0, 0, 63, 0, 0, 0},
            {"index 14", 14, 0, 0, 1, 0, 1, 63, 0.1, -33, 0},
            {"index 33", 33, 0, 0, 2, -2, 0, 11, 0, 0, 0},
            {"index 61", 61, 0, 0, 3, 2, 2, -3, 0, 0, 0},
            {"index 62", 62, 2, -1, 0, 2, 2, -3, 0, 0, 0},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.index << QList<int>{c.D, c.M, c.Mprime, c.F, c.omega} << c.sincoeff1
                                  << c.sincoeff2 << c.coscoeff1 << c.coscoeff2;
        }
    }
    void tellingRows()
    {
        QFETCH(int, index);
        QFETCH(QList<int>, multipliers);
        QFETCH(int, sincoeff1);
        QFETCH(double, sincoeff2);
        QFETCH(int, coscoeff1);
        QFETCH(double, coscoeff2);
        AstroInitialise::initialise();
        const NutationCoefficient& r = AstroNutation::G_NutationCoefficients.at(index);
        QCOMPARE((QList<int>{r.D, r.M, r.Mprime, r.F, r.omega}), multipliers);
        QCOMPARE(r.sincoeff1, sincoeff1);
        QCOMPARE(r.sincoeff2, sincoeff2);
        QCOMPARE(r.coscoeff1, coscoeff1);
        QCOMPARE(r.coscoeff2, coscoeff2);
    }

    // Filling again gives the same 63 rows, nothing appended.
    void refillKeepsRows()
    {
        AstroInitialise::initialise();
        AstroInitialise::initialise();
        const auto& t = AstroNutation::G_NutationCoefficients;
        QCOMPARE(t.size(), std::size_t(63));
        for (std::size_t i = 0; i < t.size(); ++i) {
            QCOMPARE(t[i].sincoeff1, AstroNutation::kTable22A[i].sincoeff1);
            QCOMPARE(t[i].coscoeff2, AstroNutation::kTable22A[i].coscoeff2);
        }
    }

    // The series stays bounded (17.2" + the small terms) far from J2000.0.
    void bounded()
    {
        AstroInitialise::initialise();
        for (double jd = 260057.5; jd < 3182029.5; jd += 997.3) {
            QVERIFY(std::abs(AstroNutation::NutationInLongitude(jd)) < 25.0);
            QVERIFY(std::abs(AstroNutation::NutationInObliquity(jd)) < 12.0);
        }
    }
};

QTEST_APPLESS_MAIN(AstroNutationTest)
#include "tst_astronutation.moc"
