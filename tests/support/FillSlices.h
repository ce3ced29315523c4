#pragma once
// What a call list's fill timer ("CallListFill") shows once each of its
// slices is done: connected after the window's own handler, it notes the
// calls in the list, whether the timer is still running and when it is due.
// Between two slices the event loop should be free for a while (a screen
// reader, asking one thing at a time, is answered then, not after the next
// slice); after the last one the timer stops.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace qxtest {

class FillSlices : public QObject {
public:
    // `calls`: how many calls the list holds now; `whole`: when it is full.
    FillSlices(QTimer* fill, std::function<int()> calls, int whole) : whole_(whole)
    {
        connect(fill, &QTimer::timeout, this, [this, fill, calls] {
            slices_.append({calls(), fill->isActive(), fill->interval(), fill->remainingTime()});
        });
    }

    qsizetype count() const { return slices_.size(); }

    // What went against the above, one line a slice; empty when nothing did.
    QString faults() const
    {
        QStringList seen;
        for (const Slice& slice : slices_) {
            const bool last = slice.calls == whole_;
            const bool right = last ? !slice.active : slice.active && slice.interval > 0 && slice.remaining > 0;
            if (!right) {
                seen << QStringLiteral("after a slice at %1 calls: timer %2, interval %3 ms, due in %4 ms")
                            .arg(slice.calls)
                            .arg(slice.active ? QStringLiteral("running") : QStringLiteral("stopped"))
                            .arg(slice.interval)
                            .arg(slice.remaining);
            }
        }
        return seen.join(QLatin1Char('\n'));
    }

private:
    struct Slice {
        int calls;
        bool active;
        int interval;
        int remaining;
    };
    QList<Slice> slices_;
    int whole_;
};

}  // namespace qxtest
