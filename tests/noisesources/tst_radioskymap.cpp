// The radio-sky map picture: what each element puts where, the copies across
// the map's sides and the tracked source's marker.
#include <QtTest>

#include <QImage>

#include <cstdlib>

#include "NoiseSourceLogic.h"
#include "RadioSkyMap.h"
#include "Resources.h"
#include "TestEnvironment.h"

namespace ns = noisesources;

namespace {

constexpr QSize kMapSize(360, 180);
constexpr double kPi = 3.141592653589793;

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kGrid = qRgb(128, 128, 128);
const QRgb kEcliptic = qRgb(128, 255, 140);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kRed = qRgb(255, 0, 0);

// The Moon at a map pixel and the Sun out of the way at (300, 160) unless set.
ns::SkyObjects skyWithMoonAt(double raHours, double decDegrees)
{
    ns::SkyObjects sky;
    sky.moonRaRadians = raHours * kPi / 12.0;
    sky.moonDecDegrees = decDegrees;
    sky.sunRaHours = 4.0;  // column 300
    sky.sunDecDegrees = -70.0;  // row 160
    return sky;
}

// Columns of a row (or rows of a column) holding the colour.
QList<int> columnsWith(const QImage& map, int y, QRgb colour)
{
    QList<int> found;
    for (int x = 0; x < map.width(); ++x) {
        if (map.pixel(x, y) == colour) {
            found << x;
        }
    }
    return found;
}

int countOf(const QImage& map, QRgb colour, QRect area)
{
    int n = 0;
    area = area.intersected(map.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            n += map.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

}  // namespace

class RadioSkyMapTest : public QObject {
    Q_OBJECT
private slots:
    // Background, grid and ecliptic, with colours exactly as given (32-bit).
    void backgroundGridAndEcliptic()
    {
        QImage background(kMapSize, QImage::Format_RGB32);
        background.fill(QColor(10, 20, 30));
        const QImage map = ns::drawRadioSkyMap(kMapSize, &background, skyWithMoonAt(12.0, -60.0), ns::Beam{});
        QCOMPARE(map.size(), kMapSize);
        QCOMPARE(map.pixel(5, 5), qRgb(10, 20, 30));
        // Grid lines on x = 30, 60, ... and y = 30, 60, ...; none on 0.
        QCOMPARE(map.pixel(30, 10), kGrid);
        QCOMPARE(map.pixel(330, 10), kGrid);
        QCOMPARE(map.pixel(10, 150), kGrid);
        QCOMPARE(map.pixel(0, 10), qRgb(10, 20, 30));
        QCOMPARE(map.pixel(10, 0), qRgb(10, 20, 30));
        // The ecliptic covers the grid where they cross: x = 90 lies on a line.
        QCOMPARE(map.pixel(90, 113), kEcliptic);
        QCOMPARE(map.pixel(45, 106), kEcliptic);
        QCOMPARE(map.pixel(270, 66), kEcliptic);
        QCOMPARE(map.pixel(0, 90), kEcliptic);
    }

    void missingBackgroundIsBlack()
    {
        const QImage map = ns::drawRadioSkyMap(kMapSize, nullptr, skyWithMoonAt(12.0, -60.0), ns::Beam{});
        QCOMPARE(map.pixel(5, 5), kBlack);
        QCOMPARE(map.format(), QImage::Format_RGB32);
    }

    // The Moon's centre pixel and its beam circle, bw wide.
    void moonAndBeam()
    {
        // 9 h 0 m is column 360 - 135 = 225; +20 degrees is row 70.
        const ns::Beam beam{16, 8};
        const QImage map = ns::drawRadioSkyMap(kMapSize, nullptr, skyWithMoonAt(9.0, 20.0), beam);
        QCOMPARE(map.pixel(225, 70), kWhite);
        // The circle's box is columns 217 to 232 and rows 62 to 77.
        const QList<int> onCentreRow = columnsWith(map, 70, kWhite);
        QVERIFY2(onCentreRow.contains(217) && onCentreRow.contains(232), qPrintable(QString::number(onCentreRow.size())));
        QCOMPARE(countOf(map, kWhite, QRect(216, 55, 1, 30)), 0);
        QCOMPARE(countOf(map, kWhite, QRect(233, 55, 1, 30)), 0);
        QVERIFY(countOf(map, kWhite, QRect(220, 62, 10, 1)) > 0);
        QVERIFY(countOf(map, kWhite, QRect(220, 77, 10, 1)) > 0);
        QCOMPARE(countOf(map, kWhite, QRect(220, 61, 10, 1)), 0);
        // No copy far away.
        QCOMPARE(countOf(map, kWhite, QRect(0, 0, 100, 180)), 0);
    }

    // The Moon at 0 h: centre one column beyond the map, the circle's left
    // half at the right edge, its copy's right half at the left edge.
    void moonAtZeroHoursWraps()
    {
        const QImage map = ns::drawRadioSkyMap(kMapSize, nullptr, skyWithMoonAt(0.0, 0.0), ns::Beam{16, 8});
        QVERIFY(countOf(map, kWhite, QRect(352, 85, 1, 10)) > 0);
        QVERIFY(countOf(map, kWhite, QRect(7, 85, 1, 10)) > 0);
        QCOMPARE(countOf(map, kWhite, QRect(10, 0, 340, 180)), 0);
    }

    // With the Moon at column 5 both the circle and its copy show a part.
    void moonNearLeftEdgeWraps()
    {
        // Column 5: 360 - floor(ra * 360 / 2 pi) = 5, so ra is 355 degrees.
        const ns::SkyObjects sky = skyWithMoonAt(355.0 / 15.0, 0.0);
        QCOMPARE(ns::moonPixel(sky.moonRaRadians, sky.moonDecDegrees).x, 5);
        const QImage map = ns::drawRadioSkyMap(kMapSize, nullptr, sky, ns::Beam{16, 8});
        QVERIFY(countOf(map, kWhite, QRect(12, 85, 1, 10)) > 0);   // right edge of the circle
        QVERIFY(countOf(map, kWhite, QRect(357, 85, 1, 10)) > 0);  // left edge of the copy
    }

    // The Sun: a 12-pixel disc and its copy across the side.
    void sunDisc()
    {
        ns::SkyObjects sky = skyWithMoonAt(12.0, -80.0);
        sky.sunRaHours = 10.0;  // column 210
        sky.sunDecDegrees = 10.0;  // row 80
        QImage map = ns::drawRadioSkyMap(kMapSize, nullptr, sky, ns::Beam{});
        QCOMPARE(map.pixel(210, 80), kYellow);
        QCOMPARE(countOf(map, kYellow, QRect(204, 74, 12, 12)) > 100, true);
        QCOMPARE(countOf(map, kYellow, QRect(0, 0, 360, 180)), countOf(map, kYellow, QRect(204, 74, 12, 12)));

        // At column 3 a part shows at each side.
        sky.sunRaHours = 357.0 / 15.0;
        map = ns::drawRadioSkyMap(kMapSize, nullptr, sky, ns::Beam{});
        QVERIFY(countOf(map, kYellow, QRect(0, 74, 9, 12)) > 0);
        QVERIFY(countOf(map, kYellow, QRect(357, 74, 3, 12)) > 0);
    }

    // Cassiopeia A's marker with the beam 16: the circle's square starts at
    // column 2 and row 23; its copy at column 362 is clipped away.
    void cassiopeiaMarker()
    {
        QImage map(kMapSize, QImage::Format_RGB32);
        map.fill(Qt::black);
        ns::drawBeamCircle(map, ns::MapPixel{10, 31}, ns::Beam{16, 8}, QColor(255, 0, 0));
        QVERIFY(countOf(map, kRed, QRect(2, 23, 1, 16)) > 0);
        QCOMPARE(countOf(map, kRed, QRect(1, 0, 1, 180)), 0);
        QVERIFY(countOf(map, kRed, QRect(2, 23, 16, 1)) > 0);
        QCOMPARE(countOf(map, kRed, QRect(0, 22, 360, 1)), 0);
        QCOMPARE(countOf(map, kRed, QRect(18, 0, 342, 180)), 0);
    }

    // Every beamwidth shows its mark. A beam of one or two degrees (a 10 GHz
    // dish is about a degree wide) would be a circle under 3 pixels, a dot:
    // it becomes the narrow-beam mark, 7 pixels across around the centre
    // (the 7 x 7 square without its corners). The sizes below 1 give the
    // default beam of 16; 1 and 1.5 give 1 pixel with radius 0.
    void narrowBeamsShow_data()
    {
        QTest::addColumn<QString>("beamText");
        QTest::addColumn<QRect>("square");
        QTest::addColumn<bool>("narrowMark");
        const struct {
            const char* name;
            const char* beamText;
            QRect square;  // where the mark lies around (100, 50)
            bool narrowMark;
        } cases[] = {
            {"0.5 degrees: the default 16", "0.5", QRect(92, 42, 16, 16), false},
            {"1 degree: the narrow-beam mark", "1", QRect(97, 47, 7, 7), true},
            {"1.5 degrees: the narrow-beam mark", "1.5", QRect(97, 47, 7, 7), true},
            {"2 degrees: the narrow-beam mark", "2", QRect(97, 47, 7, 7), true},
            {"3 degrees: a 3-pixel circle", "3", QRect(99, 49, 3, 3), false},
            {"16 degrees", "16", QRect(92, 42, 16, 16), false},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.beamText) << c.square << c.narrowMark;
        }
    }
    void narrowBeamsShow()
    {
        QFETCH(QString, beamText);
        QFETCH(QRect, square);
        QFETCH(bool, narrowMark);
        const ns::Beam beam = ns::beamFromText(beamText);
        QImage map(kMapSize, QImage::Format_RGB32);
        map.fill(qRgb(40, 40, 40));
        ns::drawBeamCircle(map, ns::MapPixel{100, 50}, beam, QColor(255, 0, 0));
        const int marked = map.width() * map.height() - countOf(map, qRgb(40, 40, 40), map.rect());
        QVERIFY(marked > 0);
        QCOMPARE(square.width() * square.height() - countOf(map, qRgb(40, 40, 40), square), marked);
        if (narrowMark) {
            // 3 x 3 red, 12 black, 24 white; the corners keep the map.
            QCOMPARE(marked, 45);
            QCOMPARE(countOf(map, kRed, square), 9);
            QCOMPARE(map.pixel(square.topLeft()), qRgb(40, 40, 40));
            QCOMPARE(map.pixel(100, 48), kBlack);
            QCOMPARE(map.pixel(100, 47), kWhite);
        }
    }

    // A 1.5-degree beam's mark is seen over Cassiopeia A's bright blob and
    // over dark sky, for the tracked source (Cassiopeia A's marker, red) and
    // for the Moon (its beam circle, white), on the real radio-sky picture:
    // at least 3 pixels across in both directions, pixels differ clearly
    // from the map under them (grey levels 100 apart). Cassiopeia A's blob
    // has grey levels of some 90 to 220 around its marker at (10, 31); the
    // sky at 18 h +60 degrees (90, 30) is dark (8, 8, 40 and the like).
    void narrowBeamStandsOut_data()
    {
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<bool>("moon");
        QTest::newRow("source over Cassiopeia A's blob") << QPoint(10, 31) << false;
        QTest::newRow("source over dark sky") << QPoint(90, 30) << false;
        QTest::newRow("Moon over Cassiopeia A's blob") << QPoint(10, 31) << true;
        QTest::newRow("Moon over dark sky") << QPoint(90, 30) << true;
    }
    void narrowBeamStandsOut()
    {
        QFETCH(QPoint, centre);
        QFETCH(bool, moon);
        const QImage* sky = Resources::RadioSky();
        QVERIFY(sky != nullptr);
        const ns::Beam beam = ns::beamFromText(QStringLiteral("1.5"));
        // The map without the mark: the Moon far away, a beam of 16 there.
        ns::SkyObjects elsewhere = skyWithMoonAt(12.0, -60.0);
        const QImage plain = ns::drawRadioSkyMap(kMapSize, sky, elsewhere, ns::Beam{});
        QImage marked;
        if (moon) {
            // Column 360 - x is x degrees of right ascension before 24 h.
            const ns::SkyObjects there = skyWithMoonAt((360.0 - centre.x() + 0.5) / 15.0, 90.0 - centre.y() - 0.5);
            QCOMPARE(ns::moonPixel(there.moonRaRadians, there.moonDecDegrees).x, centre.x());
            QCOMPARE(ns::moonPixel(there.moonRaRadians, there.moonDecDegrees).y, centre.y());
            marked = ns::drawRadioSkyMap(kMapSize, sky, there, beam);
        } else {
            marked = ns::drawRadioSkyMap(kMapSize, sky, elsewhere, beam);
            ns::drawBeamCircle(marked, ns::MapPixel{centre.x(), centre.y()}, beam, QColor(255, 0, 0));
        }
        QRect clear;
        int clearPixels = 0;
        const QRect around(centre - QPoint(10, 10), QSize(21, 21));
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                if (!plain.valid(x, y)) {
                    continue;
                }
                if (std::abs(qGray(marked.pixel(x, y)) - qGray(plain.pixel(x, y))) >= 100) {
                    clear |= QRect(x, y, 1, 1);
                    ++clearPixels;
                }
            }
        }
        QVERIFY2(clear.width() >= 3 && clear.height() >= 3,
                 qPrintable(QStringLiteral("%1 x %2").arg(clear.width()).arg(clear.height())));
        QVERIFY2(clearPixels >= 8, qPrintable(QString::number(clearPixels)));
        QVERIFY(QRect(centre - QPoint(3, 3), QSize(7, 7)).contains(clear));
    }

    // The narrow-beam mark near the map's left or right side goes on at the
    // other side, as the beam circle does: every one of its 45 pixels shows,
    // the part past one side at the other (column x + 360 or x - 360), and
    // nothing else changes. Source: the mark's rings by squared distance
    // from the centre (3 x 3 square up to 2, dark ring 4 and 5, light ring
    // 8 to 13, corners 18 left alone), laid out by hand on the wrapped
    // columns. Columns 3 and 356 touch a side without crossing it; 179 and
    // 180 are where the copy changes side; 360 is the Moon at 0 h.
    void narrowMarkCrossesTheSides_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("moon");
        const struct {
            const char* name;
            int column;
            bool moon;
        } cases[] = {
            {"source at column 1: two columns at the right side", 1, false},
            {"source at column 358: two columns at the left side", 358, false},
            {"source at column 0", 0, false},
            {"source at column 359", 359, false},
            {"source at column 3: touches the left side", 3, false},
            {"source at column 356: touches the right side", 356, false},
            {"source at column 179", 179, false},
            {"source at column 180", 180, false},
            {"Moon at column 1", 1, true},
            {"Moon at column 358", 358, true},
            {"Moon at 0 h: column 360, one past the right side", 360, true},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.column << c.moon;
        }
    }
    void narrowMarkCrossesTheSides()
    {
        QFETCH(int, column);
        QFETCH(bool, moon);
        constexpr int kRow = 100;
        const QRgb ground = qRgb(40, 40, 40);
        const ns::Beam beam = ns::beamFromText(QStringLiteral("1.5"));
        QImage map;
        QRgb centreColour = kRed;
        if (moon) {
            // Column 360 - x is x degrees of right ascension before 24 h.
            const ns::SkyObjects sky = skyWithMoonAt((360.0 - column + 0.5) / 15.0, 90.0 - kRow - 0.5);
            QCOMPARE(ns::moonPixel(sky.moonRaRadians, sky.moonDecDegrees).x, column);
            QCOMPARE(ns::moonPixel(sky.moonRaRadians, sky.moonDecDegrees).y, kRow);
            map = ns::drawRadioSkyMap(kMapSize, nullptr, sky, beam);
            centreColour = kWhite;
        } else {
            map = QImage(kMapSize, QImage::Format_RGB32);
            map.fill(ground);
            ns::drawBeamCircle(map, ns::MapPixel{column, kRow}, beam, QColor(255, 0, 0));
        }
        int shown = 0;
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                const int distance = dx * dx + dy * dy;
                if (distance > 13) {
                    continue;
                }
                const int x = ((column + dx) % 360 + 360) % 360;
                const QRgb expected = distance <= 2 ? centreColour : distance <= 5 ? kBlack : kWhite;
                QVERIFY2(map.pixel(x, kRow + dy) == expected,
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(kRow + dy)));
                ++shown;
            }
        }
        QCOMPARE(shown, 45);
        if (!moon) {
            QCOMPARE(map.width() * map.height() - countOf(map, ground, map.rect()), 45);
        }
    }

    // Taurus A at (278, 68): the copy lies left of the map.
    void taurusMarker()
    {
        QImage map(kMapSize, QImage::Format_RGB32);
        map.fill(Qt::black);
        ns::drawBeamCircle(map, ns::MapPixel{278, 68}, ns::Beam{16, 8}, QColor(255, 0, 0));
        QVERIFY(countOf(map, kRed, QRect(270, 60, 16, 16)) > 0);
        QCOMPARE(countOf(map, kRed, QRect(0, 0, 269, 180)), 0);
    }
};

QXTEST_ISOLATED_MAIN(RadioSkyMapTest)
#include "tst_radioskymap.moc"
