/*
 * Gives the keyboard to our windows where no window manager runs. A native event filter watches X
 * button presses, and when one lands on a window of ours without focus, it sends the keys through
 * activate to the active modal window if there is one, else to the clicked window. activate defers
 * to Qt's requestActivate while a window manager lives; otherwise it raises the window and sets
 * X's focus itself. The filter is installed once and never consumes an event.
 */
#include "NoWindowManager.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <optional>

#include "XKeys.h"
#include "XWindowTree.h"

namespace qx {

namespace {

class ClickedWindowFocus : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;

    // A click on a window of ours that does not have the keys, with no
    // window manager alive: the keys go to it (to the modal window in
    // front, when one blocks it), as a window manager would give them.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        const std::optional<xcb_window_t> pressed = buttonPressWindow(eventType, message);
        if (!pressed.has_value()) {
            return false;
        }
        const xcb_window_t clicked = *pressed;
        QWindow* window = nullptr;
        // Windows without a platform handle are skipped, so winId() creates no native window just
        // for the comparison.
        for (QWindow* own : QGuiApplication::allWindows()) {
            if (own->handle() != nullptr && xcb_window_t(own->winId()) == clicked) {
                window = own;
            }
        }
        xcb_connection_t* connection = xConnection();
        if (window == nullptr || connection == nullptr || window == QGuiApplication::focusWindow()
            || window->type() == Qt::Popup || window->type() == Qt::ToolTip) {
            return false;
        }
        QWidget* modal = QApplication::activeModalWidget();
        QWindow* target = modal != nullptr && modal->windowHandle() != nullptr ? modal->windowHandle() : window;
        if (target != QGuiApplication::focusWindow() && !xtree::windowManagerAlive(connection)) {
            activate(connection, target);
        }
        // Always false, so Qt still delivers the press to the window.
        return false;
    }
};

}  // namespace

void activate(xcb_connection_t* connection, QWindow* window)
{
    if (xtree::windowManagerAlive(connection)) {
        window->requestActivate();
        return;
    }
    const auto id = xcb_window_t(window->winId());
    const quint32 above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    // With parent as the revert target, focus falls back to the parent if this window becomes
    // unviewable, not to nowhere.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    xcb_flush(connection);
}

void focusClickedWindowsWithoutManager()
{
    // A QPointer clears when the application deletes the filter, so a later call installs a new
    // one.
    static QPointer<ClickedWindowFocus> installed;
    if (qApp != nullptr && installed.isNull()) {
        installed = new ClickedWindowFocus(qApp);
        qApp->installNativeEventFilter(installed);
    }
}

}  // namespace qx
