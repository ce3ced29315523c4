// The sound seam: every beep and sound is counted; without an audio device
// (as here) nothing plays and nothing fails, and a sound server that holds
// whoever asks it (a device that blocks) holds no sound call and never the
// windows' thread.
#include <QtTest>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "Folders.h"
#include "Sound.h"
#include "TestEnvironment.h"

namespace {

// A valid WAV file: 16-bit mono PCM, 0.1 s of silence at 8000 Hz.
QByteArray silentWav()
{
    constexpr quint32 kSamples = 800;
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + kSamples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(kSamples * 2);
    for (quint32 i = 0; i < kSamples; ++i) {
        out << qint16(0);
    }
    return wav;
}

constexpr int kSettleMs = 300;
// Waiting for the sound thread to reach the server (a wait for an effect).
constexpr int kReachServerMs = 60000;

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

}  // namespace

class SoundTest : public QObject {
    Q_OBJECT
public:
    explicit SoundTest(SilentSoundServer& server) : server_(server) {}

private slots:
    void init();
    void cleanup();
    void silentOnTheTestPlatform();
    void callsAreCounted();
    void playingWithoutAnAudioDeviceIsHarmless();
    void aServerThatHoldsHoldsNoCall();
    void cleanupTestCase();

private:
    SilentSoundServer& server_;
    QTemporaryDir program_;
};

void SoundTest::init()
{
    qx::Sound::resetCounters();
    QDir(program_.path()).mkpath("resources");
    QFile file(program_.path() + "/resources/OpenDone");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(silentWav());
    file.close();
    qx::Folders::setRootsForTesting(QString(), program_.path(), QString());
}

void SoundTest::cleanup()
{
    qx::Folders::resetForTesting();
    qx::Sound::setSilentForTesting(true);
}

void SoundTest::silentOnTheTestPlatform()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QVERIFY(!qx::Sound::audible());
}

void SoundTest::callsAreCounted()
{
    qx::Sound::beep();
    qx::Sound::beep();
    qx::Sound::play("OpenDone");
    QCOMPARE(qx::Sound::beepCount(), 2);
    QCOMPARE(qx::Sound::playCount(), 1);
    QCOMPARE(qx::Sound::lastPlayed(), QStringLiteral("OpenDone"));
    qx::Sound::play("Missing");
    QCOMPARE(qx::Sound::playCount(), 2);
    QCOMPARE(qx::Sound::lastPlayed(), QStringLiteral("Missing"));
    qx::Sound::resetCounters();
    QCOMPARE(qx::Sound::beepCount(), 0);
    QCOMPARE(qx::Sound::playCount(), 0);
    QCOMPARE(qx::Sound::lastPlayed(), QString());
}

// The real QSoundEffect path, forced on although no audio output exists.
void SoundTest::playingWithoutAnAudioDeviceIsHarmless()
{
    qx::Sound::setSilentForTesting(false);
    QVERIFY(qx::Sound::audible());
    qx::Sound::beep();
    qx::Sound::beep();  // a second beep while the first would sound
    qx::Sound::play("OpenDone");
    qx::Sound::play("OpenDone");  // the cached sound again
    qx::Sound::play("Missing");
    QTest::qWait(kSettleMs);  // loading and failing happen in the event loop
    qx::Sound::beep();
    QCOMPARE(qx::Sound::beepCount(), 3);
    QCOMPARE(qx::Sound::playCount(), 3);
    QCOMPARE(qx::Sound::lastPlayed(), QStringLiteral("Missing"));
}

// The sounds go to a server that holds every connection: asking it for a
// device or playing on it waits half a minute. Every call returns at once
// and the windows' thread goes on; the wait happens elsewhere.
void SoundTest::aServerThatHoldsHoldsNoCall()
{
    QVERIFY(server_.listening());
    qx::Sound::setSilentForTesting(false);
    qx::Sound::beep();
    qx::Sound::play("OpenDone");
    QCOMPARE(qx::Sound::beepCount(), 1);
    QCOMPARE(qx::Sound::playCount(), 1);
    // Events run here while the audio system asks the server; nothing of
    // that may hold this thread until the asking gives up.
    QTRY_VERIFY_WITH_TIMEOUT(server_.connections() > 0, kReachServerMs);
    QCOMPARE(server_.givenUp(), 0);
    qx::Sound::beep();
    QCOMPARE(qx::Sound::beepCount(), 2);
    QCOMPARE(server_.givenUp(), 0);
}

void SoundTest::cleanupTestCase()
{
    // The server goes, so the sound thread is let go at once; it ends here,
    // while the test still logs what the audio system says as it gives up.
    server_.release();
    QVERIFY(qx::Sound::shutDown());
}

int main(int argc, char** argv)
{
    qxtest::TestEnvironment environment;
    // The audio system's only server is the silent one.
    SilentSoundServer server(environment.root() + QStringLiteral("/runtime/pulse"));
    qputenv("PULSE_SERVER", server.address());
    QApplication app(argc, argv);
    SoundTest test(server);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sound.moc"
