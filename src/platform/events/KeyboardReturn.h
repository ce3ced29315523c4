#pragma once
// After a dialog, a message box or a progress window closes, the window the
// command came from holds the keyboard again and takes its shortcuts, also
// when long work starts at once. When a modal window hides, the window to
// return to (the modal window under it, else the program's last active
// window) is asked for again: when X already sends it the keys, Qt is told
// so; otherwise the window manager is asked to activate it, unless the user
// has gone on in another program meanwhile. A modal window shown without
// activating (Qt::WA_ShowWithoutActivating) asks for no activation until
// the keys come back to the program. Only X needs this; elsewhere nothing
// is done.

namespace qx {

// Installs the watch on the application, once; the application object
// calls it.
void returnKeyboardAfterModalWindows();

// Whether X sends the keys to another program's window now (not ours, nor
// the window manager's own): a window the program opens by itself then
// shows without taking the keyboard. False off X.
bool keyboardWithAnotherProgram();

}  // namespace qx
