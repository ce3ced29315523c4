#include "XKeys.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace qx {

namespace {

// The X key symbols of the letters and digits (the Latin-1 codes).
constexpr quint32 kKeysymA = 'a';
constexpr quint32 kKeysymZ = 'z';
constexpr quint32 kKeysym0 = '0';
constexpr quint32 kKeysym9 = '9';
constexpr quint32 kKeysymPeriod = '.';
constexpr quint32 kKeysymEscape = 0xff1b;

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

// The key's first symbol (unshifted) in the server's keyboard mapping.
quint32 keysymOf(xcb_connection_t* connection, xcb_keycode_t keycode)
{
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, keycode, 1), nullptr);
    quint32 keysym = 0;
    if (reply != nullptr && xcb_get_keyboard_mapping_keysyms_length(reply) > 0) {
        keysym = xcb_get_keyboard_mapping_keysyms(reply)[0];
    }
    std::free(reply);
    return keysym;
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

std::optional<QKeyCombination> xKeyPress(const QByteArray& eventType, void* message)
{
    const xcb_key_press_event_t* press = keyPressOf(eventType, message);
    xcb_connection_t* connection = xConnection();
    if (press == nullptr || connection == nullptr) {
        return std::nullopt;
    }
    const quint32 keysym = keysymOf(connection, press->detail);
    Qt::Key key = Qt::Key_unknown;
    if (keysym >= kKeysymA && keysym <= kKeysymZ) {
        key = Qt::Key(Qt::Key_A + int(keysym - kKeysymA));
    } else if (keysym >= kKeysym0 && keysym <= kKeysym9) {
        key = Qt::Key(Qt::Key_0 + int(keysym - kKeysym0));
    } else if (keysym == kKeysymPeriod) {
        key = Qt::Key_Period;
    } else if (keysym == kKeysymEscape) {
        key = Qt::Key_Escape;
    } else {
        return std::nullopt;
    }
    Qt::KeyboardModifiers held;
    held.setFlag(Qt::ShiftModifier, (press->state & XCB_MOD_MASK_SHIFT) != 0);
    held.setFlag(Qt::ControlModifier, (press->state & XCB_MOD_MASK_CONTROL) != 0);
    held.setFlag(Qt::AltModifier, (press->state & XCB_MOD_MASK_1) != 0);
    held.setFlag(Qt::MetaModifier, (press->state & XCB_MOD_MASK_4) != 0);
    return QKeyCombination(held, key);
}

}  // namespace qx
