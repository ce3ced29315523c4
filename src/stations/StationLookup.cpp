#include "StationLookup.h"

#include <QAbstractItemModel>

#include "GlobalsModule.h"

namespace GlobalsModule {

namespace {

bool matches(const QString& entry, const QString& callsign)
{
    return entry.compare(callsign, Qt::CaseInsensitive) == 0;
}

}  // namespace

std::int32_t FindCallsign(const QString& callsign)
{
    if (callsign.isEmpty()) {
        return 0;
    }
    const QVector<QString>& calls = gcallsign;
    const qsizetype upperBound = calls.size() - 1;
    for (qsizetype i = 1; i < upperBound; ++i) {
        if (matches(calls[i], callsign)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return 0;
}

std::int32_t FindCallsignRow(const QString& callsign, const QAbstractItemModel& callList)
{
    if (callsign.isEmpty()) {
        return 0;
    }
    const int rows = callList.rowCount();
    for (int r = 0; r < rows; ++r) {
        if (matches(callList.data(callList.index(r, 0)).toString(), callsign)) {
            return r;
        }
    }
    return 0;
}

}  // namespace GlobalsModule
