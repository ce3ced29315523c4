#pragma once
// The window manager's part where none runs: the keys given to a window
// the program raises, and to a window of ours the user clicks on. Only X
// needs this.

#include <xcb/xcb.h>

class QWindow;

namespace qx {

// Gives the window the keys. Qt asks the window manager for it
// (_NET_ACTIVE_WINDOW) whenever the root window says one supports that,
// also after the manager was killed and left its names behind: then
// nobody answers and the keys stay nowhere. Where no window manager runs,
// the window is raised and X's focus set on it here, as Qt itself does
// where no window manager ever ran.
void activate(xcb_connection_t* connection, QWindow* window);

// Installs, once, the watch that gives the keys to a window of ours the
// user clicks on while no window manager runs (to the modal window in
// front, when one blocks it), as a window manager would.
void focusClickedWindowsWithoutManager();

}  // namespace qx
