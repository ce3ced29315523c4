/*
 * Wraps the LocatorCore conversions for QString callers. It adds a strict check of what a user may
 * type: isReadableLocator tests the length and the class of each character, while LocatorToLatLon
 * takes any text.
 */
#include "LocatorUtil.h"

#include "Format.h"
#include "LocatorCore.h"

namespace LocatorUtil {

namespace {

bool isFieldLetter(QChar c)
{
    const QChar u = c.toUpper();
    return u >= QLatin1Char('A') && u <= QLatin1Char('R');
}

bool isSubsquareLetter(QChar c)
{
    const QChar u = c.toUpper();
    return u >= QLatin1Char('A') && u <= QLatin1Char('X');
}

bool isSquareDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

QString LocatorToLatLon(const QString& locator)
{
    // toStdString gives UTF-8, which locatorPosition decodes, so its length test counts
    // characters.
    const LocatorPosition p = locatorPosition(locator.toStdString());
    if (p.pole) {
        return QString();
    }
    // The pole case has already returned, so only a completed locator or a bad length reaches this
    // join.
    return QString::fromStdString(p.locator) + QLatin1Char(',') + qx::numberToText(p.latitudeDeg)
           + QLatin1Char(',') + qx::numberToText(p.longitudeDeg);
}

QString WWLocator(double latitude, double longitude)
{
    return QString::fromStdString(wwLocator(latitude, longitude));
}

bool isReadableLocator(const QString& locator)
{
    const auto length = locator.size();
    if (length != 2 && length != 4 && length != 6) {
        return false;
    }
    if (!isFieldLetter(locator[0]) || !isFieldLetter(locator[1])) {
        return false;
    }
    // "JO0A" fails here at its fourth character. A 2-character locator skips both this test and
    // the subsquare test.
    if (length >= 4 && (!isSquareDigit(locator[2]) || !isSquareDigit(locator[3]))) {
        return false;
    }
    if (length == 6 && (!isSubsquareLetter(locator[4]) || !isSubsquareLetter(locator[5]))) {
        return false;
    }
    return true;
}

}  // namespace LocatorUtil
