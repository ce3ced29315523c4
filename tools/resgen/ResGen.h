#pragma once
// Drawing routines of resgen, one group per source file.
#include <QImage>
#include <QString>

namespace resgen {

// Moon and small icons (MoonArt.cpp).
QImage moonPicture(int size);                       // full Moon, transparent around
QImage moonPhaseIcon(int size, int phase, bool detailed); // phase 0..7, white around
QImage sunIcon(int size);                           // white around
QImage stationIcon(int size, bool home);            // white around
QImage makerLogo(int width, int height);            // white around

// World maps (MapArt.cpp): rings read from the polygon text file.
QImage worldMap(const QString& polygonFile, int pixelsPerDegree, bool brighter);

// Radio sky (SkyArt.cpp).
QImage radioSky();

// Small art (SmallArt.cpp).
QImage homeUpIcon();
QImage cursorImage(int number);                     // 168 .. 171, hot spot in text keys
QByteArray chimeWav();

}  // namespace resgen
