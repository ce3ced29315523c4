#pragma once
// The height a window's menu bar takes from its frame.

#include <QMainWindow>
#include <QWidget>

namespace qx {

// The menu bar's real height once the window has laid it out (a bar that
// wraps its menus onto a second line is that much taller); before that, the
// height it asks for. 0 for a window without a menu bar.
inline int menuBarHeight(const QMainWindow* window)
{
    const QWidget* bar = window->menuWidget();
    if (bar == nullptr) {
        return 0;
    }
    return bar->testAttribute(Qt::WA_Resized) ? bar->height() : bar->sizeHint().height();
}

}  // namespace qx
