#include "KeyboardReturn.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace qx {

namespace {

// The connection to the X server the windows are on, or nullptr (another
// platform: the offscreen one answers the X11 interface without one).
xcb_connection_t* xConnection()
{
    if (qApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The window X sends the keys to now, or XCB_NONE.
xcb_window_t keyboardWindow(xcb_connection_t* connection)
{
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t window = reply != nullptr ? reply->focus : xcb_window_t(XCB_NONE);
    std::free(reply);
    return window;
}

// Tells Qt what X already does: the window has the keyboard. The focus
// event goes through the server behind every event queued before it, and
// Qt takes it as it takes the window manager's.
void announceFocus(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_focus_in_event_t event{};
    event.response_type = XCB_FOCUS_IN;
    event.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    event.event = window;
    event.mode = XCB_NOTIFY_MODE_NORMAL;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_FOCUS_CHANGE, reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

// The window's parent, or XCB_NONE at the root (or when X no longer knows it).
xcb_window_t parentOf(xcb_connection_t* connection, xcb_window_t window, xcb_window_t* root)
{
    xcb_query_tree_reply_t* reply = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    xcb_window_t parent = XCB_NONE;
    if (reply != nullptr) {
        *root = reply->root;
        parent = reply->parent == reply->root ? xcb_window_t(XCB_NONE) : reply->parent;
    }
    std::free(reply);
    return parent;
}

// The window itself and its ancestors below the root: a top-level window
// of a client and, under a window manager, the frame around it.
QVector<xcb_window_t> lineageOf(xcb_connection_t* connection, xcb_window_t window, xcb_window_t* root)
{
    QVector<xcb_window_t> lineage;
    for (xcb_window_t step = window; step != XCB_NONE && lineage.size() < 64;
         step = parentOf(connection, step, root)) {
        lineage.append(step);
    }
    return lineage;
}

bool isOverrideRedirect(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool overrideRedirect = reply != nullptr && reply->override_redirect != 0;
    std::free(reply);
    return overrideRedirect;
}

// Whether X sends the keys to another program's window: one that is not
// ours, nor inside or around one of ours. No window (None, the pointer's
// window, the root) is no program's; nor is a window that bypasses the
// window manager at the top of the tree: the one openbox parks the keys on,
// out of sight, when it focuses no window.
bool anotherProgramHasKeyboard(xcb_connection_t* connection, xcb_window_t focus)
{
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT) {
        return false;
    }
    xcb_window_t root = XCB_NONE;
    const QVector<xcb_window_t> focusLineage = lineageOf(connection, focus, &root);
    if (focusLineage.isEmpty() || focus == root) {
        return false;
    }
    for (const QWindow* own : QGuiApplication::allWindows()) {
        if (!own->isTopLevel() || own->handle() == nullptr) {
            continue;
        }
        const auto ownWindow = xcb_window_t(own->winId());
        // The keys go to our window or a child of it ...
        if (focusLineage.contains(ownWindow)) {
            return false;
        }
        // ... or to the frame the window manager put around it.
        if (own->isVisible() && lineageOf(connection, ownWindow, &root).contains(focusLineage.last())) {
            return false;
        }
    }
    return !isOverrideRedirect(connection, focusLineage.last());
}

bool isModalWindow(const QWidget* widget)
{
    return widget->isWindow() && widget->windowModality() != Qt::NonModal;
}

// A window the keyboard returns to: a program window in front of which a
// modal window may open.
bool isReturnWindow(const QWidget* widget)
{
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && !isModalWindow(widget) && type != Qt::Popup && type != Qt::ToolTip
           && type != Qt::SplashScreen;
}

class KeyboardReturn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::WindowActivate && isReturnWindow(widget)) {
            lastActive_ = widget;
        } else if (event->type() == QEvent::Hide && isModalWindow(widget)) {
            returnKeyboard(widget);
        }
        return false;
    }

private:
    void returnKeyboard(const QWidget* closed) const
    {
        xcb_connection_t* connection = xConnection();
        if (connection == nullptr) {
            return;
        }
        QWidget* target = QApplication::activeModalWidget();
        if (target == nullptr || target == closed) {
            target = lastActive_.data();
        }
        if (target == nullptr || !target->isVisible() || target->windowHandle() == nullptr) {
            return;
        }
        QWindow* handle = target->windowHandle();
        const auto window = xcb_window_t(handle->winId());
        const xcb_window_t focus = keyboardWindow(connection);
        if (focus == window) {
            if (QGuiApplication::focusWindow() != handle) {
                announceFocus(connection, window);
            }
            return;
        }
        // The user went on in another program while ours stood modal:
        // the keys stay there.
        if (anotherProgramHasKeyboard(connection, focus)) {
            return;
        }
        target->activateWindow();
    }

    QPointer<QWidget> lastActive_;
};

}  // namespace

void returnKeyboardAfterModalWindows()
{
    static QPointer<KeyboardReturn> installed;
    if (qApp == nullptr || !installed.isNull()) {
        return;
    }
    installed = new KeyboardReturn(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace qx
