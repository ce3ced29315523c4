#pragma once
// The program's one clock. Every "now" of the program comes from here, so
// tests can set the instant.

#include <QDateTime>

#include <functional>

namespace qx {

class UtcClock {
public:
    // The current instant in UTC, whole seconds (milliseconds dropped).
    static QDateTime now();

    // Makes now() answer from source (converted to UTC, whole seconds) until
    // reset(). For tests.
    static void setForTesting(std::function<QDateTime()> source);
    static void reset();
};

}  // namespace qx
