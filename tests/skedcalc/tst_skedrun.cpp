// The sked calculation as a plain class: how many steps a range makes, the
// refusals, the row test on displayed whole degrees, a whole run checked
// against the Moon at its 12:00 step, Doppler and echo width worked from the
// written-out formulas, the Sun in the beam, and a stop in the middle of a run.
#include <QtTest>

#include <cmath>
#include <iterator>
#include <limits>

#include "AstroDate.h"
#include "AstroInitialise.h"
#include "ObjectPosition.h"
#include "SkedCells.h"
#include "SkedRun.h"

using skedcalc::ElevationLimits;
using skedcalc::RunCheck;
using skedcalc::RunEnd;
using skedcalc::SkedInputs;
using skedcalc::SkedRow;
using skedcalc::SkedRows;
using skedcalc::SkedRun;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSpeedOfLight = 299792458.0;
constexpr double kEarthRadiusKm = 6378.135;
constexpr double kMoonRadiusM = 1737400.0;
// Hertz worked two ways agree to a thousandth of a hertz.
constexpr double kHertzTolerance = 1e-3;

// The stations of the worked example: A 40 N 75 W, B 52 N 5 E (West positive).
SkedInputs exampleInputs()
{
    SkedInputs in;
    in.aLatitude = 40.0;
    in.aLongitude = 75.0;
    in.bLatitude = 52.0;
    in.bLongitude = -5.0;
    in.bandMHz = 144;
    in.aLimits = {0, 90};
    in.bLimits = {0, 90};
    in.stepSeconds = skedcalc::kHalfHourStepSeconds;
    in.start = QDate(2000, 1, 1);
    in.finish = QDate(2000, 1, 2);
    in.echoWidth = false;
    in.beamwidthDeg = 16.0;
    return in;
}

SkedRows runAll(const SkedInputs& in)
{
    SkedRows rows;
    SkedRun(in).run(rows, {});
    return rows;
}

QString text(const SkedRow& row, int column, std::int32_t band = 144)
{
    return skedcalc::cellText(row, column, band);
}

// The Doppler of a sked row, worked from the engine's two records in order.
double dopplerByHand(const MoonClass& now, const MoonClass& next, double bandMHz)
{
    const double toRad = 6.283185307179586 / 360.0;
    const double dA = (ObjectPosition::SlantRange(next.Range, kEarthRadiusKm, next.ElHome * toRad)
                       - ObjectPosition::SlantRange(now.Range, kEarthRadiusKm, now.ElHome * toRad))
                      * 1000.0;
    const double dB = (ObjectPosition::SlantRange(next.Range, kEarthRadiusKm, next.ELDX * toRad)
                       - ObjectPosition::SlantRange(now.Range, kEarthRadiusKm, now.ELDX * toRad))
                      * 1000.0;
    return (-bandMHz) * dA / kSpeedOfLight * 1000000.0 + (-bandMHz) * dB / kSpeedOfLight * 1000000.0;
}

// The echo width of a sked row, from the two records' librations.
double echoWidthByHand(const MoonClass& now, const MoonClass& next, double bandMHz)
{
    const double dLonA = next.MoonLibrationLongTopo - now.MoonLibrationLongTopo;
    const double dLatA = next.MoonLibrationLatTopo - now.MoonLibrationLatTopo;
    const double dLonB = next.DXMoonLibrationLongTopo - now.DXMoonLibrationLongTopo;
    const double dLatB = next.DXMoonLibrationLatTopo - now.DXMoonLibrationLatTopo;
    const double w =
        std::sqrt((dLonA + dLonB) * (dLonA + dLonB) + (dLatA + dLatB) * (dLatA + dLatB)) * 6.283185307179586 / 360.0;
    return 2.0 * (bandMHz * 1000000.0) * (w * kMoonRadiusM) / kSpeedOfLight;
}

}  // namespace

class SkedRunTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void stepCount_data();
    void stepCount();
    void refusal_data();
    void refusal();
    void positionNotANumber_data();
    void positionNotANumber();
    void rowTestOnDisplayedDegrees_data();
    void rowTestOnDisplayedDegrees();
    void workedExample();
    void dopplerAndEchoWidth_data();
    void dopplerAndEchoWidth();
    void sameStationDoubles();
    void echoWidthColumn_data();
    void echoWidthColumn();
    void sunInTheBeam();
    void stopKeepsRowsMade();
    void librationSwitchRestored();
    void farDatesRun();
};

void SkedRunTest::initTestCase()
{
    AstroInitialise::initialise();
    AstroDate::AstroDate();
}

void SkedRunTest::stepCount_data()
{
    QTest::addColumn<int>("stepSeconds");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("finish");
    QTest::addColumn<qint64>("steps");
    struct Case {
        const char* name;
        int step;
        QDate start;
        QDate finish;
        qint64 steps;
    };
    // The worked examples: one day at 30 minutes, 1 minute and 1 hour; a
    // leap day counted; the limit reached exactly and passed.
    const Case cases[] = {
        {"one day, 30 mins", 1800, QDate(2000, 1, 1), QDate(2000, 1, 2), 48},
        {"one day, 1 min", 60, QDate(2000, 1, 1), QDate(2000, 1, 2), 1440},
        {"one day, 1 hour", 3600, QDate(2000, 1, 1), QDate(2000, 1, 2), 24},
        {"a week, 10 mins", 600, QDate(2000, 1, 1), QDate(2000, 1, 8), 1008},
        {"February of a leap year, 1 hour", 3600, QDate(2000, 2, 1), QDate(2000, 3, 1), 29 * 24},
        {"finish before start", 1800, QDate(2000, 1, 2), QDate(2000, 1, 1), 0},
        {"ten years, 1 min", 60, QDate(2000, 1, 1), QDate(2010, 1, 1), 3653LL * 1440},
    };
    for (const Case& c : cases) {
        QTest::newRow(c.name) << c.step << c.start << c.finish << c.steps;
    }
}

void SkedRunTest::stepCount()
{
    QFETCH(int, stepSeconds);
    QFETCH(QDate, start);
    QFETCH(QDate, finish);
    QFETCH(qint64, steps);
    SkedInputs in = exampleInputs();
    in.stepSeconds = stepSeconds;
    in.start = start;
    in.finish = finish;
    const SkedRun run(in);
    QCOMPARE(run.stepCount(), steps);
    if (run.check() != RunCheck::Ready) {
        return;
    }
    // The loop asks before each step: as many asks as steps. Only short
    // ranges are walked here.
    if (steps <= 2000) {
        qint64 asked = 0;
        SkedRows rows;
        QCOMPARE(run.run(rows, [&asked] {
            ++asked;
            return false;
        }),
                 RunEnd::Completed);
        QCOMPARE(asked, steps);
    }
}

void SkedRunTest::refusal_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("finish");
    QTest::addColumn<int>("stepSeconds");
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("message");
    const QString order = QStringLiteral("Finish must be after Start Date!");
    const QString tooMany = QStringLiteral(
        "That range and interval make more than 2,000,000 steps: choose a shorter range or a longer interval.");
    struct Case {
        const char* name;
        QDate start;
        QDate finish;
        int step;
        RunCheck check;
        QString message;
    };
    // 1,388 days at one minute are 1,998,720 steps; 1,389 days 2,000,160.
    const Case cases[] = {
        {"start equals finish", QDate(2000, 1, 1), QDate(2000, 1, 1), 1800, RunCheck::FinishNotAfterStart, order},
        {"start after finish", QDate(2000, 1, 3), QDate(2000, 1, 1), 1800, RunCheck::FinishNotAfterStart, order},
        {"no start date", QDate(), QDate(2000, 1, 1), 1800, RunCheck::FinishNotAfterStart, order},
        {"ten years at 1 min", QDate(2000, 1, 1), QDate(2010, 1, 1), 60, RunCheck::TooManySteps, tooMany},
        {"1389 days at 1 min", QDate(2000, 1, 1), QDate(2000, 1, 1).addDays(1389), 60, RunCheck::TooManySteps,
         tooMany},
        {"1388 days at 1 min", QDate(2000, 1, 1), QDate(2000, 1, 1).addDays(1388), 60, RunCheck::Ready, QString()},
        {"ten years at 1 hour", QDate(2000, 1, 1), QDate(2010, 1, 1), 3600, RunCheck::Ready, QString()},
    };
    for (const Case& c : cases) {
        QTest::newRow(c.name) << c.start << c.finish << c.step << int(c.check) << c.message;
    }
}

void SkedRunTest::refusal()
{
    QFETCH(QDate, start);
    QFETCH(QDate, finish);
    QFETCH(int, stepSeconds);
    QFETCH(int, check);
    QFETCH(QString, message);
    SkedInputs in = exampleInputs();
    in.start = start;
    in.finish = finish;
    in.stepSeconds = stepSeconds;
    const SkedRun run(in);
    QCOMPARE(int(run.check()), check);
    QCOMPARE(skedcalc::refusalText(run.check()), message);
    if (run.check() != RunCheck::Ready) {
        // A refused run computes nothing.
        SkedRows rows;
        bool asked = false;
        run.run(rows, [&asked] {
            asked = true;
            return false;
        });
        QVERIFY(!asked);
        QVERIFY(rows.empty());
    }
}

// A position the fields read as an infinity (a typed "1e999") is refused,
// naming its field; one far outside its range but finite runs as before.
void SkedRunTest::positionNotANumber_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("message");
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        int field;  // 0 A latitude, 1 A longitude, 2 B latitude, 3 B longitude
        double degrees;
        RunCheck check;
        const char* message;
    };
    const Case cases[] = {
        {"A latitude +Inf", 0, inf, RunCheck::ALatitudeNotFinite,
         "Station A Latitude is not a number: type a number of degrees."},
        {"A longitude -Inf", 1, -inf, RunCheck::ALongitudeNotFinite,
         "Station A Longitude is not a number: type a number of degrees."},
        {"B latitude NaN", 2, std::nan(""), RunCheck::BLatitudeNotFinite,
         "Station B Latitude is not a number: type a number of degrees."},
        {"B longitude +Inf", 3, inf, RunCheck::BLongitudeNotFinite,
         "Station B Longitude is not a number: type a number of degrees."},
        {"A latitude 100, finite", 0, 100.0, RunCheck::Ready, ""},
        {"B longitude 1e300, finite", 3, 1e300, RunCheck::Ready, ""},
    };
    for (const Case& c : cases) {
        QTest::newRow(c.name) << c.field << c.degrees << int(c.check) << QString::fromLatin1(c.message);
    }
}

void SkedRunTest::positionNotANumber()
{
    QFETCH(int, field);
    QFETCH(double, degrees);
    QFETCH(int, check);
    QFETCH(QString, message);
    SkedInputs in = exampleInputs();
    double* const fields[] = {&in.aLatitude, &in.aLongitude, &in.bLatitude, &in.bLongitude};
    *fields[field] = degrees;
    const SkedRun run(in);
    QCOMPARE(int(run.check()), check);
    QCOMPARE(skedcalc::refusalText(run.check()), message);
    // A refused run takes no step; a finite position, however far out, runs.
    SkedRows rows;
    int steps = 0;
    run.run(rows, [&steps] {
        ++steps;
        return false;
    });
    QCOMPARE(steps, check == int(RunCheck::Ready) ? 48 : 0);
    if (check != int(RunCheck::Ready)) {
        QVERIFY(rows.empty());
    }
}

void SkedRunTest::rowTestOnDisplayedDegrees_data()
{
    QTest::addColumn<double>("elevation");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("within");
    struct Case {
        const char* name;
        double elevation;
        int minimum;
        int maximum;
        bool within;
    };
    // An elevation whose cell shows 10 counts as exactly 10, against a
    // minimum and a maximum of 10 alike; halves go away from zero.
    const Case cases[] = {
        {"9.6 shows 10: meets a minimum of 10", 9.6, 10, 90, true},
        {"10.4 shows 10: meets a maximum of 10", 10.4, 0, 10, true},
        {"9.5 shows 10", 9.5, 10, 10, true},
        {"10.5 shows 11: above a maximum of 10", 10.5, 0, 10, false},
        {"9.49 shows 9: below a minimum of 10", 9.49, 10, 90, false},
        {"-0.4 shows 0: meets a minimum of 0", -0.4, 0, 90, true},
        {"-0.5 shows -1: below a minimum of 0", -0.5, 0, 90, false},
        {"89.6 shows 90", 89.6, 0, 90, true},
        {"limits crossed: nothing qualifies", 45.0, 50, 40, false},
    };
    for (const Case& c : cases) {
        QTest::newRow(c.name) << c.elevation << c.minimum << c.maximum << c.within;
    }
}

void SkedRunTest::rowTestOnDisplayedDegrees()
{
    QFETCH(double, elevation);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(bool, within);
    QCOMPARE(SkedRun::withinLimits(elevation, ElevationLimits{minimum, maximum}), within);
}

void SkedRunTest::workedExample()
{
    // A 40 N 75 W, B 52 N 5 E, 144 MHz, 2000-01-01 to 2000-01-02 at 30 mins,
    // limits 0 to 90, no Echo Width: of the 48 steps 10 keep a row, 08:00 to
    // 12:30; the 12:00 row shows what the Moon Track showed then.
    const SkedRows rows = runAll(exampleInputs());
    QCOMPARE(int(rows.size()), 10);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(text(rows[std::size_t(i)], skedcalc::kDateColumn), QStringLiteral("2000-01-01 Saturday"));
        const int minutes = 8 * 60 + 30 * i;
        QCOMPARE(text(rows[std::size_t(i)], skedcalc::kUtcColumn),
                 QTime(minutes / 60, minutes % 60).toString(QStringLiteral("HH:mm")));
    }
    const SkedRow& noon = rows[8];
    QCOMPARE(text(noon, skedcalc::kUtcColumn), QStringLiteral("12:00"));
    QCOMPARE(text(noon, skedcalc::kAzimuthAColumn), QStringLiteral("159°"));
    QCOMPARE(text(noon, skedcalc::kElevationAColumn), QStringLiteral("+36°"));
    QCOMPARE(text(noon, skedcalc::kAzimuthBColumn), QStringLiteral("242°"));
    QCOMPARE(text(noon, skedcalc::kElevationBColumn), QStringLiteral("+6°"));
    QCOMPARE(text(noon, skedcalc::kRangeColumn), QStringLiteral("402412"));
    QCOMPARE(text(noon, skedcalc::kDopplerColumn), QStringLiteral("-103 Hz"));
    QCOMPARE(text(noon, skedcalc::kEchoWidthColumn), QStringLiteral("0.00 Hz"));  // not computed
    // Every row lies within the limits as shown; the steps either side of
    // the table do not.
    for (const SkedRow& row : rows) {
        QVERIFY(skedcalc::displayedWholeDegrees(row.elevationA) >= 0);
        QVERIFY(skedcalc::displayedWholeDegrees(row.elevationB) >= 0);
    }
    const SkedRun run(exampleInputs());
    QVERIFY(!run.step(QDate(2000, 1, 1), 7 * 3600 + 1800).has_value());
    QVERIFY(!run.step(QDate(2000, 1, 1), 13 * 3600).has_value());
}

void SkedRunTest::dopplerAndEchoWidth_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("secondOfDay");
    struct Case {
        const char* name;
        int band;
        int secondOfDay;
    };
    const Case cases[] = {
        {"144 MHz at 09:00", 144, 9 * 3600},
        {"144 MHz at 12:00", 144, 12 * 3600},
        {"1296 MHz at 10:30", 1296, 10 * 3600 + 1800},
        {"10368 MHz at 12:30", 10368, 12 * 3600 + 1800},
    };
    for (const Case& c : cases) {
        QTest::newRow(c.name) << c.band << c.secondOfDay;
    }
}

void SkedRunTest::dopplerAndEchoWidth()
{
    QFETCH(int, band);
    QFETCH(int, secondOfDay);
    SkedInputs in = exampleInputs();
    in.bandMHz = band;
    in.echoWidth = true;
    ObjectPosition::gLibCalc = true;
    const int hour = secondOfDay / 3600;
    const int minute = secondOfDay % 3600 / 60;
    const MoonClass now = ObjectPosition::MoonCalc(1, 1, 2000, hour, minute, 0, 40.0, 75.0, 52.0, -5.0, band);
    const MoonClass next = ObjectPosition::MoonCalc(1, 1, 2000, hour, minute, 1, 40.0, 75.0, 52.0, -5.0, band);
    const std::optional<SkedRow> row = SkedRun(in).step(QDate(2000, 1, 1), secondOfDay);
    ObjectPosition::gLibCalc = false;
    QVERIFY(row.has_value());
    QVERIFY(std::fabs(row->dopplerHz - dopplerByHand(now, next, band)) <= kHertzTolerance * band / 144.0);
    QVERIFY(std::fabs(row->echoWidthHz - echoWidthByHand(now, next, band)) <= kHertzTolerance);
    QVERIFY(row->echoWidthHz > 0.0);
}

void SkedRunTest::sameStationDoubles()
{
    // A and B at one place: D is twice that station's one-way shift, and W
    // comes from twice its libration rate.
    SkedInputs in = exampleInputs();
    in.bLatitude = in.aLatitude;
    in.bLongitude = in.aLongitude;
    in.echoWidth = true;
    ObjectPosition::gLibCalc = true;
    const MoonClass now = ObjectPosition::MoonCalc(1, 1, 2000, 12, 0, 0, 40.0, 75.0, 40.0, 75.0, 144);
    const MoonClass next = ObjectPosition::MoonCalc(1, 1, 2000, 12, 0, 1, 40.0, 75.0, 40.0, 75.0, 144);
    const std::optional<SkedRow> row = SkedRun(in).step(QDate(2000, 1, 1), 12 * 3600);
    ObjectPosition::gLibCalc = false;
    QVERIFY(row.has_value());
    const double toRad = 6.283185307179586 / 360.0;
    const double oneWay = -144.0
                          * ((ObjectPosition::SlantRange(next.Range, kEarthRadiusKm, next.ElHome * toRad)
                              - ObjectPosition::SlantRange(now.Range, kEarthRadiusKm, now.ElHome * toRad))
                             * 1000.0)
                          / kSpeedOfLight * 1000000.0;
    QVERIFY(std::fabs(row->dopplerHz - 2.0 * oneWay) <= kHertzTolerance);
    const double dLon = next.MoonLibrationLongTopo - now.MoonLibrationLongTopo;
    const double dLat = next.MoonLibrationLatTopo - now.MoonLibrationLatTopo;
    const double oneStationW =
        2.0 * 144e6 * (std::sqrt(dLon * dLon + dLat * dLat) * toRad * kMoonRadiusM) / kSpeedOfLight;
    QVERIFY(std::fabs(row->echoWidthHz - 2.0 * oneStationW) <= kHertzTolerance);
}

void SkedRunTest::echoWidthColumn_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<QString>("pattern");
    // Below 1500 MHz two decimals, from 1500 MHz whole hertz.
    QTest::newRow("1296 MHz: two decimals") << 1296 << QStringLiteral("^\\d+\\.\\d\\d Hz$");
    QTest::newRow("2320 MHz: whole hertz") << 2320 << QStringLiteral("^\\d+ Hz$");
}

void SkedRunTest::echoWidthColumn()
{
    QFETCH(int, band);
    QFETCH(QString, pattern);
    SkedInputs in = exampleInputs();
    in.bandMHz = band;
    in.echoWidth = true;
    const SkedRows rows = runAll(in);
    QCOMPARE(int(rows.size()), 10);
    // Echo Width changes no other figure of a row.
    in.echoWidth = false;
    const SkedRows without = runAll(in);
    QCOMPARE(int(without.size()), 10);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].elevationA, without[i].elevationA);
        QCOMPARE(rows[i].azimuthB, without[i].azimuthB);
        QCOMPARE(rows[i].dopplerHz, without[i].dopplerHz);
        QCOMPARE(rows[i].mnrDb, without[i].mnrDb);
    }
    for (const SkedRow& row : rows) {
        QVERIFY(row.echoWidthHz > 0.0);
        const QString cell = text(row, skedcalc::kEchoWidthColumn, band);
        QVERIFY2(QRegularExpression(pattern).match(cell).hasMatch(), qPrintable(cell));
    }
    QCOMPARE(skedcalc::columnsFor(true), 15);
    QCOMPARE(skedcalc::columnsFor(false), 14);
}

void SkedRunTest::sunInTheBeam()
{
    // New Moon on 2000-01-06 at 18:14 UTC (published lunation 952): at 18:00
    // the Sun stands beside the Moon and the row reads "SUN!"; a week later,
    // at first quarter, it does not. One station at 40 N 75 W sees both.
    SkedInputs in = exampleInputs();
    in.bLatitude = in.aLatitude;
    in.bLongitude = in.aLongitude;
    in.stepSeconds = skedcalc::kHourStepSeconds;
    const std::optional<SkedRow> newMoon = SkedRun(in).step(QDate(2000, 1, 6), 18 * 3600);
    QVERIFY(newMoon.has_value());
    QVERIFY(newMoon->sun);
    QCOMPARE(text(*newMoon, skedcalc::kSkyTempColumn), QStringLiteral("SUN!"));
    const std::optional<SkedRow> quarter = SkedRun(in).step(QDate(2000, 1, 13), 22 * 3600);
    QVERIFY(quarter.has_value());
    QVERIFY(!quarter->sun);
    QVERIFY(text(*quarter, skedcalc::kSkyTempColumn).endsWith(QStringLiteral("°K")));
    // A beam of 0 degrees never holds the Sun.
    in.beamwidthDeg = 0.0;
    QVERIFY(!SkedRun(in).step(QDate(2000, 1, 6), 18 * 3600)->sun);
}

void SkedRunTest::stopKeepsRowsMade()
{
    // Stopped after the 20th step (09:30 is step 19): the rows of 08:00 to
    // 09:30 stay, nothing after.
    int asked = 0;
    SkedRows rows;
    const RunEnd end = SkedRun(exampleInputs()).run(rows, [&asked] { return ++asked > 20; });
    QCOMPARE(end, RunEnd::Stopped);
    QCOMPARE(int(rows.size()), 4);
    QCOMPARE(text(rows.back(), skedcalc::kUtcColumn), QStringLiteral("09:30"));
}

void SkedRunTest::librationSwitchRestored()
{
    // The run holds the switch at its Echo Width choice and gives back what was there.
    SkedInputs in = exampleInputs();
    in.echoWidth = true;
    bool seenDuring = false;
    ObjectPosition::gLibCalc = false;
    SkedRows rows;
    SkedRun(in).run(rows, [&seenDuring] {
        seenDuring = ObjectPosition::gLibCalc;
        return false;
    });
    QVERIFY(seenDuring);
    QVERIFY(!ObjectPosition::gLibCalc);
}

void SkedRunTest::farDatesRun()
{
    // Dates far outside the engine's centuries still make a run that ends:
    // whatever the figures, each is a number the cells can show.
    for (const QDate& start : {QDate(1, 1, 1), QDate(999999, 12, 30), QDate(-4712, 1, 1)}) {
        SkedInputs in = exampleInputs();
        in.start = start;
        in.finish = start.addDays(1);
        in.stepSeconds = skedcalc::kHourStepSeconds;
        in.echoWidth = true;
        in.aLimits = {-90, 90};
        in.bLimits = {-90, 90};
        const SkedRows rows = runAll(in);
        QCOMPARE(int(rows.size()), 24);
        for (int column = 0; column < skedcalc::kColumnsWithEchoWidth; ++column) {
            QVERIFY(!text(rows.front(), column).isEmpty());
        }
    }
}

QTEST_GUILESS_MAIN(SkedRunTest)
#include "tst_skedrun.moc"
