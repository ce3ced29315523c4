#pragma once
// Which of the events Qt sends screen readers reach them. Qt tells a
// reader of every change to every widget, shown or not, and of a field's
// selection as the field loses the focus. A reader takes each event in
// turn, asking the program about its object before the next: a window
// built and filled before it shows sends a couple of hundred events of
// controls no one can see yet, and the first key in the window waits for
// them all; leaving a field by Tab says "Text unselected." before the next
// control. A reader reads a control whole as it shows or takes the focus,
// so none of those events tells it anything.
//
// Kept back: the name, description, value, states and text of a control
// that is not showing (its window hidden, or on a page not shown), and the
// caret and selection of a widget that does not have the keyboard focus.
// Everything else goes on as Qt sends it: the showing and hiding of
// widgets, focus, a window's states (its activation) shown or not, list and
// table events, and each event of the control with the focus.

class QAccessibleEvent;

namespace qx {

// Whether a screen reader is told of the event.
bool readerNeedsEvent(const QAccessibleEvent& event);

// Sends the events readerNeedsEvent keeps to the screen reader, by Qt's
// own platform route.
void tellReader(QAccessibleEvent* event);

// Makes QAccessible send every event through tellReader; the program does
// so as it starts, beside installAccessibleInterfaces. (A test reading the
// events itself installs a handler of its own in its place.)
void installReaderEvents();

}  // namespace qx
