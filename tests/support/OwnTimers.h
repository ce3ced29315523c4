#pragma once
// For a test that drives a window's ticks itself: the window's own timers
// (its direct QTimer children) keep running and keep their intervals, as the
// window set them, but their ticks reach nothing, however busy the machine
// and however long the test takes. The test calls the tick handlers itself,
// so it gets exactly the ticks it drives.

#include <QObject>
#include <QTimer>

namespace qxtest {

inline void holdOwnTimers(QObject* window)
{
    if (window == nullptr) {
        return;
    }
    for (QTimer* timer : window->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
        timer->blockSignals(true);
    }
}

}  // namespace qxtest
