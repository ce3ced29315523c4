#pragma once
// One rule for every drag the program starts: a left press that a drag
// source takes begins a drag once the pointer has moved past the platform's
// drag distance (QApplication::startDragDistance()) from the press point.
// That press starts one drag at most, and nothing starts a drag once the
// button is up: not a timer's made-up move, not a control's own text drag.
// A taken press released before the pointer went that far is a click.
// A source may leave to the widget the press that continues a double-click
// (a triple click), which then selects as the widget's own triple click does.

#include <QBasicTimer>
#include <QObject>
#include <QPoint>

#include <QString>

#include <functional>

class QAbstractScrollArea;
class QMouseEvent;
class QWidget;

namespace qx {

// What one press has done so far, without widgets.
class PressDragRule {
public:
    explicit PressDragRule(int startDistance) : distance_(startDistance) {}

    // A taken left press at that point; a press still open is forgotten.
    void press(QPoint at);
    // The pointer moved there: true exactly once per press, on the first
    // move farther than the drag distance (Manhattan length) from the press.
    bool move(QPoint at);
    // The press ends (its release, or the drop that took its release).
    // True when it was a click: no drag began.
    bool release();

    bool pressed() const { return state_ != State::Idle; }
    QPoint pressPoint() const { return pressPoint_; }

    // A double-click at that point. Until the double-click time is over
    // (doubleClickTimeOver), the next left press nearer to it than the drag
    // distance (Manhattan length) continues it: a text area's triple click.
    void doubleClick(QPoint at);
    void doubleClickTimeOver();
    // Asked at a left press there, before press(): true when the press
    // continues the double-click. Whatever the answer, the double-click is over.
    bool continuesDoubleClick(QPoint at);

private:
    enum class State { Idle, Pressed, Dragged };
    int distance_;
    State state_ = State::Idle;
    QPoint pressPoint_;
    bool doubleClickOpen_ = false;
    QPoint doubleClickPoint_;
};

// Gives a widget's left presses to a drag source. Installed as the widget's
// event filter (for a scroll area, on its viewport). The moves of a press
// the source takes never reach the widget itself, so none of its own drags
// or selection drags can begin from them.
class DragSource : public QObject {
public:
    // What a left press is to the source.
    enum class Press {
        NotDrag,        // not the source's: the widget has it all
        DragOnly,       // the source's alone, kept from the widget
        DragAndWidget,  // the source's, and the widget has the press (it
                        // selects) and, when no drag began, the release
    };
    struct Handlers {
        std::function<Press(const QMouseEvent&)> takes;
        // Builds the drag and runs it (QDrag::exec) from the press point.
        // The window may be closed while the drag runs, and is then deleted
        // within the drag's own event loop: nothing after QDrag::exec may
        // touch the widget, its window or the source.
        std::function<void(QPoint pressPoint)> drag;
        // A DragOnly press released before a drag began (may be empty).
        std::function<void(QPoint pressPoint, const QMouseEvent& release)> click;
        // True: a left press that continues a double-click (within the
        // double-click time and the drag distance) is the widget's alone,
        // whatever `takes` would answer, so that a triple click selects.
        bool tripleClickSelects = false;
    };

    // Watches the widget's mouse events; the widget owns the source.
    static void install(QWidget* widget, Handlers handlers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    DragSource(QWidget* widget, Handlers handlers);

    Handlers handlers_;
    PressDragRule rule_;
    bool widgetHasPress_ = false;  // the widget saw the open press
    // Runs the double-click time as the text area's own triple-click timer
    // does: it is over when its timer event has been delivered.
    QBasicTimer doubleClickTime_;
};

// A window that goes from the screen while a drag is over it (closed during
// the drag, its own or another's) is left by that drag at once, so no drag
// goes on pointing at a window that is gone. Watches the whole application;
// the application object installs it.
void dragsLeaveHiddenWindows();

// What a text area offers a drag of its selection, at points of its viewport:
// whether a point falls on the selected text, that text, and placing the
// insertion point nearest a point as a click places it.
struct SelectionForDrag {
    std::function<bool(QPoint)> onSelection;
    std::function<QString()> selectedText;
    std::function<void(QPoint)> placeInsertionPoint;
};

// A text area's selection dragged out as plain text: a press on the selected
// text drags it, a click there places the insertion point as a click does,
// and every other press (a triple click's too) selects as the text area does.
void dragSelectedText(QAbstractScrollArea* area, SelectionForDrag selection);

}  // namespace qx
