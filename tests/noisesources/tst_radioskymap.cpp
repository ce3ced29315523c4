// The radio-sky map picture: what each element puts where, the copies across
// the map's sides and the tracked source's marker.
#include <QtTest>

#include <QImage>

#include "NoiseSourceLogic.h"
#include "RadioSkyMap.h"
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

    // Every beamwidth shows its mark, a beam of one or two degrees as a
    // single pixel (a 10 GHz dish is about a degree wide). The sizes below
    // 1 give the default beam of 16; 1 and 1.5 give 1 pixel with radius 0.
    void narrowBeamsShow_data()
    {
        QTest::addColumn<QString>("beamText");
        QTest::addColumn<QRect>("square");
        const struct {
            const char* name;
            const char* beamText;
            QRect square;  // where the mark lies around (100, 50)
        } cases[] = {
            {"0.5 degrees: the default 16", "0.5", QRect(92, 42, 16, 16)},
            {"1 degree", "1", QRect(100, 50, 1, 1)},
            {"1.5 degrees", "1.5", QRect(100, 50, 1, 1)},
            {"2 degrees", "2", QRect(99, 49, 2, 2)},
            {"3 degrees", "3", QRect(99, 49, 3, 3)},
            {"16 degrees", "16", QRect(92, 42, 16, 16)},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.beamText) << c.square;
        }
    }
    void narrowBeamsShow()
    {
        QFETCH(QString, beamText);
        QFETCH(QRect, square);
        const ns::Beam beam = ns::beamFromText(beamText);
        QImage map(kMapSize, QImage::Format_RGB32);
        map.fill(Qt::black);
        ns::drawBeamCircle(map, ns::MapPixel{100, 50}, beam, QColor(255, 0, 0));
        const int marked = countOf(map, kRed, map.rect());
        QVERIFY(marked > 0);
        QCOMPARE(countOf(map, kRed, square), marked);
        // The Moon's beam circle on the whole map: its centre pixel is white
        // anyway, so the circle's own pixels are counted around it.
        const QImage sky = ns::drawRadioSkyMap(kMapSize, nullptr, skyWithMoonAt(17.0, 20.0), beam);
        QCOMPARE(sky.pixel(105, 70), kWhite);  // 17 h is column 105
        if (beam.size < 2) {
            QCOMPARE(countOf(sky, kWhite, QRect(0, 0, 360, 180)), 1);
        } else {
            QVERIFY(countOf(sky, kWhite, QRect(0, 0, 360, 180)) > 1);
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
