#include "LocatorUtil.h"

#include "Format.h"
#include "LocatorCore.h"

namespace LocatorUtil {

QString LocatorToLatLon(const QString& locator)
{
    const LocatorPosition p = locatorPosition(locator.toStdString());
    if (p.pole) {
        return QString();
    }
    return QString::fromStdString(p.locator) + QLatin1Char(',') + qx::numberToText(p.latitudeDeg)
           + QLatin1Char(',') + qx::numberToText(p.longitudeDeg);
}

QString WWLocator(double latitude, double longitude)
{
    return QString::fromStdString(wwLocator(latitude, longitude));
}

}  // namespace LocatorUtil
