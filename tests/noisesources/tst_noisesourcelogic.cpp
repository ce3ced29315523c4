// The Noise Source Track window's rules without a window: precession of the
// fixed sources, their readings, the marker rule, the beam size, the
// ecliptic, the values a click writes and the acceptance of typed positions.
#include <QtTest>

#include <cmath>

#include "NoiseSourceLogic.h"
#include "NoiseSourceTable.h"
#include "PhysicalConstants.h"
#include "SourcePrecession.h"
#include "SourceReading.h"

namespace ns = noisesources;

namespace {

constexpr double kPi = 3.141592653589793;
// Converts radians to degrees for the comparisons and the typed positions.
constexpr double kDegreesPerRadian = 180.0 / kPi;
// 24 hours over 2π radians; right ascension is read in hours.
constexpr double kHoursPerRadian = 12.0 / kPi;

// Tolerances in named units.
constexpr double kOneThousandthDegree = 0.001;
// Far tighter than a thousandth of a degree, because going forward and back should invert exactly
// apart from rounding.
constexpr double kRoundTripDegrees = 1e-9;

// Linear search of kSources by label. qFatal ends the run on an unknown label, so nothing follows
// the loop.
const ns::NoiseSource& sourceLabelled(const char* label)
{
    for (const ns::NoiseSource& source : ns::kSources) {
        if (QLatin1String(source.label) == QLatin1String(label)) {
            return source;
        }
    }
    qFatal("no source %s", label);
}

QDateTime utcAt(int year, int month, int day, int hour, int minute, int second)
{
    // Built in Qt::UTC so the local time zone never shifts the instant.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

}  // namespace

class NoiseSourceLogicTest : public QObject {
    Q_OBJECT
private slots:
    // The six 1950.0 positions carried to 2000.0 give their catalogue
    // positions. Source: the positions worked for the precession mend
    // (rigorous precession, Meeus ch. 21), and python3-ephem 4.1.4
    // (Equatorial(..., epoch=B1950) taken to epoch=J2000), which agree to
    // the digits shown.
    void precessionTo2000_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("raHours");
        QTest::addColumn<double>("decDegrees");
        // Expected positions at the J2000 epoch, with right ascension in hours and declination in
        // degrees.
        const struct {
            const char* label;
            double raHours;
            double decDegrees;
        } cases[] = {
            {"Cygnus A", 19.99051, 40.7377},       {"Cassiopeia A", 23.38936, 58.8380},
            {"Taurus A", 5.57514, 21.9994},        {"Cold Sky North", 9.55206, 39.7780},
            {"Cold Sky South", 5.52726, -39.9647}, {"Sagittarius A", 17.76096, -29.0193},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.label) << QString::fromLatin1(c.label) << c.raHours << c.decDegrees;
        }
    }
    void precessionTo2000()
    {
        QFETCH(QString, label);
        QFETCH(double, raHours);
        QFETCH(double, decDegrees);
        const ns::NoiseSource& source = sourceLabelled(label.toLatin1().constData());
        // Carries the table's stored radians from the B1950 Julian Ephemeris Day to the J2000
        // Julian Day.
        const ns::EquatorialRadians at2000 = ns::precess({source.raRadians, source.decRadians},
                                                         ns::kB1950JulianEphemerisDay, qx::constants::kJ2000JulianDay);
        // The right ascension compared as an angle on the sky (15 degrees an hour).
        QVERIFY2(std::fabs(at2000.raRadians * kHoursPerRadian - raHours) * 15.0 < kOneThousandthDegree,
                 qPrintable(QString::number(at2000.raRadians * kHoursPerRadian, 'f', 6)));
        // Declination is already an angle on the sky, so it is compared without scaling.
        QVERIFY2(std::fabs(at2000.decRadians * kDegreesPerRadian - decDegrees) < kOneThousandthDegree,
                 qPrintable(QString::number(at2000.decRadians * kDegreesPerRadian, 'f', 6)));
    }

    // Precessing forward and back returns the start, near the pole too, and
    // across 0 h.
    void precessionRoundTrip_data()
    {
        QTest::addColumn<double>("raRadians");
        QTest::addColumn<double>("decRadians");
        QTest::newRow("Cassiopeia A") << 6.113452 << 1.022123;
        // 89.99 degrees converted to radians; near the pole, right ascension changes fast under
        // precession.
        QTest::newRow("near the north pole") << 0.5 << 89.99 / kDegreesPerRadian;
        // 6.283 is just under 2π, so the precessed right ascension may wrap past 0 h.
        QTest::newRow("just before 0 h") << 6.283 << -0.3;
    }
    void precessionRoundTrip()
    {
        QFETCH(double, raRadians);
        QFETCH(double, decRadians);
        // One instant used both as the target epoch and as the start of the way back.
        const double jde2026 = ns::julianDay(utcAt(2026, 1, 15, 3, 0, 0));
        const ns::EquatorialRadians there = ns::precess({raRadians, decRadians}, ns::kB1950JulianEphemerisDay, jde2026);
        const ns::EquatorialRadians back = ns::precess(there, jde2026, ns::kB1950JulianEphemerisDay);
        // std::remainder folds the difference into [−π, π], so a wrap past 0 h counts as small.
        // Multiplying by cos(dec) turns it into an angle on the sky, which keeps the near-pole row
        // from failing on a large but harmless hour difference.
        double dRa = std::remainder(back.raRadians - raRadians, 2.0 * kPi) * std::cos(decRadians);
        QVERIFY(std::fabs(dRa * kDegreesPerRadian) < kRoundTripDegrees);
        QVERIFY(std::fabs((back.decRadians - decRadians) * kDegreesPerRadian) < kRoundTripDegrees);
        // precess must return right ascension in [0, 2π), even for the row that starts just under
        // 2π.
        QVERIFY(there.raRadians >= 0.0 && there.raRadians < 2.0 * kPi);
    }

    // Julian Day of a UTC instant. Source: Meeus ch. 7 (2000 Jan 1.5 is
    // JD 2451545.0; 1957 Oct 4.81 is JD 2436116.31).
    void julianDays()
    {
        // Noon of the J2000 epoch day is exactly 2451545.0, so an exact comparison holds.
        QCOMPARE(ns::julianDay(utcAt(2000, 1, 1, 12, 0, 0)), 2451545.0);
        // 19:26:24 is 69984 seconds, which is 0.81 of a day; the Julian Day must match to a
        // millionth.
        QVERIFY(std::fabs(ns::julianDay(utcAt(1957, 10, 4, 19, 26, 24)) - 2436116.31) < 1e-6);
    }

    // Cassiopeia A seen from 40 N 75 W at 2026-01-15 03:00:00 UTC. Source:
    // the precession mend's worked reading ("322.75°" "+31.81°"; without
    // precession "322.54°" "+31.23°"); python3-ephem gives 322.755 and
    // 31.809 for the same place and instant (geometric, no refraction).
    void cassiopeiaIsPrecessed()
    {
        const ns::NoiseSource& cas = sourceLabelled("Cassiopeia A");
        // 40, 75 is the home station as the window fixture sets it; {} means no custom position is
        // typed.
        const ns::SourceReading reading = ns::readSource(cas, utcAt(2026, 1, 15, 3, 0, 0), 40.0, 75.0, {});
        // Azimuth has two decimals and a degree sign, and elevation carries an explicit sign.
        QCOMPARE(reading.azimuthText, QStringLiteral("322.75°"));
        QCOMPARE(reading.elevationText, QStringLiteral("+31.81°"));
        QVERIFY(!reading.belowHorizon);
        // The marker stays where the 1950.0 constants put it.
        QVERIFY(reading.marker.has_value());
        QCOMPARE(reading.marker->x, 10);
        QCOMPARE(reading.marker->y, 31);

        // Typed as a custom position, the same constants are used as typed.
        const ns::CustomPosition typed{cas.raRadians * kHoursPerRadian, cas.decRadians * kDegreesPerRadian};
        const ns::SourceReading literal = ns::readSource(sourceLabelled("Custom"), utcAt(2026, 1, 15, 3, 0, 0),
                                                         40.0, 75.0, typed);
        // A typed position is used as given, with no precession, so it gives the lower reading:
        // about 0.2° less azimuth and 0.6° less elevation.
        QCOMPARE(literal.azimuthText, QStringLiteral("322.54°"));
        QCOMPARE(literal.elevationText, QStringLiteral("+31.23°"));
    }

    // The Sun and the Moon get no marker.
    void sunAndMoonHaveNoMarker()
    {
        const QDateTime utc = utcAt(2026, 1, 15, 3, 0, 0);
        // The Sun and the Moon are not fixed sources, so readSource gives no marker for either.
        QVERIFY(!ns::readSource(sourceLabelled("SUN"), utc, 40.0, 75.0, {}).marker.has_value());
        QVERIFY(!ns::readSource(sourceLabelled("MOON"), utc, 40.0, 75.0, {}).marker.has_value());
        // At 03:00 UTC the Sun is well below the horizon of 40 N 75 W.
        QVERIFY(ns::readSource(sourceLabelled("SUN"), utc, 40.0, 75.0, {}).belowHorizon);
    }

    // Marker pixels of the table's constants and of typed positions. Source:
    // the source table's marker column and the tick's worked examples.
    void markers_data()
    {
        QTest::addColumn<double>("raRadians");
        QTest::addColumn<double>("decRadians");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        // Only Fixed sources get table rows; the Sun, the Moon and Custom are left to other tests.
        for (const ns::NoiseSource& s : ns::kSources) {
            if (s.kind != ns::SourceKind::Fixed) {
                continue;
            }
            // Matched by label. A fixed source with no entry here simply gets no row.
            const struct {
                const char* label;
                int x;
                int y;
            } expected[] = {
                {"Cygnus A", 61, 49},        {"Cassiopeia A", 10, 31},    {"Taurus A", 278, 68},
                {"Cold Sky North", 218, 50}, {"Cold Sky South", 278, 129}, {"Sagittarius A", 95, 118},
            };
            for (const auto& e : expected) {
                if (QLatin1String(e.label) == QLatin1String(s.label)) {
                    QTest::newRow(s.label) << s.raRadians << s.decRadians << e.x << e.y;
                }
            }
        }
        // Typed rows mark the map's ends: x runs from 360 at 0 h down to 0 at 24 h, and y from 0
        // at +90 to 180 at −90, with 12 h, 0° in the middle at 180, 90.
        QTest::newRow("custom 1 h 0") << ns::customRaRadians(1.0) << ns::customDecRadians(0.0) << 346 << 90;
        QTest::newRow("custom 12 h 0") << ns::customRaRadians(12.0) << ns::customDecRadians(0.0) << 180 << 90;
        QTest::newRow("custom 0 h +90") << ns::customRaRadians(0.0) << ns::customDecRadians(90.0) << 360 << 0;
        QTest::newRow("custom 24 h -90") << ns::customRaRadians(24.0) << ns::customDecRadians(-90.0) << 0 << 180;
    }
    void markers()
    {
        QFETCH(double, raRadians);
        QFETCH(double, decRadians);
        QFETCH(int, x);
        QFETCH(int, y);
        // The same function places both the table's markers and the typed positions.
        const ns::MapPixel pixel = ns::markerPixel(raRadians, decRadians);
        QCOMPARE(pixel.x, x);
        QCOMPARE(pixel.y, y);
    }

    // Beam size and radius from the beam label. Source: the tick's and the
    // map's beam rule (1 to 180 as they are, anything else 16).
    void beam_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("radius");
        // The label keeps 1 to 180 and falls back to 16 otherwise, and the radius is the size
        // halved and rounded down (17→8, 1→0). Text that is not a number, out of range, NaN or
        // infinite gives 16. Both "16.9" and "016" come out as 16.
        const struct {
            const char* name;
            const char* text;
            int size;
            int radius;
        } cases[] = {
            {"default", "16", 16, 8},       {"one", "1", 1, 0},           {"widest", "180", 180, 90},
            {"odd", "17", 17, 8},           {"fraction", "16.9", 16, 8},  {"zero", "0", 16, 8},
            {"negative", "-5", 16, 8},      {"too wide", "181", 16, 8},   {"far too wide", "200", 16, 8},
            {"no number", "abc", 16, 8},    {"empty", "", 16, 8},         {"NaN", "NaN", 16, 8},
            {"1e308", "1e+308", 16, 8},     {"infinite", "Inf", 16, 8},   {"as laid out", "016", 16, 8},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.text) << c.size << c.radius;
        }
    }
    void beam()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(int, radius);
        const ns::Beam beam = ns::beamFromText(text);
        QCOMPARE(beam.size, size);
        QCOMPARE(beam.radius, radius);
    }

    // Source: the map's worked ecliptic pixels.
    void ecliptic_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        // y increases southward from 90 at the equator row. The curve crosses it at x 0 and 180,
        // lies 23 rows south at x 90 (113) and 24 rows north at x 270 (66).
        const int cases[][2] = {{0, 90}, {45, 106}, {90, 113}, {180, 90}, {181, 89}, {270, 66}, {359, 89}};
        for (const auto& c : cases) {
            QTest::addRow("x %d", c[0]) << c[0] << c[1];
        }
    }
    void ecliptic()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QCOMPARE(ns::eclipticRow(x), y);
    }

    // Source: the map's click examples; outside the map the nearest pixel.
    void clickValues_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("ra");
        QTest::addColumn<QString>("dec");
        // x maps to right ascension and y to declination separately. RA is 24 − x/15 and Dec is 90
        // − y, written with up to two decimals and no trailing zeros: x 7 gives 23.53 and y 120
        // gives −30. Points off the map are clamped first, so y 250 reads as 179 (−89) and x 2000
        // as 359 (0.07).
        const struct {
            const char* name;
            int x;
            int y;
            const char* ra;
            const char* dec;
        } cases[] = {
            {"top left", 0, 0, "24", "90"},
            {"middle", 180, 90, "12", "0"},
            {"one column offset", 7, 45, "23.53", "45"},
            {"x 100", 100, 120, "17.33", "-30"},
            {"last column, last row", 359, 179, "0.07", "-89"},
            {"below the map", 50, 250, "20.67", "-89"},
            {"above and left", -20, -3, "24", "90"},
            {"right of the map", 2000, 10, "0.07", "80"},
            {"far away", 2147483647, -2147483647 - 1, "0.07", "90"},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.x << c.y << QString::fromLatin1(c.ra) << QString::fromLatin1(c.dec);
        }
    }
    void clickValues()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, ra);
        QFETCH(QString, dec);
        QCOMPARE(ns::clickRightAscensionText(x), ra);
        QCOMPARE(ns::clickDeclinationText(y), dec);
    }

    // Which typed texts become the custom position.
    void acceptance_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("raAccepted");
        QTest::addColumn<double>("raHours");
        QTest::addColumn<bool>("decAccepted");
        QTest::addColumn<double>("decDegrees");
        // Right ascension is accepted in [0, 24] and declination in [−90, 90], both ends included.
        // A comma decimal, surrounding blanks, an exponent and a leading point are accepted;
        // trailing letters, a time form, overflow and NaN are not. "+45" and "−90" pass only as
        // declination because they lie outside [0, 24].
        const struct {
            const char* name;
            const char* text;
            bool raAccepted;
            double raHours;
            bool decAccepted;
            double decDegrees;
        } cases[] = {
            {"empty", "", false, 0, false, 0},
            {"letters", "abc", false, 0, false, 0},
            {"just past 24", "24.01", false, 0, true, 24.01},
            {"below 0", "-0.5", false, 0, true, -0.5},
            {"past 90", "91", false, 0, false, 0},
            {"comma decimal", "12,5", true, 12.5, true, 12.5},
            {"overflows", "1e999", false, 0, false, 0},
            {"NaN", "NaN", false, 0, false, 0},
            {"trailing letters", "12h", false, 0, false, 0},
            {"time form", "12:30", false, 0, false, 0},
            {"blanks around", " 23.5 ", true, 23.5, true, 23.5},
            {"upper ends", "24", true, 24, true, 24},
            {"lower ends", "-90", false, 0, true, -90},
            {"zero", "0", true, 0, true, 0},
            {"exponent", "1.2e1", true, 12, true, 12},
            {"leading point", ".5", true, 0.5, true, 0.5},
            {"plus sign", "+45", false, 0, true, 45},
            {"sign alone", "-", false, 0, false, 0},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.text) << c.raAccepted << c.raHours << c.decAccepted
                                  << c.decDegrees;
        }
        // Ten thousand 1s overflow a double, so both fields reject the text.
        QTest::newRow("10,000 digits") << QString(10000, QLatin1Char('1')) << false << 0.0 << false << 0.0;
    }
    void acceptance()
    {
        QFETCH(QString, text);
        QFETCH(bool, raAccepted);
        QFETCH(double, raHours);
        QFETCH(bool, decAccepted);
        QFETCH(double, decDegrees);
        // The same text goes to both checks, so each row tests both ranges at once.
        const std::optional<double> ra = ns::acceptedRightAscension(text);
        const std::optional<double> dec = ns::acceptedDeclination(text);
        QCOMPARE(ra.has_value(), raAccepted);
        QCOMPARE(dec.has_value(), decAccepted);
        // Values are compared only when accepted, since a rejected text has no value.
        if (ra) {
            QCOMPARE(*ra, raHours);
        }
        if (dec) {
            QCOMPARE(*dec, decDegrees);
        }
    }

    void timeTexts_data()
    {
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QString>("text");
        // The text is zero-padded HH:mm:ss of the UTC time; the rows check padding, the last
        // second of the day and midnight.
        QTest::newRow("leading zeros") << utcAt(2026, 3, 1, 7, 5, 9) << QStringLiteral("07:05:09");
        QTest::newRow("last second") << utcAt(2026, 12, 31, 23, 59, 59) << QStringLiteral("23:59:59");
        QTest::newRow("midnight") << utcAt(2027, 1, 1, 0, 0, 0) << QStringLiteral("00:00:00");
    }
    void timeTexts()
    {
        QFETCH(QDateTime, utc);
        QFETCH(QString, text);
        QCOMPARE(ns::timeText(utc), text);
    }
};

// No application object is needed, because these rules run without a window.
QTEST_APPLESS_MAIN(NoiseSourceLogicTest)
#include "tst_noisesourcelogic.moc"
