// The Preferences dialog's checks without any widget: the "Other" band field,
// the refusals of OK and which typed locators can be read.
#include <QtTest>

#include <limits>

#include "PreferencesLogic.h"

using qx::preferences::Entries;
using qx::preferences::PreferencesLogic;

// Registering Entries as a metatype lets QTest store it in a data column and lets QFETCH read it
// back in refusal().
Q_DECLARE_METATYPE(Entries)

namespace {

// Entries an OK accepts: a home station at JO01mm, a DX position, band 144.
Entries acceptable()
{
    // Each refusal case starts from these values and changes one or two fields, so a non-empty
    // message can come only from what that case changed. The "acceptable" row, which expects an
    // empty message, checks that this starting point is refused by nothing.
    Entries e;
    e.homeLocator = QStringLiteral("JO01mm");
    e.homeLatitudeDeg = 51.5;
    e.homeLongitudeDeg = -1.0;
    e.dxLatitudeDeg = 42.5;
    e.dxLongitudeDeg = 71.0;
    e.beamwidthDeg = 16.0;
    return e;
}

}  // namespace

// Calls the static checks of PreferencesLogic directly with table-driven data, so no dialog or
// widget is built.
class PreferencesLogicTest : public QObject {
    Q_OBJECT
private slots:
    void otherBand_data();
    void otherBand();
    void refusal_data();
    void refusal();
};

// Rows come from a plain struct table, with the name used as the row tag. Refused rows carry 0 as
// the band, and otherBand never compares it.
void PreferencesLogicTest::otherBand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("bandMHz");
    // Empty stores 144; whole numbers from 1 to 1,000,000 MHz are kept.
    const struct {
        const char* name;
        const char* text;
        bool accepted;
        int bandMHz;
    } cases[] = {
        {"empty gives 144", "", true, 144},
        {"blanks only give 144", "   ", true, 144},
        {"a whole number", "1000", true, 1000},
        {"blanks around it", " 2400 ", true, 2400},
        {"lowest", "1", true, 1},
        {"highest", "1000000", true, 1000000},
        {"zero", "0", false, 0},
        {"above the highest", "1000001", false, 0},
        {"far above, no overflow", "99999999999999999999", false, 0},
        {"a fraction", "12.5", false, 0},
        {"negative", "-5", false, 0},
        {"exponent", "1e3", false, 0},
        {"letters", "abc", false, 0},
        {"number then text", "1296 MHz", false, 0},
    };
    // An empty C string gives an empty QString, which is the "empty gives 144" case.
    for (const auto& c : cases) {
        QTest::newRow(c.name) << QString::fromLatin1(c.text) << c.accepted << c.bandMHz;
    }
}

void PreferencesLogicTest::otherBand()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(int, bandMHz);
    // An empty optional means the text is refused. A value means the text is accepted, and the
    // value is the band in MHz that would be stored.
    const std::optional<int> band = PreferencesLogic::otherBand(text);
    QCOMPARE(band.has_value(), accepted);
    // The band is read only when a value is expected, because dereferencing an empty optional
    // would be undefined.
    if (accepted) {
        QCOMPARE(*band, bandMHz);
    }
}

// Each case edits a fresh copy of acceptable() through a plain function pointer, which only
// captureless lambdas convert to. The local NaN cannot be captured, so it is passed in as the
// second argument.
void PreferencesLogicTest::refusal_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QString>("message");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        void (*change)(Entries&, double);
        const char* message;
    } cases[] = {
        {"acceptable", [](Entries&, double) {}, ""},
        {"home locator empty", [](Entries& e, double) { e.homeLocator.clear(); }, "Please Enter HomeLocator"},
        {"home latitude 90 is fine", [](Entries& e, double) { e.homeLatitudeDeg = 90.0; }, ""},
        {"home latitude above 90", [](Entries& e, double) { e.homeLatitudeDeg = 90.01; },
         "My Location Latitude must be between -90 and 90 degrees."},
        {"home latitude NaN", [](Entries& e, double n) { e.homeLatitudeDeg = n; },
         "My Location Latitude must be between -90 and 90 degrees."},
        {"home longitude -180 is fine", [](Entries& e, double) { e.homeLongitudeDeg = -180.0; }, ""},
        {"home longitude below -180", [](Entries& e, double) { e.homeLongitudeDeg = -180.5; },
         "My Location Longitude must be between -180 and 180 degrees."},
        {"DX latitude below -90", [](Entries& e, double) { e.dxLatitudeDeg = -91.0; },
         "DX Location Latitude must be between -90 and 90 degrees."},
        {"DX longitude above 180", [](Entries& e, double) { e.dxLongitudeDeg = 200.0; },
         "DX Location Longitude must be between -180 and 180 degrees."},
        {"DX position from the list is not checked",
         [](Entries& e, double) {
             // With the DX position not typed, even a latitude of 500 passes: the DX range checks
             // apply only to typed positions.
             e.dxPositionTyped = false;
             e.dxLatitudeDeg = 500.0;
         },
         ""},
        {"other band not a number",
         [](Entries& e, double) {
             // The band text is checked only when Other is chosen. The next case keeps the same
             // "x" unchosen and expects no refusal.
             e.otherBandChosen = true;
             e.otherBandText = QStringLiteral("x");
         },
         "The Other band must be a whole number of MHz from 1 to 1000000, or empty for 144."},
        {"other band text ignored unless chosen", [](Entries& e, double) { e.otherBandText = QStringLiteral("x"); },
         ""},
        {"beamwidth 0", [](Entries& e, double) { e.beamwidthDeg = 0.0; },
         "Antena Beamwidth must be above 0 and at most 180 degrees."},
        {"beamwidth 180 is fine", [](Entries& e, double) { e.beamwidthDeg = 180.0; }, ""},
        {"beamwidth above 180", [](Entries& e, double) { e.beamwidthDeg = 180.1; },
         "Antena Beamwidth must be above 0 and at most 180 degrees."},
        {"home locator named before the rest",
         [](Entries& e, double) {
             // Two faults at once: the expected message is the home locator's, so this row fixes
             // that check as the one reported ahead of the beamwidth.
             e.homeLocator.clear();
             e.beamwidthDeg = 0.0;
         },
         "Please Enter HomeLocator"},
    };
    for (const auto& c : cases) {
        Entries e = acceptable();
        // Applies the case's change. Cases that ignore the second argument leave the NaN unused.
        c.change(e, nan);
        QTest::newRow(c.name) << e << QString::fromLatin1(c.message);
    }
}

void PreferencesLogicTest::refusal()
{
    QFETCH(Entries, entries);
    QFETCH(QString, message);
    // The refusal text is the whole result: an empty string means OK would accept the entries.
    QCOMPARE(PreferencesLogic::refusal(entries), message);
}

// No QApplication is created, since these checks use no widgets or event loop.
QTEST_APPLESS_MAIN(PreferencesLogicTest)
#include "tst_preferenceslogic.moc"
