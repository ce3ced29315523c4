// The picture canvas the windows share: the kept picture at the top-left
// corner, at its own size or scaled to the size given, the rest erased; the
// mouse reported as enter, leave and the release that ends a left press.
#include <QtTest>

#include <QPainter>
#include <QSignalSpy>

#include "Guard.h"
#include "PictureCanvas.h"

namespace {

// Set as the canvas palette's Window colour in the tests below; it is a green that none of the
// four quarters uses, so an erased pixel can never be mistaken for part of the picture.
const QColor kBackground(10, 200, 30);

// A picture of four quarters, so that position and scale both show.
QImage quarters(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    // For an odd size the right and bottom quarters take the extra pixel: a width of 41 gives red
    // and white 20 wide, and blue and black 21.
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::blue);
    painter.fillRect(0, h, w, size.height() - h, Qt::white);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::black);
    return picture;
}

QImage shown(PictureCanvas& canvas)
{
    // Renders the widget as it paints and fixes the format, so pixelColor compares the same way
    // whatever pixmap format the grab yields.
    return canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// Declared in this source file, so its moc output is included at the end.
class PictureCanvasTest : public QObject {
    Q_OBJECT
private slots:
    void drawsThePictureAtTheTopLeftAndErasesTheRest_data();
    void drawsThePictureAtTheTopLeftAndErasesTheRest();
    void anEmptyPictureShowsTheBackgroundOnly();
    void takesNoFocus();
    void reportsTheMouse();
    void aFailingHandlerStaysInTheGuard();
};

void PictureCanvasTest::drawsThePictureAtTheTopLeftAndErasesTheRest_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QSize>("drawnSize");
    QTest::addColumn<QSize>("expectedSize");
    struct Case {
        const char* name;
        QSize picture;
        QSize drawn;
        QSize expected;
    };
    // An empty drawn size means the picture's own size, so the first row expects 40×20 back from
    // drawnSize.
    const Case cases[] = {
        {"own size", {40, 20}, {}, {40, 20}},
        {"scaled down to half (large map at the smallest)", {80, 40}, {40, 20}, {40, 20}},
        {"scaled up", {20, 10}, {60, 30}, {60, 30}},
    };
    for (const Case& c : cases) {
        QTest::newRow(c.name) << c.picture << c.drawn << c.expected;
    }
}

void PictureCanvasTest::drawsThePictureAtTheTopLeftAndErasesTheRest()
{
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, drawnSize);
    QFETCH(QSize, expectedSize);
    PictureCanvas canvas;
    QPalette palette = canvas.palette();
    palette.setColor(QPalette::Window, kBackground);
    canvas.setPalette(palette);
    // Larger than every expected size, so some of the canvas always lies beyond the drawn picture
    // and must be erased.
    canvas.resize(100, 50);
    canvas.setPicture(quarters(pictureSize), drawnSize);
    QCOMPARE(canvas.drawnSize(), expectedSize);

    const QImage image = shown(canvas);
    const int w = expectedSize.width();
    const int h = expectedSize.height();
    // Each quarter lands in its quarter of the drawn size.
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(image.pixelColor(w - 2, 1), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(1, h - 2), QColor(Qt::white));
    QCOMPARE(image.pixelColor(w - 2, h - 2), QColor(Qt::black));
    // Beyond it the background is erased.
    QCOMPARE(image.pixelColor(w + 1, 1), kBackground);
    QCOMPARE(image.pixelColor(1, h + 1), kBackground);
    QCOMPARE(image.pixelColor(99, 49), kBackground);
}

void PictureCanvasTest::anEmptyPictureShowsTheBackgroundOnly()
{
    PictureCanvas canvas;
    QPalette palette = canvas.palette();
    palette.setColor(QPalette::Window, kBackground);
    canvas.setPalette(palette);
    canvas.resize(30, 30);
    // A picture is set first, so the test shows that a null image clears an earlier picture, not
    // only that a fresh canvas starts blank.
    canvas.setPicture(quarters(QSize(30, 30)));
    canvas.setPicture(QImage());
    QVERIFY(canvas.picture().isNull());
    const QImage image = shown(canvas);
    QCOMPARE(image.pixelColor(0, 0), kBackground);
    QCOMPARE(image.pixelColor(29, 29), kBackground);
}

void PictureCanvasTest::takesNoFocus()
{
    PictureCanvas canvas;
    QCOMPARE(canvas.focusPolicy(), Qt::NoFocus);
}

void PictureCanvasTest::reportsTheMouse()
{
    PictureCanvas canvas;
    canvas.resize(100, 50);
    QSignalSpy entered(&canvas, &PictureCanvas::mouseEntered);
    QSignalSpy left(&canvas, &PictureCanvas::mouseLeft);
    QSignalSpy released(&canvas, &PictureCanvas::mouseReleased);

    // The local, scene and global positions are all the same point.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&canvas, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&canvas, &leave);
    QCOMPARE(entered.count(), 1);
    QCOMPARE(left.count(), 1);

    // A left click: its release, with the release's point.
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(12, 34));
    // Released away from where it was pressed; the signal must carry the release point, not the
    // press point.
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(56, 7));
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.at(0).at(0).toPoint(), QPoint(56, 7));

    // A right click is no click; a release without its press is none either.
    QTest::mouseClick(&canvas, Qt::RightButton, {}, QPoint(3, 3));
    // This left release has no left press before it, so it must not count.
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(released.count(), 1);
}

void PictureCanvasTest::aFailingHandlerStaysInTheGuard()
{
    PictureCanvas canvas;
    canvas.resize(10, 10);
    int calls = 0;
    // The handler runs inside the canvas's signal emission for the mouse release.
    connect(&canvas, &PictureCanvas::mouseReleased, &canvas, [&calls](QPoint) {
        ++calls;
        throw qx::NilObjectException();
    });
    // An expected message that never arrives fails the test, so this checks that the throw is
    // caught and reported as a warning; calls shows the handler ran exactly once.
    QTest::ignoreMessage(QtWarningMsg, qx::kNilObjectTrappedText);
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(calls, 1);
}

QTEST_MAIN(PictureCanvasTest)
#include "tst_picturecanvas.moc"
