#pragma once
// Long loops that run inside a handler: yielding to the event loop once per
// step, and the cancel key (Esc, or Ctrl+.) checked at every step.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace qx {

// Lets pending events run once without user input, so timers, sockets and
// painting go on while a long loop holds its handler. While a
// CancelKeyWatcher is alive, user input is let through to the watcher, which
// keeps the cancel key and swallows the rest, so nothing re-enters the loop.
void yieldToFramework();

// RAII: while alive, an application-wide event filter watches for the cancel
// key and holds all other user input back from the windows. A modal dialog
// that opens while the watcher lives (a message box shown by a timer, say)
// gets its input as usual. Typical use:
//     qx::CancelKeyWatcher cancel;
//     for (...) { qx::yieldToFramework(); if (cancel.cancelled()) break; ... }
class CancelKeyWatcher : public QObject {
    Q_OBJECT
public:
    CancelKeyWatcher();
    ~CancelKeyWatcher() override;
    CancelKeyWatcher(const CancelKeyWatcher&) = delete;
    CancelKeyWatcher& operator=(const CancelKeyWatcher&) = delete;

    // True once Esc or Ctrl+. has been pressed since construction.
    bool cancelled() const;

    // True while at least one watcher is alive.
    static bool anyActive();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool cancelled_ = false;
    QPointer<QWidget> modalAtStart_;
};

}  // namespace qx
