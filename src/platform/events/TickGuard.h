#pragma once
// The guard that keeps one tick of a window from starting inside another.
//
// A tick that opens a message box (a failing AZEL.DAT write) runs the event
// loop inside itself, and the window's timer fires again there. Such a tick
// returns at once; the flag clears however the running tick ends, also when
// it closed the window and the window (and the guard in it) is gone.
//
//     void Window::CalcTimer_Action() { tickGuard_.run([this] { tick(); }); }

#include <memory>
#include <utility>

namespace qx {

class TickGuard {
public:
    // Runs `tick` unless a tick of this guard is running already.
    template <class Tick>
    void run(Tick&& tick)
    {
        if (*running_) {
            return;
        }
        const std::shared_ptr<bool> running = running_;  // outlives a guard the tick deletes
        *running = true;
        const Clear clear{running};
        std::forward<Tick>(tick)();
    }

private:
    struct Clear {
        const std::shared_ptr<bool>& running;
        ~Clear() { *running = false; }
    };

    std::shared_ptr<bool> running_ = std::make_shared<bool>(false);
};

}  // namespace qx
