#include "KeyboardReturn.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>

#include <xcb/xcb.h>

#include <cstdlib>

#include "XKeys.h"

namespace qx {

namespace {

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

// The window the window manager names as its own on the root window
// (_NET_SUPPORTING_WM_CHECK, which names itself again), or XCB_NONE when no
// window manager runs.
xcb_window_t windowManagerCheck(xcb_connection_t* connection, xcb_window_t root)
{
    const xcb_atom_t check = atomNamed(connection, QByteArrayLiteral("_NET_SUPPORTING_WM_CHECK"));
    if (check == XCB_NONE) {
        return XCB_NONE;
    }
    const auto named = [connection, check](xcb_window_t on) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, on, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        xcb_window_t window = XCB_NONE;
        if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 4) {
            window = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        }
        std::free(reply);
        return window;
    };
    const xcb_window_t window = named(root);
    return window != XCB_NONE && named(window) == window ? window : xcb_window_t(XCB_NONE);
}

// Whether the two windows were made by the same X client: X hands each
// client a range of its own for the numbers of what it makes.
bool sameClient(xcb_connection_t* connection, xcb_window_t a, xcb_window_t b)
{
    const quint32 idMask = xcb_get_setup(connection)->resource_id_mask;
    return (a & ~idMask) == (b & ~idMask);
}

// Whether a window of another client than the one that made `top` stands
// inside `window`, a few levels down (a window manager's frame around a
// program's window).
bool holdsAnotherClient(xcb_connection_t* connection, xcb_window_t top, xcb_window_t window, int depth)
{
    xcb_query_tree_reply_t* reply = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (reply == nullptr) {
        return false;
    }
    bool found = false;
    const xcb_window_t* children = xcb_query_tree_children(reply);
    for (int i = 0; i < xcb_query_tree_children_length(reply) && !found; ++i) {
        found = !sameClient(connection, top, children[i])
                || (depth > 1 && holdsAnotherClient(connection, top, children[i], depth - 1));
    }
    std::free(reply);
    return found;
}

// Whether the window at the top of the tree is the window manager's own:
// its check window, on which it parks the keys when it focuses no window,
// or another window its client made that holds no program's window (its
// menus, its task switcher; not a frame around another program's window).
bool isWindowManagers(xcb_connection_t* connection, xcb_window_t root, xcb_window_t top)
{
    constexpr int kFrameDepth = 3;
    const xcb_window_t check = windowManagerCheck(connection, root);
    if (check == XCB_NONE) {
        return false;
    }
    return top == check
           || (sameClient(connection, top, check) && !holdsAnotherClient(connection, top, top, kFrameDepth));
}

// Whether X sends the keys to another program's window: one that is not
// ours, nor inside or around one of ours, nor the window manager's own. No
// window (None, the pointer's window, the root) is no program's. A window
// that bypasses the window manager is the program's that made it, and
// keeps the keys as a managed one does.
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
    return !isWindowManagers(connection, root, focusLineage.last());
}

// Asks the window manager to mark the shown window modal
// (_NET_WM_STATE_MODAL), as Qt marks a window it maps as modal.
void markModal(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t state = atomNamed(connection, QByteArrayLiteral("_NET_WM_STATE"));
    const xcb_atom_t modal = atomNamed(connection, QByteArrayLiteral("_NET_WM_STATE_MODAL"));
    xcb_window_t root = XCB_NONE;
    parentOf(connection, window, &root);
    if (state == XCB_NONE || modal == XCB_NONE || root == XCB_NONE) {
        return;
    }
    constexpr quint32 kAdd = 1;
    constexpr quint32 kFromApplication = 1;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = state;
    event.data.data32[0] = kAdd;
    event.data.data32[1] = modal;
    event.data.data32[3] = kFromApplication;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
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

bool keyboardWithAnotherProgram()
{
    xcb_connection_t* connection = xConnection();
    return connection != nullptr && anotherProgramHasKeyboard(connection, keyboardWindow(connection));
}

void showWithoutTakingKeyboard(QDialog& dialog)
{
    if (!keyboardWithAnotherProgram()) {
        return;
    }
    // Qt's X platform asks for the keyboard for a window that it maps as
    // the modal window (the window manager's _NET_ACTIVE_WINDOW, or X's
    // focus without one), as soon as X reports it mapped, whatever
    // Qt::WA_ShowWithoutActivating says. So the dialog is mapped as a
    // plain window (without the user time that lets a window manager
    // focus it) and made modal as soon as it stands, before any event is
    // handled, the way Qt enters a modal window whose platform shows it by
    // itself. What the modal show did unasked is kept: the dialog's
    // modality (ApplicationModal unless set), the program's other windows
    // blocked (and told so) for as long as it stands, its place in front
    // of them (it stays transient for them), the window manager's mark of
    // a modal window, and its leaving the list of modal windows when it
    // hides. A click into it, or on a window it blocks, asks for the
    // keyboard as for any modal window.
    const Qt::WindowModality modality =
        dialog.windowModality() == Qt::NonModal ? Qt::ApplicationModal : dialog.windowModality();
    dialog.setAttribute(Qt::WA_ShowWithoutActivating);
    dialog.setWindowModality(Qt::NonModal);
    dialog.show();
    dialog.setWindowModality(modality);
    QWindow* window = dialog.windowHandle();
    if (window != nullptr && dialog.isVisible()) {
        QGuiApplicationPrivate::showModalWindow(window);
        markModal(xConnection(), xcb_window_t(window->winId()));
    }
}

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
