// Pixel art (station icons, the Home button icon, the four cursors) and the
// "OpenDone" chime.
#include "ResGen.h"

#include "IntegerConversion.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <vector>

namespace resgen {
namespace {

// One row of text per pixel row. '.' is the background (white for the
// white-transparent icons, fully transparent otherwise).
struct PixelColour { char key; QRgb rgb; };

// Keys are case sensitive, so 'o' and 'O' are different keys. '.' is left out on purpose, because
// fromRows treats it as background. Any other character used in the art must appear here, or
// fromRows stops the program.
constexpr PixelColour kColours[] = {
    {'K', qRgb(28, 24, 24)},    // outline
    {'o', qRgb(255, 255, 255)}, // cursor fill
    {'R', qRgb(206, 44, 38)},   // roof
    {'Y', qRgb(246, 214, 96)},  // wall
    {'B', qRgb(96, 60, 30)},    // door
    {'W', qRgb(120, 180, 230)}, // window pane
    {'M', qRgb(226, 48, 196)},  // DX disc
};

// Row y of the text becomes pixel row y, and character x becomes column x. The image is filled
// with the background first, so '.' pixels keep it. The width comes from the first row, so rows
// must not be empty.
QImage fromRows(const std::vector<const char*>& rows, QRgb background)
{
    const int h = int(rows.size());
    const int w = int(std::strlen(rows.front()));
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(background);
    for (int y = 0; y < h; ++y) {
        // The length is checked before any character is read, so a short row stops the program
        // instead of being read past its end.
        if (int(std::strlen(rows[size_t(y)])) != w) qFatal("pixel row %d has the wrong length", y);
        for (int x = 0; x < w; ++x) {
            const char key = rows[size_t(y)][x];
            if (key == '.') continue;
            bool found = false;
            for (const PixelColour& c : kColours) {
                // There is no break, so every entry is scanned. If a key appeared twice, the later
                // colour would win.
                if (c.key == key) { img.setPixel(x, y, c.rgb); found = true; }
            }
            if (!found) qFatal("unknown pixel key %c", key);
        }
    }
    return img;
}

}  // namespace

// The art does not scale. Both pictures are 11 by 11, so any size other than 11 stops the program.
// The result is converted to RGB32 because the background is opaque white and needs no alpha.
QImage stationIcon(int size, bool home)
{
    static const std::vector<const char*> kHome = {
        ".....K.....",
        "....KRK....",
        "...KRRRK...",
        "..KRRRRRK..",
        ".KRRRRRRRK.",
        "KKKKKKKKKKK",
        ".KYYYYYYYK.",
        ".KYBBYYWYK.",
        ".KYBBYYYYK.",
        ".KYBBYYYYK.",
        ".KKKKKKKKK.",
    };
    static const std::vector<const char*> kDx = {
        "...KKKKK...",
        "..KMMMMMK..",
        ".KMMMMMMMK.",
        "KMMMMMMMMMK",
        "KMMMMKMMMMK",
        "KMMMKKKMMMK",
        "KMMMMKMMMMK",
        "KMMMMMMMMMK",
        ".KMMMMMMMK.",
        "..KMMMMMK..",
        "...KKKKK...",
    };
    QImage img = fromRows(home ? kHome : kDx, qRgb(255, 255, 255));
    // Only the width is compared. This is enough here because both arts are square.
    if (img.width() != size) qFatal("station icon size");
    return img.convertToFormat(QImage::Format_RGB32);
}

// The result is a 16 by 16 house on a fully transparent background, unlike the white-backed
// station icons.
QImage homeUpIcon()
{
    static const std::vector<const char*> kRows = {
        ".......KK.......",
        "......KRRK......",
        ".....KRRRRK.....",
        "....KRRRRRRK....",
        "...KRRRRRRRRK...",
        "..KRRRRRRRRRRK..",
        ".KRRRRRRRRRRRRK.",
        "KKKKKKKKKKKKKKKK",
        "..KYYYYYYYYYYK..",
        "..KYKKKYYKKKYK..",
        "..KYKBKYYKWKYK..",
        "..KYKBKYYKKKYK..",
        "..KYKBKYYYYYYK..",
        "..KYKBKYYYYYYK..",
        "..KYKBKYYYYYYK..",
        "..KKKKKKKKKKKK..",
    };
    return fromRows(kRows, qRgba(0, 0, 0, 0));
}

// The hot spot is in pixels from the top-left corner. For example, cursor 168 uses (5, 0), which
// is the 'K' at the fingertip in the first row. The hot spot is stored as the image text keys
// HotSpotX and HotSpotY, which the PNG writer keeps with the picture.
QImage cursorImage(int number)
{
    struct CursorArt { int number; int hotX, hotY; std::vector<const char*> rows; };
    static const CursorArt kCursors[] = {
        {168, 5, 0, {   // finger: a hand pointing up
            ".....KK.........",
            "....KooK........",
            "....KooK........",
            "....KooK........",
            "....KooKKK......",
            "....KooKooKKK...",
            "....KooKooKooKK.",
            ".KK.KooKooKooKoK",
            "KooKKooooooooKoK",
            "KoooKoooooooooK.",
            ".KoooooooooooK..",
            "..KooooooooooK..",
            "..KooooooooooK..",
            "...KooooooooK...",
            "....KooooooK....",
            "....KKKKKKKK....",
        }},
        {169, 7, 7, {   // cross: thin cross hairs with an open centre
            "......oKo.......",
            "......oKo.......",
            "......oKo.......",
            "......oKo.......",
            "......oKo.......",
            "................",
            "ooooo.....ooooo.",
            "KKKKK..K..KKKKK.",
            "ooooo.....ooooo.",
            "................",
            "......oKo.......",
            "......oKo.......",
            "......oKo.......",
            "......oKo.......",
            "......oKo.......",
            "................",
        }},
        {170, 8, 8, {   // hand: open, fingers spread
            ".......KK.......",
            "...KK.KooKKK....",
            "..KooKKooKooK...",
            "..KooKKooKooK.K.",
            "...KooKooKooKKoK",
            "...KooKooKooKooK",
            ".KK.KooooooooooK",
            "KooKKooooooooooK",
            "KoooKoooooooooK.",
            ".KoooooooooooooK",
            "..KoooooooooooK.",
            "..KooooooooooK..",
            "...KoooooooooK..",
            "....KoooooooK...",
            "....KoooooooK...",
            "....KKKKKKKKK...",
        }},
        {171, 8, 8, {   // grab: closed hand
            "................",
            "................",
            "................",
            "....KK.KK.KK....",
            "...KooKooKooKK..",
            "...KooooooooKoK.",
            "..KKoooooooooooK",
            ".KooKooooooooooK",
            ".KoooooooooooooK",
            "..KooooooooooooK",
            "..KoooooooooooK.",
            "...KooooooooooK.",
            "....KoooooooooK.",
            "....KooooooooK..",
            ".....KKKKKKKKK..",
            "................",
        }},
    };
    // The search is linear over the four entries. Any number outside 168 to 171 falls through to
    // qFatal.
    for (const CursorArt& c : kCursors) {
        if (c.number != number) continue;
        QImage img = fromRows(c.rows, qRgba(0, 0, 0, 0));
        img.setText(QStringLiteral("HotSpotX"), QString::number(c.hotX));
        img.setText(QStringLiteral("HotSpotY"), QString::number(c.hotY));
        return img;
    }
    qFatal("no cursor %d", number);
}

QByteArray chimeWav()
{
    // Two soft bell notes (E6 then A6), each with a quieter octave, decaying.
    constexpr int kRate = 22050;
    constexpr double kSeconds = 0.7;
    constexpr double kPi = 3.141592653589793;
    struct Note { double start, freq; };
    constexpr Note kNotes[] = {{0.0, 1318.5}, {0.13, 1760.0}};
    // This gives about 15,435 samples. Each is a 16-bit mono sample, so pcm holds two bytes per
    // sample.
    const int n = qx::toInt32(kRate * kSeconds);
    QByteArray pcm(n * 2, '\0');
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        double v = 0.0;
        for (const Note& note : kNotes) {
            const double u = t - note.start;
            if (u < 0.0) continue;
            // A 4 ms linear attack avoids a click at each note start. The decay then uses a 0.16 s
            // time constant, so at u = 0.16 the envelope is 1/e, about 0.37.
            const double attack = std::min(1.0, u / 0.004);
            const double env = attack * std::exp(-u / 0.16);
            // The second term, sin(4πfu), is the octave (2f) at a quarter of the amplitude.
            v += env * (std::sin(2 * kPi * note.freq * u) + 0.25 * std::sin(4 * kPi * note.freq * u));
        }
        // The last 50 ms ramp down to zero at kSeconds. For example, at t = 0.675 the factor is
        // 0.5.
        const double fadeOut = std::min(1.0, (kSeconds - t) / 0.05);
        // Each note peaks at 1.25, so v stays within 2.5. Multiplied by 0.35 this is at most 0.875
        // of full scale, which keeps the value inside qint16.
        const qint16 s = qint16(qx::toInt32(std::round(v * fadeOut * 0.35 * 32767.0)));
        qToLittleEndian(s, pcm.data() + 2 * i);
    }
    QByteArray wav;
    auto put32 = [&wav](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    auto put16 = [&wav](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    wav.append("RIFF", 4);
    // The RIFF size counts everything after this field. That is 4 bytes for "WAVE", 24 for the fmt
    // chunk and 8 for the data header, which makes 36, plus the samples.
    put32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ", 8);
    put32(16);
    put16(1);              // PCM
    put16(1);              // mono
    put32(kRate);
    // The byte rate is the sample rate times the block align of 2, which gives 44100.
    put32(kRate * 2);      // bytes per second
    put16(2);              // block align
    put16(16);             // bits per sample
    wav.append("data", 4);
    put32(quint32(pcm.size()));
    wav.append(pcm);
    return wav;
}

}  // namespace resgen
