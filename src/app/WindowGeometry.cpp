/*
 * Reads and writes a window's top-left corner in the preferences under the keys given by Keys.
 */
#include "WindowGeometry.h"

#include <algorithm>

#include "PrefsModule.h"

namespace WindowGeometry {

QPoint storedTopLeft(const Keys& keys)
{
    const int top = PrefsModule::GetIntegerValue(QString::fromLatin1(keys.topKey), keys.top, false);
    const int left = PrefsModule::GetIntegerValue(QString::fromLatin1(keys.leftKey), keys.left, false);
    // A stored left of 20000000 is read as 16777215.
    return QPoint(std::clamp(left, -kFarthestPosition, kFarthestPosition),
                  std::clamp(top, -kFarthestPosition, kFarthestPosition));
}

bool storeTopLeft(const Keys& keys, const QRect& frame)
{
    // A top of 0 or less is not stored.
    if (frame.top() < 1) {
        return false;
    }
    PrefsModule::SetIntegerValue(QString::fromLatin1(keys.topKey), frame.top(), false);
    PrefsModule::SetIntegerValue(QString::fromLatin1(keys.leftKey), frame.left(), false);
    return true;
}

}  // namespace WindowGeometry
