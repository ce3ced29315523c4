#pragma once
// A sound server for tests of code that must not be held by one: pointed at
// by PULSE_SERVER, it takes every connection and never answers.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace qxtest {

// A sound server (PULSE_SERVER) that takes every connection and never
// answers: the audio system waits on it until its own timeout (half a
// minute), then closes the connection.
class SilentSoundServer {
public:
    explicit SilentSoundServer(const QString& path) : path_(QFile::encodeName(path))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (std::size_t(path_.size()) >= sizeof(address.sun_path)) {
            return;
        }
        std::memcpy(address.sun_path, path_.constData(), std::size_t(path_.size()));
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
            || ::listen(listener_, 16) != 0) {
            release();
        }
    }
    ~SilentSoundServer() { release(); }
    SilentSoundServer(const SilentSoundServer&) = delete;
    SilentSoundServer& operator=(const SilentSoundServer&) = delete;

    bool listening() const { return listener_ >= 0; }
    QByteArray address() const { return "unix:" + path_; }

    // Connections made so far.
    int connections()
    {
        takePending();
        return int(clients_.size());
    }
    // Connections whose client gave up waiting and closed them.
    int givenUp()
    {
        takePending();
        int closed = 0;
        for (const int fd : clients_) {
            char buffer[4096];
            ssize_t got = 0;
            while ((got = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT)) > 0) {
            }
            closed += got == 0 ? 1 : 0;
        }
        return closed;
    }
    // The server goes: whoever waits on it is let go at once.
    void release()
    {
        for (const int fd : clients_) {
            ::close(fd);
        }
        clients_.clear();
        if (listener_ >= 0) {
            ::close(listener_);
            ::unlink(path_.constData());
            listener_ = -1;
        }
    }

private:
    void takePending()
    {
        int fd = -1;
        while (listener_ >= 0 && (fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
            clients_.push_back(fd);
        }
    }

    QByteArray path_;
    int listener_ = -1;
    std::vector<int> clients_;
};

}  // namespace qxtest
