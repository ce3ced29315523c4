#include "StationLookup.h"

#include <QAbstractItemModel>
#include <QStringView>

#include <algorithm>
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
// its code point, any other unit alone), three code points (21 bits each)
// packed into a word and the words mixed one after the other, so that a
// long call costs a third of the multiplications.
std::uint64_t foldedHash(QStringView text)
{
    // Texts that match have as many UTF-16 units: the count starts the mix,
    // so that a text and the same text with a U+0000 after it differ.
    const qsizetype n = text.size();
    std::uint64_t h = 0xcbf29ce484222325ULL ^ std::uint64_t(n);
    std::uint64_t word = 0;
    int packed = 0;
    const auto add = [&](char32_t c) {
        word |= std::uint64_t(c) << (21 * packed);
        if (++packed == 3) {
            h = (h ^ word) * 0x9e3779b97f4a7c15ULL;
            word = 0;
            packed = 0;
        }
    };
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
    h = (h ^ word) * 0x9e3779b97f4a7c15ULL;  // the last word, part-filled or empty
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
//
// An index takes the low bits of its slot (21 bits for a list within the
// program's limits); the bits above it hold bits of the call's hash, so
// that a slot of another call is passed over, nearly always, without
// reading that call's text from wherever it lies in memory.
struct CallsignIndex {
    std::uint64_t version = 0;
    qsizetype listSize = -1;  // gcallsign's size when built; -1: never built
    std::vector<std::uint32_t> table;
    std::uint64_t mask = 0;
    std::uint32_t indexMask = 0;

    bool current() const { return listSize == gcallsign.size() && version == stationListVersion(); }

    std::uint32_t hashBits(std::uint64_t hash) const { return std::uint32_t(hash >> 32) & ~indexMask; }

    // An empty table for the calls, room for each entry's call.
    void start(const QVector<QString>& calls)
    {
        const qsizetype upperBound = calls.size() - 1;
        std::size_t capacity = 16;
        while (capacity < std::size_t(std::max<qsizetype>(upperBound - 1, 0)) * 2) {
            capacity *= 2;
        }
        table.assign(capacity, 0);
        mask = capacity - 1;
        indexMask = 1;
        while (indexMask < std::uint64_t(std::max<qsizetype>(upperBound, 0))) {
            indexMask = indexMask * 2 + 1;
        }
        listSize = -1;
    }

    // Entries from .. to - 1 (within 1 .. upper bound - 1) added, in order.
    void add(const QVector<QString>& calls, qsizetype from, qsizetype to)
    {
        for (qsizetype i = from; i < to; ++i) {
            const QString& call = calls[i];
            if (call.isEmpty()) {
                continue;
            }
            const std::uint64_t hash = foldedHash(call);
            if (findFrom(hash, call, calls) == 0) {
                std::uint64_t at = hash & mask;
                while (table[at] != 0) {
                    at = (at + 1) & mask;
                }
                table[at] = hashBits(hash) | std::uint32_t(i);
            }  // else an earlier entry holds it already
        }
    }

    // Stands for the station list as it is now.
    void stamp()
    {
        listSize = gcallsign.size();
        version = stationListVersion();
    }

    void build()
    {
        start(gcallsign);
        add(gcallsign, 1, gcallsign.size() - 1);
        stamp();
    }

    std::int32_t find(QStringView callsign) const { return findFrom(foldedHash(callsign), callsign, gcallsign); }

    // Many calls: the hashes of a group first, asking the processor to
    // fetch each one's slot, then the probes, so that the group's reads of
    // a table far larger than the caches overlap instead of waiting in turn.
    void findMany(const QStringView* callsigns, std::int32_t* indices, std::size_t count) const
    {
        constexpr std::size_t kGroup = 16;
        std::uint64_t hashes[kGroup];
        for (std::size_t from = 0; from < count; from += kGroup) {
            const std::size_t n = std::min(kGroup, count - from);
            for (std::size_t k = 0; k < n; ++k) {
                hashes[k] = foldedHash(callsigns[from + k]);
                __builtin_prefetch(&table[hashes[k] & mask]);
            }
            for (std::size_t k = 0; k < n; ++k) {
                const QStringView callsign = callsigns[from + k];
                indices[from + k] = callsign.isEmpty() ? 0 : findFrom(hashes[k], callsign, gcallsign);
            }
        }
    }

    std::int32_t findFrom(std::uint64_t hash, QStringView callsign, const QVector<QString>& calls) const
    {
        const std::uint32_t bits = hashBits(hash);
        for (std::uint64_t at = hash & mask; table[at] != 0; at = (at + 1) & mask) {
            const std::uint32_t slot = table[at];
            const std::uint32_t i = slot & indexMask;
            // Texts that match have as many UTF-16 units: the comparison
            // folds unit by unit.
            if ((slot & ~indexMask) == bits && calls[i].size() == callsign.size() && matches(calls[i], callsign)) {
                return std::int32_t(i);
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

struct PendingCallsignIndex::Table : CallsignIndex {
};

PendingCallsignIndex::PendingCallsignIndex(const QVector<QString>& calls)
    : calls_(calls), next_(1), table_(std::make_unique<Table>())
{
    table_->start(calls);
}

PendingCallsignIndex::~PendingCallsignIndex() = default;

bool PendingCallsignIndex::addSome(qsizetype entries)
{
    const qsizetype end = std::max<qsizetype>(calls_.size() - 1, 1);
    const qsizetype to = std::min(end, next_ + std::max<qsizetype>(entries, 1));
    table_->add(calls_, next_, to);
    next_ = to;
    return next_ >= end;
}

void PendingCallsignIndex::install()
{
    // Any calls not yet in are read from the list in place: the loader's
    // arrays hold the old list once the new one is swapped in.
    table_->add(gcallsign, next_, std::max<qsizetype>(gcallsign.size() - 1, next_));
    next_ = std::max<qsizetype>(gcallsign.size() - 1, 1);
    CallsignIndex& index = callsignIndex();
    static_cast<CallsignIndex&>(index) = std::move(static_cast<CallsignIndex&>(*table_));
    index.stamp();
}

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

void FindCallsigns(const QStringView* callsigns, std::int32_t* indices, std::size_t count)
{
    if (count == 0) {
        return;
    }
    indexCallsigns();
    callsignIndex().findMany(callsigns, indices, count);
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
