#include "OSVersionGate.h"

namespace qx::OSVersionGate {

namespace {

struct TestVersion {
    bool set = false;
    std::optional<int> version;
};

TestVersion& testVersion()
{
    static TestVersion v;
    return v;
}

}  // namespace

std::optional<int> systemVersion()
{
    const TestVersion& t = testVersion();
    if (t.set) {
        return t.version;
    }
    // Every Linux system the program builds on is new enough.
    return kMinimumVersion;
}

bool isNewEnough()
{
    return isNewEnough(systemVersion());
}

void setVersionForTesting(std::optional<int> version)
{
    testVersion() = {true, version};
}

void resetForTesting()
{
    testVersion() = TestVersion();
}

}  // namespace qx::OSVersionGate
