#pragma once
// What the X window tree says about where the keys go: the window X sends
// them to, a window's line of parents (a program's window inside the
// window manager's frame), whether a window manager runs, and whether the
// keys are with another program. Only X has this tree.

#include <QByteArray>
#include <QVector>

#include <array>
#include <cstdint>

#include <xcb/xcb.h>

namespace qx::xtree {

// The window X sends the keys to now, or XCB_NONE.
xcb_window_t keyboardWindow(xcb_connection_t* connection);

// The window's parent, or XCB_NONE at the root (or when X no longer knows
// it); the root in `root`.
xcb_window_t parentOf(xcb_connection_t* connection, xcb_window_t window, xcb_window_t* root);

// Whether a window manager runs now: the check window it names on the root
// window is still there and names itself. One that was killed leaves its
// names on the root window behind, and its check window goes with it.
bool windowManagerAlive(xcb_connection_t* connection);

// Whether X sends the keys to `focus`, another program's window: one that
// is not ours, nor inside or around one of ours, nor the window manager's
// own. No window (None, the pointer's window, the root) is no program's. A
// window that bypasses the window manager is the program's that made it,
// and keeps the keys as a managed one does.
bool anotherProgramHasKeyboard(xcb_connection_t* connection, xcb_window_t focus);

// Sends the window manager the message about the window (a client message
// of the named type, to the root window, as the window manager standard
// asks), with its five numbers; nothing where X knows no such type or
// window.
void tellWindowManager(xcb_connection_t* connection, xcb_window_t window, const QByteArray& type,
                       const std::array<std::uint32_t, 5>& data);

}  // namespace qx::xtree
