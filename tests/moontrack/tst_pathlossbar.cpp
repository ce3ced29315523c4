// The path-loss bar: its colour by length and what it paints, read back
// from the control's own rendering.
#include <QtTest>

#include <QImage>
#include <QWidget>

#include <limits>

#include "pathlossbar.h"

namespace {

const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

}  // namespace

class PathLossBarTest : public QObject {
    Q_OBJECT
private:
    // The control as it paints itself, at the Moon Track window's size
    // unless another height is given.
    static QImage paintedBar(int value, int height = 12)
    {
        QWidget window;
        auto* bar = new pathlossbar(&window);
        bar->setGeometry(0, 0, 104, height);
        bar->update(value);
        return bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QColor background()
    {
        QWidget window;
        pathlossbar bar(&window);
        return bar.palette().color(QPalette::Window);
    }

private slots:
    void colours_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("negative") << -5 << kGreen;
        QTest::newRow("0") << 0 << kGreen;
        QTest::newRow("33") << 33 << kGreen;
        QTest::newRow("34") << 34 << kYellow;
        QTest::newRow("67") << 67 << kYellow;
        QTest::newRow("68") << 68 << kRed;
        QTest::newRow("largest") << std::numeric_limits<int>::max() << kRed;
        QTest::newRow("smallest") << std::numeric_limits<int>::min() << kGreen;
    }
    void colours()
    {
        QFETCH(int, pixels);
        QFETCH(QColor, colour);
        QCOMPARE(pathLossBarColour(pixels), colour);
    }

    // A bar of n pixels: a black border on its own outer pixels, the colour
    // inside, the erased background from pixel n on.
    void painted_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("inside");
        QTest::newRow("33: green") << 33 << kGreen;
        QTest::newRow("34: yellow") << 34 << kYellow;
        QTest::newRow("67: yellow") << 67 << kYellow;
        QTest::newRow("68: red") << 68 << kRed;
    }
    void painted()
    {
        QFETCH(int, value);
        QFETCH(QColor, inside);
        const QImage image = paintedBar(value);
        QCOMPARE(image.pixelColor(0, 0), kBlack);
        QCOMPARE(image.pixelColor(value - 1, 6), kBlack);
        QCOMPARE(image.pixelColor(5, 11), kBlack);
        QCOMPARE(image.pixelColor(1, 1), inside);
        QCOMPARE(image.pixelColor(value - 2, 10), inside);
        QCOMPARE(image.pixelColor(value, 6), background());
    }

    // Nothing drawn for 0 or less.
    void emptyBars_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("new control") << 0;
        QTest::newRow("negative") << -40;
        QTest::newRow("smallest") << std::numeric_limits<int>::min();
    }
    void emptyBars()
    {
        QFETCH(int, value);
        const QImage image = paintedBar(value);
        for (int x : {0, 1, 50, 103}) {
            QCOMPARE(image.pixelColor(x, 0), background());
        }
    }

    // Longer than the control: cut at its edge, no right border.
    void clipped()
    {
        for (int value : {200, std::numeric_limits<int>::max()}) {
            const QImage image = paintedBar(value);
            QCOMPARE(image.width(), 104);
            QCOMPARE(image.pixelColor(103, 6), kRed);
            QCOMPARE(image.pixelColor(103, 0), kBlack);
        }
    }

    // In a taller control the rows below the bar show the background.
    void tallerControl()
    {
        const QImage image = paintedBar(50, 20);
        QCOMPARE(image.pixelColor(10, 11), kBlack);
        QCOMPARE(image.pixelColor(10, 12), background());
        QCOMPARE(image.pixelColor(10, 19), background());
    }

    // update keeps the value as it comes, every call.
    void updateStoresTheValue()
    {
        QWidget window;
        pathlossbar bar(&window);
        QCOMPARE(bar.thevalue, 0);
        bar.update(94);
        QCOMPARE(bar.thevalue, 94);
        bar.update(94);
        QCOMPARE(bar.thevalue, 94);
        bar.update(-3);
        QCOMPARE(bar.thevalue, -3);
        QCOMPARE(bar.focusPolicy(), Qt::NoFocus);
    }
};

QTEST_MAIN(PathLossBarTest)
#include "tst_pathlossbar.moc"
