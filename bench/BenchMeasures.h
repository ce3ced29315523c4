#pragma once
// What the benchmarks measure besides time: the resident memory of the
// process, and how long the event loop was held while a job ran.

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QObject>
#include <QTimer>

#include <unistd.h>

#include <algorithm>

namespace {

// Resident memory of the process, bytes.
double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0.0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) : 0.0;
}

// The longest gap between the ticks of a 10 ms timer while job runs.
template <typename Job>
double longestTimerGapDuring(Job job)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    timer.start();
    job();
    return double(std::max(longest, clock.elapsed() - last));
}

}  // namespace
