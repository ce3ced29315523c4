#pragma once
// Closing a window of ours without losing a quit key X sent it.
//
// Under X a key goes to the window that has X's focus until that window
// has left the screen, and Qt drops a key for a window it no longer has;
// a close ends the window's X window at once. So the quit item's key
// pressed in a window's last moments (right after the cancel key, say, as
// the work under it ends) would be lost with the window, though X sent it
// while the window stood. closeKeepingQuitKey takes the window off the
// screen first (X sends it no key from then on), has X send the program a
// mark behind the events sent so far, and closes the window; until the
// mark has come through, a quit key X sent the closed window chooses Quit
// (qx::chooseQuit), as the window's own keys would have. Its other keys
// are dropped as before, and nothing waits for the mark: the program goes
// on at once, every other window's input as usual. Without X (another
// platform), or without a window on the screen: a plain close.

class QWidget;

namespace qx {

void closeKeepingQuitKey(QWidget& window);

}  // namespace qx
