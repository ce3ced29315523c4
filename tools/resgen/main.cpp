// resgen: draws every picture and cursor of Quorvane X and makes its chime,
// writing them into the program's resources folder.
//
// Run by hand from the repository root after changing a drawing routine:
//   cmake -S tools/resgen -B /tmp/resgen-build -G Ninja
//   cmake --build /tmp/resgen-build
//   QT_QPA_PLATFORM=offscreen /tmp/resgen-build/resgen tools/resgen/data resources
// and commit resources/. The program's build copies resources/ beside the
// executable; its test tst_resgen runs this tool into a temporary folder and
// checks that it draws exactly the committed files.
//
// The world maps come from data/land-50m.txt (Natural Earth land outlines,
// public domain), made by topo2poly.js. Everything else is drawn here.
#include "ResGen.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

void save(const QImage& img, const QDir& out, const QString& name, const char* format)
{
    const QString path = out.filePath(name);
    if (!img.save(path, format, format == QByteArray("JPG") ? 92 : -1))
        qFatal("cannot write %s", qPrintable(path));
    std::printf("%-24s %4d x %-4d %s\n", qPrintable(name), img.width(), img.height(), format);
}

// Names of the phase pictures of the large Moon Track window, new Moon first.
constexpr const char* kPhaseNames[] = {"newmoon", "waxingcrescent", "firstquarter", "waxinggibbous",
                                       "fullmoon", "waninggibbous", "lastquarter", "waningcrescent"};

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: resgen <data folder> <resources folder>\n");
        return 2;
    }
    const QDir data(QString::fromLocal8Bit(argv[1]));
    QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.mkpath(QStringLiteral("."))) qFatal("cannot make the output folder");
    const QString land = data.filePath(QStringLiteral("land-50m.txt"));

    save(resgen::moonPicture(64), out, QStringLiteral("moon_64.png"), "PNG");
    save(resgen::makerLogo(196, 27), out, QStringLiteral("Quillmarsh.PICT"), "PNG");
    save(resgen::worldMap(land, 1, false), out, QStringLiteral("WorldMap.pict"), "PNG");
    save(resgen::worldMap(land, 2, true), out, QStringLiteral("BrighterBigWorld.jpg"), "JPG");
    save(resgen::radioSky(), out, QStringLiteral("RadioSky.PICT"), "PNG");
    save(resgen::sunIcon(11), out, QStringLiteral("Sun.PICT"), "PNG");
    for (int phase = 0; phase < 8; ++phase) {
        save(resgen::moonPhaseIcon(11, phase, false), out, QStringLiteral("p600%1.PICT").arg(phase), "PNG");
        save(resgen::moonPhaseIcon(44, phase, true), out,
             QString::fromLatin1(kPhaseNames[phase]) + QStringLiteral(".pict"), "PNG");
    }
    save(resgen::stationIcon(11, true), out, QStringLiteral("home.pict"), "PNG");
    save(resgen::stationIcon(11, false), out, QStringLiteral("dx.pict"), "PNG");
    save(resgen::homeUpIcon(), out, QStringLiteral("HomeUp"), "PNG");
    for (int number = 168; number <= 171; ++number)
        save(resgen::cursorImage(number), out, QStringLiteral("cursor%1.png").arg(number), "PNG");

    QFile wav(out.filePath(QStringLiteral("OpenDone")));
    if (!wav.open(QIODevice::WriteOnly) || wav.write(resgen::chimeWav()) < 0) qFatal("cannot write OpenDone");
    std::printf("%-24s WAV\n", "OpenDone");
    return 0;
}
