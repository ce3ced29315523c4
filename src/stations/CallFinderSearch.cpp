#include "CallFinderSearch.h"

#include <QDate>
#include <QTime>

#include <algorithm>

#include "StationLookup.h"
#include "GlobalsModule.h"
#include "ObjectPosition.h"

namespace CallFinderSearch {

namespace {

// The Moon check always uses the 2 m band, whatever band is set.
constexpr std::int32_t kMoonCheckBandMHz = 144;

}  // namespace

bool CheckForCall(const QString& partial, const QString& candidate)
{
    if (partial.isEmpty()) {
        return false;
    }
    QString rest = candidate;
    for (const QChar c : partial) {
        const qsizetype at = rest.indexOf(c, 0, Qt::CaseInsensitive);
        if (at < 0) {
            return false;
        }
        rest.remove(at, 1);
    }
    return true;
}

CallList matchingCalls(const QString& partial, const QVector<QString>& calls)
{
    return matchingCalls(partial, calls, 0, calls.size());
}

CallList matchingCalls(const QString& partial, const QVector<QString>& calls, qsizetype from, qsizetype to)
{
    CallList result;
    for (qsizetype i = std::max<qsizetype>(from, 0); i < std::min(to, calls.size()); ++i) {
        const QString& call = calls[i];
        if (CheckForCall(partial, call)) {
            result.text += call;
            result.text += kSeparator;
            ++result.count;
        }
    }
    return result;
}

QStringList callsOfList(const QString& listText)
{
    QStringList fields = listText.split(kSeparator);
    fields.removeLast();  // split always gives at least one field
    return fields;
}

CallList callsWithMoonUp(const QStringList& calls, const QDateTime& utc,
                         const std::function<bool(const QString& call, bool moonUp)>& afterEachCall)
{
    const QDate date = utc.date();
    const QTime time = utc.time();
    CallList result;
    for (const QString& call : calls) {
        const std::int32_t index = GlobalsModule::FindCallsign(call);
        const bool inList = index >= 0 && index < GlobalsModule::glatitude.size()
                            && index < GlobalsModule::glongitude.size();
        const double latitude = inList ? GlobalsModule::glatitude[index] : 0.0;
        const double longitude = inList ? GlobalsModule::glongitude[index] : 0.0;
        const MoonClass moon = ObjectPosition::MoonCalc(date.day(), date.month(), date.year(), time.hour(),
                                                        time.minute(), time.second(), latitude, longitude,
                                                        latitude, longitude, kMoonCheckBandMHz);
        if (moon.ElHome > 0.0) {
            result.text += call;
            result.text += kSeparator;
            ++result.count;
        }
        if (afterEachCall && !afterEachCall(call, moon.ElHome > 0.0)) {
            break;
        }
    }
    return result;
}

}  // namespace CallFinderSearch
