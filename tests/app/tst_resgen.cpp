// The generator of resources/ still draws exactly the committed files: it is
// run into a folder of the test's own and every file it writes is compared
// with the one the program ships.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

#include "TestEnvironment.h"

#ifndef QX_SOURCE_DIR
#error "QX_SOURCE_DIR must name the repository root, which holds resources/"
#endif
#ifndef QX_RESGEN
#error "QX_RESGEN must name the resgen executable"
#endif

namespace {

// The generator runs under the sanitizers in the test build: room to spare.
constexpr int kRunMilliseconds = 90000;
// JPEG is lossy: its decoded pixels may move by a few levels of 255 between
// encoder builds; PNG pictures must match exactly.
constexpr int kJpegLevels = 6;

const QString kShipped = QStringLiteral(QX_SOURCE_DIR "/resources");

QImage readImage(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// Pixels of b that differ from a by more than the tolerance, per channel.
int pixelsApart(const QImage& a, const QImage& b, int tolerance)
{
    int apart = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            apart += d > tolerance ? 1 : 0;
        }
    }
    return apart;
}

}  // namespace

class ResgenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void writesEveryShippedFile();
    void drawsTheShippedFiles_data();
    void drawsTheShippedFiles();

private:
    QTemporaryDir out_;
};

void ResgenTest::initTestCase()
{
    QVERIFY(out_.isValid());
    QProcess resgen;
    resgen.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    resgen.start(QStringLiteral(QX_RESGEN),
                 {QStringLiteral(QX_SOURCE_DIR "/tools/resgen/data"), out_.path()});
    QVERIFY2(resgen.waitForFinished(kRunMilliseconds), "resgen did not finish");
    QCOMPARE(resgen.exitStatus(), QProcess::NormalExit);
    QCOMPARE(resgen.exitCode(), 0);
}

void ResgenTest::writesEveryShippedFile()
{
    // Everything in resources/ but the station list comes from the generator.
    QStringList shipped = QDir(kShipped).entryList(QDir::Files, QDir::Name);
    shipped.removeAll(QStringLiteral("VIZA3.TXT"));
    QCOMPARE(QDir(out_.path()).entryList(QDir::Files, QDir::Name), shipped);
}

void ResgenTest::drawsTheShippedFiles_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : QDir(out_.path()).entryList(QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << name;
}

void ResgenTest::drawsTheShippedFiles()
{
    QFETCH(QString, name);
    const QString drawn = QDir(out_.path()).filePath(name);
    const QString shipped = QDir(kShipped).filePath(name);
    if (name == QLatin1String("OpenDone")) {
        QFile a(drawn);
        QFile b(shipped);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY2(a.readAll() == b.readAll(), "the chime differs");
        return;
    }
    const QImage a = readImage(drawn);
    const QImage b = readImage(shipped);
    QVERIFY(!a.isNull());
    QVERIFY(!b.isNull());
    QCOMPARE(a.size(), b.size());
    const bool jpeg = QImageReader::imageFormat(shipped) == "jpeg";
    const int apart = pixelsApart(a, b, jpeg ? kJpegLevels : 0);
    QVERIFY2(apart == 0, qPrintable(QStringLiteral("%1 pixels differ: run resgen and commit resources/").arg(apart)));
}

int main(int argc, char** argv)
{
    qxtest::TestEnvironment environment;
    QGuiApplication app(argc, argv);
    ResgenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resgen.moc"
