// The sound seam: every beep and sound is counted; without an audio device
// (as here) nothing plays, nothing blocks and nothing fails.
#include <QtTest>

#include <QElapsedTimer>
#include <QTemporaryDir>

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

// Named limits for "returns at once".
constexpr qint64 kNoBlockMs = 2000;
constexpr int kSettleMs = 300;

}  // namespace

class SoundTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void silentOnTheTestPlatform();
    void callsAreCounted();
    void playingWithoutAnAudioDeviceIsHarmless();

private:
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
    QElapsedTimer elapsed;
    elapsed.start();
    qx::Sound::beep();
    qx::Sound::beep();  // a second beep while the first would sound
    qx::Sound::play("OpenDone");
    qx::Sound::play("OpenDone");  // the cached sound again
    qx::Sound::play("Missing");
    QVERIFY2(elapsed.elapsed() < kNoBlockMs, "a sound call blocked");
    QTest::qWait(kSettleMs);  // loading and failing happen in the event loop
    qx::Sound::beep();
    QCOMPARE(qx::Sound::beepCount(), 3);
    QCOMPARE(qx::Sound::playCount(), 3);
    QCOMPARE(qx::Sound::lastPlayed(), QStringLiteral("Missing"));
}

int main(int argc, char** argv)
{
    qxtest::TestEnvironment environment;
    QApplication app(argc, argv);
    SoundTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sound.moc"
