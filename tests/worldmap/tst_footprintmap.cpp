// The Moon footprint map renderer: footprint rows, markers and their copies,
// the phase icons, the station dots, the darkening, the stand-in base map and
// odd inputs. Drawn on a white base map with one-colour icons, so that each
// pixel tells what was drawn there.
#include <QtTest>

#include <QImage>
#include <QVector>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "FootprintMap.h"

using FootprintMap::Inputs;
using FootprintMap::MapStyle;

namespace {

// 2000-01-01 12:00:00 UTC as the position engine gives it. Independent
// check (python3-ephem 4.1.4): Moon GHA 58.005 deg, Dec -10.9007 deg, Sun
// Dec -23.0324 deg, Sun GHA -0.0548 h; the Moon's centre stands on the
// horizon of the equator at 147.08 W and 31.07 E, that is map columns 32.92
// and 211.07, the ends of the bright span of the equator's row below.
Inputs j2000()
{
    Inputs in;
    in.moonGHADeg = 58.0163;
    in.moonDecDeg = -10.9011;
    in.moonRangeKm = 402411.6;
    in.moonAgeDays = 23.93;
    in.sunDecDeg = -23.0363;
    in.sunGHAHours = -0.0552;
    in.homeLatitude = 40.0;
    in.homeLongitude = 75.0;
    in.dxLatitude = -30.0;
    in.dxLongitude = -150.0;
    return in;
}

// One opaque colour per icon; white stays transparent as in the resources.
constexpr QRgb kPhaseColours[8] = {qRgb(10, 0, 0),  qRgb(20, 0, 0),  qRgb(30, 0, 0),  qRgb(40, 0, 0),
                                   qRgb(50, 0, 0),  qRgb(60, 0, 0),  qRgb(70, 0, 0),  qRgb(80, 0, 0)};
constexpr QRgb kHomeColour = qRgb(0, 0, 200);
constexpr QRgb kDxColour = qRgb(0, 150, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr int kIconSize = 11;

QImage square(QRgb colour)
{
    QImage icon(kIconSize, kIconSize, QImage::Format_ARGB32);
    icon.fill(colour);
    return icon;
}

struct Fixture {
    std::vector<QImage> phases;
    QImage home = square(kHomeColour);
    QImage dx = square(kDxColour);
    FootprintMap::Icons icons;
    QImage base;

    explicit Fixture(const MapStyle& style)
        : base(360 * style.pixelsPerDegree, 180 * style.pixelsPerDegree, QImage::Format_RGB32)
    {
        base.fill(kWhite);
        for (QRgb c : kPhaseColours) {
            phases.push_back(square(c));
        }
        for (std::size_t i = 0; i < 8; ++i) {
            icons.phases[i] = &phases[i];
        }
        icons.home = &home;
        icons.dx = &dx;
    }

    QImage plot(const Inputs& in, const MapStyle& style, bool plotall = false, const QVector<double>& lat = {},
                const QVector<double>& lon = {}) const
    {
        return FootprintMap::PlotMapandDetails(in, style, &base, icons, plotall, lat, lon);
    }
};

const MapStyle& styleNamed(const QString& name)
{
    return name == QLatin1String("large") ? FootprintMap::kLargeMap : FootprintMap::kNormalMap;
}

// The darkened spans of a row of a map drawn on white: runs of pixels that
// are not white, as "a..b" texts joined by spaces.
QString darkSpans(const QImage& map, int y)
{
    QStringList spans;
    int start = -1;
    for (int x = 0; x <= map.width(); ++x) {
        const bool dark = x < map.width() && map.pixel(x, y) != kWhite;
        if (dark && start < 0) {
            start = x;
        } else if (!dark && start >= 0) {
            spans << QStringLiteral("%1..%2").arg(start).arg(x - 1);
            start = -1;
        }
    }
    return spans.join(QLatin1Char(' '));
}

// The bounding box of every pixel of exactly that colour.
QRect boxOf(const QImage& map, QRgb colour)
{
    QRect box;
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) {
            if (map.pixel(x, y) == colour) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

int countOf(const QImage& map, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) {
            n += map.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

QRgb darkened(QRgb c, int grey)
{
    return qRgb(FootprintMap::darkenedChannel(qRed(c), grey), FootprintMap::darkenedChannel(qGreen(c), grey),
                FootprintMap::darkenedChannel(qBlue(c), grey));
}

}  // namespace

class FootprintMapTest : public QObject {
    Q_OBJECT
private slots:
    // Footprint rows. Expected spans worked by hand from the footprint
    // formula (Python, 57.3 degrees per radian, threshold 0.9999, both ends
    // of a mask line included); the equator's ends agree with python3-ephem.
    void footprintRows_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<double>("moonGHA");
        QTest::addColumn<double>("moonDec");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("spans");
        const struct {
            const char* name;
            const char* map;
            double gha;
            double dec;
            int row;
            const char* spans;
        } cases[] = {
            {"J2000 normal, North Pole row", "normal", 58.0163, -10.9011, 0, "0..359"},
            {"J2000 normal, last dark row 11", "normal", 58.0163, -10.9011, 11, "0..359"},
            {"J2000 normal, row 12 has a bright span", "normal", 58.0163, -10.9011, 12, "0..111 132..359"},
            {"J2000 normal, equator", "normal", 58.0163, -10.9011, 90, "0..32 211..359"},
            {"J2000 normal, row 170", "normal", 58.0163, -10.9011, 170, "298..305"},
            {"J2000 normal, row 171 bright", "normal", 58.0163, -10.9011, 171, ""},
            {"J2000 normal, bottom row bright", "normal", 58.0163, -10.9011, 179, ""},
            {"J2000 large, row 23 dark", "large", 58.0163, -10.9011, 23, "0..719"},
            {"J2000 large, row 77", "large", 58.0163, -10.9011, 77, "0..95 392..719"},
            {"J2000 large, row 340", "large", 58.0163, -10.9011, 340, "597..610"},
            {"J2000 large, row 341 bright", "large", 58.0163, -10.9011, 341, ""},
            {"J2000 large, bottom row bright", "large", 58.0163, -10.9011, 359, ""},
            // Declination 0, GHA 0: both polar rows dark, north-south symmetric
            // (row y mirrors row 180 - y), the bright span centred on column 180.
            {"dec 0, North Pole row", "normal", 0.0, 0.0, 0, "0..359"},
            {"dec 0, row 1", "normal", 0.0, 0.0, 1, "0..160 199..359"},
            {"dec 0, row 179 mirrors row 1", "normal", 0.0, 0.0, 179, "0..160 199..359"},
            {"dec 0, row 45", "normal", 0.0, 0.0, 45, "0..91 268..359"},
            {"dec 0, row 135 mirrors row 45", "normal", 0.0, 0.0, 135, "0..91 268..359"},
            {"dec 0, equator", "normal", 0.0, 0.0, 90, "0..90 269..359"},
            // Declination 20 N: the northern polar rows bright, the southern dark.
            {"dec 20, North Pole row bright", "normal", 0.0, 20.0, 0, ""},
            {"dec 20, South polar row dark", "normal", 0.0, 20.0, 179, "0..359"},
            // A bright span across the 180 degree meridian: one dark line between.
            {"GHA 180, equator", "normal", 180.0, 0.0, 90, "89..270"},
            {"GHA 180 large, equator", "large", 180.0, 0.0, 180, "178..541"},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.map) << c.gha << c.dec << c.row
                                  << QString::fromLatin1(c.spans);
        }
    }
    void footprintRows()
    {
        QFETCH(QString, map);
        QFETCH(double, moonGHA);
        QFETCH(double, moonDec);
        QFETCH(int, row);
        QFETCH(QString, spans);
        const MapStyle& style = styleNamed(map);
        Fixture f(style);
        f.icons = {};  // no icons across the rows looked at
        Inputs in = j2000();
        in.moonGHADeg = moonGHA;
        in.moonDecDeg = moonDec;
        if (moonDec == 0.0) {
            in.moonRangeKm = 384400.0;
        }
        // The Sun disc kept off the map: lambda = -1050, X = 1230, and its
        // copy one map width nearer is still past the right edge.
        in.sunGHAHours = -70.0;
        const QImage picture = f.plot(in, style);
        QCOMPARE(picture.format(), QImage::Format_RGB32);
        QCOMPARE(picture.size(), QSize(360 * style.pixelsPerDegree, 180 * style.pixelsPerDegree));
        QCOMPARE(darkSpans(picture, row), spans);
    }

    // Where the markers stand at 2000-01-01 12:00 UTC: top-left corners
    // worked by hand (columns 180 - lambda, rows 90 - phi, each floored to
    // a whole degree, times k, less 5).
    void j2000Markers_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<uint>("colour");
        QTest::addColumn<QRect>("box");
        const struct {
            const char* name;
            const char* map;
            QRgb colour;
            QRect box;
        } cases[] = {
            {"normal, Moon icon p6006 (age 23.93)", "normal", kPhaseColours[6], QRect(116, 95, 11, 11)},
            {"normal, Sun disc", "normal", kYellow, QRect(175, 108, 10, 10)},
            {"normal, home 40 N 75 W", "normal", kHomeColour, QRect(100, 45, 11, 11)},
            // The DX station stands in the dark: 150 * 205 / 255 = 120.6.
            {"normal, DX 30 S 150 E, darkened", "normal", qRgb(0, 121, 0), QRect(325, 115, 11, 11)},
            {"large, Moon icon", "large", kPhaseColours[6], QRect(237, 195, 11, 11)},
            {"large, Sun disc", "large", kYellow, QRect(355, 221, 10, 10)},
            {"large, home", "large", kHomeColour, QRect(205, 95, 11, 11)},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.map) << uint(c.colour) << c.box;
        }
    }
    void j2000Markers()
    {
        QFETCH(QString, map);
        QFETCH(uint, colour);
        QFETCH(QRect, box);
        const MapStyle& style = styleNamed(map);
        const QImage picture = Fixture(style).plot(j2000(), style);
        QCOMPARE(boxOf(picture, QRgb(colour)), box);
    }

    // Copies: every marker also one map width away; x of a marker at
    // lambda = 180 is 360 k (past the right edge) and its copy 0; Sun GHA
    // -20 h is lambda = -300, X = 480, and only the copy at 120 k shows.
    void markerCopies_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<double>("homeLatitude");
        QTest::addColumn<double>("homeLongitude");
        QTest::addColumn<double>("sunGHAHours");
        QTest::addColumn<QRect>("homeBox");
        QTest::addColumn<QRect>("sunBox");
        QTest::addColumn<int>("homePixels");
        const struct {
            const char* name;
            const char* map;
            double lat;
            double lon;
            double sunGHA;
            QRect homeBox;
            QRect sunBox;
            int homePixels;
        } cases[] = {
            {"home at 180: both edges", "normal", 0.0, 180.0, -0.0552, QRect(0, 85, 360, 11), QRect(175, 108, 10, 10),
             11 * (5 + 6)},
            {"home at 180 large: both edges", "large", 0.0, 180.0, -0.0552, QRect(0, 175, 720, 11),
             QRect(355, 221, 10, 10), 11 * (5 + 6)},
            {"home east of Greenwich: right half", "normal", 10.0, -30.0, -0.0552, QRect(205, 75, 11, 11),
             QRect(175, 108, 10, 10), 121},
            {"Sun GHA -20 h: copy at 120", "normal", 40.0, 75.0, -20.0, QRect(100, 45, 11, 11),
             QRect(115, 108, 10, 10), 121},
            {"Sun GHA -20 h large: copy at 240", "large", 40.0, 75.0, -20.0, QRect(205, 95, 11, 11),
             QRect(235, 221, 10, 10), 121},
            {"home at the North Pole", "normal", 90.0, 75.0, -0.0552, QRect(100, 0, 11, 6), QRect(175, 108, 10, 10), 66},
            {"home at the South Pole", "normal", -90.0, 75.0, -0.0552, QRect(100, 175, 11, 5),
             QRect(175, 108, 10, 10), 55},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.map) << c.lat << c.lon << c.sunGHA << c.homeBox << c.sunBox
                                  << c.homePixels;
        }
    }
    void markerCopies()
    {
        QFETCH(QString, map);
        QFETCH(double, homeLatitude);
        QFETCH(double, homeLongitude);
        QFETCH(double, sunGHAHours);
        QFETCH(QRect, homeBox);
        QFETCH(QRect, sunBox);
        QFETCH(int, homePixels);
        const MapStyle& style = styleNamed(map);
        Fixture f(style);
        Inputs in = j2000();
        in.homeLatitude = homeLatitude;
        in.homeLongitude = homeLongitude;
        in.sunGHAHours = sunGHAHours;
        in.dxLatitude = 60.0;  // the DX icon kept out of the way
        in.dxLongitude = 100.0;
        // The home icon darkened where it stands in the dark.
        const QImage picture = f.plot(in, style);
        const int homeSeen = countOf(picture, kHomeColour) + countOf(picture, darkened(kHomeColour, style.darkGrey));
        QCOMPARE(homeSeen, homePixels);
        QRect box = boxOf(picture, kHomeColour) | boxOf(picture, darkened(kHomeColour, style.darkGrey));
        QCOMPARE(box, homeBox);
        QCOMPARE(boxOf(picture, kYellow) | boxOf(picture, darkened(kYellow, style.darkGrey)), sunBox);
    }

    // The Moon at GHA 0: its icon at 180 k, the copy at -180 k off the map.
    void moonAtGreenwichShowsOnce()
    {
        const MapStyle& style = FootprintMap::kNormalMap;
        Inputs in = j2000();
        in.moonGHADeg = 0.0;
        const QImage picture = Fixture(style).plot(in, style);
        QCOMPARE(boxOf(picture, kPhaseColours[6]), QRect(175, 95, 11, 11));
        QCOMPARE(countOf(picture, kPhaseColours[6]), 121);
    }

    // The icon of each band of the Moon's age; the edges belong to the band
    // that starts there.
    void phaseIcons_data()
    {
        QTest::addColumn<double>("age");
        QTest::addColumn<int>("icon");
        const struct {
            const char* name;
            double age;
            int icon;
        } cases[] = {
            {"new Moon", 0.0, 0},       {"just below 2", 1.999, 0}, {"exactly 2", 2.0, 1},
            {"just below 5.7", 5.699, 1}, {"exactly 5.7", 5.7, 2},  {"exactly 9.4", 9.4, 3},
            {"exactly 13.1", 13.1, 4},  {"full Moon", 14.8, 4},     {"exactly 16.8", 16.8, 5},
            {"exactly 20.5", 20.5, 6},  {"J2000 age", 23.93, 6},    {"exactly 24.2", 24.2, 7},
            {"just below 28", 27.999, 7}, {"exactly 28", 28.0, 0},  {"29.5", 29.5, 0},
            {"negative", -1.0, 0},      {"not a number", std::numeric_limits<double>::quiet_NaN(), 0},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.age << c.icon;
        }
    }
    void phaseIcons()
    {
        QFETCH(double, age);
        QFETCH(int, icon);
        QCOMPARE(FootprintMap::phaseIcon(age), icon);
        const MapStyle& style = FootprintMap::kNormalMap;
        Inputs in = j2000();
        in.moonAgeDays = age;
        const QImage picture = Fixture(style).plot(in, style);
        QCOMPARE(countOf(picture, kPhaseColours[icon]), 121);
    }

    // Station dots: 2 x 2, at (x + 1, y - 1) on the large map and
    // (x - 1, y - 1) on the normal one, with their copies; entries at 0, 0
    // and index 0 draw none.
    void stationDots_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<bool>("plotall");
        QTest::addColumn<QVector<double>>("latitudes");
        QTest::addColumn<QVector<double>>("longitudes");
        QTest::addColumn<int>("redPixels");
        QTest::addColumn<QRect>("redBox");
        // Index 1: 20 N 130 W, map column 50, row 70; in the light.
        const QVector<double> one{0.0, 20.0};
        const QVector<double> oneLon{0.0, 130.0};
        const struct {
            const char* name;
            const char* map;
            bool plotall;
            QVector<double> lat;
            QVector<double> lon;
            int red;
            QRect box;
        } cases[] = {
            {"normal: one station", "normal", true, one, oneLon, 4, QRect(49, 69, 2, 2)},
            {"large: one station", "large", true, one, oneLon, 4, QRect(101, 139, 2, 2)},
            {"dots off", "normal", false, one, oneLon, 0, QRect()},
            {"empty list", "normal", true, {}, {}, 0, QRect()},
            {"entries without a position draw nothing", "normal", true, {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0},
             0, QRect()},
            {"index 0 is no station", "normal", true, {10.0}, {120.0}, 0, QRect()},
            {"latitude 0 alone still draws", "normal", true, {0.0, 0.0}, {0.0, 130.0}, 4, QRect(49, 89, 2, 2)},
            {"normal: station at 180, both edges", "normal", true, {0.0, 10.0}, {0.0, 180.0}, 4,
             QRect(0, 79, 360, 2)},
            {"large: station at 180, copy at 1", "large", true, {0.0, 10.0}, {0.0, 180.0}, 4, QRect(1, 159, 2, 2)},
            {"shorter longitude list", "normal", true, {0.0, 20.0, 30.0}, {0.0, 130.0}, 4, QRect(49, 69, 2, 2)},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.map) << c.plotall << c.lat << c.lon << c.red << c.box;
        }
    }
    void stationDots()
    {
        QFETCH(QString, map);
        QFETCH(bool, plotall);
        QFETCH(QVector<double>, latitudes);
        QFETCH(QVector<double>, longitudes);
        QFETCH(int, redPixels);
        QFETCH(QRect, redBox);
        const MapStyle& style = styleNamed(map);
        Fixture f(style);
        Inputs in = j2000();
        in.moonGHADeg = 120.0;  // the stations tested stand in the light
        in.moonDecDeg = 10.0;
        const QImage picture = f.plot(in, style, plotall, latitudes, longitudes);
        QCOMPARE(countOf(picture, kRed), redPixels);
        QCOMPARE(boxOf(picture, kRed), redBox);
    }

    // A station on the home marker: the normal map draws the dots last, the
    // large map first, under the markers.
    void dotsAndMarkersOrder_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QPoint>("dotPixel");
        QTest::addColumn<uint>("seen");
        QTest::newRow("normal: dot over home") << QStringLiteral("normal") << QPoint(104, 49) << uint(kRed);
        QTest::newRow("large: dot under home") << QStringLiteral("large") << QPoint(211, 99) << uint(kHomeColour);
    }
    void dotsAndMarkersOrder()
    {
        QFETCH(QString, map);
        QFETCH(QPoint, dotPixel);
        QFETCH(uint, seen);
        const MapStyle& style = styleNamed(map);
        const QImage picture = Fixture(style).plot(j2000(), style, true, {0.0, 40.0}, {0.0, 75.0});
        QCOMPARE(picture.pixel(dotPixel), QRgb(seen));
    }

    // The mask rule: a pixel painted with grey G keeps (255 - G) / 255 of
    // each channel, rounded: night keeps 50 % on the large map, 80 % on the
    // normal one. Worked by hand: 255 * 127 / 255 = 127, 255 * 205 / 255 =
    // 205, 100 * 205 / 255 = 80.39, 200 * 127 / 255 = 99.6.
    void darkening_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<uint>("base");
        QTest::addColumn<uint>("night");
        const struct {
            const char* name;
            const char* map;
            QRgb base;
            QRgb night;
        } cases[] = {
            {"large, white", "large", kWhite, qRgb(127, 127, 127)},
            {"normal, white", "normal", kWhite, qRgb(205, 205, 205)},
            {"normal, colour", "normal", qRgb(100, 150, 200), qRgb(80, 121, 161)},
            {"large, colour", "large", qRgb(200, 0, 51), qRgb(100, 0, 25)},
            {"large, black stays black", "large", qRgb(0, 0, 0), qRgb(0, 0, 0)},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.map) << uint(c.base) << uint(c.night);
        }
    }
    void darkening()
    {
        QFETCH(QString, map);
        QFETCH(uint, base);
        QFETCH(uint, night);
        const MapStyle& style = styleNamed(map);
        Fixture f(style);
        f.base.fill(QRgb(base));
        const QImage picture = f.plot(j2000(), style);
        const int k = style.pixelsPerDegree;
        QCOMPARE(picture.pixel(0, 0), QRgb(night));            // North Pole row: night
        QCOMPARE(picture.pixel(100 * k, 90 * k), QRgb(base));   // equator under the Moon: day
        QCOMPARE(picture.pixel(20 * k, 90 * k), QRgb(night));   // equator far west: night
    }

    // A base map that cannot be loaded: a plain sea with a 30 degree grid
    // of the map's size, with the footprint and markers on it; missing icons
    // are left out. A base map of another size is drawn at its own size.
    void missingPictures_data()
    {
        QTest::addColumn<QString>("map");
        QTest::newRow("large") << QStringLiteral("large");
        QTest::newRow("normal") << QStringLiteral("normal");
    }
    void missingPictures()
    {
        QFETCH(QString, map);
        const MapStyle& style = styleNamed(map);
        const int k = style.pixelsPerDegree;
        const QImage fallback = FootprintMap::fallbackBaseMap(k);
        QCOMPARE(fallback.size(), QSize(360 * k, 180 * k));
        const QRgb sea = fallback.pixel(15 * k, 15 * k);
        QCOMPARE(fallback.pixel(45 * k, 100 * k), sea);
        QVERIFY(fallback.pixel(30 * k, 15 * k) != sea);  // a meridian of the grid
        QVERIFY(fallback.pixel(15 * k, 60 * k) != sea);  // a parallel of the grid

        const QImage picture =
            FootprintMap::PlotMapandDetails(j2000(), style, nullptr, FootprintMap::Icons{}, false, {}, {});
        QCOMPARE(picture.size(), QSize(360 * k, 180 * k));
        QCOMPARE(picture.pixel(100 * k + 15, 90 * k + 15), sea);                              // day
        QCOMPARE(picture.pixel(15 * k, 15 * k), darkened(sea, style.darkGrey));               // night
        QCOMPARE(boxOf(picture, kYellow), QRect(180 * k - 5, 113 * k - 5, 10, 10));  // the Sun still shows

        const QImage nullBase;
        const QImage fromNull = FootprintMap::PlotMapandDetails(j2000(), style, &nullBase, {}, false, {}, {});
        QCOMPARE(fromNull, picture);

        QImage small(100, 50, QImage::Format_RGB32);
        small.fill(kWhite);
        const QImage fromSmall = FootprintMap::PlotMapandDetails(j2000(), style, &small, {}, false, {}, {});
        QCOMPARE(fromSmall.size(), QSize(360 * k, 180 * k));
        QCOMPARE(fromSmall.pixel(99, 5), darkened(kWhite, style.darkGrey));  // in the dark polar rows
        QCOMPARE(fromSmall.pixel(100, 5), darkened(qRgb(0, 0, 0), style.darkGrey));
        QCOMPARE(fromSmall.pixel(200 * k, 170 * k), qRgb(0, 0, 0));
    }

    // A list of 20,000 stations over the whole globe, poles and both side
    // edges included: every dot lands on the picture or is cut at its edge.
    void twentyThousandStations()
    {
        const MapStyle& style = FootprintMap::kLargeMap;
        QVector<double> lat(20001, 0.0);
        QVector<double> lon(20001, 0.0);
        for (int i = 1; i <= 20000; ++i) {
            lat[i] = -90.0 + double(i % 181);
            lon[i] = -180.0 + double((i * 7) % 361);
        }
        Fixture f(style);
        f.icons = {};
        Inputs in = j2000();
        in.sunGHAHours = -70.0;  // off the map
        const QImage picture = f.plot(in, style, true, lat, lon);
        QCOMPARE(picture.size(), QSize(720, 360));
        // Bright dots in full red, dark ones darkened: 255 * 127 / 255 = 127.
        QVERIFY(countOf(picture, kRed) > 1000);
        QVERIFY(countOf(picture, qRgb(127, 0, 0)) > 1000);
    }

    // Inputs nobody checks against a range: no crash, no undefined
    // behaviour, and the picture keeps its size.
    void oddInputs_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<int>("field");
        QTest::addColumn<double>("value");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const struct {
            const char* name;
            int field;
            double value;
        } cases[] = {
            {"Moon range 0", 2, 0.0},        {"Moon range negative", 2, -384400.0},
            {"Moon range NaN", 2, nan},      {"Moon at the pole", 1, 90.0},
            {"Moon dec NaN", 1, nan},        {"Moon GHA huge", 0, 1e300},
            {"Moon GHA -inf", 0, -inf},      {"Sun GHA huge", 5, 1e200},
            {"Sun dec NaN", 4, nan},         {"home latitude huge", 6, -1e300},
            {"home longitude NaN", 7, nan},  {"DX longitude -360", 9, -360.0},
            {"DX longitude 540", 9, 540.0},  {"age infinite", 3, inf},
        };
        for (const char* map : {"large", "normal"}) {
            for (const auto& c : cases) {
                QTest::addRow("%s, %s", map, c.name) << QString::fromLatin1(map) << c.field << c.value;
            }
        }
    }
    void oddInputs()
    {
        QFETCH(QString, map);
        QFETCH(int, field);
        QFETCH(double, value);
        const MapStyle& style = styleNamed(map);
        Inputs in = j2000();
        double* fields[] = {&in.moonGHADeg,  &in.moonDecDeg,   &in.moonRangeKm,  &in.moonAgeDays,
                            &in.sunDecDeg,   &in.sunGHAHours,  &in.homeLatitude, &in.homeLongitude,
                            &in.dxLatitude,  &in.dxLongitude};
        *fields[field] = value;
        const QVector<double> lat{0.0, value, 40.0};
        const QVector<double> lon{0.0, value, value};
        const QImage picture = Fixture(style).plot(in, style, true, lat, lon);
        QCOMPARE(picture.size(), QSize(360 * style.pixelsPerDegree, 180 * style.pixelsPerDegree));
    }
};

QTEST_GUILESS_MAIN(FootprintMapTest)
#include "tst_footprintmap.moc"
