#pragma once
// What X itself says about the keyboard, for the few places where Qt's view
// comes too late: the connection to the X server, and the key of a key
// press read from X's own event, before Qt drops a key that goes to a
// window a modal window blocks. Only X needs this; elsewhere there is no
// connection and no X event.

#include <QByteArray>
#include <QKeyCombination>

#include <cstdint>
#include <optional>

class QWidget;
struct xcb_connection_t;
using xcb_atom_t = std::uint32_t;  // as <xcb/xproto.h> declares it

namespace qx {

// The connection to the X server the windows are on, or nullptr (another
// platform: the offscreen one answers the X11 interface without one).
xcb_connection_t* xConnection();

// The X atom of the name, 0 (XCB_NONE) when X has none yet.
xcb_atom_t atomNamed(xcb_connection_t* connection, const QByteArray& name);
// The X atom of the name, made when X has none yet; 0 when X gave none.
xcb_atom_t newAtomNamed(xcb_connection_t* connection, const QByteArray& name);

// The keys of an X key press as Qt would read them in the window it goes
// to (KeyMeaning.h), by the keyboard's map X has now, for a native event
// of an X connection; nullopt for any other event or key.
std::optional<QKeyCombination> xKeyPress(const QByteArray& eventType, void* message);

// The window X sends a key press to (the window with the keys, by X's
// word, whatever Qt has taken in of it yet), for a native event of an X
// connection that is one; nullopt for any other event.
std::optional<std::uint32_t> xKeyPressWindow(const QByteArray& eventType, void* message);

// Whether X sends the key press to a window of ours that the modal window
// blocks (Qt drops such a key), decided by the event's own window,
// whatever Qt's focus window says meanwhile; false for any other event.
bool isKeyForBlockedWindow(const QWidget& modal, const QByteArray& eventType, void* message);

// The window a mouse button was pressed on, for a native event of an X
// connection that is such a press (X's own, or the X Input extension's
// that Qt reads the mouse from); nullopt for any other event.
std::optional<std::uint32_t> buttonPressWindow(const QByteArray& eventType, void* message);

}  // namespace qx
