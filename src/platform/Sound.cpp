#include "Sound.h"

#include "Folders.h"
#include "IntegerConversion.h"

#include <QAudioDevice>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// The sound objects, owned by the application object so that they go with it.
class SoundPlayer : public QObject {
public:
    explicit SoundPlayer(QObject* parent) : QObject(parent) {}

    void beep()
    {
        if (beepEffect_ == nullptr && !prepareBeep()) {
            return;
        }
        if (beepEffect_->isPlaying()) {
            ++pendingBeeps_;
        } else {
            beepEffect_->play();
        }
    }

    void play(const QString& path)
    {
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
        toneFile_.setFileTemplate(QDir::tempPath() + QStringLiteral("/quorvane-beep-XXXXXX.wav"));
        if (!toneFile_.open() || toneFile_.write(toneWav()) < 0 || !toneFile_.flush()) {
            return false;
        }
        beepEffect_ = new QSoundEffect(this);
        connect(beepEffect_, &QSoundEffect::playingChanged, this, [this] {
            if (!beepEffect_->isPlaying() && pendingBeeps_ > 0) {
                --pendingBeeps_;
                beepEffect_->play();
            }
        });
        beepEffect_->setSource(QUrl::fromLocalFile(toneFile_.fileName()));
        return true;
    }

    QTemporaryFile toneFile_;
    QSoundEffect* beepEffect_ = nullptr;
    int pendingBeeps_ = 0;
    QHash<QString, QSoundEffect*> effects_;
};

struct SoundState {
    int beeps = 0;
    int plays = 0;
    QString last;
    std::optional<bool> silentForTesting;
    QPointer<SoundPlayer> player;
};

SoundState& state()
{
    static SoundState s;
    return s;
}

SoundPlayer* player()
{
    SoundState& s = state();
    if (s.player.isNull() && QCoreApplication::instance() != nullptr) {
        s.player = new SoundPlayer(QCoreApplication::instance());
    }
    return s.player.data();
}

}  // namespace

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
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        return false;
    }
    return !QMediaDevices::audioOutputs().isEmpty();
}

void Sound::beep()
{
    ++state().beeps;
    if (!audible()) {
        return;
    }
    if (SoundPlayer* p = player()) {
        p->beep();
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
        p->play(path);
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
