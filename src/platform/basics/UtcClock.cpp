/*
 * Gives the current UTC instant, taken from the system or from a function a test installs; a
 * function-local static holds that function until reset clears it.
 */
#include "UtcClock.h"

#include <utility>

namespace qx {

namespace {

std::function<QDateTime()>& testSource()
{
    static std::function<QDateTime()> source;
    return source;
}

}  // namespace

QDateTime UtcClock::now()
{
    const auto& source = testSource();
    // Both sources pass through whole epoch seconds, which drops milliseconds and converts any
    // zone to UTC.
    const qint64 seconds = source ? source().toSecsSinceEpoch() : QDateTime::currentSecsSinceEpoch();
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

void UtcClock::setForTesting(std::function<QDateTime()> source)
{
    testSource() = std::move(source);
}

void UtcClock::reset()
{
    testSource() = nullptr;
}

}  // namespace qx
