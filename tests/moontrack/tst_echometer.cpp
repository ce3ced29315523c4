// The echo meter: home and DX Doppler and the echo spreading as rates per
// second between two samples, and when two samples give no figure.
#include <QtTest>

#include <cmath>
#include <limits>

#include "EchoMeter.h"

using moontrack::EchoMeter;
using moontrack::EchoSample;

namespace {

constexpr double kHalfPi = 1.5707963267948966;
// Figures are compared to a millionth of a hertz.
constexpr double kHertzTolerance = 1e-6;
// 2000-01-01 12:00:00 UTC as seconds since 1970.
constexpr std::int64_t kNoon2000 = 946728000;

// The Moon in the zenith of both stations: the slant range is then the
// distance less the Earth's radius, so a change of distance by d km changes
// both paths by exactly d km.
EchoSample zenithSample(std::int64_t second, double rangeKm)
{
    EchoSample s;
    s.utcSecond = second;
    s.rangeKm = rangeKm;
    s.homeElevationRad = kHalfPi;
    s.dxElevationRad = kHalfPi;
    s.homeLatitudeDeg = 40.0;
    s.homeLongitudeDeg = 75.0;
    s.dxLatitudeDeg = 52.0;
    s.dxLongitudeDeg = -5.0;
    return s;
}

bool close(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

}  // namespace

Q_DECLARE_METATYPE(EchoSample)

class EchoMeterTest : public QObject {
    Q_OBJECT
private slots:
    void homeDoppler_data();
    void homeDoppler();
    void dxDoppler();
    void noFigure_data();
    void noFigure();
    void spread_data();
    void spread();
    void meterKeepsBaseline();
};

void EchoMeterTest::homeDoppler_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<double>("pathChangeKm");
    QTest::addColumn<double>("expectedHz");
    QTest::addColumn<QString>("expectedText");
    // Expected figures worked by hand from D = -2 f (ds / n) / c * 1e6, c = 299792458 m/s.
    const struct {
        const char* name;
        int band;
        int seconds;
        double pathChangeKm;
        double expectedHz;
        const char* text;
    } cases[] = {
        {"compact window example: 144 MHz, path 0.1 km longer", 144, 1, 0.1, -96.06645941706779, "-96Hz"},
        {"compact window example: 432 MHz, path 0.25 km shorter", 432, 1, -0.25, 720.4984456280084, "+720Hz"},
        {"two seconds apart give the rate per second, not twice it", 144, 2, 0.2, -96.06645941706779, "-96Hz"},
        {"sixty seconds apart still measure", 432, 60, -15.0, 720.4984456280084, "+720Hz"},
        {"band 0 from a damaged file gives 0 Hz", 0, 1, 0.1, 0.0, "+0Hz"},
        {"negative band from a damaged file only flips the sign", -144, 1, 0.1, 96.06645941706779, "+96Hz"},
        {"largest Int32 band does not overflow", 2147483647, 1, 0.1, -1432646879.3287654, "-1432646879Hz"},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.band << c.seconds << c.pathChangeKm << c.expectedHz
                              << QString::fromUtf8(c.text);
    }
}

void EchoMeterTest::homeDoppler()
{
    QFETCH(int, band);
    QFETCH(int, seconds);
    QFETCH(double, pathChangeKm);
    QFETCH(double, expectedHz);
    QFETCH(QString, expectedText);
    const EchoSample previous = zenithSample(kNoon2000, 384400.0);
    const EchoSample current = zenithSample(kNoon2000 + seconds, 384400.0 + pathChangeKm);
    const std::optional<double> hz = moontrack::homeEchoDopplerHz(previous, current, band);
    QVERIFY(hz.has_value());
    QVERIFY2(close(*hz, expectedHz, kHertzTolerance * std::max(1.0, std::fabs(expectedHz) / 100.0)),
             qPrintable(QString::number(*hz, 'g', 17)));
    QCOMPARE(moontrack::dopplerText(*hz), expectedText);
}

void EchoMeterTest::dxDoppler()
{
    // DX at the home position: the DX Doppler is half the home echo twice over.
    EchoSample previous = zenithSample(kNoon2000, 384400.0);
    EchoSample current = zenithSample(kNoon2000 + 1, 384400.1);
    const double home = *moontrack::homeEchoDopplerHz(previous, current, 144);
    QVERIFY(close(*moontrack::dxDopplerHz(previous, current, 144), home, kHertzTolerance));

    // Moon on the DX horizon: the DX path is sqrt(R^2 - re^2) long; worked by hand,
    // dsDX = 100.01376824220642 m, Dx = -96.066459/2 - 144 dsDX / c * 1e6.
    previous.dxElevationRad = 0.0;
    current.dxElevationRad = 0.0;
    QVERIFY2(close(*moontrack::dxDopplerHz(previous, current, 144), -96.07307274847363, kHertzTolerance),
             qPrintable(QString::number(*moontrack::dxDopplerHz(previous, current, 144), 'g', 17)));
}

void EchoMeterTest::noFigure_data()
{
    QTest::addColumn<EchoSample>("previous");
    QTest::addColumn<EchoSample>("current");
    const EchoSample base = zenithSample(kNoon2000, 384400.0);
    const auto later = [&](std::int64_t seconds) { return zenithSample(kNoon2000 + seconds, 384400.1); };
    EchoSample homeMoved = later(1);
    homeMoved.homeLatitudeDeg = 41.0;
    EchoSample dxMoved = later(1);
    dxMoved.dxLongitudeDeg = -6.0;
    EchoSample minimumPrevious = base;
    minimumPrevious.utcSecond = std::numeric_limits<std::int64_t>::min();
    EchoSample maximumCurrent = later(0);
    maximumCurrent.utcSecond = std::numeric_limits<std::int64_t>::max();
    EchoSample nanStation = later(1);
    nanStation.homeLongitudeDeg = std::nan("");
    EchoSample nanPrevious = base;
    nanPrevious.homeLongitudeDeg = std::nan("");
    QTest::newRow("second tick of the same second") << base << later(0);
    QTest::newRow("clock stepped back a second") << base << later(-1);
    QTest::newRow("clock stepped back a day") << base << later(-86400);
    QTest::newRow("gap over a minute") << base << later(61);
    QTest::newRow("jump of a day") << base << later(86400);
    QTest::newRow("whole range of second counts") << minimumPrevious << maximumCurrent;
    QTest::newRow("home station changed") << base << homeMoved;
    QTest::newRow("DX station changed") << base << dxMoved;
    QTest::newRow("position not a number") << nanPrevious << nanStation;
}

void EchoMeterTest::noFigure()
{
    QFETCH(EchoSample, previous);
    QFETCH(EchoSample, current);
    QVERIFY(!moontrack::homeEchoDopplerHz(previous, current, 144).has_value());
    QVERIFY(!moontrack::dxDopplerHz(previous, current, 144).has_value());
    previous.homeLibrationLatDeg = 1.0;
    previous.homeLibrationLonDeg = 2.0;
    current.homeLibrationLatDeg = 0.9;
    current.homeLibrationLonDeg = 2.1;
    QVERIFY(!moontrack::echoSpreadHz(previous, current, 144).has_value());
}

void EchoMeterTest::spread_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<double>("previousHomeLat");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<double>("expectedHz");
    QTest::addColumn<QString>("expectedText");
    // Librations (lat, lon) home 1.0, 2.0 -> 0.9998, 2.0003 and DX 1.1, 2.1 -> 1.1002, 2.1001
    // in n seconds (scaled by n); by hand: A = -0.0004, B = 0, v = |A| pi/180 * 1737400 m per second,
    // S = 2 f 1e6 v / c.
    const struct {
        const char* name;
        int band;
        int seconds;
        double previousHomeLat;
        bool expected;
        double hz;
        const char* text;
    } cases[] = {
        {"144 MHz, two decimals", 144, 1, 1.0, true, 11.652227651644326, "11.65 Hz"},
        {"1295 MHz still two decimals", 1295, 1, 1.0, true, 104.78913061721805, "104.79 Hz"},
        {"1296 MHz whole hertz", 1296, 1, 1.0, true, 104.87004886479892, "105 Hz"},
        {"three seconds apart: per second", 144, 3, 1.0, true, 11.652227651644326, "11.65 Hz"},
        {"largest Int32 band does not overflow", 2147483647, 1, 1.0, true, 173770613.4238014, "173770613 Hz"},
        {"previous home libration latitude 0: no sample", 144, 1, 0.0, false, 0.0, ""},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.band << c.seconds << c.previousHomeLat << c.expected << c.hz
                              << QString::fromUtf8(c.text);
    }
}

void EchoMeterTest::spread()
{
    QFETCH(int, band);
    QFETCH(int, seconds);
    QFETCH(double, previousHomeLat);
    QFETCH(bool, expected);
    QFETCH(double, expectedHz);
    QFETCH(QString, expectedText);
    EchoSample previous = zenithSample(kNoon2000, 384400.0);
    previous.homeLibrationLatDeg = previousHomeLat;
    previous.homeLibrationLonDeg = 2.0;
    previous.dxLibrationLatDeg = 1.1;
    previous.dxLibrationLonDeg = 2.1;
    EchoSample current = zenithSample(kNoon2000 + seconds, 384400.0);
    current.homeLibrationLatDeg = 1.0 - 0.0002 * seconds;
    current.homeLibrationLonDeg = 2.0 + 0.0003 * seconds;
    current.dxLibrationLatDeg = 1.1 + 0.0002 * seconds;
    current.dxLibrationLonDeg = 2.1 + 0.0001 * seconds;
    const std::optional<double> hz = moontrack::echoSpreadHz(previous, current, band);
    QCOMPARE(hz.has_value(), expected);
    if (expected) {
        QVERIFY2(close(*hz, expectedHz, 1e-6 * std::max(1.0, expectedHz)), qPrintable(QString::number(*hz, 'g', 17)));
        QCOMPARE(moontrack::spreadText(*hz, band), expectedText);
    }
}

void EchoMeterTest::meterKeepsBaseline()
{
    EchoMeter meter;
    // The first sample only stores.
    EchoMeter::Doppler d = meter.measureDoppler(zenithSample(kNoon2000, 384400.0), 144);
    QVERIFY(!d.homeHz && !d.dxHz);
    // The second tick of that second: no figure, and the baseline stays usable.
    d = meter.measureDoppler(zenithSample(kNoon2000, 384400.0), 144);
    QVERIFY(!d.homeHz);
    d = meter.measureDoppler(zenithSample(kNoon2000 + 1, 384400.1), 144);
    QVERIFY(d.homeHz && close(*d.homeHz, -96.06645941706779, kHertzTolerance));
    QVERIFY(d.dxHz && close(*d.dxHz, -96.06645941706779, kHertzTolerance));
    // A step back makes a new baseline: nothing now, a figure one second later.
    d = meter.measureDoppler(zenithSample(kNoon2000 - 100, 384390.0), 144);
    QVERIFY(!d.homeHz);
    d = meter.measureDoppler(zenithSample(kNoon2000 - 99, 384390.25), 432);
    QVERIFY(d.homeHz && close(*d.homeHz, -720.4984456280084, kHertzTolerance));

    // Spreading keeps its own baseline and starts over on request.
    EchoSample a = zenithSample(kNoon2000, 384400.0);
    a.homeLibrationLatDeg = 1.0;
    a.homeLibrationLonDeg = 2.0;
    EchoSample b = zenithSample(kNoon2000 + 1, 384400.0);
    b.homeLibrationLatDeg = 0.9999;
    b.homeLibrationLonDeg = 2.0;
    QVERIFY(!meter.measureSpread(a, 144));
    QVERIFY(meter.measureSpread(b, 144));
    meter.restartSpread();
    QVERIFY(!meter.measureSpread(a, 144));
}

QTEST_GUILESS_MAIN(EchoMeterTest)
#include "tst_echometer.moc"
