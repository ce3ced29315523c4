// The resource items: the shipped pictures, cursors and sound do what the
// windows need of them, and every item loads, caches and retries as it must.
#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

#include "Folders.h"
#include "IntegerConversion.h"
#include "Resources.h"
#include "Sound.h"
#include "TestEnvironment.h"

#ifndef QX_SOURCE_DIR
#error "QX_SOURCE_DIR must name the repository root, which holds resources/"
#endif

namespace {

using PictureItem = std::function<const QImage*()>;

struct NamedPicture {
    const char* name;
    PictureItem item;
    const char* file;
    int width;
    int height;
};

// The pictures and the sizes the windows draw them at: the maps one and two
// pixels per degree, the Moon on its 64 x 64 canvas, the logo within the
// 214 x 32 canvas and the 196 x 27 space of the Preferences dialog, the map
// icons 11 x 11 (drawn 5 pixels up and left of their point), the large
// Moon Track phase pictures on its 44 x 44 canvas, the Sun in the 11 x 15
// legend canvas.
const NamedPicture kPictures[] = {
    {"moon_64", Resources::moon_64, "moon_64.png", 64, 64},
    {"Quillmarsh", Resources::Quillmarsh, "Quillmarsh.PICT", 196, 27},
    {"WorldMap", Resources::WorldMap, "WorldMap.pict", 360, 180},
    {"BrighterBigWorld", Resources::BrighterBigWorld, "BrighterBigWorld.jpg", 720, 360},
    {"RadioSky", Resources::RadioSky, "RadioSky.PICT", 360, 180},
    {"Sun", Resources::Sun, "Sun.PICT", 11, 11},
    {"p6000", Resources::p6000, "p6000.PICT", 11, 11},
    {"p6001", Resources::p6001, "p6001.PICT", 11, 11},
    {"p6002", Resources::p6002, "p6002.PICT", 11, 11},
    {"p6003", Resources::p6003, "p6003.PICT", 11, 11},
    {"p6004", Resources::p6004, "p6004.PICT", 11, 11},
    {"p6005", Resources::p6005, "p6005.PICT", 11, 11},
    {"p6006", Resources::p6006, "p6006.PICT", 11, 11},
    {"p6007", Resources::p6007, "p6007.PICT", 11, 11},
    {"home", Resources::home, "home.pict", 11, 11},
    {"dx", Resources::dx, "dx.pict", 11, 11},
    {"newmoon", Resources::newmoon, "newmoon.pict", 44, 44},
    {"waxingcrescent", Resources::waxingcrescent, "waxingcrescent.pict", 44, 44},
    {"firstquarter", Resources::firstquarter, "firstquarter.pict", 44, 44},
    {"waxinggibbous", Resources::waxinggibbous, "waxinggibbous.pict", 44, 44},
    {"fullmoon", Resources::fullmoon, "fullmoon.pict", 44, 44},
    {"waninggibbous", Resources::waninggibbous, "waninggibbous.pict", 44, 44},
    {"lastquarter", Resources::lastquarter, "lastquarter.pict", 44, 44},
    {"waningcrescent", Resources::waningcrescent, "waningcrescent.pict", 44, 44},
    {"HomeUp", Resources::HomeUp, "HomeUp", 16, 16},
};

// The Moon-phase pictures: white around the disc is transparent, the disc
// itself (lit or dark) is drawn whole.
const NamedPicture* const kPhasePictures[] = {
    &kPictures[6], &kPictures[7], &kPictures[8], &kPictures[9], &kPictures[10], &kPictures[11],
    &kPictures[12], &kPictures[13], &kPictures[16], &kPictures[17], &kPictures[18], &kPictures[19],
    &kPictures[20], &kPictures[21], &kPictures[22], &kPictures[23],
};

struct NamedCursor {
    const char* name;
    std::function<const QCursor*()> item;
    int number;
};

const NamedCursor kCursors[] = {
    {"FingerCURS", Resources::FingerCURS, 168},
    {"Crosscursor", Resources::Crosscursor, 169},
    {"hand", Resources::hand, 170},
    {"Grab", Resources::Grab, 171},
};

int luminance(QRgb c)
{
    return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000;
}

bool isSea(QRgb c)
{
    return qBlue(c) > qRed(c) + 40 && qBlue(c) > qGreen(c);
}

void writePng(const QString& path, const QImage& image)
{
    QVERIFY(image.save(path, "PNG"));
}

// A 2 x 1 picture: white on the left, black on the right.
QImage whiteAndBlack()
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    image.setPixel(1, 0, qRgb(0, 0, 0));
    return image;
}

const QString kShippedRoot = QStringLiteral(QX_SOURCE_DIR);

}  // namespace

class ResourcesTest : public QObject {
    Q_OBJECT
public:
    explicit ResourcesTest(QString tempRoot) : tempRoot_(std::move(tempRoot)) {}

private slots:
    void init();
    void cleanup();

    // The shipped files.
    void shippedPictureSizes_data();
    void shippedPictureSizes();
    void mapsShowLandAndSea_data();
    void mapsShowLandAndSea();
    void radioSkyBrightAndCold_data();
    void radioSkyBrightAndCold();
    void phasePicturesTransparentOnlyAroundTheDisc_data();
    void phasePicturesTransparentOnlyAroundTheDisc();
    void whiteTransparentIconsHaveClearCorners_data();
    void whiteTransparentIconsHaveClearCorners();
    void shippedCursors_data();
    void shippedCursors();
    void shippedSoundIsAShortWave();

    // Loading, caching and retrying, with a resources folder of the test's own.
    void loadedPictureIsKeptAndShared();
    void missingPictureIsTriedAgain();
    void noResourcesFolderGivesNothing();
    void whiteTransparencyOnlyWhereMarkedAndOnlyAfterALoad();
    void whiteTransparencyByItem_data();
    void whiteTransparencyByItem();
    void cursorItemsReadTheirNumbers();
    void soundIsTriedOncePerRun();
    void soundPlaysThroughTheSoundSeam();
    void missingCursorIsAskedForAgain();
    void textFileType();

private:
    // Points the resources folder at <root>/resources.
    void useProgramFolder(const QString& root);

    QString tempRoot_;
};

void ResourcesTest::useProgramFolder(const QString& root)
{
    qx::Folders::setRootsForTesting(tempRoot_ + QStringLiteral("/prefs"), root, tempRoot_ + QStringLiteral("/desktop"));
}

void ResourcesTest::init()
{
    Resources::resetForTesting();
    useProgramFolder(kShippedRoot);
}

void ResourcesTest::cleanup()
{
    Resources::resetForTesting();
    qx::Folders::resetForTesting();
}

void ResourcesTest::shippedPictureSizes_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kPictures)); ++i) QTest::newRow(kPictures[i].name) << i;
}

void ResourcesTest::shippedPictureSizes()
{
    QFETCH(int, index);
    const NamedPicture& p = kPictures[index];
    const QImage* image = p.item();
    QVERIFY2(image != nullptr, p.file);
    QCOMPARE(image->size(), QSize(p.width, p.height));
}

void ResourcesTest::mapsShowLandAndSea_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<bool>("land");
    // Places well inside land or open sea on any atlas (degrees, east and
    // north positive).
    struct Place { const char* name; double lat, lon; bool land; };
    const Place places[] = {
        {"London", 51.5, -0.12, true},
        {"mid-Atlantic", 30.0, -40.0, false},
        {"Sahara", 23.0, 10.0, true},
        {"central Pacific", 0.0, -150.0, false},
        {"Amazon basin", -5.0, -60.0, true},
        {"Indian Ocean", -20.0, 80.0, false},
        {"Siberia", 62.0, 100.0, true},
        {"central Australia", -25.0, 134.0, true},
        {"Tasman Sea", -40.0, 160.0, false},
        {"Greenland", 72.0, -40.0, true},
        {"Antarctica", -80.0, 30.0, true},
        {"Gulf of Mexico", 25.0, -90.0, false},
        {"Chukotka beside the date line", 66.0, 178.0, true},
        {"North Pacific beside the date line", 40.0, -179.0, false},
    };
    for (const Place& p : places) QTest::newRow(p.name) << p.lat << p.lon << p.land;
}

void ResourcesTest::mapsShowLandAndSea()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(bool, land);
    // Greenwich at the centre, North up: column (longitude + 180) k, row (90 - latitude) k.
    for (const auto& [image, k] : {std::pair{Resources::WorldMap(), 1}, std::pair{Resources::BrighterBigWorld(), 2}}) {
        QVERIFY(image != nullptr);
        const int x = qx::toInt32(std::floor((longitude + 180.0) * k));
        const int y = qx::toInt32(std::floor((90.0 - latitude) * k));
        const QRgb c = image->pixel(x, y);
        QVERIFY2(isSea(c) != land, qPrintable(QStringLiteral("%1 pixels per degree: colour %2 at %3, %4")
                                                  .arg(k).arg(c, 8, 16).arg(x).arg(y)));
    }
}

void ResourcesTest::radioSkyBrightAndCold_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("bright");
    // Map positions of the Noise Source Track window's marker rule (worked
    // example): bright radio sources and the two cold-sky regions.
    QTest::newRow("Cygnus A") << 61 << 49 << true;
    QTest::newRow("Cassiopeia A") << 10 << 31 << true;
    QTest::newRow("Taurus A") << 278 << 68 << true;
    QTest::newRow("Sagittarius A") << 95 << 118 << true;
    QTest::newRow("Cold Sky North") << 218 << 50 << false;
    QTest::newRow("Cold Sky South") << 278 << 129 << false;
}

void ResourcesTest::radioSkyBrightAndCold()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, bright);
    const QImage* sky = Resources::RadioSky();
    QVERIFY(sky != nullptr);
    // Luminance 0..255: bright sources well above the map's middle, cold
    // regions in its darkest tenth.
    constexpr int kBrightAtLeast = 150;
    constexpr int kColdAtMost = 30;
    const int l = luminance(sky->pixel(x, y));
    if (bright) QVERIFY2(l >= kBrightAtLeast, qPrintable(QString::number(l)));
    else QVERIFY2(l <= kColdAtMost, qPrintable(QString::number(l)));
}

void ResourcesTest::phasePicturesTransparentOnlyAroundTheDisc_data()
{
    QTest::addColumn<int>("index");
    for (const NamedPicture* p : kPhasePictures) QTest::newRow(p->name) << int(p - kPictures);
}

void ResourcesTest::phasePicturesTransparentOnlyAroundTheDisc()
{
    QFETCH(int, index);
    const QImage* image = kPictures[index].item();
    QVERIFY(image != nullptr);
    QVERIFY(image->hasAlphaChannel());
    const double centre = image->width() / 2.0;
    int clearInside = 0;
    int opaqueOutside = 0;
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) {
            const double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
            const int alpha = qAlpha(image->pixel(x, y));
            if (d < centre - 1.0 && alpha != 255) ++clearInside;    // a lit or dark part drawn as white
            if (d > centre + 0.5 && alpha != 0) ++opaqueOutside;    // corners must not show
        }
    }
    QCOMPARE(clearInside, 0);
    QCOMPARE(opaqueOutside, 0);
}

void ResourcesTest::whiteTransparentIconsHaveClearCorners_data()
{
    QTest::addColumn<int>("index");
    for (const char* name : {"Quillmarsh", "Sun", "home", "dx"}) {
        for (int i = 0; i < int(std::size(kPictures)); ++i)
            if (QByteArray(kPictures[i].name) == name) QTest::newRow(name) << i;
    }
}

void ResourcesTest::whiteTransparentIconsHaveClearCorners()
{
    QFETCH(int, index);
    const QImage* image = kPictures[index].item();
    QVERIFY(image != nullptr);
    const int w = image->width() - 1;
    const int h = image->height() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
        QCOMPARE(qAlpha(image->pixel(corner)), 0);
    // Something is drawn: at least a tenth of the picture is opaque.
    int opaque = 0;
    for (int y = 0; y <= h; ++y)
        for (int x = 0; x <= w; ++x) opaque += qAlpha(image->pixel(x, y)) == 255 ? 1 : 0;
    QVERIFY(opaque * 10 >= image->width() * image->height());
}

void ResourcesTest::shippedCursors_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kCursors)); ++i) QTest::newRow(kCursors[i].name) << i;
}

void ResourcesTest::shippedCursors()
{
    QFETCH(int, index);
    const QCursor* cursor = kCursors[index].item();
    QVERIFY(cursor != nullptr);
    QCOMPARE(cursor->shape(), Qt::BitmapCursor);
    const QSize size = cursor->pixmap().size();
    QCOMPARE(size, QSize(16, 16));
    const QPoint hot = cursor->hotSpot();
    QVERIFY(hot.x() >= 0 && hot.x() < size.width() && hot.y() >= 0 && hot.y() < size.height());
    // The hot spot is on the drawn part of the cursor or right beside it.
    const QImage image = cursor->pixmap().toImage();
    int drawnNear = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.rect().contains(hot + QPoint(dx, dy))) drawnNear += qAlpha(image.pixel(hot + QPoint(dx, dy))) > 0;
    QVERIFY(drawnNear > 0);
}

void ResourcesTest::shippedSoundIsAShortWave()
{
    QVERIFY(Resources::OpenDone() != nullptr);
    QFile file(kShippedRoot + QStringLiteral("/resources/OpenDone"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray wav = file.readAll();
    QVERIFY(wav.startsWith("RIFF"));
    // 16-bit mono PCM: bytes per second at offset 28; a chime of at most 2 s.
    const quint32 bytesPerSecond = qFromLittleEndian<quint32>(wav.constData() + 28);
    QVERIFY(bytesPerSecond > 0);
    QVERIFY(double(wav.size() - 44) / bytesPerSecond <= 2.0);
}

void ResourcesTest::loadedPictureIsKeptAndShared()
{
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkpath(QStringLiteral("resources")));
    const QString file = program.path() + QStringLiteral("/resources/RadioSky.PICT");
    writePng(file, whiteAndBlack());
    useProgramFolder(program.path());
    const QImage* first = Resources::RadioSky();
    QVERIFY(first != nullptr);
    // Gone from disk after the first load: the kept picture is still given.
    QVERIFY(QFile::remove(file));
    QCOMPARE(Resources::RadioSky(), first);
    QCOMPARE(Resources::RadioSky()->size(), QSize(2, 1));
}

void ResourcesTest::missingPictureIsTriedAgain()
{
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkpath(QStringLiteral("resources")));
    useProgramFolder(program.path());
    QCOMPARE(Resources::moon_64(), nullptr);
    // A file that is not a picture: still nothing.
    QFile garbage(program.path() + QStringLiteral("/resources/moon_64.png"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a picture");
    garbage.close();
    QCOMPARE(Resources::moon_64(), nullptr);
    // Put in place later: the next call loads it.
    QVERIFY(QFile::remove(garbage.fileName()));
    writePng(garbage.fileName(), whiteAndBlack());
    QVERIFY(Resources::moon_64() != nullptr);
}

void ResourcesTest::noResourcesFolderGivesNothing()
{
    QTemporaryDir program;
    useProgramFolder(program.path());
    QCOMPARE(Resources::WorldMap(), nullptr);
    QCOMPARE(Resources::OpenDone(), nullptr);
    QCOMPARE(Resources::Grab(), nullptr);
}

void ResourcesTest::whiteTransparencyOnlyWhereMarkedAndOnlyAfterALoad()
{
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkpath(QStringLiteral("resources")));
    useProgramFolder(program.path());
    QCOMPARE(Resources::Sun(), nullptr);  // failed: nothing to make transparent
    writePng(program.path() + QStringLiteral("/resources/Sun.PICT"), whiteAndBlack());
    writePng(program.path() + QStringLiteral("/resources/moon_64.png"), whiteAndBlack());

    const QImage* sun = Resources::Sun();        // white transparent
    const QImage* moon = Resources::moon_64();   // opaque
    QVERIFY(sun != nullptr);
    QVERIFY(moon != nullptr);
    QCOMPARE(qAlpha(sun->pixel(0, 0)), 0);
    QCOMPARE(sun->pixel(1, 0), qRgba(0, 0, 0, 255));
    QCOMPARE(moon->pixel(0, 0), qRgba(255, 255, 255, 255));
    QCOMPARE(moon->pixel(1, 0), qRgba(0, 0, 0, 255));

    // Drawn over red, the transparent white shows the red.
    QImage canvas(2, 1, QImage::Format_RGB32);
    canvas.fill(Qt::red);
    QPainter(&canvas).drawImage(0, 0, *sun);
    QCOMPARE(canvas.pixel(0, 0), qRgb(255, 0, 0));
}

// Source: the resource table: these items take white as transparent, every
// other picture is drawn opaque.
void ResourcesTest::whiteTransparencyByItem_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("whiteTransparent");
    const char* const transparent[] = {
        "Quillmarsh", "Sun", "p6000", "p6001", "p6002", "p6003", "p6004", "p6005", "p6006", "p6007",
        "home", "dx", "newmoon", "waxingcrescent", "firstquarter", "waxinggibbous", "fullmoon",
        "waninggibbous", "lastquarter", "waningcrescent",
    };
    for (int i = 0; i < int(std::size(kPictures)); ++i) {
        bool marked = false;
        for (const char* name : transparent)
            marked = marked || QByteArray(kPictures[i].name) == name;
        QTest::newRow(kPictures[i].name) << i << marked;
    }
}

void ResourcesTest::whiteTransparencyByItem()
{
    QFETCH(int, index);
    QFETCH(bool, whiteTransparent);
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkpath(QStringLiteral("resources")));
    useProgramFolder(program.path());
    writePng(program.path() + QStringLiteral("/resources/") + QString::fromLatin1(kPictures[index].file),
             whiteAndBlack());
    const QImage* image = kPictures[index].item();
    QVERIFY(image != nullptr);
    QCOMPARE(qAlpha(image->pixel(0, 0)), whiteTransparent ? 0 : 255);
    QCOMPARE(image->pixel(1, 0), qRgba(0, 0, 0, 255));
}

// Each cursor item reads the cursor resource of its own number: 168 the
// World Maps' finger, 169 the radio-sky cross, 170 the Moon Graph's hand,
// 171 the drag grab. Each file here carries its number in its hot spot.
void ResourcesTest::cursorItemsReadTheirNumbers()
{
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkpath(QStringLiteral("resources")));
    useProgramFolder(program.path());
    for (int number = 168; number <= 171; ++number) {
        QImage art(8, 8, QImage::Format_ARGB32);
        art.fill(Qt::black);
        art.setText(QStringLiteral("HotSpotX"), QString::number(number - 168));
        art.setText(QStringLiteral("HotSpotY"), QStringLiteral("7"));
        writePng(program.path() + QStringLiteral("/resources/cursor%1.png").arg(number), art);
    }
    for (const NamedCursor& c : kCursors) {
        const QCursor* cursor = c.item();
        QVERIFY2(cursor != nullptr, c.name);
        QVERIFY2(cursor->hotSpot() == QPoint(c.number - 168, 7), c.name);
    }
}

void ResourcesTest::soundIsTriedOncePerRun()
{
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkpath(QStringLiteral("resources")));
    useProgramFolder(program.path());
    QCOMPARE(Resources::OpenDone(), nullptr);
    // Put in place after the first attempt: still nothing until a restart.
    QVERIFY(QFile::copy(kShippedRoot + QStringLiteral("/resources/OpenDone"),
                        program.path() + QStringLiteral("/resources/OpenDone")));
    QCOMPARE(Resources::OpenDone(), nullptr);
    Resources::resetForTesting();  // a new run
    QVERIFY(Resources::OpenDone() != nullptr);
}

void ResourcesTest::soundPlaysThroughTheSoundSeam()
{
    qx::Sound::resetCounters();
    const Resources::SoundClip* clip = Resources::OpenDone();
    QVERIFY(clip != nullptr);
    QCOMPARE(Resources::OpenDone(), clip);
    clip->play();
    QCOMPARE(qx::Sound::playCount(), 1);
    QCOMPARE(qx::Sound::lastPlayed(), QStringLiteral("OpenDone"));
}

void ResourcesTest::missingCursorIsAskedForAgain()
{
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkpath(QStringLiteral("resources")));
    useProgramFolder(program.path());
    QCOMPARE(Resources::hand(), nullptr);
    QImage art(8, 8, QImage::Format_ARGB32);
    art.fill(Qt::black);
    art.setText(QStringLiteral("HotSpotX"), QStringLiteral("3"));
    art.setText(QStringLiteral("HotSpotY"), QStringLiteral("5"));
    writePng(program.path() + QStringLiteral("/resources/cursor170.png"), art);
    const QCursor* cursor = Resources::hand();
    QVERIFY(cursor != nullptr);
    QCOMPARE(cursor->hotSpot(), QPoint(3, 5));
    QCOMPARE(Resources::hand(), cursor);
}

void ResourcesTest::textFileType()
{
    FileTypes::_Initialize();
    const FileTypes::FileType& t = FileTypes::TextPlain();
    QCOMPARE(t.Name, QStringLiteral("text/plain"));
    QCOMPARE(t.Extensions, QStringLiteral(".asc;.ascii;.text;.txt"));
    QCOMPARE(t.MacType, QStringLiteral("TEXT"));
    QCOMPARE(t.MacCreator, QStringLiteral("ttxt"));
    QCOMPARE(t.filterText(), QStringLiteral("text/plain (*.asc *.ascii *.text *.txt)"));
}

int main(int argc, char** argv)
{
    qxtest::TestEnvironment environment;
    QApplication app(argc, argv);
    ResourcesTest test(environment.root());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resources.moc"
