#pragma once
// What the two Moon Track forms share as windows: the frame (title "Moon
// Track", close and minimise buttons, the menu bar, a fixed content area),
// the label styles their rows do not carry, the "Preferences" button and the
// disclosure triangle as keyboard stops with Return as the default button's
// key, and text drops.

#include <QString>

#include <cstddef>
#include <optional>

class QAbstractButton;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QMainWindow;
class QPushButton;
class QSize;
class QToolButton;
class QWidget;

namespace moontrack {

// A label's text colour by name.
struct TextColourRow {
    const char* name;
    int red;
    int green;
    int blue;
};

// A read-out's widest value: its label's font is fitted to it once, at
// creation, so every value it shows reads whole.
struct WidestText {
    const char* name;
    const char* text;
};

// Lays out the frame of a Moon Track form and returns its content area, of
// exactly contentSize, below the menu bar; the window cannot be resized.
QWidget* layOutMoonTrackForm(QMainWindow* window, const QSize& contentSize);

// Makes the named labels italic and gives the listed ones their colours.
void styleLabels(QWidget* window, const char* const* italic, std::size_t italicCount, const TextColourRow* colours,
                 std::size_t colourCount);
template <std::size_t I, std::size_t C>
void styleLabels(QWidget* window, const char* const (&italic)[I], const TextColourRow (&colours)[C])
{
    styleLabels(window, italic, I, colours, C);
}

// Fits each named read-out to its widest value (qx::fitCaption): the
// captions of its group share the size at which each shows whole.
void fitReadouts(QWidget* window, const WidestText* readouts, std::size_t count);
template <std::size_t N>
void fitReadouts(QWidget* window, const WidestText (&readouts)[N])
{
    fitReadouts(window, readouts, N);
}

// Return or Enter: the key of the window's default button.
bool isReturnKey(const QKeyEvent* event);

// The form's "Preferences" button and disclosure triangle as keyboard stops:
// Tab reaches them, a click leaves the focus where it is, Space presses the
// one with the focus.
void makeKeyboardButtons(QPushButton* preferences, QToolButton* triangle);

// The button Return or Enter presses: the triangle while it has the focus,
// otherwise the default "Preferences" button.
QAbstractButton* buttonForReturn(QPushButton* preferences, QToolButton* triangle);

// Accepts a drag that carries text, refuses one without. A file dragged from
// a file manager that offers its path as text is accepted, names no station
// and beeps.
void acceptTextDrag(QDragEnterEvent* event);

// The text of a drop that carries text (the drop then counts as taken).
std::optional<QString> droppedText(QDropEvent* event);

}  // namespace moontrack
