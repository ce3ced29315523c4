/*
 * Builds and caches a sorted index of the station list's non-empty call signs. current rebuilds
 * the shared index when the list's version or entry count differs from what it was made for, and
 * install puts in one built elsewhere. PendingCallIndex builds in bounded steps: it copies the
 * entries, sorts chunks of kStep, then merges neighbouring runs, doubling the run width on each
 * pass, so the work can be spread over many calls to step.
 */
#include "CallIndex.h"

#include <algorithm>

#include "GlobalsModule.h"

namespace StationList {

namespace {

struct Installed {
    std::shared_ptr<const CallIndex> index;
    std::uint64_t version = 0;  // GlobalsModule::stationListVersion() it was made for
    qsizetype entries = 0;      // the entries of the list it was made for
};

Installed& installed()
{
    static Installed shared;
    return shared;
}

}  // namespace

std::shared_ptr<const CallIndex> CallIndex::current()
{
    Installed& in = installed();
    const std::uint64_t version = GlobalsModule::stationListVersion();
    // The entry count is compared as well as the version, so a list whose size changed under the
    // same version is still indexed again.
    if (!in.index || in.version != version || in.entries != GlobalsModule::gcallsign.size()) {
        in.index = makeCallIndex(GlobalsModule::gcallsign);
        in.version = version;
        in.entries = GlobalsModule::gcallsign.size();
    }
    return in.index;
}

void CallIndex::install(std::shared_ptr<const CallIndex> index)
{
    Installed& in = installed();
    in.index = std::move(index);
    in.version = GlobalsModule::stationListVersion();
    in.entries = GlobalsModule::gcallsign.size();
}

PendingCallIndex::PendingCallIndex(const QVector<QString>& callsigns) : source_(callsigns)
{
    calls_.reserve(std::max<qsizetype>(callsigns.size() - 1, 0));
}

bool PendingCallIndex::step()
{
    if (taken_ < source_.size()) {
        const qsizetype end = std::min(taken_ + kStep, source_.size());
        for (; taken_ < end; ++taken_) {
            // Empty entries are left out of the index.
            if (!source_.at(taken_).isEmpty()) {
                calls_.append(source_.at(taken_));
            }
        }
        return false;
    }
    const qsizetype count = calls_.size();
    if (sorted_ < count) {
        const qsizetype end = std::min(sorted_ + kStep, count);
        // Each chunk is sorted on its own, leaving sorted runs for the merge passes to join.
        std::sort(calls_.begin() + sorted_, calls_.begin() + end);
        sorted_ = end;
        return false;
    }
    // Once one run spans every call, the sort is finished.
    if (width_ >= count) {
        return true;
    }
    // Two neighbouring runs of the width merged into one.
    const qsizetype middle = std::min(merged_ + width_, count);
    const qsizetype end = std::min(merged_ + 2 * width_, count);
    std::inplace_merge(calls_.begin() + merged_, calls_.begin() + middle, calls_.begin() + end);
    merged_ = end;
    // A pass ends at the list's end, and the next one merges runs twice as wide. With 10 calls and
    // width 4: [0,8) is merged, then [8,10) alone, then width 8 merges [0,10), and width 16 ends
    // the sort.
    if (merged_ >= count) {
        merged_ = 0;
        width_ *= 2;
    }
    return width_ >= count;
}

std::shared_ptr<const CallIndex> PendingCallIndex::take()
{
    // The calls are moved out, so the index is given once, in whatever order step has reached.
    return std::make_shared<const CallIndex>(std::move(calls_));
}

std::shared_ptr<const CallIndex> makeCallIndex(const QVector<QString>& callsigns)
{
    PendingCallIndex pending(callsigns);
    // Runs every step in one go, for a caller that has no need to spread the work out.
    while (!pending.step()) {
    }
    return pending.take();
}

}  // namespace StationList
