#pragma once
// Call-sign lookups in the station list and in a call list.
//
// A call sign matches an entry that equals it, letter case ignored; nothing
// is trimmed first (qx1ab finds QX1AB, "QX1AB " does not). An empty call
// sign matches nothing. Both are plain linear searches that run to the end
// without yielding: a lookup takes microseconds.

#include <QString>

#include <cstdint>

class QAbstractItemModel;

namespace GlobalsModule {

// Index of the first entry of gcallsign equal to the call sign, looking at
// 1 .. upper bound - 1; 0 when there is none (index 0 of every station array
// reads as empty text, 0 and false).
std::int32_t FindCallsign(const QString& callsign);

// Row of a call list (column 0 of its rows: the Preferences dialog's or the
// Sked Maker's list, handed in by the window itself) holding the call sign,
// the first from the top; the list's order plays no part. 0 when there is
// none, and also 0 when it stands in row 0.
std::int32_t FindCallsignRow(const QString& callsign, const QAbstractItemModel& callList);

}  // namespace GlobalsModule
