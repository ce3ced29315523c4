#pragma once
// Locator conversions as the windows and the station list use them: text in,
// text out. The computation is LocatorCore.h.

#include <QString>

namespace LocatorUtil {

// The completed locator in capitals, the latitude and the longitude (West
// positive) of the point inside the locator's square, joined by ","; numbers
// in the program's number-to-text form (qx::numberToText: seven significant
// digits, "51.52083"), which qx::readNumber reads back. A bad length gives an empty locator and 0, 0
// (",0,0"); "N POLE" and "S POLE" give the empty text.
//   LocatorToLatLon("jo01") == "JO01MM,51.5,-1"
QString LocatorToLatLon(const QString& locator);

// The 6-character locator of a position ("JO01mm"), or "N POLE" / "S POLE".
QString WWLocator(double latitude, double longitude);

// True for a locator a window takes from the user: 2, 4 or 6 characters,
// field letters A to R, square digits 0 to 9, subsquare letters A to X, in
// either letter case ("jo01", "IO91wM"; not "N POLE", "SS00" or "JO 1").
bool isReadableLocator(const QString& locator);

}  // namespace LocatorUtil
