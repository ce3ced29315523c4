// The engine against an independent ephemeris: a table of Moon and Sun
// positions made once with PyEphem (scripts/make-ephem-reference.py) for
// 300 instants from 1950 to 2050 and stations all over the Earth. The engine
// uses low-precision series, mean sidereal time and no Delta-T, nutation or
// refraction; within those limits it stays within 0.05 degrees in right
// ascension (times cos declination), declination, Greenwich hour angle,
// elevation and azimuth (times cos elevation), and within 75 km in distance.
#include <QtTest>

#include <QFile>
#include <QStringList>

#include <cmath>

#include "ObjectPosition.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kDegPerRad = 180.0 / kPi;
// Every quantity is held to the angle bound in degrees except the Moon's range, which is held to
// the kilometre bound.
constexpr double kAngleBoundDeg = 0.05;
constexpr double kRangeBoundKm = 75.0;

// Filled from one CSV line in field order: columns 1 to 6 are the time, and columns 7 to 23 are
// the seventeen doubles. Column 0 only names the row.
struct ReferenceRow {
    int year, month, day, hour, minute, second;
    double homeLat, homeLonWest, dxLat, dxLonWest;
    double moonRa, moonDec, moonGha, moonRangeKm, moonAzHome, moonElHome, moonAzDx, moonElDx;
    double sunRa, sunDec, sunGha, sunAzHome, sunElHome;
};
}  // namespace
// Lets QTest::addColumn and QFETCH carry the whole row as one value.
Q_DECLARE_METATYPE(ReferenceRow)

namespace {

// Angle difference a - b folded into -180..180 degrees.
double angleDiffDeg(double a, double b)
{
    // std::remainder rounds to the nearest multiple of 360, so the result stays within -180 to
    // 180. For example, 359.9 against 0.1 gives -0.2, not 359.8.
    return std::remainder(a - b, 360.0);
}

QString tablePath()
{
    // If the variable is unset, the path starts at "/position", and initTestCase fails with that
    // path shown.
    return qEnvironmentVariable("QX_TEST_DATA_DIR") + QStringLiteral("/position/ephem-reference.csv");
}

// Worst error per quantity over the table, reported at the end.
struct Worst {
    const char* name;
    double value;
    QString where;
};
// The position of each entry must match the order of errors[] in againstEphemeris, because note
// and the failure message both index this array by that position.
Worst gWorst[] = {
    {"Moon RA cos(dec), deg", 0, {}}, {"Moon dec, deg", 0, {}},        {"Moon GHA, deg", 0, {}},
    {"Moon range, km", 0, {}},         {"Moon el home, deg", 0, {}},   {"Moon az cos(el) home, deg", 0, {}},
    {"Moon el DX, deg", 0, {}},        {"Moon az cos(el) DX, deg", 0, {}}, {"Sun RA cos(dec), deg", 0, {}},
    {"Sun dec, deg", 0, {}},           {"Sun GHA, deg", 0, {}},        {"Sun el home, deg", 0, {}},
    {"Sun az cos(el) home, deg", 0, {}},
};

void note(int which, double error, const QString& where)
{
    // Compares absolute errors and keeps the first place where the largest one is seen; a later
    // tie does not replace it.
    if (std::fabs(error) > gWorst[which].value) {
        gWorst[which].value = std::fabs(error);
        gWorst[which].where = where;
    }
}
}  // namespace

class EphemReferenceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Set once, before any row runs, so every row computes with the same setting.
        ObjectPosition::gLibCalc = false;
        QVERIFY2(QFile::exists(tablePath()), qPrintable(tablePath()));
    }

    // Source: python3-ephem reference table.
    void againstEphemeris_data()
    {
        QTest::addColumn<ReferenceRow>("row");
        QFile file(tablePath());
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        int count = 0;
        // The first line that is neither blank nor a comment is the header, and it is skipped.
        bool header = true;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
                continue;
            }
            if (header) {
                header = false;
                continue;
            }
            const QStringList f = line.split(QLatin1Char(','));
            // Twenty-four fields: the label, six time fields and seventeen values.
            QCOMPARE(f.size(), 24);
            ReferenceRow r{};
            r.year = f[1].toInt();
            r.month = f[2].toInt();
            r.day = f[3].toInt();
            r.hour = f[4].toInt();
            r.minute = f[5].toInt();
            r.second = f[6].toInt();
            // The order of these pointers must follow columns 7 to 23 of the table.
            double* values[] = {&r.homeLat, &r.homeLonWest, &r.dxLat, &r.dxLonWest, &r.moonRa, &r.moonDec,
                                &r.moonGha, &r.moonRangeKm, &r.moonAzHome, &r.moonElHome, &r.moonAzDx,
                                &r.moonElDx, &r.sunRa, &r.sunDec, &r.sunGha, &r.sunAzHome, &r.sunElHome};
            for (int i = 0; i < 17; ++i) {
                *values[i] = f[7 + i].toDouble();
            }
            // The tag reads as the label plus a zero-padded time, such as "2001-03-04 05:06:07".
            // Each row is reported under it.
            const QString name = QStringLiteral("%1 %2-%3-%4 %5:%6:%7")
                                     .arg(f[0])
                                     .arg(r.year)
                                     .arg(r.month, 2, 10, QLatin1Char('0'))
                                     .arg(r.day, 2, 10, QLatin1Char('0'))
                                     .arg(r.hour, 2, 10, QLatin1Char('0'))
                                     .arg(r.minute, 2, 10, QLatin1Char('0'))
                                     .arg(r.second, 2, 10, QLatin1Char('0'));
            QTest::newRow(qPrintable(name)) << r;
            ++count;
        }
        // Fails if the table yields fewer than 200 rows.
        QVERIFY(count >= 200);
    }
    void againstEphemeris()
    {
        QFETCH(ReferenceRow, row);
        const QString where = QString::fromLatin1(QTest::currentDataTag());
        // MoonCalc takes day, month, year, while SunRADEC below takes year, month, day.
        const MoonClass moon = ObjectPosition::MoonCalc(row.day, row.month, row.year, row.hour, row.minute,
                                                        row.second, row.homeLat, row.homeLonWest, row.dxLat,
                                                        row.dxLonWest, 144);
        const SunClass sun = ObjectPosition::SunRADEC(row.year, row.month, row.day, row.hour, row.minute, row.second);
        // The Sun's azimuth and elevation at home are worked from the GHA and declination that
        // SunRADEC just returned.
        const SunClass sunHome = ObjectPosition::SunAzEL(row.homeLat, row.homeLonWest, sun.SunGHAHours,
                                                         sun.SunDecRadians);
        // RA differences are scaled by cos(dec) to give sky arc. For example, at dec 60 a 0.1
        // degree RA error is a 0.05 degree arc.
        const double cosMoonDec = std::cos(row.moonDec / kDegPerRad);
        const double cosSunDec = std::cos(row.sunDec / kDegPerRad);
        // Hour values are multiplied by 15 to get degrees. Azimuth differences are scaled by
        // cos(elevation) for the same reason as RA.
        const double errors[] = {
            angleDiffDeg(moon.RAradians * kDegPerRad, row.moonRa) * cosMoonDec,
            moon.MoonDecDegrees - row.moonDec,
            angleDiffDeg(moon.GHA, row.moonGha),
            moon.Range - row.moonRangeKm,
            moon.ElHome - row.moonElHome,
            angleDiffDeg(moon.AzHome, row.moonAzHome) * std::cos(row.moonElHome / kDegPerRad),
            moon.ELDX - row.moonElDx,
            angleDiffDeg(moon.AzDX, row.moonAzDx) * std::cos(row.moonElDx / kDegPerRad),
            angleDiffDeg(sun.SunRAHours * 15.0, row.sunRa) * cosSunDec,
            sun.SunDecDegrees - row.sunDec,
            angleDiffDeg(sun.SunGHAHours * 15.0, row.sunGha),
            sunHome.SunELDegrees - row.sunElHome,
            angleDiffDeg(sunHome.SunAzDegrees, row.sunAzHome) * std::cos(row.sunElHome / kDegPerRad),
        };
        for (int i = 0; i < 13; ++i) {
            note(i, errors[i], where);
            // Index 3 is the Moon's range, so it is compared in kilometres.
            const double bound = i == 3 ? kRangeBoundKm : kAngleBoundDeg;
            // note runs first, so a failing error is still recorded. A failed QVERIFY2 leaves the
            // row, so that row's later quantities are not noted.
            QVERIFY2(std::fabs(errors[i]) < bound,
                     qPrintable(QStringLiteral("%1: error %2").arg(gWorst[i].name).arg(errors[i], 0, 'f', 4)));
        }
    }

    void cleanupTestCase()
    {
        // Prints the worst error of each quantity over every row noted, with the row's tag.
        for (const Worst& w : gWorst) {
            qInfo("worst %s: %.4f at %s", w.name, w.value, qPrintable(w.where));
        }
    }
};

// Runs without a QApplication.
QTEST_APPLESS_MAIN(EphemReferenceTest)
#include "tst_ephemreference.moc"
