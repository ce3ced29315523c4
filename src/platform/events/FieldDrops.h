#pragma once
// Text dropped on one of a window's text fields goes to the window, as a
// drop on the window itself does: a call sign dragged from the Call Finder
// onto a field chooses that station instead of being typed into the field.
// Typing and pasting into the fields stay as they are; drags that carry no
// text are left to the field.
//
//     setAcceptDrops(true);
//     qx::sendFieldDropsToWindow(this);  // once the controls exist

class QWidget;

namespace qx {

// Routes the text drags over every line edit of window (those that exist
// now) to window's own drag and drop handlers.
void sendFieldDropsToWindow(QWidget* window);

}  // namespace qx
