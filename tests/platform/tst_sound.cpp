// The sound seam: every beep and sound is counted; without an audio device
// (as here) nothing plays and nothing fails, and a sound server that holds
// whoever asks it (a device that blocks) holds no sound call and never the
// windows' thread.
#include <QtTest>

#include <QTemporaryDir>

#include "Folders.h"
#include "SilentSoundServer.h"
#include "Sound.h"
#include "TestEnvironment.h"
#include "WaitFor.h"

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

}  // namespace

class SoundTest : public QObject {
    Q_OBJECT
public:
    explicit SoundTest(qxtest::SilentSoundServer& server) : server_(server) {}

private slots:
    void init();
    void cleanup();
    void silentOnTheTestPlatform();
    void callsAreCounted();
    void playingWithoutAnAudioDeviceIsHarmless();
    void aServerThatHoldsHoldsNoCall();
    void cleanupTestCase();

private:
    qxtest::SilentSoundServer& server_;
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
    QX_TRY_VERIFY(server_.connections() > 0, kReachServerMs);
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
    qxtest::SilentSoundServer server(environment.root() + QStringLiteral("/runtime/pulse"));
    qputenv("PULSE_SERVER", server.address());
    QApplication app(argc, argv);
    SoundTest test(server);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sound.moc"
