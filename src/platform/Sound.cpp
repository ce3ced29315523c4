#include "Sound.h"

#include "Folders.h"
#include "IntegerConversion.h"

#include <QAudioDevice>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace qx {

namespace {

// The alert tone: a short sine with soft edges, then a pause, so that two
// beeps in a row are heard as two.
constexpr int kSampleRate = 22050;
constexpr double kToneHz = 880.0;
constexpr double kToneSeconds = 0.15;
constexpr double kPauseSeconds = 0.08;
constexpr double kEdgeSeconds = 0.01;
constexpr double kAmplitude = 0.4;  // of full scale
constexpr double kTwoPi = 6.283185307179586476925;

QByteArray toneWav()
{
    const int toneSamples = toInt32(kSampleRate * kToneSeconds);
    const int totalSamples = toneSamples + toInt32(kSampleRate * kPauseSeconds);
    const int edgeSamples = toInt32(kSampleRate * kEdgeSeconds);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(totalSamples) * 2U;

    QByteArray wav;
    auto put32 = [&wav](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            wav.append(static_cast<char>((v >> (8 * i)) & 0xFFU));
        }
    };
    auto put16 = [&wav](std::uint16_t v) {
        wav.append(static_cast<char>(v & 0xFFU));
        wav.append(static_cast<char>((v >> 8) & 0xFFU));
    };
    wav.append("RIFF");
    put32(36U + dataBytes);
    wav.append("WAVEfmt ");
    put32(16);                              // format chunk size
    put16(1);                               // PCM
    put16(1);                               // mono
    put32(kSampleRate);
    put32(kSampleRate * 2);                 // bytes per second
    put16(2);                               // bytes per frame
    put16(16);                              // bits per sample
    wav.append("data");
    put32(dataBytes);
    for (int i = 0; i < totalSamples; ++i) {
        double sample = 0.0;
        if (i < toneSamples) {
            const double edge = std::min({1.0, static_cast<double>(i) / edgeSamples,
                                          static_cast<double>(toneSamples - i) / edgeSamples});
            sample = kAmplitude * edge * std::sin(kTwoPi * kToneHz * i / kSampleRate);
        }
        // |sample| <= kAmplitude < 1, so the whole number fits 16 bits.
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(toInt32(std::round(sample * 32767.0)))));
    }
    return wav;
}

// How long quitting waits for the sound thread; a sound server that does not
// answer may hold it far longer, and the process then ends without it
// (Sound::endOfProgram).
constexpr int kSoundThreadQuitWaitMs = 2000;

// The sound objects. They live in a thread of their own: asking the audio
// system for a device, or playing on it, may wait as long as the sound
// server takes to answer (half a minute for one that does not), and no sound
// may hold the window that asks for it.
class SoundPlayer : public QObject {
public:
    // checkOutputs false plays whether or not an output is known (tests).
    void beep(bool checkOutputs)
    {
        if (checkOutputs && QMediaDevices::audioOutputs().isEmpty()) {
            return;
        }
        if (beepEffect_ == nullptr && !prepareBeep()) {
            return;
        }
        if (beepEffect_->isPlaying()) {
            ++pendingBeeps_;
        } else {
            beepEffect_->play();
        }
    }

    void play(const QString& path, bool checkOutputs)
    {
        if (checkOutputs && QMediaDevices::audioOutputs().isEmpty()) {
            return;
        }
        QSoundEffect*& effect = effects_[path];
        if (effect == nullptr) {
            effect = new QSoundEffect(this);
            effect->setSource(QUrl::fromLocalFile(path));
        }
        effect->play();
    }

private:
    bool prepareBeep()
    {
        if (toneFile_ == nullptr) {  // made here, in the sound thread, as all its objects are
            toneFile_ = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/quorvane-beep-XXXXXX.wav"), this);
        }
        if (!toneFile_->open() || toneFile_->write(toneWav()) < 0 || !toneFile_->flush()) {
            return false;
        }
        beepEffect_ = new QSoundEffect(this);
        connect(beepEffect_, &QSoundEffect::playingChanged, this, [this] {
            if (!beepEffect_->isPlaying() && pendingBeeps_ > 0) {
                --pendingBeeps_;
                beepEffect_->play();
            }
        });
        beepEffect_->setSource(QUrl::fromLocalFile(toneFile_->fileName()));
        return true;
    }

    QTemporaryFile* toneFile_ = nullptr;
    QSoundEffect* beepEffect_ = nullptr;
    int pendingBeeps_ = 0;
    QHash<QString, QSoundEffect*> effects_;
};

struct SoundState {
    int beeps = 0;
    int plays = 0;
    QString last;
    std::optional<bool> silentForTesting;
    QThread* thread = nullptr;
    QPointer<SoundPlayer> player;
};

SoundState& state()
{
    static SoundState s;
    return s;
}

// The thread ends, its objects with it; false when the audio system still
// holds it after the wait (it then goes with the process).
bool stopSoundThread()
{
    SoundState& s = state();
    if (s.thread == nullptr) {
        return true;
    }
    s.thread->quit();
    if (!s.thread->wait(QDeadlineTimer(kSoundThreadQuitWaitMs))) {
        return false;
    }
    delete s.thread;
    s.thread = nullptr;
    s.player.clear();
    return true;
}

// Run as the application object goes.
void stopSoundThreadAtExit()
{
    stopSoundThread();
}

// The player in its thread, started with the first sound.
SoundPlayer* player()
{
    SoundState& s = state();
    if (s.player.isNull() && QCoreApplication::instance() != nullptr) {
        s.thread = new QThread;
        s.thread->setObjectName(QStringLiteral("Sound"));
        s.player = new SoundPlayer;
        s.player->moveToThread(s.thread);
        QObject::connect(s.thread, &QThread::finished, s.player.data(), &QObject::deleteLater);
        s.thread->start();
        qAddPostRoutine(stopSoundThreadAtExit);
    }
    return s.player.data();
}

}  // namespace

bool Sound::shutDown()
{
    return stopSoundThread();
}

void Sound::endOfProgram(int status)
{
    if (stopSoundThread()) {
        return;
    }
    qWarning("%s", kThreadLeftText);
    std::fflush(nullptr);
    std::_Exit(status);
}

bool Sound::audible()
{
    const SoundState& s = state();
    if (s.silentForTesting.has_value()) {
        return !*s.silentForTesting;
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void Sound::beep()
{
    ++state().beeps;
    if (!audible()) {
        return;
    }
    if (SoundPlayer* p = player()) {
        const bool checkOutputs = !state().silentForTesting.has_value();
        QMetaObject::invokeMethod(p, [p, checkOutputs] { p->beep(checkOutputs); }, Qt::QueuedConnection);
    }
}

void Sound::play(const QString& resourceName)
{
    SoundState& s = state();
    ++s.plays;
    s.last = resourceName;
    if (!audible()) {
        return;
    }
    const QString path = Folders::resources() + u'/' + resourceName;
    if (!QFileInfo(path).isFile()) {
        return;
    }
    if (SoundPlayer* p = player()) {
        const bool checkOutputs = !s.silentForTesting.has_value();
        QMetaObject::invokeMethod(p, [p, path, checkOutputs] { p->play(path, checkOutputs); }, Qt::QueuedConnection);
    }
}

int Sound::beepCount()
{
    return state().beeps;
}

int Sound::playCount()
{
    return state().plays;
}

QString Sound::lastPlayed()
{
    return state().last;
}

void Sound::resetCounters()
{
    SoundState& s = state();
    s.beeps = 0;
    s.plays = 0;
    s.last.clear();
}

void Sound::setSilentForTesting(bool silent)
{
    state().silentForTesting = silent;
}

}  // namespace qx
