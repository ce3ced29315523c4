// Greenwich sidereal time, mean and apparent.
#include <QtTest>

#include <cmath>

#include "AstroDate.h"
#include "AstroInitialise.h"
#include "AstroSidereal.h"

namespace {
constexpr double kSecondsPerHour = 3600.0;
// The worked examples give 0.0001 s (mean) and 0.001 s (apparent).
constexpr double kMeanToleranceHours = 0.0001 / kSecondsPerHour;
constexpr double kApparentToleranceHours = 0.001 / kSecondsPerHour;
// Ratio of a sidereal to a solar day (Meeus, Astronomical Algorithms 2nd
// ed., ch. 12): one solar day advances sidereal time by 3m56.5554s.
constexpr double kSiderealGainPerDayHours = 24.0 * 0.00273790935;
// The two textbook expressions drift apart by about 2 ms over 6000 years
// (their daily rates differ in the twelfth digit).
constexpr double kInstantToleranceHours = 0.01 / kSecondsPerHour;  // 10 ms
constexpr double kGainToleranceHours = 0.01 / kSecondsPerHour;  // 10 ms

double hms(double h, double m, double s)
{
    return h + m / 60.0 + s / 3600.0;
}

// Sidereal-time difference folded into -12..12 hours.
double hoursApart(double a, double b)
{
    double d = std::fmod(a - b, 24.0);
    if (d > 12.0) {
        d -= 24.0;
    }
    if (d < -12.0) {
        d += 24.0;
    }
    return d;
}
}  // namespace

class AstroSiderealTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        AstroInitialise::initialise();
        AstroDate::AstroDate();
    }

    // Worked examples; Meeus, Astronomical Algorithms 2nd ed., examples 12.a
    // (1987 April 10, 0h UT: 13h10m46.3668s) and 12.b (19h21m00s UT:
    // 8h34m57.0896s), and J2000.0 (18h41m50.5486s).
    void mean_data()
    {
        QTest::addColumn<double>("jd");
        QTest::addColumn<double>("expectedHours");
        QTest::newRow("Meeus example 12.a") << 2446895.5 << 13.1795463;
        QTest::newRow("Meeus example 12.b") << 2446896.30625 << 8.5825249;
        QTest::newRow("J2000.0") << 2451545.0 << 18.6973746;
        QTest::newRow("Meeus example 12.a, sexagesimal") << 2446895.5 << hms(13, 10, 46.3668);
        QTest::newRow("Meeus example 12.b, sexagesimal") << 2446896.30625 << hms(8, 34, 57.0896);
    }
    void mean()
    {
        QFETCH(double, jd);
        QFETCH(double, expectedHours);
        const double got = AstroSidereal::MeanGreenwichSiderealTime(jd);
        QVERIFY2(std::abs(got - expectedHours) < kMeanToleranceHours + 5e-8,
                 qPrintable(QString::number(got, 'f', 9)));
    }

    // Meeus example 12.b: apparent sidereal time 8h34m56.853s (nutation
    // in longitude -3.868", true obliquity 23 26 36.87).
    void apparent()
    {
        const double got = AstroSidereal::ApparentGreenwichSiderealTime(2446896.30625);
        QVERIFY2(std::abs(got - hms(8, 34, 56.853)) < kApparentToleranceHours,
                 qPrintable(QString::number(got, 'f', 9)));
    }

    // The mean computation leaves its instant, with the Gregorian flag, in
    // the date module.
    void leavesInstantInDateState()
    {
        AstroDate::SetD(1.0, false);
        AstroSidereal::MeanGreenwichSiderealTime(2446896.30625);
        QCOMPARE(AstroDate::m_dblJulian, 2446896.30625);
        QCOMPARE(AstroDate::GregorianCalendar(), true);
    }

    // From one 0h UT to the next, sidereal time gains 3m56.56s, on either
    // side of the calendar reform and far in the past: the date read back
    // before 1582-10-15 is a Julian one and goes back to a Julian Day in
    // that calendar (converting it as a Gregorian date would shift the day
    // by up to weeks and the sidereal time by hours).
    void gainsOneDayStepAcrossCalendars_data()
    {
        QTest::addColumn<double>("jd");
        QTest::newRow("across the reform") << 2299159.5;  // 1582-10-04 (Julian) to 10-15
        QTest::newRow("year 1000") << 2086307.5;
        QTest::newRow("year -4000") << 260057.5;
        QTest::newRow("year 2026") << 2461386.5;
        QTest::newRow("year 4000") << 3182029.5;
    }
    void gainsOneDayStepAcrossCalendars()
    {
        QFETCH(double, jd);
        const double today = AstroSidereal::MeanGreenwichSiderealTime(jd);
        const double tomorrow = AstroSidereal::MeanGreenwichSiderealTime(jd + 1.0);
        QVERIFY2(std::abs(hoursApart(tomorrow, today) - kSiderealGainPerDayHours) < kGainToleranceHours,
                 qPrintable(QString::number(hoursApart(tomorrow, today), 'f', 9)));
    }

    // At any instant, near or far, the mean sidereal time agrees with the
    // textbook's expression for an arbitrary instant (Meeus, Astronomical
    // Algorithms 2nd ed., eq. 12.4): theta = 280.46061837 +
    // 360.98564736629 (JD - 2451545) + 0.000387933 T^2 - T^3 / 38710000.
    void agreesWithArbitraryInstantExpression_data()
    {
        QTest::addColumn<double>("jd");
        QTest::newRow("year -4000, 03:17") << 260057.5 + 0.137;
        QTest::newRow("year 1000, 21:36") << 2086307.5 + 0.9;
        QTest::newRow("1582-10-04, 18h (Julian)") << 2299159.5 + 0.75;
        QTest::newRow("1582-10-15, 06h (Gregorian)") << 2299160.5 + 0.25;
        QTest::newRow("Meeus example 12.b") << 2446896.30625;
        QTest::newRow("year 2026, 12:34") << 2461386.5 + 0.5236;
        QTest::newRow("year 4000, 23:59") << 3182029.5 + 0.9993;
    }
    void agreesWithArbitraryInstantExpression()
    {
        QFETCH(double, jd);
        const double T = (jd - 2451545.0) / 36525.0;
        const double thetaDeg = 280.46061837 + 360.98564736629 * (jd - 2451545.0) + 0.000387933 * T * T
                                - T * T * T / 38710000.0;
        const double expected = std::fmod(std::fmod(thetaDeg, 360.0) + 360.0, 360.0) / 15.0;
        const double got = AstroSidereal::MeanGreenwichSiderealTime(jd);
        QVERIFY2(std::abs(hoursApart(got, expected)) < kInstantToleranceHours,
                 qPrintable(QStringLiteral("%1 against %2").arg(got, 0, 'f', 9).arg(expected, 0, 'f', 9)));
    }

    // The results lie from 0 to 24 hours inclusive, over a day in fine steps.
    void range()
    {
        for (int minute = 0; minute <= 1440 * 2; minute += 7) {
            const double jd = 2461386.5 + minute / 1440.0;
            const double mean = AstroSidereal::MeanGreenwichSiderealTime(jd);
            const double apparent = AstroSidereal::ApparentGreenwichSiderealTime(jd);
            QVERIFY(mean >= 0.0 && mean <= 24.0);
            QVERIFY(apparent >= 0.0 && apparent <= 24.0);
            QVERIFY(std::abs(hoursApart(apparent, mean)) < 1.2 / kSecondsPerHour);  // equation of the equinoxes
        }
    }
};

QTEST_APPLESS_MAIN(AstroSiderealTest)
#include "tst_astrosidereal.moc"
