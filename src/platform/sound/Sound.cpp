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

#include <stdlib.h>  // on_exit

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
// How long an end that did not come through Quit waits for it (Qt ends the
// process with exit(1) when its display is lost): that end is not kept
// waiting for a sound nobody will hear.
constexpr int kSoundThreadExitWaitMs = 250;
// The steps in which those waits look whether the thread has ended.
constexpr int kSoundThreadPollMs = 5;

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

// Whether the thread ends within waitMs, as the steady clock counts them. No
// timed wait is taken at its word: under a library that fakes the wall clock
// (faketime, the steady clock left real) one ends at once, and a thread that
// ends a moment later would count as held.
bool endsWithin(QThread& thread, int waitMs)
{
    if (QThread::currentThread() == &thread) {
        return false;  // an exit() called in the sound thread itself
    }
    const QDeadlineTimer deadline(waitMs);
    while (!thread.isFinished()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(kSoundThreadPollMs);
    }
    return thread.wait();  // finished: at once
}

// The thread ends, its objects with it; false when the audio system still
// holds it after the wait (it then goes with the process).
bool stopSoundThread(int waitMs = kSoundThreadQuitWaitMs)
{
    SoundState& s = state();
    if (s.thread == nullptr) {
        return true;
    }
    s.thread->quit();
    if (!endsWithin(*s.thread, waitMs)) {
        return false;
    }
    delete s.thread;
    s.thread = nullptr;
    s.player.clear();
    return true;
}

// The sound thread ends before the process does; should the audio system
// still hold it after waitMs, the process ends here with `status`.
void endWithoutHeldThread(int status, int waitMs)
{
    if (stopSoundThread(waitMs)) {
        return;
    }
    qWarning("%s", Sound::kThreadLeftText);
    std::fflush(nullptr);
    std::_Exit(status);
}

// Run as the application object goes.
void stopSoundThreadAtExit()
{
    stopSoundThread();
}

// Run by exit() when the process ends some other way than through
// endOfProgram, which has ended the thread already: Qt calls exit(1) when
// the display connection is lost. A thread the audio system holds would keep
// that end waiting in the multimedia library's cleanup until the server gives
// up (half a minute), then run on into freed memory; the end comes first.
void endSoundThreadOnExit(int status, void*)
{
    endWithoutHeldThread(status, kSoundThreadExitWaitMs);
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
        // Registered once the libraries are loaded: exit() runs it before their cleanup.
        static const bool endsOnExit = ::on_exit(endSoundThreadOnExit, nullptr) == 0;
        Q_UNUSED(endsOnExit);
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
    endWithoutHeldThread(status, kSoundThreadQuitWaitMs);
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
