#pragma once
// After a dialog, a message box or a progress window closes, the window the
// command came from holds the keyboard again and takes its shortcuts, also
// when long work starts at once.
//
// Under X the window manager moves the keyboard from the closed window to
// another one on its own time, and Qt learns of it by a focus event. Two
// things go wrong in between: a focus event that comes while another modal
// window stands (the progress window a load shows right after its folder
// was chosen) is passed on to that window and is lost when it closes, so
// X sends the keys to the window while Qt holds no window active and no
// shortcut fires; and two windows closed at once (a question box and its
// save dialog) can leave the window manager with no window focused at all.
// So when a modal window hides, the window to return to (the modal window
// under it, else the last active window of the program) is asked for
// again: when X already sends it the keys, Qt is told so; otherwise the
// window manager is asked to activate it, unless the user has gone on in
// another program meanwhile: its keys stay with it.
//
// Only X needs this; elsewhere nothing is done.

namespace qx {

// Installs the watch on the application, once; the application object
// calls it.
void returnKeyboardAfterModalWindows();

}  // namespace qx
