#pragma once
// Maidenhead locators <-> geographic positions. Standard library only.
//
// Signs as everywhere in Quorvane X: latitude North positive, longitude West
// positive (East longitudes are negative), both in degrees.

#include <string>
#include <string_view>

namespace LocatorUtil {

// A locator completed to six characters and the point it names.
struct LocatorPosition {
    bool pole = false;          // "N POLE" or "S POLE" was given: no position at all
    std::string locator;        // six capitals and digits, or empty for a bad length
    double latitudeDeg = 0.0;   // North positive
    double longitudeDeg = 0.0;  // West positive
};

// Converts a locator of 2, 4 or 6 characters (UTF-8, any letter case).
// Returns the completed locator in capitals and a point inside its square:
// the centre of a 6-character subsquare; for 4 characters the centre of the
// square (subsquare MM); for 2 characters the centre of square 55 (one degree
// East and half a degree North of the field centre). Any other length gives an
// empty locator at latitude 0, longitude 0; "N POLE" and "S POLE" (any case)
// set `pole`. No character is validated: letters beyond R or X give positions
// outside the usual ranges and a non-digit in a digit place reads as 0.
// Only ASCII letters are upper-cased; the length counts characters, not bytes.
LocatorPosition locatorPosition(std::string_view locator);

// The 6-character locator of a position (latitude North positive, longitude
// West positive, degrees): field pair in capitals, square pair in digits,
// subsquare pair in small letters, e.g. "JO01mm"; "N POLE" for latitude
// exactly 90 and "S POLE" for exactly -90; longitude -180 is taken as 180.
// Each step is rounded to Double in a fixed order, so a point on a subsquare
// edge falls where that rounding puts it (45.5, 69 gives FN55lm).
// Nothing is clamped: a position out of range gives characters outside the
// locator alphabet (as UTF-8); a code that is no character gives U+FFFD.
std::string wwLocator(double latitudeDeg, double longitudeDeg);

}  // namespace LocatorUtil
