// The locator texts the windows and the station list use.
#include <QtTest>

#include "Format.h"
#include "LocatorUtil.h"

// Tests the QString functions the windows use, which wrap the core conversion.
class LocatorUtilTest : public QObject {
    Q_OBJECT
private slots:
    void locatorToLatLon_data()
    {
        QTest::addColumn<QString>("locator");
        // The expected text is the completed locator, the latitude and the longitude, joined by
        // commas.
        QTest::addColumn<QString>("expected");
        // Source: worked example (locator table), written with at most
        // seven significant digits (51.520833... -> 51.52083).
        const struct {
            const char* name;
            const char* locator;
            const char* expected;
        } cases[] = {
            {"square in small letters", "jo01", "JO01MM,51.5,-1"},
            {"subsquare centre", "IO91wm", "IO91WM,51.52083,0.125"},
            {"square, West longitude", "FN42", "FN42MM,42.5,71"},
            {"field only", "FN", "FN55MM,45.5,69"},
            {"south-east corner", "AA00aa", "AA00AA,-89.97917,179.9583"},
            {"north-west corner", "RR99xx", "RR99XX,89.97917,-179.9583"},
            {"three characters", "IO9", ",0,0"},
            {"five characters", "IO91w", ",0,0"},
            {"empty", "", ",0,0"},
            {"north pole", "N POLE", ""},
            {"pole in small letters", "n pole", ""},
            {"south pole", "S POLE", ""},
        };
        // Rows are made from Latin-1 texts; every case here is plain ASCII.
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.locator) << QString::fromLatin1(c.expected);
        }
    }
    void locatorToLatLon()
    {
        QFETCH(QString, locator);
        QFETCH(QString, expected);
        // A rejected length still gives two zero numbers after an empty locator, ",0,0", while a
        // pole gives an empty text altogether; with seven significant digits 179.958333 shows as
        // 179.9583, since three digits stand before the point.
        QCOMPARE(LocatorUtil::LocatorToLatLon(locator), expected);
    }

    // The text reads back as the numbers it shows, and they still name the
    // subsquare they came from.
    void textReadsBackToItsLocator()
    {
        // Split at the commas into locator, latitude and longitude; exactly three parts means
        // neither number is written with a comma.
        const QStringList parts = LocatorUtil::LocatorToLatLon(QStringLiteral("IO91wm")).split(QLatin1Char(','));
        QCOMPARE(parts.size(), 3);
        // The numbers read back are the shown 51.52083 and 0.125, not the full doubles they were
        // rounded from.
        QCOMPARE(qx::readNumber(parts[1]), 51.52083);
        QCOMPARE(qx::readNumber(parts[2]), 0.125);
        // The rounded latitude 51.52083 still lies inside subsquare IO91wm, so the locator made
        // from the shown numbers matches the one the text came from, subsquare in small letters.
        QCOMPARE(LocatorUtil::WWLocator(qx::readNumber(parts[1]), qx::readNumber(parts[2])), QStringLiteral("IO91wm"));
    }

    void wwLocator_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("expected");
        // Source: worked example (position table).
        QTest::newRow("FN42 centre") << 42.5 << 71.0 << QStringLiteral("FN42mm");
        // The point 45.5, 69 lies on a subsquare edge and takes the lower letter, as in the core's
        // table.
        QTest::newRow("subsquare edge") << 45.5 << 69.0 << QStringLiteral("FN55lm");
        QTest::newRow("north pole") << 90.0 << 0.0 << QStringLiteral("N POLE");
    }
    void wwLocator()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, expected);
        QCOMPARE(LocatorUtil::WWLocator(latitude, longitude), expected);
    }

    void readableLocator_data()
    {
        QTest::addColumn<QString>("locator");
        // Only lengths two, four and six are readable, with each character in its place's range,
        // letters in either case.
        QTest::addColumn<bool>("readable");
        // Maidenhead alphabet: fields A-R, squares 0-9, subsquares A-X.
        const struct {
            const char* name;
            const char* locator;
            bool readable;
        } cases[] = {
            {"field pair", "FN", true},
            {"square, small letters", "jo01", true},
            {"subsquare, mixed case", "IO91wM", true},
            {"corners of the alphabet", "AA00aa", true},
            {"last letters", "RR99xx", true},
            {"empty", "", false},
            {"one character", "J", false},
            {"three characters", "IO9", false},
            {"five characters", "IO91w", false},
            {"field letter S", "SS00", false},
            {"digit in a field place", "J001", false},
            {"letter in a square place", "JO0A", false},
            {"subsquare letter Y", "JO01yy", false},
            {"digit in a subsquare place", "JO0111", false},
            {"a pole", "N POLE", false},
            {"blank inside", "JO 1", false},
            {"digit of another script", "JO\u0661\u0662", false},
        };
        for (const auto& c : cases) {
            // fromUtf8, so the row with another script's digits arrives as those two characters
            // rather than as their separate bytes.
            QTest::newRow(c.name) << QString::fromUtf8(c.locator) << c.readable;
        }
    }
    void readableLocator()
    {
        QFETCH(QString, locator);
        QFETCH(bool, readable);
        // This check is stricter than locatorPosition, which completes "FNAB" with zeros for the
        // letters and reads the pole texts.
        QCOMPARE(LocatorUtil::isReadableLocator(locator), readable);
    }
};

// Plain test main without an application object.
QTEST_APPLESS_MAIN(LocatorUtilTest)
#include "tst_locatorutil.moc"
