// The cells of a sked row: each text through its mask, the weekday names,
// the whole degrees an elevation cell shows, bold columns, text colours and
// stripes.
#include <QtTest>

#include <cmath>

#include "Format.h"
#include "IntegerConversion.h"
#include "SkedCells.h"

using skedcalc::SkedRow;

namespace {

std::int64_t secondsOf(QDate date, QTime time)
{
    return QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
}

}  // namespace

class SkedCellsTest : public QObject {
    Q_OBJECT
private slots:
    void cellText_data();
    void cellText();
    void dayNames_data();
    void dayNames();
    void yearsBeforeOne_data();
    void yearsBeforeOne();
    void displayedDegreesSweep();
    void boldColumns();
    void textColour_data();
    void textColour();
    void stripes();
};

void SkedCellsTest::cellText_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("band");
    QTest::addColumn<QString>("expected");
    struct Case {
        const char* name;
        int column;
        double value;
        int band;
        const char* expected;
    };
    // Worked by hand from the masks (halves away from zero, at least one
    // integer digit, a zero shows no minus sign).
    const Case cases[] = {
        {"azimuth three digits", skedcalc::kAzimuthAColumn, 159.4, 144, "159°"},
        {"azimuth padded", skedcalc::kAzimuthAColumn, 5.0, 144, "005°"},
        {"azimuth rounds to 360", skedcalc::kAzimuthBColumn, 359.6, 144, "360°"},
        {"elevation positive", skedcalc::kElevationAColumn, 36.4, 144, "+36°"},
        {"elevation just below 0 shows +0", skedcalc::kElevationBColumn, -0.4, 144, "+0°"},
        {"elevation half away from zero", skedcalc::kElevationBColumn, -5.5, 144, "-6°"},
        {"MNR zero", skedcalc::kMnrColumn, 0.0, 144, "0 dB"},
        {"MNR whole decibels", skedcalc::kMnrColumn, 7.2, 144, "7 dB"},
        {"polarisation negative", skedcalc::kPolarisationColumn, -12.0, 144, "-12°"},
        {"GHA small", skedcalc::kGhaColumn, 0.2, 144, "0°"},
        {"GHA", skedcalc::kGhaColumn, 27.3, 144, "27°"},
        {"declination negative", skedcalc::kDeclinationColumn, -21.7, 144, "-22°"},
        {"degradation one decimal", skedcalc::kDegradationColumn, 2.34, 144, "2.3dB"},
        {"degradation zero", skedcalc::kDegradationColumn, 0.04, 144, "0.0dB"},
        {"range", skedcalc::kRangeColumn, 402412.3, 144, "402412"},
        {"Doppler negative", skedcalc::kDopplerColumn, -102.6, 144, "-103 Hz"},
        {"Doppler zero keeps its sign", skedcalc::kDopplerColumn, 0.3, 144, "+0 Hz"},
        {"Doppler positive", skedcalc::kDopplerColumn, 1234.5, 144, "+1235 Hz"},
        {"echo width below 1500 MHz", skedcalc::kEchoWidthColumn, 812.5, 1296, "812.50 Hz"},
        {"echo width at 1499 MHz", skedcalc::kEchoWidthColumn, 12.25, 1499, "12.25 Hz"},
        {"echo width at 1500 MHz", skedcalc::kEchoWidthColumn, 812.5, 1500, "813 Hz"},
        {"echo width at 2320 MHz", skedcalc::kEchoWidthColumn, 12.4, 2320, "12 Hz"},
        {"no column 15", 15, 1.0, 144, ""},
        {"no column -1", -1, 1.0, 144, ""},
    };
    for (const Case& c : cases) {
        QTest::newRow(c.name) << c.column << c.value << c.band << QString::fromUtf8(c.expected);
    }
}

void SkedCellsTest::cellText()
{
    QFETCH(int, column);
    QFETCH(double, value);
    QFETCH(int, band);
    QFETCH(QString, expected);
    SkedRow row;
    row.azimuthA = row.azimuthB = value;
    row.elevationA = row.elevationB = value;
    row.mnrDb = value;
    row.polarisation = value;
    row.ghaDeg = value;
    row.declinationDeg = value;
    row.degradationDb = value;
    row.rangeKm = value;
    row.dopplerHz = value;
    row.echoWidthHz = value;
    QCOMPARE(skedcalc::cellText(row, column, band), expected);
}

void SkedCellsTest::dayNames_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("dateCell");
    QTest::addColumn<QString>("timeCell");
    // The worked example's 2008-03-07 is a Friday; 2000-01-05 a Wednesday, the
    // longest name; days counted back from 1970 keep their names.
    QTest::newRow("Friday 2008-03-07") << QDate(2008, 3, 7) << QTime(0, 0) << QStringLiteral("2008-03-07 Friday")
                                       << QStringLiteral("00:00");
    QTest::newRow("Wednesday") << QDate(2000, 1, 5) << QTime(13, 5) << QStringLiteral("2000-01-05 Wednesday")
                               << QStringLiteral("13:05");
    QTest::newRow("Saturday, last minute") << QDate(2000, 1, 1) << QTime(23, 59)
                                           << QStringLiteral("2000-01-01 Saturday") << QStringLiteral("23:59");
    QTest::newRow("Sunday before 1970") << QDate(1950, 1, 1) << QTime(6, 30) << QStringLiteral("1950-01-01 Sunday")
                                        << QStringLiteral("06:30");
}

void SkedCellsTest::dayNames()
{
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QString, dateCell);
    QFETCH(QString, timeCell);
    SkedRow row;
    row.utcSecond = secondsOf(date, time);
    QCOMPARE(skedcalc::cellText(row, skedcalc::kDateColumn, 144), dateCell);
    QCOMPARE(skedcalc::cellText(row, skedcalc::kUtcColumn, 144), timeCell);
    // DOW by the Sunday-first numbers, empty for any other number.
    const char* names[] = {"", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", ""};
    for (int number = 0; number <= 8; ++number) {
        QCOMPARE(skedcalc::DOW(number), QString::fromLatin1(names[number]));
    }
}

// Years before 1 read as the date fields number them: the year before 1 is
// 0. Worked by hand: from 0000-01-01 to 2000-01-01 are 2000 years with 485
// leap days (500 years divisible by 4, less 15 centuries not divisible by
// 400), 730485 days; from 1970-01-01 to 2000-01-01 are 30 years with 7 leap
// days, 10957 days. So 0000-01-01 lies 719528 days before 1970-01-01:
// -62167219200 s; year 0 is a leap year, its last second 366 days later less
// one, -62135596801 s. Year -1 is not: it starts 365 days before year 0,
// -62198755200 s. 2000-01-01 is a Saturday; 730485 = 7 x 104355 days before
// it is a Saturday too, 365 days later a Sunday (0-12-31) and 365 days
// earlier (52 weeks and a day) a Friday.
void SkedCellsTest::yearsBeforeOne_data()
{
    QTest::addColumn<qint64>("utcSecond");
    QTest::addColumn<QString>("dateCell");
    const struct {
        const char* name;
        qint64 utcSecond;
        const char* dateCell;
    } cases[] = {
        {"year 0, first second", -62167219200, "0-01-01 Saturday"},
        {"year 0, last second", -62135596801, "0-12-31 Sunday"},
        {"year -1, first second", -62198755200, "-1-01-01 Friday"},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.utcSecond << QString::fromLatin1(c.dateCell);
    }
}

void SkedCellsTest::yearsBeforeOne()
{
    QFETCH(qint64, utcSecond);
    QFETCH(QString, dateCell);
    SkedRow row;
    row.utcSecond = utcSecond;
    QCOMPARE(skedcalc::cellText(row, skedcalc::kDateColumn, 144), dateCell);
}

void SkedCellsTest::displayedDegreesSweep()
{
    // Every tenth of a degree from -90 to 90, the exact halves and values a
    // hair either side of them: the whole degrees the row test compares are
    // what the elevation cell shows, read back, and that is the elevation
    // rounded with halves away from zero.
    SkedRow row;
    for (int tenth = -900; tenth <= 900; ++tenth) {
        const double base = tenth / 10.0;
        for (const double e : {base, base + 0.05, std::nextafter(base + 0.05, 100.0),
                               std::nextafter(base + 0.05, -100.0), std::nextafter(std::round(base) + 0.5, 100.0),
                               std::nextafter(std::round(base) + 0.5, -100.0), std::round(base) + 0.5}) {
            row.elevationA = e;
            const QString cell = skedcalc::cellText(row, skedcalc::kElevationAColumn, 144);
            const int shown = qx::toInt32(qx::readNumber(cell));
            QCOMPARE(skedcalc::displayedWholeDegrees(e), shown);
            QCOMPARE(shown, int(std::round(e)));  // halves away from zero
        }
    }
    // What is no finite number shows no number and reads back as 0.
    for (const double odd : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        row.elevationA = odd;
        QCOMPARE(skedcalc::displayedWholeDegrees(odd),
                 qx::toInt32(qx::readNumber(skedcalc::cellText(row, skedcalc::kElevationAColumn, 144))));
    }
    for (int whole = -90; whole < 90; ++whole) {
        const double half = whole + 0.5;
        QCOMPARE(skedcalc::displayedWholeDegrees(half), half > 0 ? whole + 1 : whole);
        QCOMPARE(skedcalc::displayedWholeDegrees(std::nextafter(half, -100.0)),
                 int(std::round(std::nextafter(half, -100.0))));
    }
}

void SkedCellsTest::boldColumns()
{
    for (int column = 0; column < skedcalc::kColumnsWithEchoWidth; ++column) {
        QCOMPARE(skedcalc::isBoldColumn(column), column >= 1 && column <= 3);
    }
}

void SkedCellsTest::textColour_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    const QColor red(255, 0, 0);
    const QColor magenta(255, 0, 255);
    const QColor green(0, 153, 0);
    const QColor blue(0, 0, 255);
    const QColor black(0, 0, 0);
    // The worked examples: by the whole decibels the MNR cell shows.
    QTest::newRow("MNR 6 dB red") << 4 << QStringLiteral("6 dB") << red;
    QTest::newRow("MNR 12 dB red") << 4 << QStringLiteral("12 dB") << red;
    QTest::newRow("MNR 3 dB magenta") << 4 << QStringLiteral("3 dB") << magenta;
    QTest::newRow("MNR 5 dB magenta") << 4 << QStringLiteral("5 dB") << magenta;
    QTest::newRow("MNR 2 dB green") << 4 << QStringLiteral("2 dB") << green;
    QTest::newRow("MNR 0 dB green") << 4 << QStringLiteral("0 dB") << green;
    QTest::newRow("MNR without a number green") << 4 << QStringLiteral("dB") << green;
    QTest::newRow("TSky SUN! red") << 11 << QStringLiteral("SUN!") << red;
    QTest::newRow("TSky temperature black") << 11 << QStringLiteral("250°K") << black;
    QTest::newRow("A azimuth blue") << 2 << QStringLiteral("159°") << blue;
    QTest::newRow("A elevation blue") << 3 << QStringLiteral("+36°") << blue;
    QTest::newRow("B azimuth black") << 6 << QStringLiteral("242°") << black;
    QTest::newRow("B elevation black") << 7 << QStringLiteral("+6°") << black;
    QTest::newRow("date black") << 0 << QStringLiteral("2000-01-01 Saturday") << black;
    QTest::newRow("SUN! elsewhere black") << 10 << QStringLiteral("SUN!") << black;
}

void SkedCellsTest::textColour()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QCOMPARE(skedcalc::cellTextColour(column, text), colour);
}

void SkedCellsTest::stripes()
{
    QCOMPARE(skedcalc::rowBackground(0), QColor(230, 230, 230));
    QCOMPARE(skedcalc::rowBackground(1), QColor(255, 255, 255));
    QCOMPARE(skedcalc::rowBackground(2), QColor(230, 230, 230));
    QCOMPARE(skedcalc::rowBackground(199999), QColor(255, 255, 255));
}

QTEST_GUILESS_MAIN(SkedCellsTest)
#include "tst_skedcells.moc"
