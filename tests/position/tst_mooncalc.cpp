// The Moon record: lunar series, hour angles, the place seen from the home
// station, azimuth and elevation at both stations, age and the one-date
// perigee cache.
#include <QtTest>

#include <QDateTime>

#include <algorithm>
#include <cmath>

#include "AstroDate.h"
#include "AstroInitialise.h"
#include "AstroPhysicalMoon.h"
#include "EngineConstants.h"
#include "ObjectPosition.h"

namespace {
constexpr double kRadPerDeg = 3.141592653589793 / 180.0;
constexpr double kDegreeTolerance = 0.00005;   // half a unit of the examples' 4 decimals
constexpr double kRadianTolerance = 0.0000005; // half a unit of the examples' 6 decimals
constexpr double kHourTolerance = 0.000005;    // half a unit of the examples' 5 decimals
constexpr double kKmTolerance = 0.05;          // half a unit of the examples' 0.1 km
constexpr double kDayTolerance = 1e-9;

// The Moon's distance in km at day count N and day fraction f, as the
// engine's Moon record takes it.
double moonRangeKm(double N, double f)
{
    return ObjectPosition::detail::moonSeries(ObjectPosition::detail::daysAt0h(N) + f).rangeKm;
}

// Resets the engine's module state so that each test starts as the program does.
void resetEngineState()
{
    ObjectPosition::gLibCalc = false;
    ObjectPosition::StoredJD = 0.0;
    ObjectPosition::StoredDaysSincePerigee = 0;
}
}  // namespace

class MoonCalcTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        AstroInitialise::initialise();
        AstroDate::AstroDate();
    }
    void init() { resetEngineState(); }
    void cleanup() { resetEngineState(); }

    // Libration fields: 0 while the switch is off; with it on, the home pair
    // and the DX pair come from the astronomy library's topocentric libration
    // at JD = t + 2451545.0 for each station (longitude first), and a DX
    // station exactly at home, or differing in one coordinate only, is
    // handled by exact comparison of both coordinates.
    void librationFields_data()
    {
        QTest::addColumn<double>("dxLatitude");
        QTest::addColumn<double>("dxLongitude");
        QTest::addColumn<bool>("dxIsHome");
        const struct {
            const char* name;
            double dxLatitude, dxLongitude;
            bool dxIsHome;
        } cases[] = {
            {"DX at the home station", 40.0, 75.0, true},
            {"DX differs in latitude only", -33.0, 75.0, false},
            {"DX differs in longitude only", 40.0, -150.0, false},
            {"DX far away", 52.0, -5.0, false},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.dxLatitude << c.dxLongitude << c.dxIsHome;
        }
    }
    void librationFields()
    {
        QFETCH(double, dxLatitude);
        QFETCH(double, dxLongitude);
        QFETCH(bool, dxIsHome);
        const double homeLatitude = 40.0;
        const double homeLongitude = 75.0;
        const auto off = ObjectPosition::MoonCalc(15, 6, 2010, 6, 30, 0, homeLatitude, homeLongitude,
                                                  dxLatitude, dxLongitude, 144);
        QCOMPARE(off.MoonLibrationLongTopo, 0.0);
        QCOMPARE(off.MoonLibrationLatTopo, 0.0);
        QCOMPARE(off.DXMoonLibrationLatTopo, 0.0);
        QCOMPARE(off.DXMoonLibrationLongTopo, 0.0);

        ObjectPosition::gLibCalc = true;
        const auto on = ObjectPosition::MoonCalc(15, 6, 2010, 6, 30, 0, homeLatitude, homeLongitude,
                                                 dxLatitude, dxLongitude, 144);
        const double jd = ObjectPosition::detail::daysAt0h(ObjectPosition::JulianDate(15, 6, 2010))
                          + ObjectPosition::DayFraction(6, 30, 0) + 2451545.0;
        const auto home = AstroPhysicalMoon::CalculateTopocentric(jd, homeLongitude, homeLatitude);
        const auto dx = AstroPhysicalMoon::CalculateTopocentric(jd, dxLongitude, dxLatitude);
        QCOMPARE(on.MoonLibrationLongTopo, home.l);
        QCOMPARE(on.MoonLibrationLatTopo, home.b);
        QCOMPARE(on.DXMoonLibrationLongTopo, dx.l);
        QCOMPARE(on.DXMoonLibrationLatTopo, dx.b);
        if (dxIsHome) {
            QCOMPARE(on.DXMoonLibrationLongTopo, on.MoonLibrationLongTopo);
            QCOMPARE(on.DXMoonLibrationLatTopo, on.MoonLibrationLatTopo);
        } else {
            QVERIFY(on.DXMoonLibrationLongTopo != on.MoonLibrationLongTopo
                    || on.DXMoonLibrationLatTopo != on.MoonLibrationLatTopo);
        }
        // The libration leaves every other field as it was.
        QCOMPARE(on.AzHome, off.AzHome);
        QCOMPARE(on.ELDX, off.ELDX);
        QCOMPARE(on.DGR, off.DGR);
        // Libration of the Moon stays within its physical bounds (about 8 and 7 degrees
        // geocentric, plus about 1 degree of topocentric correction).
        QVERIFY(std::fabs(on.MoonLibrationLongTopo) < 9.5 && std::fabs(on.MoonLibrationLatTopo) < 8.5);
    }

    // Source: worked examples (2000-01-01 12:00 UTC, t = 0; 2010-06-15 06:30 UTC).
    void lunarSeries_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<double>("lambdaDeg");
        QTest::addColumn<double>("betaDeg");
        QTest::addColumn<double>("alphaRad");
        QTest::addColumn<double>("alphaHours");
        QTest::addColumn<double>("deltaDeg");
        QTest::addColumn<double>("rangeKm");
        const struct {
            const char* name;
            int day, month, year, hour, minute;
            double lambdaDeg, betaDeg, alphaRad, alphaHours, deltaDeg, rangeKm;
        } cases[] = {
            {"J2000.0", 1, 1, 2000, 12, 0, 223.3162, 5.1710, 3.882386, 14.82962, -10.9011, 402411.6},
            {"2010-06-15 06:30", 15, 6, 2010, 6, 30, 121.5487, -1.7676, 2.153375, 8.22529, 18.0930, 366003.1},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.day << c.month << c.year << c.hour << c.minute << c.lambdaDeg
                                  << c.betaDeg << c.alphaRad << c.alphaHours << c.deltaDeg << c.rangeKm;
        }
    }
    void lunarSeries()
    {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(double, lambdaDeg);
        QFETCH(double, betaDeg);
        QFETCH(double, alphaRad);
        QFETCH(double, alphaHours);
        QFETCH(double, deltaDeg);
        QFETCH(double, rangeKm);
        const double N = ObjectPosition::JulianDate(day, month, year);
        const double f = ObjectPosition::DayFraction(hour, minute, 0);
        const auto place = ObjectPosition::detail::moonSeries(ObjectPosition::detail::daysAt0h(N) + f).place;
        QVERIFY(std::fabs(place.longitude / kRadPerDeg - lambdaDeg) < kDegreeTolerance);
        QVERIFY(std::fabs(place.latitude / kRadPerDeg - betaDeg) < kDegreeTolerance);
        QVERIFY(std::fabs(place.rightAscension - alphaRad) < kRadianTolerance);
        QVERIFY(std::fabs(place.rightAscension / (2.0 * 3.141592653589793) * 24.0 - alphaHours) < kHourTolerance);
        QVERIFY(std::fabs(place.declination / kRadPerDeg - deltaDeg) < kDegreeTolerance);
        QVERIFY(std::fabs(moonRangeKm(N, f) - rangeKm) < kKmTolerance);
        const auto moon = ObjectPosition::MoonCalc(day, month, year, hour, minute, 0, 0, 0, 0, 0, 144);
        QCOMPARE(moon.RAradians, place.rightAscension);
        QCOMPARE(moon.MoonDecDegrees, place.declination * (360.0 / (2.0 * 3.141592653589793)));
        QCOMPARE(moon.Range, moonRangeKm(N, f));
    }

    // Source: worked example: the J2000.0 distance is 63.09237 Earth radii.
    void rangeInEarthRadii()
    {
        const double r = moonRangeKm(53997.0, 0.5) / 6378.135;
        QVERIFY(std::fabs(r - 63.09237) < 0.000005);  // half a unit of the 5th decimal
    }

    // Source: worked example: 2000-01-01 12:00:00 UTC, home 40 N 75 W,
    // DX 52 N 5 E (longitude -5).
    void workedExampleJ2000()
    {
        const auto m = ObjectPosition::MoonCalc(1, 1, 2000, 12, 0, 0, 40.0, 75.0, 52.0, -5.0, 144);
        const struct {
            const char* name;
            double actual, expected, tolerance;
        } checks[] = {
            {"RAradians", m.RAradians, 3.882386, kRadianTolerance},
            {"MoonDecDegrees", m.MoonDecDegrees, -10.9011, kDegreeTolerance},
            {"Range", m.Range, 402411.6, kKmTolerance},
            {"GHA", m.GHA, 58.0163, kDegreeTolerance},
            {"AzHome", m.AzHome, 159.0335, kDegreeTolerance},
            {"ElHome", m.ElHome, 35.9897, kDegreeTolerance},
            {"AzDX", m.AzDX, 241.8855, kDegreeTolerance},
            {"ELDX", m.ELDX, 6.2981, kDegreeTolerance},
            {"MoonDecTopocentric", m.MoonDecTopocentric, -11.5973, kDegreeTolerance},
            {"MoonGHAtopocentric", m.MoonGHAtopocentric, 57.8091, kDegreeTolerance},
            {"MoonLHAtopocentric", m.MoonLHAtopocentric, 342.8091, kDegreeTolerance},
            {"MoonAge", m.MoonAge, 23.930111666, kDayTolerance},
        };
        for (const auto& c : checks) {
            QVERIFY2(std::fabs(c.actual - c.expected) < c.tolerance,
                     qPrintable(QStringLiteral("%1 = %2, expected %3").arg(c.name)
                                    .arg(c.actual, 0, 'f', 7).arg(c.expected, 0, 'f', 7)));
        }
        QVERIFY(m.TotalPol >= -90.0 && m.TotalPol <= 90.0);
        QCOMPARE(m.TotalPol, std::round(m.TotalPol));
        QCOMPARE(m.MoonLibrationLongTopo, 0.0);
        QCOMPARE(m.MoonLibrationLatTopo, 0.0);
        QCOMPARE(m.DXMoonLibrationLatTopo, 0.0);
        QCOMPARE(m.DXMoonLibrationLongTopo, 0.0);
    }

    // The polarisation angle of each station and their whole-degree offset,
    // for the J2000.0 worked example (home 40 N 75 W, DX 52 N 5 E). Worked by
    // hand from the worked example's azimuths and elevations with
    // atan((sin lat cos el - cos lat cos az sin el) / (cos lat sin az)):
    // home 73.75044 deg, DX -56.32792 deg; home minus DX = 130.07836, whose
    // floor(|d + 0.5|) = 130 folds to 130 - 180 = -50. (DX minus home would
    // give -129, folded to 51.)
    void polarisationOffsetOfTwoFarStations()
    {
        constexpr double kPolToleranceDeg = 1e-9;  // same inputs, same formula
        const double homePolDeg =
            ObjectPosition::Pol(159.0335 * kRadPerDeg, 35.9897 * kRadPerDeg, 40.0 * kRadPerDeg) / kRadPerDeg;
        const double dxPolDeg =
            ObjectPosition::Pol(241.8855 * kRadPerDeg, 6.2981 * kRadPerDeg, 52.0 * kRadPerDeg) / kRadPerDeg;
        QVERIFY2(std::fabs(homePolDeg - 73.75043601952754) < kPolToleranceDeg,
                 qPrintable(QString::number(homePolDeg, 'g', 17)));
        QVERIFY2(std::fabs(dxPolDeg - -56.3279198129434) < kPolToleranceDeg,
                 qPrintable(QString::number(dxPolDeg, 'g', 17)));

        const auto m = ObjectPosition::MoonCalc(1, 1, 2000, 12, 0, 0, 40.0, 75.0, 52.0, -5.0, 144);
        QCOMPARE(m.TotalPol, -50.0);
        QCOMPARE(m.MNRdB, 15.2);  // the table's entry 50, as entry 40: -20 log10 |cos 100 deg| = 15.21
    }

    // Degradation and path loss of the J2000.0 record by band. Worked by hand
    // from the tables: RA 3.882386 rad = 14.82962 h lies between the rows of
    // 14.5 h and 15.0 h; 144 MHz: floor(361.05 + 60.9 / 0.5 * 0.32962) = 381 K,
    // 432 MHz: floor(24.9 + 2.075 / 0.5 * 0.32962) = 26 K, 50 MHz: 381 * 12.7
    // = 4838.7 -> 4838 K. Path loss 40 log10(402411.6 / 356410) = 2.108824 dB
    // at every band; DGR adds 10 log10((Trx + Tsky) / (Trx + Tref)) with Trx
    // 100, 60, 30 K and Tref 2210, 174, 12.45 K.
    void degradationAndPathLossByBand_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("skyTemp");
        QTest::addColumn<double>("dgr");
        const struct {
            const char* name;
            int band;
            int skyTemp;
            double dgr;
        } cases[] = {
            {"50 MHz", 50, 4838, 5.408215477255687},
            {"144 MHz", 144, 381, 4.861051740794952},
            {"432 MHz", 432, 26, 3.3119277444802835},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.band << c.skyTemp << c.dgr;
        }
    }
    void degradationAndPathLossByBand()
    {
        QFETCH(int, band);
        QFETCH(int, skyTemp);
        QFETCH(double, dgr);
        // The worked distance has 0.1 km: 0.05 km moves the path loss by 2.2e-6 dB.
        constexpr double kDbTolerance = 5e-6;
        const auto m = ObjectPosition::MoonCalc(1, 1, 2000, 12, 0, 0, 40.0, 75.0, 52.0, -5.0, band);
        QCOMPARE(m.SkyTemp, skyTemp);
        QVERIFY2(std::fabs(m.dBPathLoss - 2.108824420217995) < kDbTolerance,
                 qPrintable(QString::number(m.dBPathLoss, 'g', 17)));
        QVERIFY2(std::fabs(m.DGR - dgr) < kDbTolerance, qPrintable(QString::number(m.DGR, 'g', 17)));
    }

    // Source: worked example: the DX station at the home station sees the same.
    void dxAtHomeStation()
    {
        const auto m = ObjectPosition::MoonCalc(1, 1, 2000, 12, 0, 0, 40.0, 75.0, 40.0, 75.0, 144);
        QCOMPARE(m.AzDX, m.AzHome);
        QCOMPARE(m.ELDX, m.ElHome);
        QCOMPARE(m.TotalPol, 0.0);
        QCOMPARE(m.MNRdB, 0.0);
    }

    // Source: worked example: at longitude 0 the local and Greenwich hour angles agree;
    // the equator (latitude 0) has a finite topocentric declination.
    void homeOnGreenwichMeridianAndEquator()
    {
        const auto m = ObjectPosition::MoonCalc(1, 1, 2000, 12, 0, 0, 0.0, 0.0, 0.0, 0.0, 144);
        QCOMPARE(m.MoonLHAtopocentric, m.MoonGHAtopocentric);
        QVERIFY(std::isfinite(m.MoonDecTopocentric));
        // Seen from the equator the Moon, south of it, is pulled a little further south
        // only through the hour-angle term: the result stays within the parallax (< 1.02 deg).
        QVERIFY(std::fabs(m.MoonDecTopocentric - m.MoonDecDegrees) < 1.02);
    }

    // The declination seen from the station is continuous across the equator:
    // the form without the auxiliary angle gives at latitude 0 the limit of
    // the values just north and south of it.
    void topocentricDeclinationContinuousAcrossEquator()
    {
        const auto north = ObjectPosition::MoonCalc(15, 6, 2010, 6, 30, 0, 1e-9, 20.0, 0, 0, 144);
        const auto equator = ObjectPosition::MoonCalc(15, 6, 2010, 6, 30, 0, 0.0, 20.0, 0, 0, 144);
        const auto south = ObjectPosition::MoonCalc(15, 6, 2010, 6, 30, 0, -1e-9, 20.0, 0, 0, 144);
        QVERIFY(std::fabs(equator.MoonDecTopocentric - north.MoonDecTopocentric) < 1e-8);
        QVERIFY(std::fabs(equator.MoonDecTopocentric - south.MoonDecTopocentric) < 1e-8);
    }

    // Source: worked example (ages of 2000-01-01, -06 and -07).
    void calcAge_data()
    {
        QTest::addColumn<double>("dayCount");
        QTest::addColumn<double>("expected");
        const struct {
            const char* name;
            double dayCount, expected;
        } cases[] = {
            {"2000-01-01", 53997.0, 23.930111666},
            {"2000-01-06", 54002.0, 28.930011964},
            {"2000-01-07", 54003.0, 0.399992023},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.dayCount << c.expected;
        }
    }
    void calcAge()
    {
        QFETCH(double, dayCount);
        QFETCH(double, expected);
        QVERIFY(std::fabs(ObjectPosition::CalcAge(dayCount) - expected) < kDayTolerance);
    }

    // The search result names a day whose noon distance is a local minimum.
    void findPerigeeLandsOnAMinimum()
    {
        for (double N = 53997.0; N < 53997.0 + 60.0; N += 1.0) {
            const int days = ObjectPosition::FindPerigee(N);
            QVERIFY(days >= 0 && days <= 29);
            if (days == 29) {
                continue;
            }
            const double perigeeDay = N - days;
            const double r = moonRangeKm(perigeeDay, 0.5);
            QVERIFY(r < moonRangeKm(perigeeDay - 1.0, 0.5));
            QVERIFY(r <= moonRangeKm(perigeeDay + 1.0, 0.5) || days == 0);
            if (days == 0) {
                QVERIFY(r < moonRangeKm(perigeeDay - 1.0, 0.5));
            }
        }
    }

    // The count runs to the nearest noon distance at or before the date that
    // is less than both its neighbours: a date that is itself such a minimum
    // gives 0, and a minimum on the day after the date is not counted (the
    // search goes back past the apogee to the perigee before). Over 400
    // dates both cases occur several times.
    void findPerigeeCountsToLastMinimumUpToTheDate()
    {
        const auto noonRange = [](double dayCount) { return moonRangeKm(dayCount, 0.5); };
        const auto isMinimum = [&](double dayCount) {
            return noonRange(dayCount) < noonRange(dayCount - 1.0) && noonRange(dayCount) < noonRange(dayCount + 1.0);
        };
        int minimumOnTheDate = 0;
        int minimumOnTheDayAfter = 0;
        for (double N = 53997.0; N < 53997.0 + 400.0; N += 1.0) {
            int expected = 0;
            while (!isMinimum(N - expected)) {
                ++expected;
            }
            const int days = ObjectPosition::FindPerigee(N);
            QVERIFY2(days == expected, qPrintable(QStringLiteral("day count %1: %2 days, expected %3")
                                                      .arg(N).arg(days).arg(expected)));
            if (expected == 0) {
                ++minimumOnTheDate;
            }
            if (isMinimum(N + 1.0)) {
                QVERIFY(days > 20);
                ++minimumOnTheDayAfter;
            }
        }
        QVERIFY(minimumOnTheDate >= 10);
        QVERIFY(minimumOnTheDayAfter >= 10);
    }

    // Two calls for one date search once: a planted cache entry for that date is
    // returned untouched; another date replaces it.
    void perigeeCacheKeyedByDate()
    {
        const auto first = ObjectPosition::MoonCalc(1, 1, 2000, 0, 0, 0, 40, 75, 52, -5, 144);
        QCOMPARE(ObjectPosition::StoredJD, 53997.0);
        QCOMPARE(first.DaysSincePerigee, double(ObjectPosition::FindPerigee(53997.0)));
        ObjectPosition::StoredDaysSincePerigee = 17;  // planted: only a search would replace it
        const auto later = ObjectPosition::MoonCalc(1, 1, 2000, 23, 59, 59, 40, 75, 52, -5, 144);
        QCOMPARE(later.DaysSincePerigee, 17.0);
        QCOMPARE(later.MoonAge, first.MoonAge);
        const auto nextDay = ObjectPosition::MoonCalc(2, 1, 2000, 0, 0, 0, 40, 75, 52, -5, 144);
        QCOMPARE(ObjectPosition::StoredJD, 53998.0);
        QCOMPARE(nextDay.DaysSincePerigee, double(ObjectPosition::FindPerigee(53998.0)));
        QCOMPARE(ObjectPosition::StoredDaysSincePerigee, ObjectPosition::FindPerigee(53998.0));
    }

    // A Moon due North of a station (on the meridian, north of the zenith)
    // has an azimuth near 0 and never 360.
    void moonDueNorth()
    {
        for (int hour = 0; hour < 24; hour += 6) {
            const auto probe = ObjectPosition::MoonCalc(3, 4, 2012, hour, 30, 0, 0, 0, 0, 0, 144);
            const double lat = probe.MoonDecDegrees - 30.0;
            const auto m = ObjectPosition::MoonCalc(3, 4, 2012, hour, 30, 0, lat, probe.GHA, lat, probe.GHA, 144);
            QVERIFY(m.AzHome >= 0.0 && m.AzHome < 360.0);
            QVERIFY(std::min(m.AzHome, 360.0 - m.AzHome) < 1e-6);
        }
    }

    // Hour angles stay in their ranges through a day, for stations East and West.
    void hourAngleAndAzimuthRanges()
    {
        for (int hour = 0; hour < 24; ++hour) {
            for (double lon : {-179.5, -5.0, 0.0, 75.0, 179.9}) {
                const auto m = ObjectPosition::MoonCalc(20, 3, 2024, hour, 7, 0, -33.9, lon, 64.1, -lon, 432);
                QVERIFY(m.GHA >= 0.0 && m.GHA < 360.0);
                QVERIFY(m.MoonGHAtopocentric >= 0.0 && m.MoonGHAtopocentric < 360.0);
                QVERIFY(m.MoonLHAtopocentric >= 0.0 && m.MoonLHAtopocentric <= 360.0);
                QVERIFY(m.AzHome >= 0.0 && m.AzHome < 360.0);
                QVERIFY(m.AzDX >= 0.0 && m.AzDX < 360.0);
                QVERIFY(m.ElHome >= -90.0 && m.ElHome <= 90.0);
                QVERIFY(m.RAradians >= 0.0 && m.RAradians < 2.0 * 3.141592653589793);
            }
        }
    }

    // The elevation alone, from the Moon's geocentric place taken once for
    // an instant, is the ElHome of the whole record for the same station,
    // to the last bit; and it stands where an independent ephemeris puts it
    // (python3-ephem, geometric altitudes: 2024-01-25 21:30 UTC, 41 degrees
    // up at 0, 0 and 26 below at 20.5 N, 87 W).
    void elevationAlone_data()
    {
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("ephemDeg");  // NaN: no independent value
        const QDateTime evening(QDate(2024, 1, 25), QTime(21, 30, 0), Qt::UTC);
        const double none = std::nan("");
        const struct {
            const char* name;
            QDateTime utc;
            double latitude;
            double longitude;
            double ephemDeg;
        } cases[] = {
            {"0, 0", evening, 0.0, 0.0, 41.0},
            {"20.5 N, 87 W", evening, 20.5, 87.0, -26.0},
            {"near the north pole", QDateTime(QDate(2010, 6, 15), QTime(6, 30, 7), Qt::UTC), 89.9, -120.0, none},
            {"south, east", QDateTime(QDate(2031, 2, 28), QTime(23, 59, 59), Qt::UTC), -33.9, -151.2, none},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.utc << c.latitude << c.longitude << c.ephemDeg;
        }
    }
    void elevationAlone()
    {
        QFETCH(QDateTime, utc);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, ephemDeg);
        resetEngineState();
        const QDate d = utc.date();
        const QTime t = utc.time();
        const MoonClass record = ObjectPosition::MoonCalc(d.day(), d.month(), d.year(), t.hour(), t.minute(),
                                                          t.second(), latitude, longitude, latitude, longitude, 144);
        const ObjectPosition::GeocentricMoon moon =
            ObjectPosition::GeocentricMoonAt(d.day(), d.month(), d.year(), t.hour(), t.minute(), t.second());
        const double alone = ObjectPosition::MoonElevation(moon, latitude, longitude);
        QVERIFY2(alone == record.ElHome, qPrintable(QString::number(alone - record.ElHome)));
        constexpr double kEphemToleranceDeg = 0.5;  // the ephemeris' whole degrees
        if (!std::isnan(ephemDeg)) {
            QVERIFY(std::abs(record.ElHome - ephemDeg) < kEphemToleranceDeg);
        }
    }

    // The quick horizon test answers as the elevation's sign at every
    // station of a half-degree grid, at instants with the Moon near and far
    // (about 357,000 and 406,000 km) and at both extremes of declination;
    // the grid reaches the band within two degrees of the horizon where
    // the parallax decides, and a station right under the Moon. (Distances
    // and declinations from the series: 356,519 and 406,664 km; +28.7 and
    // -28.7 degrees in the 2025 standstill.)
    void aboveHorizonAsElevation_data()
    {
        QTest::addColumn<QDateTime>("utc");
        const struct {
            const char* name;
            QDateTime utc;
        } cases[] = {
            {"perigee, 2016-11-14", QDateTime(QDate(2016, 11, 14), QTime(11, 22, 0), Qt::UTC)},
            {"apogee, 2016-10-31", QDateTime(QDate(2016, 10, 31), QTime(19, 30, 0), Qt::UTC)},
            {"far north, 2025-03-07", QDateTime(QDate(2025, 3, 7), QTime(16, 0, 0), Qt::UTC)},
            {"far south, 2025-03-22", QDateTime(QDate(2025, 3, 22), QTime(7, 0, 0), Qt::UTC)},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.utc;
        }
    }
    void aboveHorizonAsElevation()
    {
        QFETCH(QDateTime, utc);
        const QDate d = utc.date();
        const QTime t = utc.time();
        const ObjectPosition::GeocentricMoon moon =
            ObjectPosition::GeocentricMoonAt(d.day(), d.month(), d.year(), t.hour(), t.minute(), t.second());
        int nearHorizon = 0;
        int up = 0;
        int highest = 0;
        for (int latitude = -180; latitude <= 180; ++latitude) {
            for (int longitude = -360; longitude < 360; ++longitude) {
                const double lat = latitude * 0.5;
                const double lon = longitude * 0.5;
                const double elevation = ObjectPosition::MoonElevation(moon, lat, lon);
                const bool quick = ObjectPosition::MoonAboveHorizon(moon, lat, lon);
                if (quick != (elevation > 0.0)) {
                    QFAIL(qPrintable(QStringLiteral("at %1, %2 the elevation is %3 degrees, the quick test says %4")
                                         .arg(lat).arg(lon).arg(elevation, 0, 'g', 17)
                                         .arg(quick ? "up" : "down")));
                }
                nearHorizon += std::abs(elevation) < 2.0 ? 1 : 0;
                up += quick ? 1 : 0;
                highest = std::max(highest, int(elevation));
            }
        }
        QVERIFY2(nearHorizon > 1000, qPrintable(QString::number(nearHorizon)));
        QVERIFY(up > 100000 && up < 160000);  // about half the grid sees the Moon
        QVERIFY2(highest >= 89, qPrintable(QString::number(highest)));
    }
};

QTEST_APPLESS_MAIN(MoonCalcTest)
#include "tst_mooncalc.moc"
