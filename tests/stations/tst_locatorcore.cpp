// Maidenhead locator conversion both ways, on exact Double values.
#include <QtTest>

#include <cmath>
#include <limits>
#include <string>

#include "LocatorCore.h"
#include "Utf8Text.h"

namespace {

// The worked examples state the values "exact as computed in Double".
constexpr double kExact = 0.0;

}  // namespace

// Each test calls the LocatorUtil functions directly on byte strings and doubles, so no widget or
// event loop is needed, which is why the main macro at the end makes no application object.
class LocatorCoreTest : public QObject {
    Q_OBJECT
private slots:
    void locatorPosition_data()
    {
        QTest::addColumn<QByteArray>("locator");
        // The locator padded to six upper-case characters, or empty when the length is not two,
        // four or six; a field-only "FN" becomes "FN55MM", the middle square and subsquare, which
        // is why it gives 45.5 and 69.
        QTest::addColumn<QByteArray>("completed");
        // In these rows a place west of Greenwich has a positive longitude: FN42 gives 71.0 while
        // JO01 gives -1.0.
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        // Source: worked example (locator table of the station list's
        // locator conversion), plus the length rules stated with it.
        const struct {
            const char* name;
            const char* locator;
            const char* completed;
            double latitude;
            double longitude;
        } cases[] = {
            {"square in small letters", "jo01", "JO01MM", 51.5, -1.0},
            {"subsquare centre", "IO91wm", "IO91WM", 51.520833333333336, 0.125},
            {"square, West longitude", "FN42", "FN42MM", 42.5, 71.0},
            {"field only", "FN", "FN55MM", 45.5, 69.0},
            {"south-east corner subsquare", "AA00aa", "AA00AA", -89.97916666666667, 179.95833333333334},
            {"north-west corner subsquare", "RR99xx", "RR99XX", 89.97916666666667, -179.95833333333334},
            {"three characters", "IO9", "", 0.0, 0.0},
            {"five characters", "IO91w", "", 0.0, 0.0},
            {"empty", "", "", 0.0, 0.0},
            {"seven characters", "IO91wmx", "", 0.0, 0.0},
            {"trailing blank counts in the length", "FN42 ", "", 0.0, 0.0},
            // Not validated: a letter in a digit place reads as 0.
            {"letter in digit place", "FNAB", "FNABMM", 40.5, 79.0},
            // Length counts characters, not bytes: two letters, four bytes.
            {"non-ASCII field letters", "\xc3\x89\xc3\x89", "\xc3\x89\xc3\x89" "55MM", 1275.5, -2551.0},
        };
        // One row per case, named after it; the four values go in the same order as the columns
        // declared above.
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QByteArray(c.locator) << QByteArray(c.completed) << c.latitude
                                  << c.longitude;
        }
    }
    void locatorPosition()
    {
        QFETCH(QByteArray, locator);
        QFETCH(QByteArray, completed);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        // No row here is a pole, so pole must be false even for a rejected length, which gives an
        // empty locator and 0, 0.
        const LocatorUtil::LocatorPosition p = LocatorUtil::locatorPosition(locator.toStdString());
        QVERIFY(!p.pole);
        QCOMPARE(QByteArray::fromStdString(p.locator), completed);
        // The difference is compared with 0.0 because QCOMPARE on doubles is fuzzy, and a fuzzy
        // comparison with zero passes only for zero itself, so this asks for the exact value.
        QCOMPARE(std::abs(p.latitudeDeg - latitude), kExact);
        QCOMPARE(std::abs(p.longitudeDeg - longitude), kExact);
    }

    void poles_data()
    {
        QTest::addColumn<QByteArray>("locator");
        // Both poles, in capitals, in small letters and mixed; all four must be recognised.
        const char* const cases[] = {"N POLE", "n pole", "S POLE", "s Pole"};
        for (const char* c : cases) {
            QTest::newRow(c) << QByteArray(c);
        }
    }
    void poles()
    {
        QFETCH(QByteArray, locator);
        const LocatorUtil::LocatorPosition p = LocatorUtil::locatorPosition(locator.toStdString());
        // A pole comes back flagged, with no locator and 0, 0 rather than ±90, so a caller must
        // test pole before using the numbers.
        QVERIFY(p.pole);
        QVERIFY(p.locator.empty());
        QCOMPARE(p.latitudeDeg, 0.0);
        QCOMPARE(p.longitudeDeg, 0.0);
    }

    void wwLocator_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        // Results give the subsquare in small letters, unlike the upper-case completion of
        // locatorPosition; a latitude of exactly ±90 gives a pole text in place of a locator.
        QTest::addColumn<QByteArray>("expected");
        // Source: worked example (position table of the locator conversion).
        const struct {
            const char* name;
            double latitude;
            double longitude;
            const char* expected;
        } cases[] = {
            {"JO01 centre", 51.5, -1.0, "JO01mm"},
            {"FN42 centre", 42.5, 71.0, "FN42mm"},
            {"origin", 0.0, 0.0, "JJ00aa"},
            {"San Francisco", 37.77, 122.42, "CM87ss"},
            {"Sydney", -33.87, -151.21, "QF56od"},
            {"just below the pole", 89.999999, 0.0, "JR09ax"},
            {"north pole", 90.0, 12.0, "N POLE"},
            {"south pole", -90.0, -75.0, "S POLE"},
            {"longitude -180 taken as 180", 0.0, -180.0, "AJ00aa"},
            {"longitude 180", 0.0, 180.0, "AJ00aa"},
            {"subsquare edge rounds down", 45.5, 69.0, "FN55lm"},
            {"4-character corner, both up", 51.5, -1.0, "JO01mm"},
            {"4-character corner, one down", -78.5, 179.0, "AB01ml"},
        };
        // The rows also pin two edge rules: -180 and 180 both give AJ00aa, and 45.5, 69, the
        // centre FN completes to, gives FN55lm because the point lies on a subsquare edge and
        // takes the lower letter.
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.latitude << c.longitude << QByteArray(c.expected);
        }
    }
    void wwLocator()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QByteArray, expected);
        // wwLocator returns a std::string; it is turned into a QByteArray only to compare it with
        // the row.
        QCOMPARE(QByteArray::fromStdString(LocatorUtil::wwLocator(latitude, longitude)), expected);
    }

    // Every subsquare centre gives its own locator back, subsquare in small
    // letters (round trip stated with the worked examples).
    void roundTripThroughSubsquareCentres()
    {
        // Counts the locators checked, so loops that ran too few times fail: 6 first letters (A,
        // D, G, J, M, P), 4 second (A, F, K, P), 4 digits, 24 subsquare letters and 4 last letters
        // make 9,216.
        int checked = 0;
        for (char field1 = 'A'; field1 <= 'R'; field1 += 3) {
            for (char field2 = 'A'; field2 <= 'R'; field2 += 5) {
                for (char digit = '0'; digit <= '9'; digit += 3) {
                    for (char sub1 = 'a'; sub1 <= 'x'; ++sub1) {
                        for (char sub2 = 'a'; sub2 <= 'x'; sub2 += 7) {
                            // The second digit mirrors the first, so 0 pairs with 9 and 3 with 6,
                            // reaching both ends of the squares without another loop.
                            const std::string locator{field1, field2, digit, char('9' - (digit - '0')),
                                                      sub1, sub2};
                            const auto p = LocatorUtil::locatorPosition(locator);
                            // Centres are fed back rather than corners or edges, because an edge
                            // point can land in the neighbouring subsquare, as the FN55lm row
                            // shows.
                            QCOMPARE(QByteArray::fromStdString(LocatorUtil::wwLocator(p.latitudeDeg,
                                                                                      p.longitudeDeg)),
                                     QByteArray::fromStdString(locator));
                            ++checked;
                        }
                    }
                }
            }
        }
        QVERIFY(checked > 1000);
    }

    // Out-of-range and non-finite positions still give six characters
    // (outside the locator alphabet) and never fail.
    void outOfRangeGivesSixCharacters_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        constexpr double inf = std::numeric_limits<double>::infinity();
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        const struct {
            const char* name;
            double latitude;
            double longitude;
        } cases[] = {
            {"latitude above 90", 95.0, 0.0},
            {"longitude beyond 180", 0.0, 200.0},
            {"huge latitude", 1.0e300, 0.0},
            {"huge negative longitude", 0.0, -1.0e300},
            {"infinite latitude", inf, 0.0},
            {"NaN longitude", 0.0, nan},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.latitude << c.longitude;
        }
    }
    void outOfRangeGivesSixCharacters()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        // Whatever the input, the text must be valid UTF-8 of six characters; the count is taken
        // after decoding, since characters outside the alphabet need not be one byte each.
        const std::string text = LocatorUtil::wwLocator(latitude, longitude);
        QVERIFY(qx::utf8::isValid(text));
        QCOMPARE(qx::utf8::decode(text).size(), std::size_t{6});
    }
};

QTEST_APPLESS_MAIN(LocatorCoreTest)
#include "tst_locatorcore.moc"
