#pragma once
// Long loops that run inside a handler: yielding to the event loop once per
// step, and the cancel key (Esc, or Ctrl+.) checked at every step.

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QKeyEvent;

namespace qx {

// Lets pending events run once without user input, so timers, sockets and
// painting go on while a long loop holds its handler. While a
// CancelKeyWatcher is alive, user input is let through to the watcher, which
// keeps the cancel key and swallows the rest, so nothing re-enters the loop.
void yieldToFramework();

// How often long work yields to the event loop, in milliseconds.
constexpr qint64 kYieldPeriodMs = 40;

// The yield alone, for a long loop that cannot be stopped (the text of a
// row drag, made before the drag starts), or one whose CancelKeyWatcher
// lets the cancel and quit keys in (a station list being read): called once
// per pass, it lets pending events run every kYieldPeriodMs; yieldNow gives
// them a turn at once and starts the period anew.
class YieldPacer {
public:
    YieldPacer() { sinceYield_.start(); }
    void operator()()
    {
        if (sinceYield_.elapsed() >= kYieldPeriodMs) {
            yieldNow();
        }
    }
    void yieldNow()
    {
        yieldToFramework();
        sinceYield_.restart();
    }

private:
    QElapsedTimer sinceYield_;
};

// Long work run inside a handler (a sked run, an export, a copy, a print, a
// station list's load) lives inside a LongWorkScope, from its start to the end of what it shows
// afterwards; scopes nest. stopLongWorkThen asks the long work to stop as
// the cancel key does (every CancelKeyWatcher reads as cancelled) and runs
// `then` once the outermost scope has ended: the quit, which must not leave
// a job running on without a window. With no long work it runs `then` at
// once.
class LongWorkScope {
public:
    LongWorkScope();
    ~LongWorkScope();
    LongWorkScope(const LongWorkScope&) = delete;
    LongWorkScope& operator=(const LongWorkScope&) = delete;
};
void stopLongWorkThen(std::function<void()> then);
// True while long work stopped by stopLongWorkThen ends (until `then` runs).
bool longWorkStopAsked();

// The quit command's menu item (File > Quit), or nullptr. Its key is the one
// shortcut a CancelKeyWatcher lets act: pressed while long work runs it
// chooses the item, whose quit stops the work through stopLongWorkThen and
// quits once the work has ended. The key is read from the item at each
// press, so there is no second copy of it.
void setQuitItem(QAction* quit);
QAction* quitItem();
// Chooses the quit item, as its key does, unless a quit has already asked
// the long work to stop (the key pressed again) or there is no item.
void chooseQuit();
// True when the key event presses the quit item's key; the keys as a
// shortcut reads them.
bool isQuitKey(const QKeyEvent& key);
bool isQuitKey(QKeyCombination keys);
// True for the keys that cancel long work: Esc, and Ctrl with the period
// key.
bool isCancelKey(QKeyCombination keys);

// The keys of a key event as a shortcut reads them (the keypad's modifier
// aside).
QKeySequence pressedKeys(const QKeyEvent& key);

// RAII: while alive, an application-wide event filter watches for the cancel
// key and the quit item's key (see setQuitItem) and holds all other user
// input back from the windows: keys, clicks, and the menus' other shortcuts
// and mnemonics however they are sent; a drag over a window is refused and
// a drop changes nothing. Where long work shows a modal window of its own
// (the watcher made while it stands), the two keys count also when X sends
// them to a window that window blocks, or while Qt still takes such a
// window for the one with the keys (as the modal window comes up, the
// window manager busy): Qt drops such a key before any event filter, so it
// is read from X's own event. A modal
// dialog that opens while the watcher lives (a message box shown by a
// timer, say) gets its input as usual. Typical use:
//     qx::CancelKeyWatcher cancel;
//     for (...) { qx::yieldToFramework(); if (cancel.cancelled()) break; ... }
class CancelKeyWatcher : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    CancelKeyWatcher();
    ~CancelKeyWatcher() override;
    CancelKeyWatcher(const CancelKeyWatcher&) = delete;
    CancelKeyWatcher& operator=(const CancelKeyWatcher&) = delete;

    // True once Esc or Ctrl+. has been pressed since construction, or once
    // stopLongWorkThen asked the long work to stop (the quit key among others).
    bool cancelled() const;

    // True while at least one watcher is alive.
    static bool anyActive();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool cancelled_ = false;
    QPointer<QWidget> modalAtStart_;
};

}  // namespace qx
