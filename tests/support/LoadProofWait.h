#pragma once
// The waits of the tests that drive the program on an X display of their
// own, made to hold on a busy machine. A wait ends on what the program does,
// never on a wall-clock figure that a loaded machine can pass:
//
// - at once when the effect shows, or when the program has ended;
// - when the program has used a budget of its own processor time since the
//   wait began without the effect: it works on and never gets there (a
//   machine that gives it less of a processor makes the wait longer, not
//   shorter);
// - for a step that may be tried again (a key a progress window took), when
//   the program, its X server and its window manager have all settled
//   without the effect: every thread of theirs asleep and none run between
//   two looks, so nothing is left that could bring it;
// - at the latest at the test's deadline, a guard against a hang only: the
//   CTest time-out of the X tests less room to report, counted from the
//   test's start, so that a hang fails with the step's own message rather
//   than CTest's kill.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QTest>

#include <unistd.h>

#include <algorithm>

namespace qxtest {

// The CTest time-out of the X tests (tests/composition/CMakeLists.txt), and
// the room a failed step needs to report and end its children. An entry
// given a longer time-out names it in QX_X_TEST_TIMEOUT_MS.
inline constexpr int kXTestTimeoutMs = 120000;
inline constexpr int kReportRoomMs = 12000;

inline qint64 xTestTimeoutMs()
{
    bool given = false;
    const qint64 timeout = qEnvironmentVariableIntValue("QX_X_TEST_TIMEOUT_MS", &given);
    return given && timeout > kReportRoomMs ? timeout : kXTestTimeoutMs;
}
// The processor time a step may use without its effect: the program's start
// takes about 1.5 s in the sanitizer build, a sked of the opening dates less.
inline constexpr qint64 kStepProcessorMs = 30000;

namespace detail {

// The fields of /proc/<pid>/stat (or of a thread's) after the command
// name, the state first; empty when the process is gone.
inline QList<QByteArray> statFields(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray line = file.readAll();
    const int end = line.lastIndexOf(')');
    return end < 0 ? QList<QByteArray>{} : line.mid(end + 2).split(' ');
}

inline qint64 ticksToMs(qint64 ticks)
{
    static const long perSecond = ::sysconf(_SC_CLK_TCK);
    return perSecond > 0 ? ticks * 1000 / perSecond : 0;
}

}  // namespace detail

// The processor time the process has used, all its threads, in ms; -1 when
// it has ended (gone, or a zombie its parent has not yet reaped).
inline qint64 processorMs(qint64 pid)
{
    const QList<QByteArray> fields = detail::statFields(QStringLiteral("/proc/%1/stat").arg(pid));
    // utime and stime are the 14th and 15th fields; the state is the 3rd.
    if (fields.size() < 13 || fields.at(0) == "Z" || fields.at(0) == "X") {
        return -1;
    }
    return detail::ticksToMs(fields.at(11).toLongLong() + fields.at(12).toLongLong());
}

// How long this test process has run, by the system's count from its start.
inline qint64 testRunMs()
{
    const QList<QByteArray> fields = detail::statFields(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (fields.size() < 20 || !uptime.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const double upSeconds = uptime.readAll().split(' ').value(0).toDouble();
    return qint64(upSeconds * 1000) - detail::ticksToMs(fields.at(19).toLongLong());  // starttime, 22nd field
}

// What is left of the test's time before its deadline, in ms.
inline int msToDeadline()
{
    return int(std::max<qint64>(0, xTestTimeoutMs() - kReportRoomMs - testRunMs()));
}

// How much the processes have run, counted by the times each thread was
// put on a processor, and whether every thread of theirs sleeps (or is
// held) now.
struct Activity {
    quint64 runs = 0;
    bool asleep = true;
    bool operator==(const Activity& other) const { return runs == other.runs && asleep == other.asleep; }
};

inline Activity activityOf(const QList<qint64>& pids)
{
    Activity seen;
    for (qint64 pid : pids) {
        if (pid <= 0) {
            continue;
        }
        const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QList<QByteArray> fields = detail::statFields(tasks + QLatin1Char('/') + task + QStringLiteral("/stat"));
            if (fields.isEmpty()) {
                continue;  // a thread that has just ended
            }
            // Asleep, or held (a window manager a test holds still).
            seen.asleep = seen.asleep && (fields.at(0) == "S" || fields.at(0) == "T");
            QFile schedstat(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
            if (schedstat.open(QIODevice::ReadOnly)) {
                seen.runs += schedstat.readAll().trimmed().split(' ').value(2).toULongLong();
            }
        }
    }
    return seen;
}

// The processes and every process they started, found through their
// parents: a daemon a bus launched (the accessibility bus, its registry)
// carries replies the others sleep on, and is work still to come while it
// runs.
inline QList<qint64> withDescendants(QList<qint64> pids)
{
    QHash<qint64, QList<qint64>> childrenOf;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        const QList<QByteArray> fields =
            isNumber ? detail::statFields(QStringLiteral("/proc/%1/stat").arg(pid)) : QList<QByteArray>{};
        if (fields.size() > 1) {
            childrenOf[fields.at(1).toLongLong()].append(pid);  // ppid, the 4th field
        }
    }
    for (qsizetype i = 0; i < pids.size(); ++i) {
        for (qint64 child : childrenOf.value(pids.at(i))) {
            if (!pids.contains(child)) {
                pids.append(child);
            }
        }
    }
    return pids;
}

// Whether the processes have settled: asleep at two looks, none run between.
inline bool settled(const QList<qint64>& pids)
{
    constexpr int kLookApartMs = 50;
    const Activity first = activityOf(pids);
    if (!first.asleep) {
        return false;
    }
    QTest::qWait(kLookApartMs);
    return activityOf(pids) == first;
}

// How a wait may end without its effect.
enum class Retry {
    No,  // the effect must come: only the program's processor time or the deadline ends the wait
    IfSettled,  // a step that may be tried again: it also ends once everything has settled without it
};

// Waits for the effect while the program (pid) runs, with its X server and
// window manager (server, manager); true once it shows.
template <typename Effect>
bool waitOnProgram(qint64 pid, const QList<qint64>& display, Effect effect, Retry retry = Retry::No,
                   qint64 processorBudgetMs = kStepProcessorMs)
{
    constexpr int kLookMs = 20;
    constexpr int kReapLooks = 50;
    const qint64 startedAt = processorMs(pid);
    int looks = 0;
    for (;;) {
        if (effect()) {
            return true;
        }
        const qint64 used = processorMs(pid);
        if (used < 0) {
            // Ended: the test's own view of the process (QProcess) follows
            // once its event loop has reaped it.
            for (int look = 0; look < kReapLooks && !effect(); ++look) {
                QTest::qWait(kLookMs);
            }
            return effect();
        }
        if (msToDeadline() == 0 || used - startedAt > processorBudgetMs) {
            return effect();
        }
        // Settling is looked for from time to time only: each look holds the
        // wait for a moment.
        if (retry == Retry::IfSettled && ++looks % 5 == 0) {
            QList<qint64> all{display};
            all << pid;
            if (settled(all) && settled(all)) {
                return effect();
            }
        }
        QTest::qWait(kLookMs);
    }
}

}  // namespace qxtest
