/*
 * Gives a list of calls back in sorted order, a bounded piece of work at a time. The constructor
 * cuts the calls into runs of `piece_` entries. Each of the first nextPiece() calls sorts one run
 * in place and returns nothing. Once every run is sorted, later calls merge the runs through a
 * heap of run numbers and give at most `piece_` calls each. done() turns true only after merging
 * has begun and the heap has emptied.
 */
#include "CallListFeed.h"

#include <algorithm>

#include "GlobalsModule.h"

namespace StationList {

// A piece below 1 is taken as 1, so the run loop always moves on. For example, 45000 calls with
// piece 20000 give the runs [0,20000), [20000,40000) and [40000,45000).
CallListFeed::CallListFeed(QStringList calls, qsizetype piece)
    : calls_(std::move(calls)), piece_(std::max<qsizetype>(piece, 1))
{
    for (qsizetype start = 0; start < calls_.size(); start += piece_) {
        runs_.push_back(Run{start, std::min(start + piece_, calls_.size())});
    }
}

QStringList CallListFeed::nextPiece()
{
    if (runsSorted_ < runs_.size()) {
        const Run& run = runs_[runsSorted_++];
        std::sort(calls_.begin() + run.next, calls_.begin() + run.end);
        return {};
    }
    // The heap orders runs by their next call; ties go to the earlier run,
    // so equal calls keep their order (as a stable sort would).
    auto later = [this](std::size_t a, std::size_t b) {
        const QString& x = calls_.at(runs_[a].next);
        const QString& y = calls_.at(runs_[b].next);
        return y < x || (!(x < y) && b < a);
    };
    if (!merging_) {
        merging_ = true;
        for (std::size_t r = 0; r < runs_.size(); ++r) {
            heap_.push_back(r);
        }
        std::make_heap(heap_.begin(), heap_.end(), later);
    }
    QStringList out;
    // Reserves no more than the calls still to give, since given_ counts every call handed out.
    out.reserve(std::min(piece_, calls_.size() - given_));
    while (!heap_.empty() && out.size() < piece_) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        Run& run = runs_[heap_.back()];
        out.append(calls_.at(run.next++));
        if (run.next == run.end) {
            heap_.pop_back();
        } else {
            std::push_heap(heap_.begin(), heap_.end(), later);
        }
    }
    given_ += out.size();
    if (given_ == calls_.size()) {
        // By now every run has reached its end and left the heap, so no index reads calls_ again.
        calls_.clear();  // everything is in the lists now
    }
    return out;
}

bool CallListFeed::done() const
{
    return merging_ && heap_.empty();
}

QStringList CallListFeed::callsOfStationList()
{
    namespace G = GlobalsModule;
    QStringList calls;
    calls.reserve(G::gcallsign.size());
    for (qsizetype i = 1; i < G::gcallsign.size(); ++i) {
        if (!G::gcallsign[i].isEmpty()) {
            calls.append(G::gcallsign[i]);
        }
    }
    return calls;
}

}  // namespace StationList
