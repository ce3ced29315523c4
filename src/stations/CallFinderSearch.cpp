/*
 * Finds the station-list calls that hold a partial call, and checks which matched calls see the
 * Moon. matchingCalls tests a slice of the calls with CheckForCall and appends each hit and a
 * separator. MoonCheck computes the Moon's position once, at construction. Each call to next then
 * walks the kept list text field by field, looks the calls up in groups and keeps those with the
 * Moon above the horizon. next_ marks where the unjudged text starts, and it becomes -1 once only
 * the last field is left.
 */
#include "CallFinderSearch.h"

#include <QDate>
#include <QTime>

#include <algorithm>

#include "StationLookup.h"
#include "GlobalsModule.h"
#include "ObjectPosition.h"

namespace CallFinderSearch {

namespace {

// text.indexOf(kSeparator, from), found through its first character: a
// search for one character runs through a long text many times faster.
qsizetype separatorFrom(QStringView text, qsizetype from)
{
    const QChar first = kSeparator.front();
    // Jumps from one occurrence of the separator's first character to the next and confirms the
    // whole separator at each, so a lone first character is passed over.
    for (qsizetype at = text.indexOf(first, from); at >= 0; at = text.indexOf(first, at + 1)) {
        if (text.mid(at).startsWith(kSeparator)) {
            return at;
        }
    }
    return -1;
}

}  // namespace

bool CheckForCall(const QString& partial, const QString& candidate)
{
    if (partial.isEmpty()) {
        return false;
    }
    // Each matched character is removed from the working copy, so a repeated character needs its
    // own occurrence: for "AA" against "AXB", the first A is removed and the second finds none.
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
    // The bounds are clamped to the list, so out-of-range values give a shorter or empty slice,
    // never a bad index.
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

MoonCheck::MoonCheck(const QString& listText, const QDateTime& utc) : text_(listText)
{
    const QDate date = utc.date();
    const QTime time = utc.time();
    moon_ = ObjectPosition::GeocentricMoonAt(date.day(), date.month(), date.year(), time.hour(), time.minute(),
                                             time.second());
    next_ = text_.isEmpty() ? -1 : 0;
    // A text without a separator holds only its last field, so such a list is done at once.
    if (next_ == 0 && separatorFrom(text_, 0) < 0) {
        next_ = -1;  // one field: the last, which is no call
    }
}

CallList MoonCheck::next(qsizetype maxCalls, qsizetype maxCharacters)
{
    CallList result;
    qsizetype calls = 0;
    qsizetype characters = 0;
    const auto roomLeft = [&] {
        // A step with a call left always judges at least one, because calls == 0 passes whatever
        // the limits. The limits are tested after a call is counted, so a step can overshoot
        // maxCharacters by one call.
        return next_ >= 0 && (calls == 0 || (calls < maxCalls && characters < maxCharacters));
    };
    // The calls are looked up a group at a time: the station list's index
    // answers a group quicker than its calls one by one.
    constexpr std::size_t kGroup = 64;
    QStringView group[kGroup];
    std::int32_t indices[kGroup];
    while (roomLeft()) {
        std::size_t n = 0;
        for (; n < kGroup && roomLeft(); ++n) {
            const qsizetype end = separatorFrom(text_, next_);
            if (end < 0) {
                next_ = -1;  // the last field
                break;
            }
            // The views point into text_, which stays unchanged until the group has been looked
            // up.
            group[n] = QStringView(text_).mid(next_, end - next_);
            next_ = end + kSeparator.size();
            ++calls;
            characters += group[n].size();
        }
        GlobalsModule::FindCallsigns(group, indices, n);
        for (std::size_t k = 0; k < n; ++k) {
            const std::int32_t index = indices[k];
            // A negative index, or one past either coordinate array, leaves the station at
            // latitude 0, longitude 0.
            const bool inList = index >= 0 && index < GlobalsModule::glatitude.size()
                                && index < GlobalsModule::glongitude.size();
            const double latitude = inList ? GlobalsModule::glatitude[index] : 0.0;
            const double longitude = inList ? GlobalsModule::glongitude[index] : 0.0;
            if (ObjectPosition::MoonAboveHorizon(moon_, latitude, longitude)) {
                result.text += group[k];
                result.text += kSeparator;
                ++result.count;
            }
        }
    }
    // Ending here spares a further call to next that would find only the trailing field.
    if (next_ >= 0 && separatorFrom(text_, next_) < 0) {
        next_ = -1;  // only the last field is left
    }
    withMoon_ += result.count;
    if (done()) {
        // Once done, the list text is released; done stays true, since next_ stays -1.
        text_.clear();
    }
    return result;
}

}  // namespace CallFinderSearch
