#pragma once
// A FIFO at a path, for tests of code that must never block on one. Should a
// reader still be stuck on it after the grace time, the watchdog opens the
// writing end and closes it again, so the reader sees an empty stream and
// goes on: the test then fails on rescued() instead of hanging.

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
    explicit FifoWatchdog(const QString& path, int graceMs = 10000)
        : path_(QFile::encodeName(path)), made_(::mkfifo(path_.constData(), 0600) == 0)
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
            if (std::chrono::steady_clock::now() >= deadline) {
                // Succeeds only while a reader holds the FIFO open or waits to.
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    rescued_ = true;
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    QByteArray path_;
    bool made_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> rescued_{false};
    std::thread thread_;
};

}  // namespace qxtest
