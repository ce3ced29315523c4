// The large Moon Track window's read-out rules without a window: phase
// picture, MNR colour, TX polarisation and its letter, the date text, the
// path-loss bar length and redraw, the horizon colour, the bar colours.
// Expected values are worked by hand from the window's read-out rules.
#include <QtTest>

#include <cmath>
#include <limits>

#include "Format.h"
#include "MoonTrackReadouts.h"

using namespace moontrack;

namespace {

const QColor kRed(255, 0, 0);
const QColor kMagenta(255, 0, 255);
const QColor kGreen(0, 153, 0);
const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

class MoonTrackReadoutsTest : public QObject {
    Q_OBJECT
private slots:
    void phase_data()
    {
        QTest::addColumn<double>("age");
        QTest::addColumn<bool>("newMoon");
        QTest::addColumn<int>("phase");
        struct Case {
            const char* name;
            double age;
            bool newMoon;
            int phase;
        };
        // Rows from the phase table: each bound belongs to the phase it starts.
        const Case cases[] = {
            {"age 0", 0.0, false, 1},
            {"age 1.99", 1.99, false, 1},
            {"age exactly 2", 2.0, false, 2},
            {"age exactly 5.7", 5.7, false, 3},
            {"age 13.1", 13.1, false, 5},
            {"age 22.4 (last quarter)", 22.4, false, 7},
            {"age 24.2", 24.2, false, 8},
            {"age 27.99", 27.99, false, 8},
            {"age exactly 28", 28.0, false, 1},
            {"full moon age with the Sun in the beam", 15.0, true, 1},
            {"age not a number", kNaN, false, 0},
            {"age not a number, Sun in the beam", kNaN, true, 1},
        };
        for (const Case& c : cases) {
            QTest::newRow(c.name) << c.age << c.newMoon << c.phase;
        }
    }
    void phase()
    {
        QFETCH(double, age);
        QFETCH(bool, newMoon);
        QFETCH(int, phase);
        QCOMPARE(phaseNumber(age, newMoon), phase);
    }

    // The colour takes the value Str writes, the label the rounded mask.
    void mnr_data()
    {
        QTest::addColumn<double>("mnr");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("text");
        QTest::newRow("2.9 dB: green, shown as 3dB") << 2.9 << kGreen << QStringLiteral("3dB");
        QTest::newRow("exactly 3 dB: magenta") << 3.0 << kMagenta << QStringLiteral("3dB");
        QTest::newRow("5.99 dB: magenta") << 5.99 << kMagenta << QStringLiteral("6dB");
        QTest::newRow("exactly 6 dB: red") << 6.0 << kRed << QStringLiteral("6dB");
        QTest::newRow("15 dB: red") << 15.0 << kRed << QStringLiteral("15dB");
        QTest::newRow("not a number: green") << kNaN << kGreen << QStringLiteral("NaNdB");
    }
    void mnr()
    {
        QFETCH(double, mnr);
        QFETCH(QColor, colour);
        QFETCH(QString, text);
        QCOMPARE(mnrColour(qx::numberToText(mnr)), colour);
        QCOMPARE(qx::formatNumber(mnr, QStringLiteral("#\\d\\B")), text);
    }

    // The TX letter's rows (V between 45 and 135 or 225 and 315), and angles past 360.
    void txLetter_data()
    {
        QTest::addColumn<QString>("angle");
        QTest::addColumn<QString>("letter");
        const struct {
            const char* angle;
            const char* letter;
        } cases[] = {
            {"45", "H"}, {"46", "V"}, {"134", "V"}, {"135", "H"}, {"-90", "V"}, {"180", "H"},
            {"225", "H"}, {"270", "V"}, {"315", "H"}, {"-100", "V"}, {"400", "H"}, {"-9909", "H"},
            {"", "H"},   {"abc", "H"},
        };
        for (const auto& c : cases) {
            QTest::newRow(qPrintable(QStringLiteral("angle '%1'").arg(QLatin1String(c.angle))))
                << QString::fromLatin1(c.angle) << QString::fromLatin1(c.letter);
        }
    }
    void txLetter()
    {
        QFETCH(QString, angle);
        QFETCH(QString, letter);
        QCOMPARE(txPolarisationLetter(angle), letter);
    }

    // 2 x offset less the receive angle; typed texts read as Val does.
    void txAngle_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("totalPol");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("txAngle");
        const int h = int(RxPolarisation::Horizontal);
        const int v = int(RxPolarisation::Vertical);
        const int d = int(RxPolarisation::Degrees);
        QTest::newRow("H, offset -50") << h << -50.0 << QStringLiteral("33") << QStringLiteral("-100");
        QTest::newRow("V, offset -50") << v << -50.0 << QString() << QStringLiteral("-190");
        QTest::newRow("typed 45") << d << -50.0 << QStringLiteral("45") << QStringLiteral("-145");
        QTest::newRow("typed empty") << d << -50.0 << QString() << QStringLiteral("-100");
        QTest::newRow("typed abc") << d << -50.0 << QStringLiteral("abc") << QStringLiteral("-100");
        QTest::newRow("typed minus only") << d << -50.0 << QStringLiteral("-") << QStringLiteral("-100");
        QTest::newRow("typed 9999") << d << -50.0 << QStringLiteral("9999") << QStringLiteral("-10099");
        QTest::newRow("offset not a number") << h << kNaN << QString() << QStringLiteral("NaN");
    }
    void txAngle()
    {
        QFETCH(int, mode);
        QFETCH(double, totalPol);
        QFETCH(QString, typed);
        QFETCH(QString, txAngle);
        QCOMPARE(txPolarisationText(RxPolarisation(mode), totalPol, typed), txAngle);
    }

    void rxTexts()
    {
        QCOMPARE(rxPolarisationText(RxPolarisation::Horizontal), QStringLiteral("0"));
        QCOMPARE(rxPolarisationText(RxPolarisation::Vertical), QStringLiteral("90"));
        QCOMPARE(rxPolarisationText(RxPolarisation::Degrees), QString());
    }

    // Two digits each, as the tracking line carries them.
    void time()
    {
        QCOMPARE(timeText(QTime(7, 5, 9)), QStringLiteral("07:05:09"));
        QCOMPARE(timeText(QTime(0, 0, 0)), QStringLiteral("00:00:00"));
        QCOMPARE(timeText(QTime(23, 59, 59)), QStringLiteral("23:59:59"));
    }

    // One fixed form whatever the user's locale.
    void date()
    {
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(dateText(QDate(2000, 1, 1)), QStringLiteral("Sat, 1 Jan 2000"));
        QCOMPARE(dateText(QDate(2026, 12, 31)), QStringLiteral("Thu, 31 Dec 2026"));
        QLocale::setDefault(QLocale::c());
    }

    // 45 pixels a dB, truncated; the redraw follows the loss to two decimals.
    void lossBar()
    {
        double oldvalue = 0.0;
        QCOMPARE(lossBarUpdate(oldvalue, 0.7471), std::optional<std::int32_t>(33));  // 33.6195 px
        QCOMPARE(oldvalue, 0.75);
        QCOMPARE(lossBarUpdate(oldvalue, 0.7479), std::nullopt);  // also 0.75
        QCOMPARE(lossBarUpdate(oldvalue, 2.0989), std::optional<std::int32_t>(94));  // 94.45 px
        QCOMPARE(lossBarUpdate(oldvalue, 2.0989), std::nullopt);
        double fresh = 0.0;
        QCOMPARE(lossBarUpdate(fresh, 0.004), std::nullopt);  // rounds to the 0 of a new window
        QCOMPARE(lossBarLength(kNaN), 0);
        QCOMPARE(lossBarLength(1e12), std::numeric_limits<std::int32_t>::max());
        QCOMPARE(lossBarLength(-1.0), -45);
    }

    void horizon_data()
    {
        QTest::addColumn<double>("elevation");
        QTest::addColumn<bool>("below");
        QTest::newRow("-0.004 rounds to 0") << -0.004 << false;
        QTest::newRow("-0.005 rounds to 0") << -0.005 << false;
        QTest::newRow("-0.006 rounds to -0.01") << -0.006 << true;
        QTest::newRow("+35.99") << 35.99 << false;
    }
    void horizon()
    {
        QFETCH(double, elevation);
        QFETCH(bool, below);
        QCOMPARE(moonBelowHorizon(elevation), below);
    }

    // The read-out of the tracked object: both angles to two decimals (floor(100 x
    // + 0.5) / 100, halves up), masks "###.00\°" and "+##.00\°", navy RGB(0,0,128)
    // unless the rounded elevation is below 0, then grey RGB(128,128,128).
    // Texts and colours worked by hand from those rules.
    void azElReadout_data()
    {
        QTest::addColumn<double>("azimuth");
        QTest::addColumn<double>("elevation");
        QTest::addColumn<QString>("azimuthText");
        QTest::addColumn<QString>("elevationText");
        QTest::addColumn<QColor>("colour");
        const QColor navy(0, 0, 128);
        const QColor grey(128, 128, 128);
        struct Case {
            const char* name;
            double azimuth;
            double elevation;
            const char* azimuthText;
            const char* elevationText;
            QColor colour;
        };
        const Case cases[] = {
            // -0.4 + 0.5 = 0.1, floor 0: on the horizon, navy.
            {"elevation -0.004 shows +0.00, navy", 180.0, -0.004, "180.00°", "+0.00°", navy},
            // -0.5 + 0.5 = 0: the half goes up, still on the horizon.
            {"elevation -0.005 shows +0.00, navy", 180.0, -0.005, "180.00°", "+0.00°", navy},
            // -0.6 + 0.5 = -0.1, floor -1: below.
            {"elevation -0.006 shows -0.01, grey", 180.0, -0.006, "180.00°", "-0.01°", grey},
            // 35999.6 + 0.5, floor 36000.
            {"azimuth 359.996 shows 360.00", 359.996, 45.0, "360.00°", "+45.00°", navy},
            // -8999.9 + 0.5 = -8999.4, floor -9000; 0.4 + 0.5, floor 0.
            {"elevation -89.999 shows -90.00, grey", 0.004, -89.999, "0.00°", "-90.00°", grey},
        };
        for (const Case& c : cases) {
            QTest::newRow(c.name) << c.azimuth << c.elevation << QString::fromUtf8(c.azimuthText)
                                  << QString::fromUtf8(c.elevationText) << c.colour;
        }
    }
    void azElReadout()
    {
        QFETCH(double, azimuth);
        QFETCH(double, elevation);
        QFETCH(QString, azimuthText);
        QFETCH(QString, elevationText);
        QFETCH(QColor, colour);
        const AzElReadout shown = moontrack::azElReadout(azimuth, elevation);
        QCOMPARE(shown.azimuthText, azimuthText);
        QCOMPARE(shown.elevationText, elevationText);
        QCOMPARE(shown.colour(), colour);
    }

};

QTEST_GUILESS_MAIN(MoonTrackReadoutsTest)
#include "tst_moontrackreadouts.moc"
