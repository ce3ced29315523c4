#include "KeyboardReturn.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>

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

// Whether a window manager runs now: the check window it names on the root
// window is still there and names itself. One that was killed leaves its
// names on the root window behind, and its check window goes with it.
bool windowManagerAlive(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    return screens.rem > 0 && windowManagerCheck(connection, screens.data->root) != XCB_NONE;
}

// Gives the window the keys. Qt asks the window manager for it
// (_NET_ACTIVE_WINDOW) whenever the root window says one supports that,
// also after the manager was killed and left its names behind: then
// nobody answers and the keys stay nowhere. Where no window manager runs,
// the window is raised and X's focus set on it here, as Qt itself does
// where no window manager ever ran.
void activate(xcb_connection_t* connection, QWindow* window)
{
    if (windowManagerAlive(connection)) {
        window->requestActivate();
        return;
    }
    const auto id = xcb_window_t(window->winId());
    const quint32 above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    xcb_flush(connection);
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

// The keys that answer a box: its default button (Return, Enter), the
// button with the focus (Space) and its cancel button (Esc).
bool answersBox(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Escape;
}

// How long a box that came while the user typed in another program keeps
// Return, Space and Esc from answering it, counted from when it was first
// drawn: a person needs about a quarter of a second to notice that
// something new stands on the screen at all, and as long again to see
// what it asks; a key typed sooner was typed for the other program (where
// the window manager gives a new window the keys at once), and a second is
// short enough that a key pressed after reading the box is seldom held.
constexpr qint32 kUnseenBoxMs = 1000;

// X's time now (a round trip to the server), as X stamps its events;
// nullopt off X.
std::optional<quint32> xTimeNow(QWindow* window)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (xConnection() == nullptr || native == nullptr || window->screen() == nullptr) {
        return std::nullopt;
    }
    return quint32(reinterpret_cast<quintptr>(native->nativeResourceForScreen("gettimestamp", window->screen())));
}

// The X Input extension's number, which marks its events (0 when the
// server has none).
quint8 inputExtension(xcb_connection_t* connection)
{
    static const QByteArray name = QByteArrayLiteral("XInputExtension");
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, quint16(name.size()), name.constData()), nullptr);
    const quint8 opcode = reply != nullptr && reply->present != 0 ? reply->major_opcode : 0;
    std::free(reply);
    return opcode;
}

// The window of ours a mouse button was pressed on, for an X event that
// is such a press; nullopt for any other event. Qt takes the mouse from
// the X Input extension (version 2) where the server has it: its press
// comes as a generic event of the extension (type XI_ButtonPress, 4),
// the window at byte 24 as in the protocol's device event; else as X's
// own ButtonPress.
std::optional<xcb_window_t> buttonPressWindow(const QByteArray& eventType, void* message)
{
    constexpr quint16 kInputButtonPress = 4;
    constexpr int kInputEventWindowOffset = 24;
    xcb_connection_t* connection = xConnection();
    if (eventType != "xcb_generic_event_t" || message == nullptr || connection == nullptr) {
        return std::nullopt;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int type = event->response_type & ~0x80;
    if (type == XCB_BUTTON_PRESS) {
        return static_cast<const xcb_button_press_event_t*>(message)->event;
    }
    if (type != XCB_GE_GENERIC) {
        return std::nullopt;
    }
    static const quint8 input = inputExtension(connection);
    const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
    if (input == 0 || generic->extension != input || generic->event_type != kInputButtonPress) {
        return std::nullopt;
    }
    xcb_window_t window = XCB_NONE;
    std::memcpy(&window, static_cast<const char*>(message) + kInputEventWindowOffset, sizeof window);
    return window;
}

// Holds the keys that answer a box shown while another program had the
// keyboard until the user can have seen it: typed less than kUnseenBoxMs
// after the box was first drawn (by X's stamp of the key, so a program
// slow to read its input holds no more than a quick one), or before it
// was drawn, they do nothing. A click into the box, or on a window of
// ours it blocks (which brings it forward), ends the hold. Lives as long
// as the box.
class UnseenBoxKeys : public QObject, public QAbstractNativeEventFilter {
public:
    explicit UnseenBoxKeys(QDialog& box) : QObject(&box), box_(box)
    {
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        seen_ = seen_ || buttonPressWindow(eventType, message).has_value();
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (seen_) {
            return false;
        }
        if (event->type() == QEvent::Expose && watched == box_.windowHandle() && !drawnAt_.has_value()
            && box_.windowHandle()->isExposed()) {
            drawnAt_ = xTimeNow(box_.windowHandle());
            return false;
        }
        if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &box_) {
            return false;
        }
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
            || event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (!answersBox(key->key())) {
                return false;
            }
            if (!drawnAt_.has_value() && box_.windowHandle() != nullptr && box_.windowHandle()->isExposed()) {
                drawnAt_ = xTimeNow(box_.windowHandle());  // its first drawing went by unseen here
            }
            const bool unseen = !drawnAt_.has_value() || qint32(quint32(key->timestamp()) - *drawnAt_) < kUnseenBoxMs;
            if (event->type() == QEvent::KeyPress) {
                seen_ = !unseen;
            }
            return unseen;
        }
        return false;
    }

private:
    QDialog& box_;
    std::optional<quint32> drawnAt_;
    bool seen_ = false;
};

class KeyboardReturn : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;

    // The last window of ours the user used, while it is shown.
    QWidget* lastUsed() const
    {
        QWidget* window = lastActive_.data();
        return window != nullptr && window->isVisible() ? window : nullptr;
    }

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
        if (target != QGuiApplication::focusWindow() && !windowManagerAlive(connection)) {
            activate(connection, target);
        }
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::WindowActivate:
            if (isReturnWindow(widget)) {
                lastActive_ = widget;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            // The user works in the modal window: its close gives the keys
            // back to the window it came from.
            if (isModalWindow(widget->window())) {
                used_ = widget->window();
            }
            break;
        case QEvent::WindowDeactivate:
            // ... until the user goes elsewhere; not by its own hiding,
            // where Qt takes its activation away while it still counts as
            // visible (but no longer as shown).
            if (widget == used_ && !widget->isHidden()) {
                used_ = nullptr;
            }
            break;
        case QEvent::Hide:
            if (isModalWindow(widget)) {
                returnKeyboard(widget);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void returnKeyboard(const QWidget* closed)
    {
        const bool used = used_ == closed;
        if (used) {
            used_ = nullptr;
        }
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
        // The user went on in another program while ours stood modal, and
        // has not come back to it: the keys stay there. Once the user
        // answered it, what X's focus reads while it goes is the window
        // manager's choice, not the user's.
        if (!used && anotherProgramHasKeyboard(connection, focus)) {
            return;
        }
        activate(connection, handle);
    }

    QPointer<QWidget> lastActive_;
    QPointer<QWidget> used_;
};

KeyboardReturn* installedWatch()
{
    static QPointer<KeyboardReturn> installed;
    if (qApp != nullptr && installed.isNull()) {
        installed = new KeyboardReturn(qApp);
        qApp->installEventFilter(installed);
        qApp->installNativeEventFilter(installed);
    }
    return installed.data();
}

}  // namespace

bool keyboardWithAnotherProgram()
{
    xcb_connection_t* connection = xConnection();
    return connection != nullptr && anotherProgramHasKeyboard(connection, keyboardWindow(connection));
}

QWidget* lastUsedWindow()
{
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    KeyboardReturn* watch = installedWatch();
    return watch != nullptr ? watch->lastUsed() : nullptr;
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
    new UnseenBoxKeys(dialog);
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
    installedWatch();
}

}  // namespace qx
