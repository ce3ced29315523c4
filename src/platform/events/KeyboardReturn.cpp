#include "KeyboardReturn.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <optional>

#include "NoWindowManager.h"
#include "XKeys.h"
#include "XWindowTree.h"

namespace qx {

namespace {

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

// Asks the window manager to activate the window, as the user's answer at
// X's time `userTime` asked for it (_NET_ACTIVE_WINDOW from an
// application, the box that went named as the window that was active): a
// window manager that weighs requests against the user's last input (icewm)
// grants it over its own choice of the next window.
void askActivation(xcb_connection_t* connection, xcb_window_t window, quint32 userTime, xcb_window_t wasActive)
{
    constexpr quint32 kFromApplication = 1;
    xtree::tellWindowManager(connection, window, QByteArrayLiteral("_NET_ACTIVE_WINDOW"),
                             {kFromApplication, userTime, wasActive, 0, 0});
}

class KeyboardReturn : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;

    // X reports a modal window the user answered gone (its unmapping), and
    // the window manager has been told too: the window the keys return to
    // is asked for again, with the time of the user's answer, so that a
    // window manager's own choice of the next window as it goes is not the
    // last word. The close by the window manager (its close button, its
    // key) of the window the user used is the answer, at its time.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        xcb_connection_t* connection = xConnection();
        if (eventType != "xcb_generic_event_t" || message == nullptr || connection == nullptr) {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int type = event->response_type & ~0x80;
        if (type == XCB_CLIENT_MESSAGE) {
            noteCloseByWindowManager(connection, *reinterpret_cast<const xcb_client_message_event_t*>(event));
        } else if (type == XCB_FOCUS_OUT) {
            noteKeysGone(connection, *reinterpret_cast<const xcb_focus_out_event_t*>(event));
        } else if (type == XCB_UNMAP_NOTIFY && gone_.has_value()
                   && reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == gone_->window) {
            const GoneBox gone = *gone_;
            gone_.reset();
            QWidget* target = returnTarget(nullptr);
            if (target != nullptr && xtree::windowManagerAlive(connection)) {
                askActivation(connection, xcb_window_t(target->windowHandle()->winId()), gone.answeredAt, gone.window);
            }
        }
        return false;
    }

    // The last window of ours the user used, while it is shown.
    QWidget* lastUsed() const
    {
        QWidget* window = lastActive_.data();
        return window != nullptr && window->isVisible() ? window : nullptr;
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
            // A modal window the user activated in any way (a click on its
            // frame, the window manager's task switcher) counts as used.
            // (Its time is X's word only for the user's input in it.)
            if (isModalWindow(widget)) {
                used_ = widget;
                answeredAt_ = XCB_CURRENT_TIME;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            // The user works in the modal window: its close gives the keys
            // back to the window it came from.
            if (isModalWindow(widget->window())) {
                used_ = widget->window();
                answeredAt_ = quint32(static_cast<const QInputEvent*>(event)->timestamp());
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
        QWidget* target = returnTarget(closed);
        if (target == nullptr) {
            return;
        }
        if (used && closed->windowHandle() != nullptr && xtree::windowManagerAlive(connection)) {
            gone_ = GoneBox{xcb_window_t(closed->windowHandle()->winId()), answeredAt_};
        }
        QWindow* handle = target->windowHandle();
        const auto window = xcb_window_t(handle->winId());
        const xcb_window_t focus = xtree::keyboardWindow(connection);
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
        if (!used && xtree::anotherProgramHasKeyboard(connection, focus)) {
            return;
        }
        activate(connection, handle);
    }

    // The window the keys return to as `closed` goes: the modal window
    // under it, else the last active window; nullptr when there is none
    // shown.
    QWidget* returnTarget(const QWidget* closed) const
    {
        QWidget* target = QApplication::activeModalWidget();
        if (target == nullptr || target == closed) {
            target = lastActive_.data();
        }
        return target != nullptr && target->isVisible() && target->windowHandle() != nullptr ? target : nullptr;
    }

    // The window manager's close of the modal window the user used
    // (WM_DELETE_WINDOW, with the time of the user's click or key): the
    // user's answer. (A close from outside while the user works elsewhere
    // is none: the keys stay there.)
    void noteCloseByWindowManager(xcb_connection_t* connection, const xcb_client_message_event_t& message)
    {
        static const xcb_atom_t protocols = atomNamed(connection, QByteArrayLiteral("WM_PROTOCOLS"));
        static const xcb_atom_t deleteWindow = atomNamed(connection, QByteArrayLiteral("WM_DELETE_WINDOW"));
        if (message.format != 32 || message.type != protocols || protocols == XCB_NONE
            || message.data.data32[0] != deleteWindow) {
            return;
        }
        QWidget* used = used_.data();
        if (used != nullptr && used->windowHandle() != nullptr && used->windowHandle()->handle() != nullptr
            && xcb_window_t(used->windowHandle()->winId()) == message.window) {
            answeredAt_ = message.data.data32[1];
        }
    }

    // The modal window the user used lost the keys to another program (the
    // user went on there): its close no longer gives the keys back. Read
    // from X's own event, as it comes: Qt tells the window's deactivation
    // only a moment later, and a close meanwhile would take the keys back
    // from the program the user types in.
    void noteKeysGone(xcb_connection_t* connection, const xcb_focus_out_event_t& focusOut)
    {
        QWidget* used = used_.data();
        if (used == nullptr || used->windowHandle() == nullptr || used->windowHandle()->handle() == nullptr
            || xcb_window_t(used->windowHandle()->winId()) != focusOut.event
            || focusOut.mode != XCB_NOTIFY_MODE_NORMAL || focusOut.detail == XCB_NOTIFY_DETAIL_INFERIOR) {
            return;
        }
        if (xtree::anotherProgramHasKeyboard(connection, xtree::keyboardWindow(connection))) {
            used_ = nullptr;
        }
    }

    // A modal window the user answered, gone from the program's view, until
    // X reports it unmapped.
    struct GoneBox {
        xcb_window_t window;
        quint32 answeredAt;
    };

    QPointer<QWidget> lastActive_;
    QPointer<QWidget> used_;
    quint32 answeredAt_ = XCB_CURRENT_TIME;
    std::optional<GoneBox> gone_;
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

QWidget* lastUsedWindow()
{
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    KeyboardReturn* watch = installedWatch();
    return watch != nullptr ? watch->lastUsed() : nullptr;
}

void returnKeyboardAfterModalWindows()
{
    installedWatch();
    focusClickedWindowsWithoutManager();
}

}  // namespace qx
