/*
 * Loads the program's pictures, cursors and one sound from the resources folder on first use and
 * keeps each in a function-local static cache, so later calls return the same object. Each public
 * item function passes an enum value that indexes a parallel table of file names or resource
 * numbers. A picture or cursor that fails to load leaves its slot empty and is tried again next
 * time. The sound has a flag that makes it tried only once. Cursors sit in a QObject owned by the
 * application object, watched through a QPointer so that they are rebuilt after that object goes
 * away. resetForTesting empties all three caches, and the FileTypes part builds the plain-text
 * type on demand.
 */
#include "Resources.h"

#include "Folders.h"
#include "Guard.h"
#include "Sound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>

namespace Resources {

namespace {

// The picture items: file in the resources folder, and whether white is
// transparent.
struct PictureItem {
    const char* file;
    bool whiteTransparent;
};

// The order of these values must match the rows of kPictures, because a value is used directly as
// a row index; the static_assert below checks only the count.
enum Picture {
    kMoon64, kQuillmarsh, kWorldMap, kBrighterBigWorld, kRadioSky, kSun,
    kP6000, kP6001, kP6002, kP6003, kP6004, kP6005, kP6006, kP6007,
    kHome, kDx,
    kNewMoon, kWaxingCrescent, kFirstQuarter, kWaxingGibbous,
    kFullMoon, kWaningGibbous, kLastQuarter, kWaningCrescent,
    kHomeUp,
    kPictureCount
};

constexpr PictureItem kPictures[] = {
    {"moon_64.png", false},
    {"Quillmarsh.PICT", true},
    {"WorldMap.pict", false},
    {"BrighterBigWorld.jpg", false},
    {"RadioSky.PICT", false},
    {"Sun.PICT", true},
    {"p6000.PICT", true},
    {"p6001.PICT", true},
    {"p6002.PICT", true},
    {"p6003.PICT", true},
    {"p6004.PICT", true},
    {"p6005.PICT", true},
    {"p6006.PICT", true},
    {"p6007.PICT", true},
    {"home.pict", true},
    {"dx.pict", true},
    {"newmoon.pict", true},
    {"waxingcrescent.pict", true},
    {"firstquarter.pict", true},
    {"waxinggibbous.pict", true},
    {"fullmoon.pict", true},
    {"waninggibbous.pict", true},
    {"lastquarter.pict", true},
    {"waningcrescent.pict", true},
    {"HomeUp", false},
};
static_assert(std::size(kPictures) == kPictureCount, "one row per picture item");

// The cursor items: resource number.
enum Cursor { kFinger, kCross, kHand, kGrab, kCursorCount };
// Each position matches the Cursor value, so kHand (2) gives 170, which is read from
// "cursor170.png".
constexpr int kCursorNumbers[] = {168, 169, 170, 171};
static_assert(std::size(kCursorNumbers) == kCursorCount, "one number per cursor item");

std::array<std::unique_ptr<QImage>, kPictureCount>& pictureCache()
{
    // Every slot starts null and is filled only by a successful load in picture().
    static std::array<std::unique_ptr<QImage>, kPictureCount> cache;
    return cache;
}

struct SoundCache {
    // Set before the load is tried, so a missing or rejected file is not tried again during the
    // run.
    bool loaded = false;
    std::unique_ptr<SoundClip> clip;
};

SoundCache& soundCache()
{
    static SoundCache cache;
    return cache;
}

// Cursors live as long as the application object that they need.
class CursorCache : public QObject {
public:
    using QObject::QObject;
    // An entry stays empty after a failed read, so cursor() tries that file again at the next
    // call.
    std::array<std::optional<QCursor>, kCursorCount> cursors;
};

QPointer<CursorCache>& cursorCacheHolder()
{
    // The QPointer turns null when the application object deletes the cache, and cursor() then
    // makes a new one.
    static QPointer<CursorCache> holder;
    return holder;
}

// The resources folder, or an empty text when there is none.
QString resourcesFolder()
{
    const QString folder = qx::Folders::resources();
    // Callers take the empty text to mean that nothing can be loaded.
    return QFileInfo(folder).isDir() ? folder : QString();
}

// Reads a picture by its content (the names keep their historical
// extensions, whatever format is inside).
QImage readPicture(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

void makeWhiteTransparent(QImage& image)
{
    // Converting first makes every scanline 32-bit QRgb; the mask ignores alpha, so only pixels
    // with red, green and blue all 255 are cleared, while one with red 254 stays opaque.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] & 0x00FFFFFFu) == 0x00FFFFFFu) row[x] = qRgba(255, 255, 255, 0);
        }
    }
}

const QImage* picture(Picture which)
{
    std::unique_ptr<QImage>& cached = pictureCache()[which];
    // A cached picture is returned without checking the folder again.
    if (cached) return cached.get();
    const QString folder = resourcesFolder();
    if (folder.isEmpty()) return nullptr;
    QImage image = readPicture(QDir(folder).filePath(QString::fromLatin1(kPictures[which].file)));
    // Nothing is cached on failure, so the next call reads the file again.
    if (image.isNull()) return nullptr;
    // Applied before caching, so the pixel pass runs once per successful load.
    if (kPictures[which].whiteTransparent) makeWhiteTransparent(image);
    cached = std::make_unique<QImage>(std::move(image));
    return cached.get();
}

// A cursor from "cursor<number>.png" in the resources folder, or nothing.
std::optional<QCursor> readCursor(int number)
{
    const QString folder = resourcesFolder();
    if (folder.isEmpty()) return std::nullopt;
    const QImage image = readPicture(QDir(folder).filePath(QStringLiteral("cursor%1.png").arg(number)));
    if (image.isNull()) return std::nullopt;
    bool okX = false;
    bool okY = false;
    const int hotX = image.text(QStringLiteral("HotSpotX")).toInt(&okX);
    const int hotY = image.text(QStringLiteral("HotSpotY")).toInt(&okY);
    // A missing or non-numeric key gives -1, which QCursor takes as the middle of the picture.
    return QCursor(QPixmap::fromImage(image), okX ? hotX : -1, okY ? hotY : -1);
}

const QCursor* cursor(Cursor which)
{
    // Checked on every call, before the cache is touched, because a QCursor needs a GUI
    // application.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw qx::NilObjectException("cursor resources need the application object");
    QPointer<CursorCache>& holder = cursorCacheHolder();
    // Parenting to the application object makes the cache die with it.
    if (holder.isNull()) holder = new CursorCache(QCoreApplication::instance());
    std::optional<QCursor>& cached = holder->cursors[which];
    if (!cached) cached = readCursor(kCursorNumbers[which]);
    // The pointer refers into the cache object and stays valid only while that object exists.
    return cached ? &*cached : nullptr;
}

// True when the bytes are a RIFF WAVE file with a format and a data chunk.
bool isWave(const QByteArray& bytes)
{
    // The 44-byte minimum is the size of the standard header; "WAVE" is checked at offset 8, while
    // "fmt " and "data" may appear anywhere in the bytes.
    return bytes.size() > 44 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE"
           && bytes.contains("fmt ") && bytes.contains("data");
}

}  // namespace

const QImage* moon_64() { return picture(kMoon64); }
const QImage* Quillmarsh() { return picture(kQuillmarsh); }
const QImage* WorldMap() { return picture(kWorldMap); }
const QImage* BrighterBigWorld() { return picture(kBrighterBigWorld); }
const QImage* RadioSky() { return picture(kRadioSky); }
const QImage* Sun() { return picture(kSun); }
const QImage* p6000() { return picture(kP6000); }
const QImage* p6001() { return picture(kP6001); }
const QImage* p6002() { return picture(kP6002); }
const QImage* p6003() { return picture(kP6003); }
const QImage* p6004() { return picture(kP6004); }
const QImage* p6005() { return picture(kP6005); }
const QImage* p6006() { return picture(kP6006); }
const QImage* p6007() { return picture(kP6007); }
const QImage* home() { return picture(kHome); }
const QImage* dx() { return picture(kDx); }
const QImage* newmoon() { return picture(kNewMoon); }
const QImage* waxingcrescent() { return picture(kWaxingCrescent); }
const QImage* firstquarter() { return picture(kFirstQuarter); }
const QImage* waxinggibbous() { return picture(kWaxingGibbous); }
const QImage* fullmoon() { return picture(kFullMoon); }
const QImage* waninggibbous() { return picture(kWaningGibbous); }
const QImage* lastquarter() { return picture(kLastQuarter); }
const QImage* waningcrescent() { return picture(kWaningCrescent); }
const QImage* HomeUp() { return picture(kHomeUp); }

void SoundClip::play() const
{
    // The clip is played by its resource name; the file's bytes are read only by OpenDone's check.
    qx::Sound::play(name_);
}

const SoundClip* OpenDone()
{
    SoundCache& cache = soundCache();
    if (!cache.loaded) {
        cache.loaded = true;
        const QString folder = resourcesFolder();
        if (!folder.isEmpty()) {
            const QString name = QStringLiteral("OpenDone");
            QFile file(QDir(folder).filePath(name));
            // The clip is created only when the file opens and passes isWave; otherwise it stays
            // null for the whole run.
            if (file.open(QIODevice::ReadOnly) && isWave(file.readAll()))
                cache.clip = std::make_unique<SoundClip>(name);
        }
    }
    return cache.clip.get();
}

const QCursor* FingerCURS() { return cursor(kFinger); }
const QCursor* Crosscursor() { return cursor(kCross); }
const QCursor* hand() { return cursor(kHand); }
const QCursor* Grab() { return cursor(kGrab); }

void resetForTesting()
{
    for (std::unique_ptr<QImage>& p : pictureCache()) p.reset();
    // Assigning a fresh SoundCache clears both the clip and the tried-once flag.
    soundCache() = SoundCache();
    // Deleting the cache makes the QPointer null, so the next cursor() call builds a new cache.
    delete cursorCacheHolder().data();
}

}  // namespace Resources

namespace FileTypes {

namespace {
std::unique_ptr<FileType>& pTextPlain()
{
    static std::unique_ptr<FileType> type;
    return type;
}
}  // namespace

QString FileType::filterText() const
{
    QStringList patterns;
    // SkipEmptyParts drops empty pieces, so ".txt;;" gives only "*.txt".
    for (const QString& ext : Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns << QLatin1Char('*') + ext;
    return Name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

void _Initialize()
{
    // Each call builds a new object in the static holder.
    pTextPlain() = std::make_unique<FileType>();
    FileType& t = *pTextPlain();
    t.Name = QStringLiteral("text/plain");
    t.Extensions = QStringLiteral(".asc;.ascii;.text;.txt");
    t.MacType = QStringLiteral("TEXT");
    t.MacCreator = QStringLiteral("ttxt");
}

const FileType& TextPlain()
{
    // This builds the type at the first call when _Initialize has not run.
    if (!pTextPlain()) _Initialize();
    return *pTextPlain();
}

}  // namespace FileTypes
