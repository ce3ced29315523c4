// The display masks, the number reader and the default number-to-text form.
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "Format.h"

namespace {

// Named once so the table rows stay short; formatNumber, readNumber and numberToText all take or
// give NaN and infinities.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

// Each *_data function fills a table, and QtTest runs the slot of the same name once per row,
// fetching the row's columns with QFETCH.
class FormatTest : public QObject {
    Q_OBJECT
private slots:
    void formatNumber_data();
    void formatNumber();
    void readNumber_data();
    void readNumber();
    void numberToText_data();
    void numberToText();
    void numberToTextReadsBackAsWritten();
    void trackingFieldsReadAndRewritten_data();
    void trackingFieldsReadAndRewritten();
    void formatIgnoresLocale();
};

// Every mask the windows use. Sources: "worked example" rows are the
// program's own documented examples (the time text 07:05:09, the tracking
// line fields, the download label "1,500"); the other rows follow from the
// mask rules in Format.h (a '#' shows only significant digits, a '0' always,
// the integer part at least one digit, halves away from zero on the exact
// binary value).
void FormatTest::formatNumber_data()
{
    // Column names must match the QFETCH names in formatNumber, or the fetch fails at run time.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");
    // A null expected marks a row whose text is too long to write by hand and is computed in the
    // loop below.
    const struct {
        const char* name;
        double value;
        const char* mask;
        const char* expected;
    } cases[] = {
        // time parts, "0#" (worked example 07:05:09)
        {"time part below ten", 7, "0#", "07"},
        {"time part zero", 0, "0#", "00"},
        {"time part two digits", 59, "0#", "59"},
        {"time part three digits shown whole", 123, "0#", "123"},
        // azimuth "###.00\°" (worked example 123.45°)
        {"azimuth", 123.45, "###.00\\°", "123.45°"},
        {"azimuth below one has a leading zero", 0.5, "###.00\\°", "0.50°"},
        {"azimuth zero", 0, "###.00\\°", "0.00°"},
        {"azimuth rounds up into the next degree", 359.996, "###.00\\°", "360.00°"},
        // elevation "+##.00\°" (worked examples +12.34°, -4.50°)
        {"elevation positive", 12.34, "+##.00\\°", "+12.34°"},
        {"elevation negative", -4.5, "+##.00\\°", "-4.50°"},
        {"elevation zero takes the plus", 0, "+##.00\\°", "+0.00°"},
        {"elevation rounding to zero shows no minus", -0.001, "+##.00\\°", "+0.00°"},
        {"elevation negative below one", -0.25, "+##.00\\°", "-0.25°"},
        // tracking line fields (worked examples 123.45, 12.34, -4.50)
        {"tracking azimuth", 123.45, "###.00", "123.45"},
        {"tracking elevation positive has no plus", 12.34, "-##.00", "12.34"},
        {"tracking elevation negative", -4.5, "-##.00", "-4.50"},
        {"tracking elevation negative below one", -0.25, "-##.00", "-0.25"},
        {"tracking elevation minus one half", -0.5, "-##.00", "-0.50"},
        {"tracking azimuth below one", 0.25, "###.00", "0.25"},
        {"tracking elevation zero", 0, "-##.00", "0.00"},
        // distance and Doppler
        {"distance longer than its places", 384400, "#\\ \\K\\m", "384400 Km"},
        {"Doppler positive", 1234, "+#\\H\\z", "+1234Hz"},
        {"Doppler negative", -567, "+#\\H\\z", "-567Hz"},
        {"Doppler zero", 0, "+#\\H\\z", "+0Hz"},
        {"Doppler below half a hertz", -0.4, "+#\\H\\z", "+0Hz"},
        {"sked Doppler", -1234, "+#####\\ \\H\\z", "-1234 Hz"},
        // download label "###,###" (worked example: 1,500 KB)
        {"download kilobytes", 1500, "###,###", "1,500"},
        {"thousands beyond the mask", 1234567, "###,###", "1,234,567"},
        {"thousands below one group", 999, "###,###", "999"},
        {"thousands zero", 0, "###,###", "0"},
        {"thousands below one", 0.4, "###,###", "0"},
        // large Moon Track labels
        {"one decimal, exact half goes up", 12.25, "#.0\\°", "12.3°"},
        {"one decimal with sign, exact half away from zero", -12.25, "+#.0\\°", "-12.3°"},
        {"two decimals below one", 0.004, "#.00\\°", "0.00°"},
        {"two decimals, one half", 0.5, "#.00", "0.50"},
        {"declination two decimals", 23.456, "+#.00\\°", "+23.46°"},
        {"sky temperature", 25, "#\\°\\K", "25°K"},
        {"path loss in parentheses", 252.3, "(#.00\\d\\B)", "(252.30dB)"},
        {"negative inside parentheses", -1.5, "(#.00\\d\\B)", "(-1.50dB)"},
        {"degradation", 2.13, "#.00\\d\\B", "2.13dB"},
        {"MNR", 3, "#\\d\\B", "3dB"},
        {"MNR zero", 0, "#\\d\\B", "0dB"},
        {"degradation zero in parentheses", 0, "(#.00\\d\\B)", "(0.00dB)"},
        {"total polarisation", -45, "+#\\°", "-45°"},
        {"spread just below the half in binary rounds down", 2.675, "####.00\\ \\H\\z", "2.67 Hz"},
        {"spread just above the half in binary rounds up", 12.345, "####.00\\ \\H\\z", "12.35 Hz"},
        {"spread whole hertz, exact half", 1234.5, "####\\ \\H\\z", "1235 Hz"},
        // Sked Maker cells
        {"sked azimuth", 5, "000\\°", "005°"},
        {"sked azimuth rounding", 359.6, "000\\°", "360°"},
        {"sked elevation", 7.6, "+##\\°", "+8°"},
        {"sked elevation near zero", -0.4, "+##\\°", "+0°"},
        {"sked MNR", 12.3, "##\\ \\d\\B", "12 dB"},
        {"sked GHA", 359.7, "###\\°", "360°"},
        {"sked degradation", 2.25, "##.0\\d\\B", "2.3dB"},
        {"sked sky temperature", 150, "###\\°\\K", "150°K"},
        {"sked range", 384400.4, "######", "384400"},
        // rounding, carries and the forced zero
        {"exact half of one", 0.5, "#", "1"},
        {"exact half away from zero", -2.5, "#", "-3"},
        {"below half shows a zero", 0.4, "#", "0"},
        {"below half, negative, shows an unsigned zero", -0.4, "#", "0"},
        {"a mask without integer places still shows one", 0.5, ".00", "0.50"},
        {"carry into a new digit", 9.996, "#.00", "10.00"},
        {"carry with forced digits", 99.5, "0#", "100"},
        {"forced zero before the point", 0.5, "0.00", "0.50"},
        {"extra decimals cut by rounding", 1.23456, "#.00", "1.23"},
        {"minus place for a positive value", 5, "-#", "5"},
        // extremes
        {"huge value shown whole", 1e20, "#", "100000000000000000000"},
        {"huge value in groups", 1e15, "###,###", "1,000,000,000,000,000"},
        {"largest double has all its digits", std::numeric_limits<double>::max(), "#", nullptr},
        {"smallest subnormal", std::numeric_limits<double>::denorm_min(), "#.00", "0.00"},
        {"NaN has no sign", kNaN, "+##.00\\°", "NaN°"},
        {"plus infinity", kInf, "+##.00", "+Inf"},
        {"minus infinity", -kInf, "###.00", "-Inf"},
        // masks without a number
        {"literal only", 3, "\\a\\b", "ab"},
        {"trailing backslash ignored", 3, "#\\", "3"},
    };
    for (const auto& c : cases) {
        // The expected texts are decoded as UTF-8 because the degree sign is two bytes in this
        // source; read as Latin-1 it would become two characters and no row with a degree sign
        // would match.
        QString expected = c.expected != nullptr ? QString::fromUtf8(c.expected) : QString();
        if (c.expected == nullptr) {  // DBL_MAX: 309 digits starting 17976931348623157
            // Fixed notation with zero decimals gives every integer digit, so this row checks that
            // the mask writes the whole expansion without an exponent.
            expected = QString::number(c.value, 'f', 0);
        }
        // The masks are also decoded as UTF-8, since an escaped degree sign in a mask must stay
        // one character.
        QTest::newRow(c.name) << c.value << QString::fromUtf8(c.mask) << expected;
    }
}

void FormatTest::formatNumber()
{
    QFETCH(double, value);
    QFETCH(QString, mask);
    QFETCH(QString, expected);
    // The comparison is exact text, so a missing leading zero, a stray sign or a wrong grouping
    // comma fails the row.
    QCOMPARE(qx::formatNumber(value, mask), expected);
}

// The reader takes the number at the start of a text; examples of what the
// windows hand it: display texts ending in a degree sign, user formats with
// a decimal comma, empty fields.
void FormatTest::readNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // Each row gives the text handed to the reader and the number it must give back; every row
    // with no digits at the start expects 0.
    const struct {
        const char* name;
        const char* text;
        double expected;
    } cases[] = {
        {"decimal point", "12.5", 12.5},
        {"a stored text with seventeen digits reads whole", "40.729166666666664", 40.729166666666664},
        {"exponent with two digits", "1.5e-06", 1.5e-6},
        {"decimal comma", "12,5", 12.5},
        {"leading blanks and trailing letters", "  -3x", -3},
        {"empty text gives zero", "", 0},
        {"letters give zero", "abc", 0},
        {"no integer digits", ".5", 0.5},
        {"plus sign and no integer digits", "+.5", 0.5},
        {"azimuth display text", "123.45°", 123.45},
        {"elevation display text with plus", "+12.34°", 12.34},
        {"elevation display text negative", "-4.50°", -4.5},
        {"azimuth with decimal comma", "123,45°", 123.45},
        {"elevation shown without digits", "+°", 0},
        {"sign alone", "-", 0},
        {"point alone", ".", 0},
        {"trailing point", "5.", 5},
        {"a second separator ends the number", "2.1.3", 2.1},
        {"a comma ends thousands", "1,500", 1.5},
        {"tab before the number", "\t7", 7},
        {"exponent", "1e3", 1000},
        {"negative exponent, trailing text", "2.5e-1x", 0.25},
        {"letter e without digits", "1e", 1},
        {"exponent sign without digits", "4E+", 4},
        {"too large becomes infinity", "1e999", kInf},
        {"too large negative", "-1e999", -kInf},
        {"too small becomes zero", "1e-999", 0},
        {"NaN is not a number", "NaN", 0},
        {"infinity text is not a number", "Inf", 0},
        {"non-ASCII digits are not digits", "\xd9\xa3", 0},  // ARABIC-INDIC DIGIT THREE
    };
    // UTF-8 decoding keeps the degree sign as one character and turns the two bytes of the last
    // row into a single non-ASCII digit.
    for (const auto& c : cases) {
        QTest::newRow(c.name) << QString::fromUtf8(c.text) << c.expected;
    }
}

void FormatTest::readNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // The reader takes the leading number and ignores whatever follows it, so "123.45°" and
    // "2.5e-1x" both give a number.
    QCOMPARE(qx::readNumber(text), expected);
}

// Sources: the number forms of the platform decisions (7 significant digits,
// no exponent from 1e-5 to below 1e15, trailing zeros dropped, never "-0",
// whole Int32 values with every digit), with their worked examples
// 40.729166666666664 -> "40.72917" and 0.07000000000000028 -> "0.07"; the
// other digits are the values' own decimal expansions rounded by hand.
void FormatTest::numberToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // Rows cover the ranges where the written form changes: below 1e-5 and from 1e15 an exponent
    // is used, between them plain digits, and whole Int32 values keep all their digits.
    const struct {
        const char* name;
        double value;
        const char* expected;
    } cases[] = {
        {"zero", 0.0, "0"},
        {"negative zero writes no sign", -0.0, "0"},
        {"whole number", 12.0, "12"},
        {"band", 432.0, "432"},
        {"one tenth", 0.1, "0.1"},
        {"declination label", 28.46, "28.46"},
        {"negative longitude", -122.25, "-122.25"},
        {"latitude of FN20xr (worked example)", 40.729166666666664, "40.72917"},
        {"longitude of FN20xr", -74.04166666666667, "-74.04167"},
        {"latitude of IO91wm", 51.520833333333336, "51.52083"},
        {"sum with a binary residue (worked example)", 0.07000000000000028, "0.07"},
        {"one third", 1.0 / 3.0, "0.3333333"},
        {"minus two thirds", -2.0 / 3.0, "-0.6666667"},
        {"seven digits round up into a carry", 9.99999996, "10"},
        {"trailing zeros dropped after rounding", 1234.56999, "1234.57"},
        {"largest Int32 keeps every digit", 2147483647.0, "2147483647"},
        {"smallest Int32 keeps every digit", -2147483648.0, "-2147483648"},
        {"whole number above Int32 has seven digits", 2147483648.0, "2147484000"},
        {"large whole number without exponent", 123456789012.0, "123456800000"},
        {"just below 1e15 rounds to the exponent form", 999999999999999.0, "1e+15"},
        {"1e15 has an exponent", 1e15, "1e+15"},
        {"below 1e15 without exponent", 1.5e14, "150000000000000"},
        {"1e-5 without exponent", 1e-5, "0.00001"},
        {"small value without exponent", -1.2345678e-5, "-0.00001234568"},
        {"just below 1e-5 rounds up to it", 9.9999996e-6, "0.00001"},
        {"below 1e-5 has an exponent", 1.5e-6, "1.5e-06"},
        {"large", 1e20, "1e+20"},
        {"largest double", std::numeric_limits<double>::max(), "1.797693e+308"},
        {"tiny negative is not zero", -1e-300, "-1e-300"},
        {"NaN", kNaN, "NaN"},
        {"plus infinity", kInf, "Inf"},
        {"minus infinity", -kInf, "-Inf"},
    };
    // Latin-1 is enough here because every expected text is plain ASCII.
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.value << QString::fromLatin1(c.expected);
    }
}

void FormatTest::numberToText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(qx::numberToText(value), expected);
}

void FormatTest::numberToTextReadsBackAsWritten()
{
    // Hand-picked values first: both zeros, the largest, smallest normal and smallest subnormal
    // doubles, epsilon and values near the ends of the range.
    QList<double> values = {0.0,
                            -0.0,
                            0.1,
                            1.0 / 3.0,
                            -2.0 / 3.0,
                            51.477928,
                            -0.001,
                            std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::epsilon(),
                            1e300,
                            1e-300,
                            9007199254740993.0};
    // Random bit patterns cover every exponent and mantissa; a fixed seed
    // keeps the run repeatable.
    std::mt19937_64 random(20260101);
    // Random 64-bit patterns are added until 20000 values are collected; NaN and infinities are
    // dropped, since the round trip is checked only for finite values and those three have their
    // own rows in numberToText_data.
    while (values.size() < 20000) {
        const std::uint64_t bits = random();
        double value = 0.0;
        // memcpy reinterprets the 64 bits as a double without breaking the aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) {
            values.append(value);
        }
    }
    // And numbers like the ones the program stores: positions in degrees.
    std::uniform_real_distribution<double> degrees(-180.0, 180.0);
    // 5000 more values in degrees bring the total to 25000.
    for (int i = 0; i < 5000; ++i) {
        values.append(degrees(random));
    }
    for (const double value : values) {
        const QString text = qx::numberToText(value);
        const double back = qx::readNumber(text);
        // Half a unit in the seventh significant digit, and for subnormals
        // the spacing of the Doubles there.
        const double tolerance = std::max(5e-7 * std::fabs(value), std::numeric_limits<double>::denorm_min());
        // Two conditions per value: writing the read-back value must give the same text again, and
        // it must lie within tolerance; the negated <= also fails when back is NaN.
        if (qx::numberToText(back) != text || !(std::fabs(back - value) <= tolerance)) {
            // QFAIL ends the test at the first failing value and reports its text and the text it
            // turned into.
            QFAIL(qPrintable(QStringLiteral("%1 read back as %2").arg(text, qx::numberToText(back))));
        }
    }
}

// Worked example: a tracking line's azimuth and elevation are the display
// texts read as numbers and written again with "###.00" and "-##.00".
void FormatTest::trackingFieldsReadAndRewritten_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");
    // Each row gives a display text as a window shows it, the tracking mask, and the field the
    // tracking line must get.
    const struct {
        const char* name;
        const char* display;
        const char* mask;
        const char* expected;
    } cases[] = {
        {"azimuth", "123.45°", "###.00", "123.45"},
        {"azimuth with decimal comma", "123,45°", "###.00", "123.45"},
        {"elevation with plus", "+12.34°", "-##.00", "12.34"},
        {"elevation with decimal comma", "+12,34°", "-##.00", "12.34"},
        {"elevation negative", "-4.50°", "-##.00", "-4.50"},
        {"azimuth below one", "0.25°", "###.00", "0.25"},
        {"elevation minus one half", "-0.50°", "-##.00", "-0.50"},
        {"elevation zero", "+0.00°", "-##.00", "0.00"},
    };
    // The display is decoded as UTF-8 for its degree sign; the masks and results are ASCII.
    for (const auto& c : cases) {
        QTest::newRow(c.name) << QString::fromUtf8(c.display) << QString::fromLatin1(c.mask)
                              << QString::fromLatin1(c.expected);
    }
}

void FormatTest::trackingFieldsReadAndRewritten()
{
    QFETCH(QString, display);
    QFETCH(QString, mask);
    QFETCH(QString, expected);
    // Worked example: "+12,34°" reads as 12.34, since the comma acts as the decimal point and
    // reading stops at the degree sign; "-##.00" then writes "12.34", with no plus for a positive
    // value.
    QCOMPARE(qx::formatNumber(qx::readNumber(display), mask), expected);
}

// A user's locale with a decimal comma changes nothing.
void FormatTest::formatIgnoresLocale()
{
    // The current default locale is saved so it can be restored afterwards.
    const QLocale previous;
    // A German locale uses a decimal comma and a dot for thousands, so a formatter that followed
    // it would give "1.234,50" instead of "1,234.50".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // may not exist; then C stays
    // All three calls are made while both the Qt and C locales are changed, covering both the Qt
    // side and the C library side of number conversion.
    const QString formatted = qx::formatNumber(1234.5, "###,###.00");
    const QString text = qx::numberToText(0.25);
    const double read = qx::readNumber("0.25");
    // Both locales are restored before any comparison, since a failing QCOMPARE returns at once
    // and would otherwise leave the German locale set for later tests.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(previous);
    QCOMPARE(formatted, QStringLiteral("1,234.50"));
    QCOMPARE(text, QStringLiteral("0.25"));
    QCOMPARE(read, 0.25);
}

// No application object is created, as none of these functions needs one.
QTEST_APPLESS_MAIN(FormatTest)
#include "tst_format.moc"
