#pragma once
// Call-sign lookups in the station list and in a call list.
//
// A call sign matches an entry that equals it, letter case ignored; nothing
// is trimmed first (qx1ab finds QX1AB, "QX1AB " does not). An empty call
// sign matches nothing. The station list is looked up in an index built
// with the list, so a lookup costs the same on any list; a call list is
// searched row by row.

#include <QString>
#include <QStringView>

#include <QVector>

#include <cstddef>
#include <cstdint>
#include <memory>

class QAbstractItemModel;

namespace GlobalsModule {

// Index of the first entry of gcallsign equal to the call sign, looking at
// 1 .. upper bound - 1; 0 when there is none (index 0 of every station array
// reads as empty text, 0 and false).
std::int32_t FindCallsign(const QString& callsign);
std::int32_t FindCallsign(QStringView callsign);
// FindCallsign of each of count call signs: indices[k] for callsigns[k].
// Quicker than one call at a time on a long list.
void FindCallsigns(const QStringView* callsigns, std::int32_t* indices, std::size_t count);

// Builds the index FindCallsign uses, unless it already stands for the
// station list as it is (see stationListChanged): the loader builds it with
// each list it puts in place, so that no lookup waits for it.
void indexCallsigns();

// The index of a list not yet in place, built a step at a time while the
// list is still only the loader's (under its window, the events having
// their turn between steps), so that putting the list in place costs no
// more than a swap. The calls must stay as they are while it is built, and
// be gcallsign's, entry for entry, when it is installed.
class PendingCallsignIndex {
public:
    explicit PendingCallsignIndex(const QVector<QString>& calls);
    ~PendingCallsignIndex();
    PendingCallsignIndex(const PendingCallsignIndex&) = delete;
    PendingCallsignIndex& operator=(const PendingCallsignIndex&) = delete;

    // Adds the next `entries` calls; true once every call is in.
    bool addSome(qsizetype entries);
    // The index FindCallsign uses from now on. Call it once the calls are in
    // gcallsign and stationListChanged has been told; any not yet added are
    // added then, from gcallsign.
    void install();

private:
    struct Table;
    const QVector<QString>& calls_;
    qsizetype next_;
    std::unique_ptr<Table> table_;
};

// Row of a call list (column 0 of its rows: the Preferences dialog's or the
// Sked Maker's list, handed in by the window itself) holding the call sign,
// the first from the top; the list's order plays no part. 0 when there is
// none, and also 0 when it stands in row 0.
std::int32_t FindCallsignRow(const QString& callsign, const QAbstractItemModel& callList);

}  // namespace GlobalsModule
