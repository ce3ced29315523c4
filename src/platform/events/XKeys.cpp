#include "XKeys.h"

#include <QGuiApplication>

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>

#include <xcb/xcb.h>
#include <xcb/xinput.h>
// (The keyboard extension's header names a field `explicit`, a word of C++.)
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

#include "KeyMeaning.h"

namespace qx {

namespace {

const xcb_key_press_event_t* keyPressOf(const QByteArray& eventType, void* message)
{
    if (message == nullptr || eventType != "xcb_generic_event_t") {
        return nullptr;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS) {
        return nullptr;
    }
    return reinterpret_cast<const xcb_key_press_event_t*>(event);
}

// The keyboard's map as X's keyboard extension describes it, read once and
// again after X says it changed (a new keyboard, or a layout, a key or a
// modifier changed in the map: setxkbmap, a second keyboard plugged in):
// X sends those notices to the program before any key press made under
// the new map.
class XKeymap : public QObject, public QAbstractNativeEventFilter {
public:
    explicit XKeymap(xcb_connection_t* connection) : QObject(qApp), connection_(connection)
    {
        if (xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                        XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent_,
                                        nullptr)
            == 0) {
            return;
        }
        device_ = xkb_x11_get_core_keyboard_device_id(connection);
        context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        constexpr quint16 kChanges = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
        // Added to what Qt asks of the same connection, which stays asked.
        xcb_xkb_select_events(connection, XCB_XKB_ID_USE_CORE_KBD, kChanges, 0, kChanges, 0, 0, nullptr);
        xcb_flush(connection);
        qApp->installNativeEventFilter(this);
    }
    ~XKeymap() override
    {
        xkb_keymap_unref(keymap_);
        xkb_context_unref(context_);
    }

    // The map now, read when none is held; nullptr where X gives none.
    xkb_keymap* keymap()
    {
        if (keymap_ == nullptr && context_ != nullptr && device_ >= 0) {
            keymap_ = xkb_x11_keymap_new_from_device(context_, connection_, device_, XKB_KEYMAP_COMPILE_NO_FLAGS);
        }
        return keymap_;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override
    {
        if (message == nullptr || eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != firstEvent_) {
            return false;
        }
        // Every event of the extension starts as this one does.
        const auto* notice = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t*>(event);
        if ((notice->xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || notice->xkbType == XCB_XKB_MAP_NOTIFY)
            && notice->deviceID == device_) {
            if (notice->xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY) {
                device_ = xkb_x11_get_core_keyboard_device_id(connection_);
            }
            xkb_keymap_unref(keymap_);
            keymap_ = nullptr;
        }
        return false;
    }

private:
    xcb_connection_t* connection_;
    quint8 firstEvent_ = 0;
    qint32 device_ = -1;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
};

// The map of the connection's keyboard, kept while the application lives.
xkb_keymap* keymapOf(xcb_connection_t* connection)
{
    static QPointer<XKeymap> held;
    if (held.isNull()) {
        held = new XKeymap(connection);
    }
    return held->keymap();
}

}  // namespace

namespace {

// The X atom of the name; made when X has none yet unless `onlyIfThere`.
xcb_atom_t internAtom(xcb_connection_t* connection, const QByteArray& name, bool onlyIfThere)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, onlyIfThere ? 1 : 0, quint16(name.size()), name.constData()), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_NONE);
    std::free(reply);
    return atom;
}

}  // namespace

xcb_atom_t atomNamed(xcb_connection_t* connection, const QByteArray& name)
{
    return internAtom(connection, name, true);
}

xcb_atom_t newAtomNamed(xcb_connection_t* connection, const QByteArray& name)
{
    return internAtom(connection, name, false);
}

xcb_connection_t* xConnection()
{
    if (qApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

namespace {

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


}  // namespace

// The window a mouse button was pressed on, for an X event that
// is such a press; nullopt for any other event. Qt takes the mouse from
// the X Input extension (version 2) where the server has it: its press
// comes as a generic event of the extension; else as X's own ButtonPress.
std::optional<xcb_window_t> buttonPressWindow(const QByteArray& eventType, void* message)
{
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
    const auto* press = static_cast<const xcb_input_button_press_event_t*>(message);
    if (input == 0 || press->extension != input || press->event_type != XCB_INPUT_BUTTON_PRESS) {
        return std::nullopt;
    }
    return press->event;
}

std::optional<xcb_window_t> xKeyPressWindow(const QByteArray& eventType, void* message)
{
    const xcb_key_press_event_t* press = keyPressOf(eventType, message);
    return press != nullptr ? std::optional<xcb_window_t>(press->event) : std::nullopt;
}

bool isKeyForBlockedWindow(const QWidget& modal, const QByteArray& eventType, void* message)
{
    const std::optional<xcb_window_t> to = xKeyPressWindow(eventType, message);
    if (!to.has_value() || modal.windowHandle() == nullptr) {
        return false;
    }
    for (QWindow* own : QGuiApplication::allWindows()) {
        if (own->handle() != nullptr && xcb_window_t(own->winId()) == *to) {
            return own != modal.windowHandle() && QGuiApplicationPrivate::instance()->isWindowBlocked(own);
        }
    }
    return false;
}

std::optional<QKeyCombination> xKeyPress(const QByteArray& eventType, void* message)
{
    const xcb_key_press_event_t* press = keyPressOf(eventType, message);
    xcb_connection_t* connection = xConnection();
    if (press == nullptr || connection == nullptr) {
        return std::nullopt;
    }
    return keyOfPress(keymapOf(connection), press->detail, press->state);
}

}  // namespace qx
