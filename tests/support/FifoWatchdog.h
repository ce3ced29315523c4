#pragma once
// A FIFO at a path, for tests of code that must never block on one. Should a
// reader still be stuck on it after the grace time, the watchdog opens the
// writing end and closes it again, so the reader sees an empty stream and
// goes on: the test then fails on rescued() instead of hanging. Made with
// Writers, it rescues a writer instead: it opens the reading end and reads
// all that comes until it is destroyed (a writer that wrote is rescued()).

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace qxtest {

class FifoWatchdog {
public:
    enum class Rescue { Readers, Writers };

    explicit FifoWatchdog(const QString& path, int graceMs = 10000, Rescue rescue = Rescue::Readers)
        : path_(QFile::encodeName(path)), made_(::mkfifo(path_.constData(), 0600) == 0), rescue_(rescue)
    {
        if (made_) {
            thread_ = std::thread([this, graceMs] { watch(graceMs); });
        }
    }
    ~FifoWatchdog()
    {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    bool made() const { return made_; }
    // True when a reader had to be let go.
    bool rescued() const { return rescued_; }

private:
    void watch(int graceMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
        while (!stop_) {
            if (rescue_ == Rescue::Writers) {
                drainWriters(deadline);
            } else if (std::chrono::steady_clock::now() >= deadline) {
                // Succeeds only while a reader holds the FIFO open or waits to.
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    rescued_ = true;
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (reader_ >= 0) {
            ::close(reader_);
        }
    }

    // The reading end, opened at the deadline and kept open (closing it
    // under a writer would end the test by SIGPIPE).
    void drainWriters(std::chrono::steady_clock::time_point deadline)
    {
        if (reader_ < 0 && std::chrono::steady_clock::now() >= deadline) {
            reader_ = ::open(path_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        }
        if (reader_ < 0) {
            return;
        }
        char buffer[4096];
        while (::read(reader_, buffer, sizeof buffer) > 0) {
            rescued_ = true;
        }
    }

    QByteArray path_;
    bool made_;
    Rescue rescue_;
    int reader_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> rescued_{false};
    std::thread thread_;
};

// What the program says when a print or an export is pointed at a FIFO.
inline QString fifoOutputRefusal(const QString& path)
{
    return QStringLiteral("\"%1\" cannot be written: it is a FIFO, and Quorvane X writes prints and exports only to "
                          "regular files.")
        .arg(path);
}

}  // namespace qxtest
