// Path figures: sky temperature, receiver temperature, degradation and path
// loss, polarisation offset and MNR.
#include <QtTest>

#include <cmath>

#include "ObjectPosition.h"

namespace {
constexpr double kDbTolerance = 0.005;        // half a unit of examples shown to 0.01 dB
constexpr double kMilliDbTolerance = 0.0005;  // half a unit of examples shown to 0.001 dB
constexpr double kExactDb = 0.0;              // examples that are exactly 0 dB
constexpr double kLog10Tolerance = 1e-12;
constexpr double kKelvinTolerance = 0.005;    // half a unit of examples shown to 0.01 K
constexpr double kFixedKelvinTolerance = 1e-9;
}  // namespace

class PathFiguresTest : public QObject {
    Q_OBJECT
private slots:
    // Source: worked example (sky temperature table, interpolated and floored;
    // fractional values converted by truncation toward zero). Band 0 and below: 0 K.
    void moonSkyTemp_data()
    {
        QTest::addColumn<double>("raHours");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("expected");
        const struct {
            const char* name;
            double raHours;
            int band, expected;
        } cases[] = {
            {"0.0 h at 144", 0.0, 144, 239},
            {"0.25 h at 144", 0.25, 144, 250},
            {"0.5 h at 144", 0.5, 144, 261},
            {"9.0 h at 144, coldest", 9.0, 144, 174},
            {"9.0 h at 432, coldest", 9.0, 432, 12},
            {"18.0 h at 144, hottest", 18.0, 144, 3306},
            {"18.0 h at 432, hottest", 18.0, 432, 149},
            {"17.75 h at 144", 17.75, 144, 2457},
            {"23.75 h at 144", 23.75, 144, 239},
            // outside 0 to 24 h the end rows extrapolate: 217.5 below 0 h, 282.75 at 25 h
            {"-0.5 h at 144, rows 1 and 2", -0.5, 144, 217},
            {"25.0 h at 144, rows 49 and 50", 25.0, 144, 282},
            {"9.0 h at 50 (2209.8)", 9.0, 50, 2209},
            {"9.0 h at 222 (60.9)", 9.0, 222, 60},
            {"9.0 h at 299 (30.13)", 9.0, 299, 30},
            {"9.0 h at 300 (28.79)", 9.0, 300, 28},
            {"9.0 h at 1000 (1.60)", 9.0, 1000, 1},
            {"9.0 h at 1001", 9.0, 1001, 3},
            {"18.0 h at 10368", 18.0, 10368, 3},
            {"band 0", 9.0, 0, 0},
            {"band -144", 18.0, -144, 0},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.raHours << c.band << c.expected;
        }
    }
    void moonSkyTemp()
    {
        QFETCH(double, raHours);
        QFETCH(int, band);
        QFETCH(int, expected);
        QCOMPARE(ObjectPosition::MoonSkyTemp(raHours, band), expected);
    }

    // Source: worked example (receiver temperatures of the band ranges).
    void receiverTemperature_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("expected");
        const struct {
            const char* name;
            int band, expected;
        } cases[] = {
            {"50", 50, 100}, {"107", 107, 100}, {"108", 108, 60}, {"144", 144, 60},
            {"180", 180, 40}, {"222", 222, 40}, {"300", 300, 30}, {"432", 432, 30},
            {"750", 750, 20}, {"1000", 1000, 20}, {"1001", 1001, 0}, {"1296", 1296, 0},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.band << c.expected;
        }
    }
    void receiverTemperature()
    {
        QFETCH(int, band);
        QFETCH(int, expected);
        QCOMPARE(ObjectPosition::ReceiverTemperature(band), expected);
    }

    // Source: worked example: ln(1000) / ln(10) is not exactly 3.
    void commonLog()
    {
        QCOMPARE(ObjectPosition::CommonLog(1000.0), 2.9999999999999996);
        QVERIFY(std::fabs(ObjectPosition::CommonLog(2.0) - std::log10(2.0)) < kLog10Tolerance);
    }

    // Source: worked example (path term, sky terms at 144 and 432 MHz, bands
    // above 1000 MHz); 600 MHz and 1000 MHz from the power-law reference.
    void dBDegradation_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("skyTemp");
        QTest::addColumn<double>("rangeKm");
        QTest::addColumn<int>("receiverTemp");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");
        const struct {
            const char* name;
            int band, skyTemp;
            double rangeKm;
            int receiverTemp;
            double expected;
            double tolerance;
        } cases[] = {
            {"path term at reference distance", 1296, 200, 356410.0, 0, 0.0, kExactDb},
            {"path term at 384400 km", 1296, 200, 384400.0, 0, 1.31, kDbTolerance},
            {"path term at 406700 km", 1296, 200, 406700.0, 0, 2.29, kDbTolerance},
            {"144 at coldest sky", 144, 174, 356410.0, 60, 0.0, kExactDb},
            {"144 at hottest sky", 144, 3306, 356410.0, 60, 11.58, kDbTolerance},
            {"432 at coldest sky", 432, 12, 356410.0, 30, -0.046, kMilliDbTolerance},
            {"600 MHz, power-law reference", 600, 10, 356410.0, 30,
             10.0 * std::log10(40.0 / (30.0 + 174.0 * std::pow(144.0 / 600.0, 2.4))), kDbTolerance},
            {"1000 MHz, still with sky term", 1000, 10, 356410.0, 20,
             10.0 * std::log10(30.0 / (20.0 + 174.0 * std::pow(0.144, 2.4))), kDbTolerance},
            {"band 0: no sky term", 0, 0, 356410.0, 100, 0.0, kExactDb},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.band << c.skyTemp << c.rangeKm << c.receiverTemp << c.expected
                                  << c.tolerance;
        }
    }
    void dBDegradation()
    {
        QFETCH(int, band);
        QFETCH(int, skyTemp);
        QFETCH(double, rangeKm);
        QFETCH(int, receiverTemp);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        const double dB = ObjectPosition::dBDegradation(band, skyTemp, rangeKm, receiverTemp);
        QVERIFY2(std::fabs(dB - expected) <= tolerance, qPrintable(QString::number(dB, 'f', 6)));
    }

    // Source: worked example (reference sky of each band: fixed at 50, 144,
    // 222 and 432 MHz, 174 K (144 / f)^2.4 elsewhere, 5.66 K at 600 MHz).
    // At the reference distance the path term is 0, so the reference comes
    // back from the sky term: Tref = (Trx + Tsky) / 10^(dB / 10) - Trx.
    void referenceSkyTemperature_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<double>("expectedK");
        QTest::addColumn<double>("toleranceK");
        const struct {
            const char* name;
            int band;
            double expectedK, toleranceK;
        } cases[] = {
            {"50 MHz fixed, not the power law's 2203.4", 50, 2210.0, kFixedKelvinTolerance},
            {"144 MHz fixed", 144, 174.0, kFixedKelvinTolerance},
            {"222 MHz fixed, not the power law's 61.6", 222, 61.0, kFixedKelvinTolerance},
            {"432 MHz fixed", 432, 12.45, kFixedKelvinTolerance},
            {"600 MHz power law", 600, 5.66, kKelvinTolerance},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.band << c.expectedK << c.toleranceK;
        }
    }
    void referenceSkyTemperature()
    {
        QFETCH(int, band);
        QFETCH(double, expectedK);
        QFETCH(double, toleranceK);
        const int receiverK = 30;
        const int skyK = 100;
        const double dB = ObjectPosition::dBDegradation(band, skyK, 356410.0, receiverK);
        const double referenceK = (receiverK + skyK) / std::pow(10.0, dB / 10.0) - receiverK;
        QVERIFY2(std::fabs(referenceK - expectedK) <= toleranceK, qPrintable(QString::number(referenceK, 'f', 9)));
    }

    // Source: worked example: above 1000 MHz degradation equals path loss;
    // the path loss is the 1296 MHz figure whatever the band.
    void moonRecordPathFigures()
    {
        const auto high = ObjectPosition::MoonCalc(1, 1, 2000, 12, 0, 0, 40, 75, 52, -5, 10368);
        QCOMPARE(high.DGR, high.dBPathLoss);
        QCOMPARE(high.SkyTemp, 3);
        const auto vhf = ObjectPosition::MoonCalc(1, 1, 2000, 12, 0, 0, 40, 75, 52, -5, 144);
        QCOMPARE(vhf.dBPathLoss, high.dBPathLoss);
        QCOMPARE(vhf.dBPathLoss, 40.0 * ObjectPosition::CommonLog(vhf.Range / 356410.0));
        QCOMPARE(vhf.SkyTemp, ObjectPosition::MoonSkyTemp(vhf.RAradians / (2 * 3.141592653589793) * 24.0, 144));
        const auto zeroBand = ObjectPosition::MoonCalc(1, 1, 2000, 12, 0, 0, 40, 75, 52, -5, 0);
        QCOMPARE(zeroBand.SkyTemp, 0);
        QVERIFY(std::isfinite(zeroBand.DGR));
    }

    // Source: worked example (offsets from the difference of the two
    // polarisation angles: nearest degree, halves away from zero, sign of d,
    // folded into -90..90).
    void totalPol_data()
    {
        QTest::addColumn<double>("difference");
        QTest::addColumn<double>("expected");
        const struct {
            const char* name;
            double difference, expected;
        } cases[] = {
            {"0", 0.0, 0.0},
            {"3.7", 3.7, 4.0},
            {"3.2", 3.2, 3.0},
            {"3.5", 3.5, 4.0},
            {"-3.2", -3.2, -3.0},
            {"-3.7", -3.7, -4.0},
            {"-3.5", -3.5, -4.0},
            {"-0.3", -0.3, 0.0},
            {"95", 95.0, -85.0},
            {"-95", -95.0, 85.0},
            {"90", 90.0, -90.0},
            {"-90", -90.0, 90.0},
            {"89.6", 89.6, -90.0},
            {"179.6", 179.6, 0.0},
            {"-179.9", -179.9, 0.0},
            {"just below one half", 0.49999999999999994, 0.0},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.difference << c.expected;
        }
    }
    void totalPol()
    {
        QFETCH(double, difference);
        QFETCH(double, expected);
        QCOMPARE(ObjectPosition::TotalPolFromDifference(difference), expected);
        QCOMPARE(ObjectPosition::MNR(ObjectPosition::TotalPolFromDifference(difference)),
                 ObjectPosition::MNR(expected));
    }

    // Source: worked example (MNR table rows); an offset beyond 90 degrees
    // reads the entry of its remainder (the loss repeats every 90 degrees).
    void mnr_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("expected");
        const struct {
            const char* name;
            double offset, expected;
        } cases[] = {
            {"0", 0, 0.0}, {"3", 3, 0.0}, {"4", 4, 0.1}, {"5", 5, 0.1}, {"10", 10, 0.5},
            {"15", 15, 1.2}, {"20", 20, 2.3}, {"22", 22, 2.9}, {"25", 25, 3.8}, {"30", 30, 6.0},
            {"-30", -30, 6.0}, {"35", 35, 9.3}, {"40", 40, 15.2}, {"42", 42, 19.6}, {"43", 43, 23.1},
            {"44", 44, 25.0}, {"45", 45, 25.0}, {"46", 46, 25.0}, {"47", 47, 23.1}, {"60", 60, 6.0},
            {"80", 80, 0.5}, {"87", 87, 0.0}, {"90", 90, 0.0}, {"-90", -90, 0.0},
            {"120 reads 30", 120, 6.0}, {"135 reads 45", 135, 25.0}
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.offset << c.expected;
        }
    }
    void mnr()
    {
        QFETCH(double, offset);
        QFETCH(double, expected);
        QCOMPARE(ObjectPosition::MNR(offset), expected);
    }

    // The table follows its rule min(25, -20 log10 |cos 2 theta|) to a tenth of a dB.
    void mnrTableFollowsItsRule()
    {
        for (int theta = 0; theta <= 90; ++theta) {
            const double c = std::fabs(std::cos(2.0 * theta * 3.141592653589793 / 180.0));
            const double rule = c < 1e-12 ? 25.0 : std::min(25.0, -20.0 * std::log10(c));
            QVERIFY2(std::fabs(ObjectPosition::MNR(theta) - std::round(rule * 10.0) / 10.0) < 1e-12,
                     qPrintable(QString::number(theta)));
            QCOMPARE(ObjectPosition::MNR(theta), ObjectPosition::MNR(90 - theta));
        }
    }

    // The polarisation angle is finite where its quotient is 0 / 0 (Moon due
    // North at an elevation equal to the latitude).
    void polOfUndefinedDirectionIsFinite()
    {
        QCOMPARE(ObjectPosition::Pol(0.0, 0.5, 0.5), 0.0);
        QVERIFY(std::fabs(ObjectPosition::Pol(1.0, 0.3, 0.7)) <= 3.141592653589793 / 2);
    }
};

QTEST_APPLESS_MAIN(PathFiguresTest)
#include "tst_pathfigures.moc"
