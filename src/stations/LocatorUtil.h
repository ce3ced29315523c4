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

}  // namespace LocatorUtil
