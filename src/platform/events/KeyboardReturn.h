#pragma once
// After a dialog, a message box or a progress window closes, the window the
// command came from holds the keyboard again and takes its shortcuts, also
// when long work starts at once. When a modal window hides, the window to
// return to (the modal window under it, else the program's last active
// window) is asked for again: when X already sends it the keys, Qt is told
// so; otherwise the window manager is asked to activate it (or, with no
// window manager alive, X's focus set on it), unless the user has gone on
// in another program meanwhile and not come back to the modal window
// since. Only X needs this; elsewhere nothing is done.
//
// The pieces: the X window tree's answers (XWindowTree.h), the window
// manager's work where none runs (NoWindowManager.h), the box shown
// without the keys (BoxWithoutKeys.cpp) and the return of the keys
// (KeyboardReturn.cpp).

class QWidget;

namespace qx {

// Installs the watch on the application, once; the application object
// calls it.
void returnKeyboardAfterModalWindows();

// Whether X sends the keys to another program's window now (not ours, nor
// the window manager's own): a window the program opens by itself then
// shows without taking the keyboard. False off X.
bool keyboardWithAnotherProgram();

// The window of ours the user used last, while it is shown: the active
// window, else the one that was active before another program took the
// keys; nullptr when there is none. A box the program shows by itself
// stands on it, so that every window manager's own choice of the next
// window when the box goes falls on a window of ours.
QWidget* lastUsedWindow();

// Shows a dialog or a modal window the program opens by itself (a box
// whose exec() follows, a load's "Loading Database"): while
// another program has the keyboard, the dialog is drawn at once and blocks
// the program's other windows as a modal window does, but asks neither the
// window manager nor X for the keys; a click into it, or on a window it
// blocks, gives them to it. Otherwise nothing is done here and exec()
// shows it as usual. While it stands, Return, Space and Esc typed before
// the user can have seen it (where the window manager gives it the keys
// at once) do nothing.
void showWithoutTakingKeyboard(QWidget& dialog);

}  // namespace qx
