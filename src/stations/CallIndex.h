#pragma once
// The call signs of the loaded station list in the call lists' order:
// ascending by QString's <, duplicates kept, empty entries (and entry 0)
// left out. One index per list put in place, made once and never changed:
// every call list shows it through a CallListModel, and a window keeps the
// index it opened with while a later load puts another in place.

#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>

namespace StationList {

class CallIndex {
public:
    explicit CallIndex(QVector<QString> sortedCalls) : calls_(std::move(sortedCalls)) {}

    int size() const { return int(calls_.size()); }
    // The call at the row; empty for a row that is not there.
    QString at(int row) const { return row >= 0 && row < calls_.size() ? calls_.at(row) : QString(); }

    // The index of the station list in place (GlobalsModule::gcallsign):
    // the one its load made, else made now from the entries as they are.
    static std::shared_ptr<const CallIndex> current();
    // Puts the index a load made in place, for the list it has just put in
    // place.
    static void install(std::shared_ptr<const CallIndex> index);

private:
    QVector<QString> calls_;
};

// An index made a step at a time, as the loader makes its other work: the
// calls taken, then runs of them sorted, then the runs merged.
class PendingCallIndex {
public:
    // The calls in one step.
    static constexpr qsizetype kStep = 65536;

    // The calls of `callsigns` from entry 1 on (empty entries left out).
    explicit PendingCallIndex(const QVector<QString>& callsigns);

    // One step; true once the index is whole.
    bool step();
    // The whole index (step() must have said so).
    std::shared_ptr<const CallIndex> take();

private:
    const QVector<QString>& source_;
    qsizetype taken_ = 1;    // the next source entry to take
    qsizetype sorted_ = 0;   // calls sorted in runs of kStep
    qsizetype width_ = kStep;  // the sorted runs' width while merging
    qsizetype merged_ = 0;   // where the next merge of this width starts
    QVector<QString> calls_;
};

// Every call of the station list in place, in the index's order, made at
// once (a test's list, a list changed by hand).
std::shared_ptr<const CallIndex> makeCallIndex(const QVector<QString>& callsigns);

}  // namespace StationList
