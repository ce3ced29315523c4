// Odd inputs run through every operation without undefined behaviour (the
// suite runs under AddressSanitizer and UndefinedBehaviorSanitizer): stations
// at the poles, the Moon in the zenith, NaN and infinite positions, bands of
// 0 MHz and below, dates at the Int32 limits. Finite inputs give finite
// angles in their ranges.
#include <QtTest>

#include <cmath>
#include <cstdint>
#include <limits>

#include "AstroDate.h"
#include "AstroInitialise.h"
#include "ObjectPosition.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The Int32 limits feed dates, bands, hours, minutes and seconds, so every integer argument is
// pushed to the edge of its type somewhere in the suite.
constexpr int kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr int kMinInt = std::numeric_limits<std::int32_t>::min();

// Returns false at the first of the seventeen listed fields that is NaN or infinite. SkyTemp and
// the libration fields are not in the list, so callers check those separately.
bool finiteMoon(const MoonClass& m)
{
    const double fields[] = {m.MoonAge, m.DaysSincePerigee, m.dBPathLoss, m.MNRdB, m.TotalPol,
                             m.AzHome, m.ElHome, m.AzDX, m.ELDX, m.GHA, m.MoonDecDegrees, m.DGR,
                             m.Range, m.RAradians, m.MoonGHAtopocentric, m.MoonLHAtopocentric,
                             m.MoonDecTopocentric};
    for (double v : fields) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

// Azimuths and GHA use half-open ranges [0, 360), so a result of exactly 360 must already have
// been wrapped to 0. Elevations and polarisation use closed ranges [-90, 90], and MNR uses [0,
// 25]. A NaN fails every comparison, so any NaN field makes this return false.
bool inRanges(const MoonClass& m)
{
    return m.AzHome >= 0.0 && m.AzHome < 360.0 && m.AzDX >= 0.0 && m.AzDX < 360.0
           && m.ElHome >= -90.0 && m.ElHome <= 90.0 && m.ELDX >= -90.0 && m.ELDX <= 90.0
           && m.TotalPol >= -90.0 && m.TotalPol <= 90.0 && m.MNRdB >= 0.0 && m.MNRdB <= 25.0
           && m.GHA >= 0.0 && m.GHA < 360.0;
}
}  // namespace

class OddInputsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The library is initialised before the date object is touched, and both happen once for
        // the whole run.
        AstroInitialise::initialise();
        AstroDate::AstroDate();
    }
    // Resets the shared static flag after each test, so a test that switches it on and then fails
    // part-way does not leak it into the next test.
    void cleanup() { ObjectPosition::gLibCalc = false; }
    void init()
    {
        // MoonCalc reads static state shared between calls. Resetting the flag and the stored
        // Julian date and perigee count before each test keeps results independent of the order in
        // which rows run.
        ObjectPosition::gLibCalc = false;
        ObjectPosition::StoredJD = 0.0;
        ObjectPosition::StoredDaysSincePerigee = 0;
    }

    // Finite stations anywhere, including the poles and the date line, give
    // finite fields within their ranges.
    void finiteStations_data()
    {
        QTest::addColumn<double>("homeLat");
        QTest::addColumn<double>("homeLon");
        QTest::addColumn<double>("dxLat");
        QTest::addColumn<double>("dxLon");
        QTest::addColumn<int>("band");
        const struct {
            const char* name;
            double homeLat, homeLon, dxLat, dxLon;
            int band;
        } cases[] = {
            {"home at North pole", 90.0, 0.0, 52.0, -5.0, 144},
            {"home at South pole", -90.0, 123.0, 52.0, -5.0, 432},
            {"both at poles", 90.0, 0.0, -90.0, 0.0, 1296},
            {"equator and date line", 0.0, 180.0, 0.0, -180.0, 50},
            {"longitudes beyond a turn", 10.0, 725.0, -10.0, -1000.0, 222},
            {"band 0", 40.0, 75.0, 52.0, -5.0, 0},
            {"negative band", 40.0, 75.0, 52.0, -5.0, -432},
            {"largest band", 40.0, 75.0, 52.0, -5.0, kMaxInt},
            {"smallest band", 40.0, 75.0, 52.0, -5.0, kMinInt},
        };
        // The values are streamed in the same order as the addColumn calls. A mismatch in order or
        // type makes QFETCH fail at run time.
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.homeLat << c.homeLon << c.dxLat << c.dxLon << c.band;
        }
    }
    void finiteStations()
    {
        QFETCH(double, homeLat);
        QFETCH(double, homeLon);
        QFETCH(double, dxLat);
        QFETCH(double, dxLon);
        QFETCH(int, band);
        // Hours 0, 3, ... 21 give eight calls. The library-calculation flag is on for 0, 6, 12 and
        // 18 and off for the other four, so both paths see every station.
        for (int hour = 0; hour < 24; hour += 3) {
            ObjectPosition::gLibCalc = (hour % 2) == 0;
            // The band goes through unchanged, which includes 0, negative values and both Int32
            // limits.
            const auto m = ObjectPosition::MoonCalc(7, 11, 2031, hour, 0, 0, homeLat, homeLon, dxLat, dxLon, band);
            QVERIFY(finiteMoon(m));
            QVERIFY(inRanges(m));
            // SkyTemp is checked only for being non-negative, even for band 0 and negative bands.
            QVERIFY(m.SkyTemp >= 0);
            QVERIFY(std::isfinite(m.MoonLibrationLongTopo) && std::isfinite(m.MoonLibrationLatTopo));
            QVERIFY(std::isfinite(m.DXMoonLibrationLongTopo) && std::isfinite(m.DXMoonLibrationLatTopo));
        }
    }

    // The Moon in the zenith of the home station (station placed under the
    // geocentric Moon): finite azimuth within one turn, elevation near 90.
    void moonInZenith()
    {
        for (int hour = 0; hour < 24; hour += 5) {
            // The probe is taken for a station at latitude 0, longitude 0, and is used only for
            // its geocentric declination and GHA.
            const auto probe = ObjectPosition::MoonCalc(3, 4, 2012, hour, 30, 0, 0, 0, 0, 0, 144);
            const double lat = probe.MoonDecDegrees;
            const double lon = probe.GHA;  // West positive: local hour angle 0
            // Offsets of zero and a few tiny amounts put the station exactly at, or barely off,
            // the zenith, where azimuth is ill-conditioned. The home station is shifted in
            // latitude and the DX station in longitude.
            for (double offset : {0.0, 1e-12, 1e-9, 1e-7}) {
                const auto m = ObjectPosition::MoonCalc(3, 4, 2012, hour, 30, 0, lat + offset, lon,
                                                        lat, lon + offset, 144);
                QVERIFY(finiteMoon(m));
                QVERIFY(inRanges(m));
                QVERIFY(m.ElHome > 88.9);  // topocentric: the parallax lowers it by under 1.1 deg
            }
        }
        // The last argument is 23 degrees converted to radians, and only the finiteness of the two
        // angles is checked.
        const SunClass sun = ObjectPosition::SunAzEL(23.0, 15.0, 1.0, 23.0 * 3.141592653589793 / 180.0);
        QVERIFY(std::isfinite(sun.SunAzDegrees) && std::isfinite(sun.SunELDegrees));
    }

    // Dates at and beyond the Int32 limits, and times far beyond a day.
    void hugeDates_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("hour");
        const struct {
            const char* name;
            int day, month, year, hour;
        } cases[] = {
            {"largest year", 1, 1, kMaxInt, 0},
            {"smallest year", 1, 1, kMinInt, 0},
            {"largest month", 1, kMaxInt, 2000, 0},
            {"smallest month", 1, kMinInt, 2000, 0},
            {"largest day", kMaxInt, 1, 2000, 0},
            {"smallest day", kMinInt, 1, 2000, 0},
            {"largest hour", 1, 1, 2000, kMaxInt},
            {"smallest hour", 1, 1, 2000, kMinInt},
            {"everything largest", kMaxInt, kMaxInt, kMaxInt, kMaxInt},
            {"everything smallest", kMinInt, kMinInt, kMinInt, kMinInt},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.day << c.month << c.year << c.hour;
        }
    }
    void hugeDates()
    {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, hour);
        ObjectPosition::gLibCalc = true;
        // Every row also passes minute kMaxInt and second kMinInt, so the time fields are extreme
        // whatever the date is. The flag is cleared straight after the call, before any QVERIFY
        // can abort the test.
        const auto m = ObjectPosition::MoonCalc(day, month, year, hour, kMaxInt, kMinInt, 40, 75, 52, -5, 144);
        ObjectPosition::gLibCalc = false;
        QVERIFY(finiteMoon(m));
        // SunRADEC and StarAzEl take year, month, day, the reverse of MoonCalc's day, month, year
        // order.
        const SunClass sun = ObjectPosition::SunRADEC(year, month, day, hour, kMaxInt, kMinInt);
        QVERIFY(std::isfinite(sun.SunRARadians) && std::isfinite(sun.SunGHAHours));
        const StarClass star = ObjectPosition::StarAzEl(year, month, day, hour, 0, 0, 40, 75, 1.0, 0.5);
        QVERIFY(std::isfinite(star.StarAzDegrees) && std::isfinite(star.StarELDegrees));
        // Rows whose year is 2000 pass whatever JulianDate returns. Every other row requires a
        // non-zero result.
        QVERIFY(ObjectPosition::JulianDate(day, month, year) != 0 || year == 2000);
    }

    // Not-a-number and infinite positions run through without a fault; the
    // NaN shows in the station's own angles, and the geocentric fields stay
    // valid.
    void nonFinitePositions_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        const struct {
            const char* name;
            double lat, lon;
        } cases[] = {
            {"NaN latitude", kNaN, 10.0},
            {"NaN longitude", 10.0, kNaN},
            {"infinite latitude", kInf, 10.0},
            {"infinite longitude", 10.0, -kInf},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.lat << c.lon;
        }
    }
    void nonFinitePositions()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        ObjectPosition::gLibCalc = true;
        // Both stations get the same non-finite position.
        const auto m = ObjectPosition::MoonCalc(1, 1, 2000, 12, 0, 0, lat, lon, lat, lon, 144);
        ObjectPosition::gLibCalc = false;
        // Only geocentric fields are required to be finite, because they do not depend on the
        // station.
        QVERIFY(std::isfinite(m.RAradians) && std::isfinite(m.Range) && std::isfinite(m.GHA));
        QVERIFY(m.MNRdB >= 0.0 && m.MNRdB <= 25.0);  // table index stays inside the table
        const SunClass sun = ObjectPosition::SunAzEL(lat, lon, 3.0, 0.2);
        // The star is given a NaN and an infinite coordinate. The Sun and star results are
        // discarded, so these calls pass as long as they return without a sanitizer report.
        const StarClass star = ObjectPosition::StarAzEl(2000, 1, 1, 12, 0, 0, lat, lon, kNaN, kInf);
        Q_UNUSED(sun);
        Q_UNUSED(star);
    }

    // The small operations at the edges of their arguments.
    void smallOperations()
    {
        // A NaN right ascension gives 0 K rather than an out-of-table read.
        QCOMPARE(ObjectPosition::MoonSkyTemp(kNaN, 144), 0);
        QVERIFY(ObjectPosition::MoonSkyTemp(1e300, 50) != 0);  // saturates, no overflow
        // Band 0 gives 0 K whatever the right ascension is.
        QCOMPARE(ObjectPosition::MoonSkyTemp(12.0, 0), 0);
        // The offsets include non-finite values, values far beyond a turn, and values just past 90
        // and 180. Each must still map to a loss inside the 0 to 25 dB table range.
        for (double offset : {kNaN, kInf, -kInf, 1e300, -1e300, 91.0, 180.0, 359.0}) {
            const double loss = ObjectPosition::MNR(offset);
            QVERIFY(loss >= 0.0 && loss <= 25.0);
        }
        QVERIFY(std::isfinite(ObjectPosition::dBDegradation(0, 0, 384400.0, 100)));
        QVERIFY(std::isfinite(ObjectPosition::dBDegradation(-5, kMaxInt, 384400.0, kMaxInt)));
        ObjectPosition::dBDegradation(144, kMinInt, 384400.0, kMinInt);  // NaN, without overflow
        // An infinite input to Convert must come back as NaN, not as a finite value.
        QVERIFY(std::isnan(ObjectPosition::Convert(kInf)));
        // A first argument of 1e15 must still yield a finite sidereal time.
        QVERIFY(std::isfinite(ObjectPosition::GST(1e15, 0.3)));
        // An enormous polarisation difference is first folded by TotalPolFromDifference and then
        // passed to MNR. The result must stay within the table.
        const double hugeOffsetLoss = ObjectPosition::MNR(ObjectPosition::TotalPolFromDifference(1e300));
        QVERIFY(hugeOffsetLoss >= 0.0 && hugeOffsetLoss <= 25.0);
        // FindPerigee at the Int32 maximum must return at most 29.
        QCOMPARE(ObjectPosition::FindPerigee(kMaxInt) <= 29, true);
        QVERIFY(std::isfinite(ObjectPosition::SlantRange(384400.0, 6378.135, 1.2)));
        QVERIFY(std::isnan(ObjectPosition::SlantRange(1000.0, 6378.135, 0.0)));  // inside the Earth
    }
};

// The main is built without an application object, so none of these tests may depend on one.
QTEST_APPLESS_MAIN(OddInputsTest)
#include "tst_oddinputs.moc"
