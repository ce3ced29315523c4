#include "LocatorCore.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "IntegerConversion.h"
#include "Utf8Text.h"

namespace LocatorUtil {

namespace {

constexpr char32_t kCodeA = U'A';

char32_t upperAscii(char32_t c)
{
    return (c >= U'a' && c <= U'z') ? c - (U'a' - U'A') : c;
}

// A character in a digit place: its value for 0 to 9, anything else 0.
int digitValue(char32_t c)
{
    return (c >= U'0' && c <= U'9') ? static_cast<int>(c - U'0') : 0;
}

// Distance of a character from "A" as a whole number (any code point).
int fromA(char32_t c)
{
    return static_cast<int>(c) - static_cast<int>(kCodeA);
}

bool equalsText(const std::vector<char32_t>& text, std::u32string_view other)
{
    return std::u32string_view(text.data(), text.size()) == other;
}

}  // namespace

LocatorPosition locatorPosition(std::string_view locator)
{
    LocatorPosition result;
    std::vector<char32_t> upper = qx::utf8::decode(locator);
    const std::size_t givenLength = upper.size();
    for (char32_t& c : upper) {
        c = upperAscii(c);
    }
    if (equalsText(upper, U"N POLE") || equalsText(upper, U"S POLE")) {
        result.pole = true;
        return result;
    }

    // Complete to six characters; a subsquare given explicitly is taken at
    // its centre (half a subsquare in), a completed one at its corner.
    double k = 0.0;
    switch (givenLength) {
    case 2:
        upper.insert(upper.end(), {U'5', U'5', U'M', U'M'});
        break;
    case 4:
        upper.insert(upper.end(), {U'M', U'M'});
        break;
    case 6:
        k = 0.5;
        break;
    default:
        return result;  // empty locator at 0, 0
    }

    // The whole-number terms first, then the subsquare fraction, in Double.
    const int fieldLongitude = 180 - 20 * fromA(upper[0]);
    const int fieldLatitude = 10 * fromA(upper[1]) - 90;
    double longitude = static_cast<double>(fieldLongitude);
    longitude = longitude - 2.0 * digitValue(upper[2]);
    longitude = longitude - (static_cast<double>(fromA(upper[4])) + k) / 12.0;
    double latitude = static_cast<double>(fieldLatitude);
    latitude = latitude + digitValue(upper[3]);
    latitude = latitude + (static_cast<double>(fromA(upper[5])) + k) / 24.0;

    for (const char32_t c : upper) {
        qx::utf8::append(result.locator, static_cast<long long>(c));
    }
    result.latitudeDeg = latitude;
    result.longitudeDeg = longitude;
    return result;
}

std::string wwLocator(double latitudeDeg, double longitudeDeg)
{
    if (longitudeDeg == -180.0) {
        longitudeDeg = 180.0;
    }
    if (latitudeDeg == 90.0) {
        return "N POLE";
    }
    if (latitudeDeg == -90.0) {
        return "S POLE";
    }

    // Each step is stored in a double, so every intermediate is rounded to
    // Double exactly as written.
    double x = (180.0 - longitudeDeg) / 20.0;
    double y = (latitudeDeg + 90.0) / 10.0;
    const double a = std::floor(x);
    const double b = std::floor(y);
    x = (x - a) * 10.0;
    y = (y - b) * 10.0;
    const double c = std::floor(x);
    const double d = std::floor(y);
    const double e = std::floor((x - c) * 24.0);
    const double f = std::floor((y - d) * 24.0);

    std::string out;
    const auto put = [&out](long long base, double offset) {
        qx::utf8::append(out, base + static_cast<long long>(qx::toInt32(offset)));
    };
    put('A', a);
    put('A', b);
    put('0', c);
    put('0', d);
    put('a', e);
    put('a', f);
    return out;
}

}  // namespace LocatorUtil
