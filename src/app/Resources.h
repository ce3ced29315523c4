#pragma once
// The pictures, cursors and the sound the windows use, and the program's one
// file type.
//
// Each resource item is a function named after the item. It loads its file
// from the resources folder (qx::Folders::resources()) on first use and keeps
// the object for the rest of the run; every later call returns the same
// object. A picture or cursor that could not be loaded gives nullptr and is
// tried again at the next call; the sound is tried once per run only.
//
// Pictures marked white transparent have every pure white pixel made fully
// transparent right after a successful load.

#include <QCursor>
#include <QImage>
#include <QString>

#include <utility>

namespace Resources {

// Pictures (nullptr while not available).
const QImage* moon_64();
const QImage* Quillmarsh();        // the maker's logo
const QImage* WorldMap();          // 360 x 180, one pixel per degree
const QImage* BrighterBigWorld();  // 720 x 360, two pixels per degree
const QImage* RadioSky();          // 360 x 180, right ascension 24 h .. 0 h
const QImage* Sun();
const QImage* p6000();             // World Map Moon-phase icons, new Moon ...
const QImage* p6001();
const QImage* p6002();
const QImage* p6003();
const QImage* p6004();             // ... full Moon ...
const QImage* p6005();
const QImage* p6006();
const QImage* p6007();             // ... waning crescent
const QImage* home();
const QImage* dx();
const QImage* newmoon();           // large Moon Track phase pictures
const QImage* waxingcrescent();
const QImage* firstquarter();
const QImage* waxinggibbous();
const QImage* fullmoon();
const QImage* waninggibbous();
const QImage* lastquarter();
const QImage* waningcrescent();
const QImage* HomeUp();            // icon of the Sked Maker's Home button

// The sound played when a sked calculation ends.
class SoundClip {
public:
    explicit SoundClip(QString resourceName) : name_(std::move(resourceName)) {}
    const QString& resourceName() const { return name_; }
    // Plays the clip through qx::Sound (silent where there is no audio).
    void play() const;

private:
    QString name_;
};
const SoundClip* OpenDone();

// Cursors, from the cursor resources 168 .. 171 (files "cursor<n>.png" with
// their hot spot in the PNG text keys "HotSpotX" and "HotSpotY"). Without an
// application object they raise qx::NilObjectException.
const QCursor* FingerCURS();   // 168: over the World Maps
const QCursor* Crosscursor();  // 169: over the radio-sky map
const QCursor* hand();         // 170: over the Moon Graph
const QCursor* Grab();         // 171: while rows or the graph are dragged

// Forgets every loaded item and the sound's tried-once flag (tests only).
void resetForTesting();

}  // namespace Resources

namespace FileTypes {

// A file type offered by the save dialogs.
struct FileType {
    QString Name;
    QString Extensions;  // separated by ";"
    QString MacType;     // kept as data; no meaning here
    QString MacCreator;  // kept as data; no meaning here

    // The type as a save-dialog filter: "text/plain (*.asc *.ascii *.text *.txt)".
    QString filterText() const;
};

// Makes the one file type; called once at start-up.
void _Initialize();
// The plain-text type (made by _Initialize; made at the first call otherwise).
const FileType& TextPlain();

}  // namespace FileTypes
