#include "QuitKeyPastClose.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <optional>

#include "EventLoopHelpers.h"
#include "Guard.h"
#include "XKeys.h"

namespace qx {

namespace {

// Watches the events X sent a closed window until the mark behind them has
// come; deletes itself then.
class KeysOfClosedWindow : public QObject, public QAbstractNativeEventFilter {
public:
    KeysOfClosedWindow(xcb_window_t window, xcb_atom_t mark)
        : QObject(QCoreApplication::instance()), window_(window), mark_(mark)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~KeysOfClosedWindow() override
    {
        // Left until the program's end when no mark came: the application
        // object is going then.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            application->removeNativeEventFilter(this);
        }
    }
    KeysOfClosedWindow(const KeysOfClosedWindow&) = delete;
    KeysOfClosedWindow& operator=(const KeysOfClosedWindow&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override
    {
        if (done_ || message == nullptr || eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int type = event->response_type & ~0x80;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (client->window != window_ || client->type != mark_) {
                return false;
            }
            done_ = true;
            deleteLater();
            return true;
        }
        if (type != XCB_KEY_PRESS || reinterpret_cast<const xcb_key_press_event_t*>(event)->event != window_) {
            return false;
        }
        const std::optional<QKeyCombination> keys = xKeyPress(eventType, message);
        if (!keys.has_value() || !isQuitKey(*keys)) {
            return false;
        }
        guarded([] { chooseQuit(); });
        return true;
    }

private:
    xcb_window_t window_;
    xcb_atom_t mark_;
    bool done_ = false;
};

}  // namespace

void closeKeepingQuitKey(QWidget& window)
{
    xcb_connection_t* connection = xConnection();
    const QWindow* handle = window.windowHandle();
    if (connection == nullptr || handle == nullptr || handle->handle() == nullptr || !window.isVisible()) {
        window.close();
        return;
    }
    const xcb_atom_t mark = newAtomNamed(connection, QByteArrayLiteral("_QX_CLOSED_WINDOW_MARK"));
    if (mark == XCB_NONE) {
        window.close();
        return;
    }
    const auto xWindow = xcb_window_t(window.winId());
    new KeysOfClosedWindow(xWindow, mark);
    // Unmapped here: the keys X sends the window from now on go elsewhere,
    // and the mark, asked for after the unmap, comes behind every key it sent.
    window.hide();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xWindow;
    event.type = mark;
    // No event mask: X sends it to the program that made the window, this one.
    xcb_send_event(connection, 0, xWindow, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
    window.close();
}

}  // namespace qx
