#pragma once
// The start-up check that the system is new enough to run the program. The
// program asks the system for its version; a failed query or a version below
// kMinimumVersion means "too old". On Linux every system qualifies.

#include <optional>

namespace qx::OSVersionGate {

// The lowest system version the program runs on, in the system's version
// number form (0x0A00: version 10.0).
inline constexpr int kMinimumVersion = 0x0A00;

// The rule itself: a version that could not be obtained is too old.
constexpr bool isNewEnough(std::optional<int> systemVersion)
{
    return systemVersion.has_value() && *systemVersion >= kMinimumVersion;
}

// The system's version: on Linux, kMinimumVersion; a test's version while
// one is set.
std::optional<int> systemVersion();

// isNewEnough(systemVersion()).
bool isNewEnough();

// Makes systemVersion() answer version (std::nullopt: the query fails) until
// resetForTesting().
void setVersionForTesting(std::optional<int> version);
void resetForTesting();

}  // namespace qx::OSVersionGate
