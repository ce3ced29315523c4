#include "StationLookup.h"

#include <QAbstractItemModel>
#include <QStringView>

#include <vector>

#include "GlobalsModule.h"

namespace GlobalsModule {

namespace {

bool matches(QStringView entry, QStringView callsign)
{
    // Most calls looked up are written as the list writes them: the plain
    // comparison answers those without folding a character.
    return entry == callsign || entry.compare(callsign, Qt::CaseInsensitive) == 0;
}

// A hash that is the same for any two texts that match: each character
// folded as the case-insensitive comparison folds it (a surrogate pair as
// its code point, any other unit alone), then mixed.
std::uint64_t foldedHash(QStringView text)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a, 64 bits
    const auto add = [&h](char32_t c) { h = (h ^ c) * 0x100000001b3ULL; };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            add(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit);  // what the fold gives below 128
        } else if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            add(QChar::toCaseFolded(QChar::surrogateToUcs4(unit, text[i + 1].unicode())));
            ++i;
        } else {
            add(QChar::toCaseFolded(char32_t(unit)));
        }
    }
    // The final mix of MurmurHash3, so that calls alike in all but their
    // last characters spread over the whole table.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb93fe53a87ULL;
    h ^= h >> 33;
    return h;
}

// An open-addressing table of station indices (0 marks a free slot): for
// every call of the list, the lowest index that holds it. The table keeps
// no text; a slot is confirmed by comparing the entry itself, so the index
// gives exactly what a scan from index 1 gives. Four bytes a slot, at most
// twice as many slots as calls.
struct CallsignIndex {
    std::uint64_t version = 0;
    qsizetype listSize = -1;  // gcallsign's size when built; -1: never built
    std::vector<std::int32_t> table;
    std::uint64_t mask = 0;

    bool current() const { return listSize == gcallsign.size() && version == stationListVersion(); }

    void build()
    {
        const QVector<QString>& calls = gcallsign;
        const qsizetype upperBound = calls.size() - 1;
        qsizetype filled = 0;
        for (qsizetype i = 1; i < upperBound; ++i) {
            filled += calls[i].isEmpty() ? 0 : 1;
        }
        std::size_t capacity = 16;
        while (capacity < std::size_t(filled) * 2) {
            capacity *= 2;
        }
        table.assign(capacity, 0);
        mask = capacity - 1;
        for (qsizetype i = 1; i < upperBound; ++i) {
            const QString& call = calls[i];
            if (call.isEmpty()) {
                continue;
            }
            for (std::uint64_t at = foldedHash(call) & mask;; at = (at + 1) & mask) {
                if (table[at] == 0) {
                    table[at] = std::int32_t(i);
                    break;
                }
                if (calls[table[at]].size() == call.size() && matches(calls[table[at]], call)) {
                    break;  // an earlier entry holds it already
                }
            }
        }
        listSize = calls.size();
        version = stationListVersion();
    }

    std::int32_t find(QStringView callsign) const
    {
        const QVector<QString>& calls = gcallsign;
        for (std::uint64_t at = foldedHash(callsign) & mask; table[at] != 0; at = (at + 1) & mask) {
            const std::int32_t i = table[at];
            // Texts that match have as many UTF-16 units: the comparison
            // folds unit by unit.
            if (calls[i].size() == callsign.size() && matches(calls[i], callsign)) {
                return i;
            }
        }
        return 0;
    }
};

CallsignIndex& callsignIndex()
{
    static CallsignIndex index;
    return index;
}

}  // namespace

void indexCallsigns()
{
    CallsignIndex& index = callsignIndex();
    if (!index.current()) {
        index.build();
    }
}

std::int32_t FindCallsign(const QString& callsign)
{
    return FindCallsign(QStringView(callsign));
}

std::int32_t FindCallsign(QStringView callsign)
{
    if (callsign.isEmpty()) {
        return 0;
    }
    indexCallsigns();
    return callsignIndex().find(callsign);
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
