// The periodic series summed from the multiples of their mean arguments
// (angle-addition recurrences) against the same series summed term by term
// with a call of sin or cos per term, over 10,000 instants from 1900 to
// 2100: the engine's lunar series (van Flandern & Pulkkinen 1979), the
// ELP-2000/82 series and the IAU 1980 nutation (Meeus ch. 47 and 22), and
// the topocentric libration built on them (Meeus ch. 53). The two ways are
// the same sums in exact arithmetic; in doubles they may part by the
// rounding of a few multiplications per term, some 1e-13 degree, far below
// any digit the program shows. Also the perigee search, whose noon
// distances go back day by day, against a search with distances taken
// afresh, term by term, for every day.
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "AstroDate.h"
#include "AstroInitialise.h"
#include "AstroMoon.h"
#include "AstroNutation.h"
#include "AstroPhysicalMoon.h"
#include "AstroSidereal.h"
#include "EngineConstants.h"
#include "ObjectPosition.h"

namespace {

constexpr double kYear1900JulianDay = 2415020.5;  // 1900 January 1, 0h UT
constexpr double kYear2100JulianDay = 2488069.5;  // 2100 January 1, 0h UT
constexpr double kJ2000JulianDay = 2451545.0;
constexpr int kInstants = 10000;

// The bounds the fast sums are held to: angles 1e-9 degree,
// distances 1e-6 km.
constexpr double kAngleBoundDeg = 1e-9;
constexpr double kDistanceBoundKm = 1e-6;
constexpr double kDegPerRad = 57.29577951308232;
constexpr double kArcsecPerDeg = 3600.0;

// Stations of the sweep (degrees, North and West positive): the home and DX
// stations of the benchmarks, and a pair near the poles.
struct Station {
    double latitude;
    double longitude;
};
constexpr Station kStations[] = {{40.0, 75.0}, {52.0, -5.0}, {-89.5, 170.0}, {78.2, -15.6}};

// The i-th instant of the sweep, a Julian Day: 1900 to 2100 in steps of a
// little over seven days, so that the time of day wanders too.
double instant(int i)
{
    return kYear1900JulianDay + (kYear2100JulianDay - kYear1900JulianDay) * i / (kInstants - 1);
}

// Angle a - b in degrees folded into -180..180.
double angleDiffDeg(double a, double b)
{
    return std::remainder(a - b, 360.0);
}

// The largest of |fast - reference| of one quantity over the sweep.
using Difference = std::function<double(double jd)>;

double worstOver(const Difference& difference, QString& where)
{
    double worst = 0.0;
    for (int i = 0; i < kInstants; ++i) {
        const double jd = instant(i);
        const double d = std::abs(difference(jd));
        if (!(d <= worst)) {  // a NaN counts as worst
            worst = d;
            where = QString::number(jd, 'f', 5);
        }
    }
    return worst;
}

// Days from J2000.0 for the engine, from a Julian Day.
double engineDays(double jd)
{
    return jd - kJ2000JulianDay;
}

// The topocentric libration of every station, fast and term by term.
double worstLibration(double jd, bool latitude)
{
    const auto fast = AstroPhysicalMoon::CalculateGeocentric(jd);
    const auto reference = AstroPhysicalMoon::CalculateGeocentricTermByTerm(jd);
    double worst = 0.0;
    for (const Station& s : kStations) {
        const AstroPhysicalMoonDetails a = AstroPhysicalMoon::CalculateTopocentric(fast, s.longitude, s.latitude);
        const AstroPhysicalMoonDetails b =
            AstroPhysicalMoon::CalculateTopocentric(reference, s.longitude, s.latitude);
        const double d = latitude ? a.b - b.b : angleDiffDeg(a.l, b.l);
        worst = std::abs(d) > worst || std::isnan(d) ? std::abs(d) : worst;
    }
    return worst;
}

// The topocentric libration of one station worked on its own, from nothing
// shared with another station: the geocentric record of CalculateHelper
// for this call, the parallax from the Moon's distance of Table 47.A and the
// apparent sidereal time of the day, and the corrections written out as
// Meeus, Astronomical Algorithms 2nd ed., ch. 53 gives them (longitude
// West positive): H = theta - L - alpha, Q = atan2(cos phi sin H,
// cos delta sin phi - sin delta cos phi cos H), cos z = sin delta sin phi +
// cos delta cos phi cos H, pi' = pi (sin z + 0.0084 sin 2z),
// dl = -pi' sin(Q - P) / cos b, db = pi' cos(Q - P),
// dP = dl sin(b + db) - pi' sin Q tan delta.
AstroPhysicalMoonDetails librationForStationAlone(double jd, const Station& s)
{
    const double radPerDeg = 1.0 / kDegPerRad;
    double lambda = 0.0;
    double beta = 0.0;
    double epsilon = 0.0;
    Astro2DCoordinate equatorial;
    AstroPhysicalMoonDetails d = AstroPhysicalMoon::CalculateHelper(jd, lambda, beta, epsilon, equatorial);
    const double parallaxDeg = AstroMoon::RadiusVectorToHorizontalParallax(AstroMoon::RadiusVector(jd));
    const double thetaDeg = AstroSidereal::ApparentGreenwichSiderealTime(jd) * 15.0;
    const double alphaDeg = equatorial.X * 15.0;
    const double delta = equatorial.Y * radPerDeg;
    const double phi = s.latitude * radPerDeg;
    const double H = (thetaDeg - s.longitude - alphaDeg) * radPerDeg;
    const double Q = std::atan2(std::cos(phi) * std::sin(H),
                                std::cos(delta) * std::sin(phi) - std::sin(delta) * std::cos(phi) * std::cos(H));
    const double z = std::acos(std::sin(delta) * std::sin(phi) + std::cos(delta) * std::cos(phi) * std::cos(H));
    const double piDash = parallaxDeg * (std::sin(z) + 0.0084 * std::sin(2.0 * z));
    const double P = d.P * radPerDeg;
    const double dl = -piDash * std::sin(Q - P) / std::cos(d.b * radPerDeg);
    const double db = piDash * std::cos(Q - P);
    d.l += dl;
    d.b += db;
    d.P += dl * std::sin(d.b * radPerDeg) - piDash * std::sin(Q) * std::tan(delta);
    return d;
}

// The perigee search with each noon distance summed term by term afresh,
// from the day after the date backwards.
std::int32_t referencePerigee(double dayCount)
{
    double d = dayCount + 1.0;
    return ObjectPosition::detail::perigeeSearch([&d] {
        const double range =
            ObjectPosition::detail::moonSeriesTermByTerm(ObjectPosition::detail::daysAt0h(d) + 0.5).rangeKm;
        d = d - 1.0;
        return range;
    });
}

}  // namespace

Q_DECLARE_METATYPE(Difference)

class FastSeriesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        AstroInitialise::initialise();
        AstroDate::AstroDate();
    }

    // Each quantity, fast against term by term, over the whole sweep.
    void fastMatchesTermByTerm_data()
    {
        QTest::addColumn<Difference>("difference");
        QTest::addColumn<double>("bound");
        using ObjectPosition::detail::moonSeries;
        using ObjectPosition::detail::moonSeriesTermByTerm;
        struct Case {
            const char* name;
            Difference difference;
            double bound;
        };
        const Case cases[] = {
            {"low-precision series, longitude (deg)",
             [](double jd) {
                 return (moonSeries(engineDays(jd)).place.longitude
                         - moonSeriesTermByTerm(engineDays(jd)).place.longitude)
                        * kDegPerRad;
             },
             kAngleBoundDeg},
            {"low-precision series, latitude (deg)",
             [](double jd) {
                 return (moonSeries(engineDays(jd)).place.latitude
                         - moonSeriesTermByTerm(engineDays(jd)).place.latitude)
                        * kDegPerRad;
             },
             kAngleBoundDeg},
            {"low-precision series, right ascension (deg)",
             [](double jd) {
                 return angleDiffDeg(moonSeries(engineDays(jd)).place.rightAscension * kDegPerRad,
                                     moonSeriesTermByTerm(engineDays(jd)).place.rightAscension * kDegPerRad);
             },
             kAngleBoundDeg},
            {"low-precision series, declination (deg)",
             [](double jd) {
                 return (moonSeries(engineDays(jd)).place.declination
                         - moonSeriesTermByTerm(engineDays(jd)).place.declination)
                        * kDegPerRad;
             },
             kAngleBoundDeg},
            {"low-precision series, distance (km)",
             [](double jd) {
                 return moonSeries(engineDays(jd)).rangeKm - moonSeriesTermByTerm(engineDays(jd)).rangeKm;
             },
             kDistanceBoundKm},
            {"ELP-2000/82, apparent longitude (deg)",
             [](double jd) {
                 return angleDiffDeg(AstroMoon::ApparentPlaceAt(jd, 0.0).longitudeDeg,
                                     AstroMoon::ApparentPlaceTermByTerm(jd, 0.0).longitudeDeg);
             },
             kAngleBoundDeg},
            {"ELP-2000/82, latitude (deg)",
             [](double jd) {
                 return AstroMoon::ApparentPlaceAt(jd, 0.0).latitudeDeg
                        - AstroMoon::ApparentPlaceTermByTerm(jd, 0.0).latitudeDeg;
             },
             kAngleBoundDeg},
            {"ELP-2000/82, distance (km)",
             [](double jd) {
                 return AstroMoon::ApparentPlaceAt(jd, 0.0).distanceKm
                        - AstroMoon::ApparentPlaceTermByTerm(jd, 0.0).distanceKm;
             },
             kDistanceBoundKm},
            {"nutation in longitude (deg)",
             [](double jd) {
                 return (AstroNutation::NutationAt(jd).longitude - AstroNutation::NutationTermByTerm(jd).longitude)
                        / kArcsecPerDeg;
             },
             kAngleBoundDeg},
            {"nutation in obliquity (deg)",
             [](double jd) {
                 return (AstroNutation::NutationAt(jd).obliquity - AstroNutation::NutationTermByTerm(jd).obliquity)
                        / kArcsecPerDeg;
             },
             kAngleBoundDeg},
            {"topocentric libration in longitude, four stations (deg)",
             [](double jd) { return worstLibration(jd, false); }, kAngleBoundDeg},
            {"topocentric libration in latitude, four stations (deg)",
             [](double jd) { return worstLibration(jd, true); }, kAngleBoundDeg},
        };
        for (const Case& c : cases) {
            QTest::newRow(c.name) << c.difference << c.bound;
        }
    }
    void fastMatchesTermByTerm()
    {
        QFETCH(Difference, difference);
        QFETCH(double, bound);
        QString where;
        const double worst = worstOver(difference, where);
        QVERIFY2(worst <= bound, qPrintable(QStringLiteral("%1 at JD %2").arg(worst, 0, 'g', 3).arg(where)));
    }

    // The one-instant parts of the libration serve every station: a record
    // from them, one station after another, is the record worked for that
    // station alone (librationForStationAlone), and the engine's Moon
    // record carries it for both stations.
    void librationOncePerInstant()
    {
        // 2010 June 15, 06:30 UT as the engine forms its Julian Day
        const double N = ObjectPosition::JulianDate(15, 6, 2010);
        const double jd = ObjectPosition::detail::daysAt0h(N) + ObjectPosition::DayFraction(6, 30, 0) + kJ2000JulianDay;
        const auto geocentric = AstroPhysicalMoon::CalculateGeocentric(jd);
        for (const Station& s : kStations) {
            const AstroPhysicalMoonDetails shared = AstroPhysicalMoon::CalculateTopocentric(geocentric, s.longitude, s.latitude);
            const AstroPhysicalMoonDetails alone = librationForStationAlone(jd, s);
            const QString where = QStringLiteral("station %1, %2").arg(s.latitude).arg(s.longitude);
            QVERIFY2(std::abs(angleDiffDeg(shared.l, alone.l)) <= kAngleBoundDeg, qPrintable(where));
            QVERIFY2(std::abs(shared.b - alone.b) <= kAngleBoundDeg, qPrintable(where));
            QVERIFY2(std::abs(angleDiffDeg(shared.P, alone.P)) <= kAngleBoundDeg, qPrintable(where));
        }
        ObjectPosition::gLibCalc = true;
        const MoonClass moon = ObjectPosition::MoonCalc(15, 6, 2010, 6, 30, 0, 40.0, 75.0, 52.0, -5.0, 144);
        ObjectPosition::gLibCalc = false;
        const AstroPhysicalMoonDetails home = librationForStationAlone(jd, kStations[0]);
        const AstroPhysicalMoonDetails dx = librationForStationAlone(jd, kStations[1]);
        QVERIFY(std::abs(angleDiffDeg(moon.MoonLibrationLongTopo, home.l)) <= kAngleBoundDeg);
        QVERIFY(std::abs(moon.MoonLibrationLatTopo - home.b) <= kAngleBoundDeg);
        QVERIFY(std::abs(angleDiffDeg(moon.DXMoonLibrationLongTopo, dx.l)) <= kAngleBoundDeg);
        QVERIFY(std::abs(moon.DXMoonLibrationLatTopo - dx.b) <= kAngleBoundDeg);
    }

    // The noon distances day by day stay on the series taken afresh each
    // day over a whole search (31 days back), and the record's distance is
    // the one the perigee search starts from.
    void dayByDayDistances()
    {
        double worst = 0.0;
        for (int i = 0; i < kInstants; i += 10) {
            const double dayCount = std::floor(instant(i) - 2397547.5);  // day count N of the date
            ObjectPosition::detail::DayByDayRange noon(dayCount, 0.5);
            for (int back = 0; back <= 31; ++back) {
                const double reference =
                    ObjectPosition::detail::moonSeriesTermByTerm(ObjectPosition::detail::daysAt0h(dayCount - back) + 0.5)
                        .rangeKm;
                worst = std::max(worst, std::abs(noon.rangeKm() - reference));
                if (back == 0) {
                    QCOMPARE(noon.rangeKm(), ObjectPosition::detail::moonSeries(ObjectPosition::detail::daysAt0h(dayCount) + 0.5).rangeKm);
                }
                noon.previousDay();
            }
        }
        QVERIFY2(worst <= kDistanceBoundKm, qPrintable(QString::number(worst, 'g', 3)));
    }

    // The days since perigee on every 7th date from 1900 to 2100, against
    // the search with each noon distance summed afresh term by term.
    void perigeeSearchUnchanged()
    {
        const double first = std::floor(kYear1900JulianDay - 2397547.5);
        const double last = std::floor(kYear2100JulianDay - 2397547.5);
        int dates = 0;
        for (double N = first; N <= last; N += 7.0) {
            const std::int32_t found = ObjectPosition::FindPerigee(N);
            const std::int32_t expected = referencePerigee(N);
            if (found != expected) {
                QFAIL(qPrintable(QStringLiteral("day count %1: %2 days, term by term %3").arg(N).arg(found).arg(expected)));
            }
            ++dates;
        }
        QVERIFY(dates > 10000);
    }
};

QTEST_GUILESS_MAIN(FastSeriesTest)
#include "tst_fastseries.moc"
