#pragma once
// When a tracking window sends a tracking line. Shared by both Moon Track
// forms and the Noise Source Track window; no widget, no clock, no socket:
// the window hands in the instant, the interval, its gates and the sockets'
// connection flags, and sends as many lines as tick() answers, all with the
// texts it shows in that tick.
//
// One tick:
//   1. Gates (the Moon Track forms only; Noise Source Track passes none):
//      "track only during TX" while the status the previous tick left reads
//      "RX", or the Noise Source Track window being open. A gated tick sends
//      nothing and leaves the connection flags and the owed immediate line
//      as they are; it still counts as the previous tick for step 5.
//   2. Connection: a set flag of socket 1, then of socket 2, is cleared and
//      makes an immediate line owed. A missing socket (nullptr) has no client.
//   3. Immediate line: owed and the interval is not 0 -> one line, no longer
//      owed. With interval 0 it stays owed until an interval is chosen.
//   4. Scheduled line: the interval is one of 5, 15, 30, 60, 120, 300 and
//      the tick's UTC second count is divisible by it (second 0, 15, 30, 45
//      for 15; second 0 of minutes 0, 5, 10 ... for 300). Every tick in such
//      a second sends, so a second with two ticks gives two identical lines.
//      Any other interval: immediate lines only.
//   5. Late line: one more line when a due second lies after the previous
//      tick's second and before this tick's (a timer that slept over it, a
//      clock jump). A jump over many due seconds still owes one line; a
//      clock step back owes nothing.
//
// UTC second counts are seconds since 1970-01-01 00:00:00 UTC, so every due
// second of the table falls on the minute and second the table names.

#include <cstdint>
#include <optional>

namespace moontrack {

// The tracking intervals with a schedule, in seconds.
inline constexpr std::int32_t kScheduledIntervals[] = {5, 15, 30, 60, 120, 300};

// True for an interval of the table above.
bool hasSchedule(std::int32_t intervalSeconds);

// True when a line is due in this UTC second under this interval.
bool isDueSecond(std::int64_t utcSecond, std::int32_t intervalSeconds);

class TrackingSchedule {
public:
    // What one tick sends: each true flag is one line, in this order.
    struct Lines {
        bool immediate = false;  // owed since opening or a client's connection
        bool late = false;       // a due second that no open tick saw
        bool scheduled = false;  // this second is due
        int count() const { return int(immediate) + int(late) + int(scheduled); }
    };

    // The window has opened, or something else makes a line owed at once
    // (the Noise Source Track window's change of source).
    void oweImmediateLine() { justopened_ = true; }

    // One tick at UTC second count utcSecond. gated: a gate of step 1 holds.
    // sock1Flag, sock2Flag: the sockets' "client connected" flags, cleared
    // here when the tick passes the gates; nullptr for a missing socket.
    Lines tick(std::int64_t utcSecond, std::int32_t intervalSeconds, bool gated, bool* sock1Flag,
               bool* sock2Flag);

private:
    bool justopened_ = false;
    std::optional<std::int64_t> previousSecond_;
};

}  // namespace moontrack
