#pragma once
// The call signs of the station list for the call lists of the Sked Maker
// and the Preferences dialog, in the lists' order (ascending by QString's <,
// duplicates kept), given out in pieces so that a list of two million calls
// fills without holding the event loop. No widget: each nextPiece() is a
// bounded piece of work, first sorting one run of calls, then merging the
// sorted runs and giving the next calls in order.

#include <QStringList>

#include <cstddef>
#include <vector>

namespace StationList {

class CallListFeed {
public:
    // The calls in one piece of work: a run sorted or calls given out.
    static constexpr qsizetype kPiece = 20000;

    explicit CallListFeed(QStringList calls, qsizetype piece = kPiece);

    // The next calls in order (at most one piece); empty while a piece of
    // sorting was done instead, and once everything was given.
    QStringList nextPiece();
    bool done() const;

    // Every call of the station list (entry 1 on; empty entries left out).
    static QStringList callsOfStationList();

private:
    struct Run {
        qsizetype next;  // the run's first call not yet given out
        qsizetype end;
    };

    QStringList calls_;
    qsizetype piece_;
    std::vector<Run> runs_;
    std::size_t runsSorted_ = 0;
    std::vector<std::size_t> heap_;  // runs with calls left, smallest next call on top
    bool merging_ = false;
    qsizetype given_ = 0;
};

}  // namespace StationList
