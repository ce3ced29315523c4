// The month graph without a window: days per month, titles, the day
// samples of a real month checked against an independent ephemeris, the
// scale labels and where the drawing puts each pixel.
#include <QtTest>

#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>

#include "MonthGraph.h"
#include "ObjectPosition.h"
#include "PdfReadBack.h"

namespace {

using MonthGraph::DaySamples;
using MonthGraph::Request;

// The default canvas of the window.
constexpr QSize kDefaultCanvas(412, 240);

const QRgb kWhite = qRgb(255, 255, 255);

QRgb rgbOf(const QColor& colour)
{
    return colour.rgb();
}

// A 31-day month with every series flat at zero.
DaySamples emptyMonth(int days = 31)
{
    DaySamples s;
    s.days = days;
    return s;
}

Request onlySeries(bool declination, bool degradation, bool distance, bool skyTemperature)
{
    Request r;
    r.month = 3;
    r.year = 2025;
    r.canvas = kDefaultCanvas;
    r.declination = declination;
    r.degradation = degradation;
    r.distance = distance;
    r.skyTemperature = skyTemperature;
    return r;
}

// True when some pixel of the rectangle has exactly that colour.
bool hasColour(const QImage& picture, const QRect& area, QRgb colour)
{
    const QRect r = area.intersected(picture.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if ((picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                return true;
            }
        }
    }
    return false;
}

// True when some pixel of the rectangle is a dark grey (plain black text,
// smoothed).
bool hasDarkGrey(const QImage& picture, const QRect& area)
{
    const QRect r = area.intersected(picture.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) < 100) {
                return true;
            }
        }
    }
    return false;
}

// The leftmost column of the rectangle with any pixel that is not white; -1
// when there is none.
int firstInkColumn(const QImage& picture, const QRect& area)
{
    const QRect r = area.intersected(picture.rect());
    for (int x = r.left(); x <= r.right(); ++x) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            if ((picture.pixel(x, y) & 0xFFFFFF) != (kWhite & 0xFFFFFF)) {
                return x;
            }
        }
    }
    return -1;
}

}  // namespace

class MonthGraphTest : public QObject {
    Q_OBJECT
private slots:
    void daysInMonth_data();
    void daysInMonth();
    void title_data();
    void title();
    void dayOfWeekAgreesWithTheCalendar();
    void march2025();
    void labels_data();
    void labels();
    void pixelsOfTheDefaultCanvas();
    void declinationZeroAtMidHeight();
    void flatSeries();
    void dayNumberColours();
    void sunIcons();
    void planDayNumbers_data();
    void planDayNumbers();
    void dayNumbersStandApart_data();
    void dayNumbersStandApart();
    void daysWithoutNumberKeepTheirMark();
    void dayNumbersReadable_data();
    void dayNumbersReadable();
    void dots();
    void outOfRangeMonthsAndYears_data();
    void outOfRangeMonthsAndYears();
};

void MonthGraphTest::daysInMonth_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("days");
    // Gregorian calendar: every month of the common year 2025 ("thirty days
    // hath September, April, June and November; all the rest have thirty-one,
    // February alone twenty-eight"); a year divisible by 4 is a leap year,
    // but not a century year unless divisible by 400.
    const struct {
        const char* name;
        int month;
        int year;
        int days;
    } cases[] = {
        {"February 1900, century", 2, 1900, 28}, {"February 2000, by 400", 2, 2000, 29},
        {"February 2023", 2, 2023, 28},          {"February 2024", 2, 2024, 29},
        {"February 2100, century", 2, 2100, 28}, {"February 200, century", 2, 200, 28},
        {"February 600, century", 2, 600, 28},   {"February 400, by 400", 2, 400, 29},
        {"February of year 0", 2, 0, 29},        {"February -4", 2, -4, 29},
        {"January 2025", 1, 2025, 31},           {"February 2025", 2, 2025, 28},
        {"March 2025", 3, 2025, 31},             {"April 2025", 4, 2025, 30},
        {"May 2025", 5, 2025, 31},               {"June 2025", 6, 2025, 30},
        {"July 2025", 7, 2025, 31},              {"August 2025", 8, 2025, 31},
        {"September 2025", 9, 2025, 30},         {"October 2025", 10, 2025, 31},
        {"November 2025", 11, 2025, 30},         {"December 2025", 12, 2025, 31},
        {"December 9999", 12, 9999, 31},         {"month 13", 13, 2024, 0},
        {"month 0", 0, 2024, 0},                 {"month -1", -1, 2024, 0},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.month << c.year << c.days;
    }
}

void MonthGraphTest::daysInMonth()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, days);
    QCOMPARE(MonthGraph::daysInMonth(month, year), days);
}

void MonthGraphTest::title_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("yearText");
    QTest::addColumn<int>("band");
    QTest::addColumn<QString>("title");
    // The title: month name, the year text as typed, the band in MHz.
    QTest::newRow("March 2024 144MHz") << 3 << "2024" << 144 << "March 2024 144MHz";
    QTest::newRow("month 13: blank first") << 13 << "2024" << 144 << " 2024 144MHz";
    QTest::newRow("year text as typed") << 12 << "abcd" << 1296 << "December abcd 1296MHz";
    QTest::newRow("empty year") << 1 << "" << 50 << "January  50MHz";
}

void MonthGraphTest::title()
{
    QFETCH(int, month);
    QFETCH(QString, yearText);
    QFETCH(int, band);
    QFETCH(QString, title);
    QCOMPARE(MonthGraph::title(month, yearText, band), title);
}

// Against Qt's calendar over four centuries, and a few fixed dates.
void MonthGraphTest::dayOfWeekAgreesWithTheCalendar()
{
    for (QDate date(1800, 1, 1); date.year() < 2201; date = date.addDays(1)) {
        QCOMPARE(MonthGraph::dayOfWeek(date.year(), date.month(), date.day()), date.dayOfWeek());
    }
    QCOMPARE(MonthGraph::dayOfWeek(2025, 3, 1), 6);  // Saturday
    QCOMPARE(MonthGraph::dayOfWeek(1, 1, 1), 1);     // proleptic Gregorian: Monday
    QCOMPARE(MonthGraph::dayOfWeek(0, 1, 1), 6);     // Saturday (400 years before 2000-01-01)
}

// March 2025, 144 MHz, beamwidth 16 degrees. PyEphem 4.1.4, geocentric
// apparent positions at 12:00 UTC: declination +28.696 / -28.689 degrees,
// distance 405738 / 358199 km; the Sun's right ascension within 8 degrees
// of the Moon's at 12:00 on the 29th (0.1 degrees) and at 00:00 on the 30th
// (6.4 degrees, 12.8 at noon), on no other day.
void MonthGraphTest::march2025()
{
    const DaySamples s = MonthGraph::sampleMonth(3, 2025, 144, 16.0);
    QCOMPARE(s.days, 31);
    const auto dec = MonthGraph::extremesOf(s, MonthGraph::Series::Declination);
    const auto range = MonthGraph::extremesOf(s, MonthGraph::Series::Distance);
    constexpr double kDeclinationTolerance = 2.0;  // hundredths of a degree
    constexpr double kDistanceTolerance = 15.0;    // km
    QVERIFY(std::abs(dec.max - 2869.6) < kDeclinationTolerance);
    QVERIFY(std::abs(dec.min + 2868.9) < kDeclinationTolerance);
    QVERIFY(std::abs(range.max - 405738.0) < kDistanceTolerance);
    QVERIFY(std::abs(range.min - 358199.0) < kDistanceTolerance);

    for (int d = 1; d <= 31; ++d) {
        QCOMPARE(s.sunNearMoon[d], d == 29 || d == 30);
        QCOMPARE(s.weekend[d], QDate(2025, 3, d).dayOfWeek() >= 6);
    }
    // The 30th from the midnight test: at noon the Sun is too far.
    const MoonClass noonMoon = ObjectPosition::MoonCalc(30, 3, 2025, 12, 0, 0, 0.0, 0.0, 0.0, 0.0, 144);
    const SunClass noonSun = ObjectPosition::SunRADEC(2025, 3, 30, 12, 0, 0);
    QVERIFY(!ObjectPosition::NewMoonCheck(noonMoon.RAradians, noonSun.SunRARadians, 16.0));
    // Beamwidth 0: the Sun is never near.
    const DaySamples narrow = MonthGraph::sampleMonth(3, 2025, 144, 0.0);
    for (int d = 1; d <= 31; ++d) {
        QVERIFY(!narrow.sunNearMoon[d]);
    }

    // The labels of the month with every series ticked, as the position
    // engine of this program gives them.
    const MonthGraph::Graph graph = MonthGraph::draw(s, onlySeries(true, true, true, true));
    QCOMPARE(graph.labels.decMax, QStringLiteral("28.69°"));
    QCOMPARE(graph.labels.decMin, QStringLiteral("-28.69°"));
    QCOMPARE(graph.labels.rangeMax, QStringLiteral("405737km"));
    QCOMPARE(graph.labels.rangeMin, QStringLiteral("358210km"));
    QCOMPARE(graph.labels.dgrMax, QStringLiteral("12.72dB"));
    QCOMPARE(graph.labels.dgrMin, QStringLiteral("1.28dB"));
    QCOMPARE(graph.labels.tskyMax, QStringLiteral("2874°K"));
    QCOMPARE(graph.labels.tskyMin, QStringLiteral("183°K"));
}

void MonthGraphTest::labels_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("band");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QStringList>("expected");  // dec max, min; dgr; range; tsky
    // Two days: day 1 and day 2 give the minimum and the maximum. Hand
    // worked from the label rules: declination in hundredths shown in
    // degrees, degradation to two decimals with halves upwards, distance
    // and sky temperature as whole numbers; the sky temperature reads 3°K
    // whenever it is not drawn.
    QTest::newRow("ticked, 144 MHz") << 2 << 144 << true
                                     << QStringList{"28.46°", "-1.5°", "2.13dB", "1.12dB", "400001km", "360000km",
                                                    "300°K", "20°K"};
    QTest::newRow("sky temperature not above 1000 MHz")
        << 2 << 1296 << true
        << QStringList{"28.46°", "-1.5°", "2.13dB", "1.12dB", "400001km", "360000km", "3°K", "3°K"};
    QTest::newRow("unticked") << 2 << 144 << false << QStringList{"", "", "", "", "", "", "3°K", "3°K"};
    QTest::newRow("no days: zero with units") << 0 << 144 << true
                                              << QStringList{"0°", "0°", "0dB", "0dB", "0km", "0km", "0°K", "0°K"};
}

void MonthGraphTest::labels()
{
    QFETCH(int, days);
    QFETCH(int, band);
    QFETCH(bool, ticked);
    QFETCH(QStringList, expected);
    DaySamples s = emptyMonth(days);
    if (days > 0) {
        s.declination[1] = -150;
        s.declination[2] = 2846;
        s.degradation[1] = 1.115;  // halves upwards: 1.12
        s.degradation[2] = 2.125;
        s.distance[1] = 360000;
        s.distance[2] = 400001;
        s.skyTemperature[1] = 20;
        s.skyTemperature[2] = 300;
    }
    Request r = onlySeries(ticked, ticked, ticked, ticked);
    r.bandMHz = band;
    const MonthGraph::Labels l = MonthGraph::draw(s, r).labels;
    QCOMPARE((QStringList{l.decMax, l.decMin, l.dgrMax, l.dgrMin, l.rangeMax, l.rangeMin, l.tskyMax, l.tskyMin}),
             expected);
}

// The default 412 x 240 canvas, a 31-day month: the day points at
// Int(d x 387 / 31) (day 1 at 12, day 31 at 387), the band from y = 25 to
// 215; day 31's number starts at its point's x.
void MonthGraphTest::pixelsOfTheDefaultCanvas()
{
    DaySamples s = emptyMonth();
    for (int d = 1; d <= 31; ++d) {
        s.distance[d] = 350000 + 1000 * d;  // rising: day 1 lowest, day 31 highest
        s.degradation[d] = 40.0 - d;        // falling
    }
    const QImage picture = MonthGraph::draw(s, onlySeries(false, true, true, false)).picture;
    QCOMPARE(picture.size(), kDefaultCanvas);
    QCOMPARE(picture.depth(), 32);
    QCOMPARE(MonthGraph::pointX(1, 31, 412), 12);
    QCOMPARE(MonthGraph::pointX(31, 31, 412), 387);
    QCOMPARE(MonthGraph::pointX(15, 31, 412), 187);  // 5805 / 31 = 187.26
    // Distance: day 1 at the bottom of the band, day 31 at the top.
    QCOMPARE(picture.pixel(12, 215), rgbOf(MonthGraph::kDistanceColour));
    QCOMPARE(picture.pixel(387, 25), rgbOf(MonthGraph::kDistanceColour));
    // Degradation: the other way round.
    QCOMPARE(picture.pixel(12, 25), rgbOf(MonthGraph::kDegradationColour));
    QCOMPARE(picture.pixel(387, 215), rgbOf(MonthGraph::kDegradationColour));
    // Nothing of the curves above or below the band.
    for (int x = 1; x < 411; ++x) {
        QVERIFY(!hasColour(picture, QRect(x, 13, 1, 11), rgbOf(MonthGraph::kDistanceColour)));
        QVERIFY(!hasColour(picture, QRect(x, 216, 1, 8), rgbOf(MonthGraph::kDegradationColour)));
    }
    // The frame.
    QCOMPARE(picture.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(picture.pixel(411, 239), qRgb(0, 0, 0));
    QCOMPARE(picture.pixel(200, 239), qRgb(0, 0, 0));
    QCOMPARE(picture.pixel(411, 100), qRgb(0, 0, 0));

    // Day numbers alone: day 31's number begins at x = 387 (the drawing of
    // d x step would put it at 372).
    const QImage numbers = MonthGraph::draw(s, onlySeries(false, false, false, false)).picture;
    // Day 30's number ends before 386; day 31's begins right at 387.
    const int ink = firstInkColumn(numbers, QRect(386, 240 - 18, 24, 16));
    QVERIFY2(ink >= 387 && ink <= 388, qPrintable(QString::number(ink)));
}

// With extremes symmetric about 0 the declination fills the band, 0 at
// H / 2.
void MonthGraphTest::declinationZeroAtMidHeight()
{
    DaySamples s = emptyMonth(3);
    s.declination[1] = -2000;
    s.declination[2] = 0;
    s.declination[3] = 2000;
    const QImage picture = MonthGraph::draw(s, onlySeries(true, false, false, false)).picture;
    const int x2 = MonthGraph::pointX(2, 3, 412);
    QCOMPARE(picture.pixel(x2, 120), rgbOf(MonthGraph::kDeclinationColour));
    QCOMPARE(picture.pixel(MonthGraph::pointX(1, 3, 412), 215), rgbOf(MonthGraph::kDeclinationColour));
    QCOMPARE(picture.pixel(MonthGraph::pointX(3, 3, 412), 25), rgbOf(MonthGraph::kDeclinationColour));
    // Only positive values: 0 still at mid-height, the maximum at the top
    // of the band (2000 over a span of 2000 fills the band from the middle
    // up, and more).
    const auto e = MonthGraph::extremesOf(s, MonthGraph::Series::Declination);
    QCOMPARE(MonthGraph::pointY(s, MonthGraph::Series::Declination, e, 2, 240), 120);
}

// Every value equal: a flat line at mid-height, whatever the series.
void MonthGraphTest::flatSeries()
{
    DaySamples s = emptyMonth(30);
    for (int d = 1; d <= 30; ++d) {
        s.degradation[d] = 3.0;
        s.distance[d] = 384400;
        s.skyTemperature[d] = 50;
        s.declination[d] = 0;
    }
    for (const auto series : {MonthGraph::Series::Declination, MonthGraph::Series::Degradation,
                              MonthGraph::Series::Distance, MonthGraph::Series::SkyTemperature}) {
        const auto e = MonthGraph::extremesOf(s, series);
        for (int d = 1; d <= 30; ++d) {
            QCOMPARE(MonthGraph::pointY(s, series, e, d, 240), 120);
        }
    }
    const MonthGraph::Graph graph = MonthGraph::draw(s, onlySeries(false, true, false, false));
    QCOMPARE(graph.picture.pixel(200, 120), rgbOf(MonthGraph::kDegradationColour));
    QCOMPARE(graph.labels.dgrMax, QStringLiteral("3dB"));
    QCOMPARE(graph.labels.dgrMin, QStringLiteral("3dB"));
}

// March 2025: the 1st is a Saturday, blue; the 15th, a Saturday, is today,
// red; the 3rd, a Monday, black. A small number's ink is smoothed into the
// white: a pixel within a few steps of the colour is of that colour.
void MonthGraphTest::dayNumberColours()
{
    DaySamples s = emptyMonth();
    for (int d = 1; d <= 31; ++d) {
        s.weekend[d] = QDate(2025, 3, d).dayOfWeek() >= 6;
    }
    Request r = onlySeries(false, false, false, false);
    r.today = {2025, 3, 15};
    const QImage picture = MonthGraph::draw(s, r).picture;
    const auto numberArea = [](int d) { return QRect(MonthGraph::pointX(d, 31, 412), 240 - 16, 12, 12); };
    const QRgb blue = rgbOf(MonthGraph::kWeekendColour);
    const QRgb red = rgbOf(MonthGraph::kTodayColour);
    const auto inkOf = [&](int d, QRgb colour) {
        constexpr int kSteps = 60;  // per channel, out of 255
        const QRect area = numberArea(d);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = picture.pixel(x, y);
                if (std::abs(qRed(p) - qRed(colour)) <= kSteps && std::abs(qGreen(p) - qGreen(colour)) <= kSteps
                    && std::abs(qBlue(p) - qBlue(colour)) <= kSteps) {
                    return true;
                }
            }
        }
        return false;
    };
    QVERIFY(inkOf(1, blue));
    QVERIFY(!inkOf(1, red));
    QVERIFY(inkOf(15, red));
    QVERIFY(!inkOf(15, blue));
    QVERIFY(hasDarkGrey(picture, numberArea(3)));
    QVERIFY(!hasColour(picture, numberArea(3), blue));
    // Another month of the same year: no red number.
    r.month = 4;
    const QImage april = MonthGraph::draw(s, r).picture;
    QVERIFY(!hasColour(april, QRect(0, 240 - 18, 412, 16), red));
}

// The Sun icon stands at the day's point, 23 pixels above the bottom edge;
// without a Sun picture it is left out.
void MonthGraphTest::sunIcons()
{
    DaySamples s = emptyMonth();
    s.sunNearMoon[30] = true;
    QImage sun(11, 15, QImage::Format_RGB32);
    sun.fill(qRgb(255, 200, 0));
    Request r = onlySeries(false, false, false, false);
    r.sun = &sun;
    const QImage picture = MonthGraph::draw(s, r).picture;
    const int x30 = MonthGraph::pointX(30, 31, 412);  // 374
    QCOMPARE(x30, 374);
    QCOMPARE(picture.pixel(x30, 240 - 23), sun.pixel(0, 0));
    QCOMPARE(picture.pixel(x30 + 10, 240 - 23 + 14), sun.pixel(0, 0));
    QVERIFY(!hasColour(picture, QRect(0, 200, x30, 40), sun.pixel(0, 0)));
    r.sun = nullptr;
    const QImage without = MonthGraph::draw(s, r).picture;
    QVERIFY(!hasColour(without, without.rect(), sun.pixel(0, 0)));
}

// How the day numbers are set, from the narrowest day column and the
// widest number's whole pixels at 10 and at 9 pixels; a number needs its
// width plus a 2-pixel gap. Worked by hand from those sums.
void MonthGraphTest::planDayNumbers_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("widestAt10");
    QTest::addColumn<int>("widestAt9");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("every");
    const struct {
        const char* name;
        int column, widestAt10, widestAt9, pixelSize, every;
    } cases[] = {
        {"31 columns of 31 px (1000 px canvas): every day at 10", 31, 14, 13, 10, 1},
        {"14 + 2 just fills 16: every day at 10", 16, 14, 13, 10, 1},
        {"14 + 2 over 15, 13 + 2 fills it: every day at 9", 15, 14, 13, 9, 1},
        {"12 px columns, 14 + 2 and 13 + 2 over 12: every other day at 10", 12, 14, 13, 10, 2},
        {"opening canvas, Liberation Sans Bold 31: 12 + 2 over 12, 10 + 2 fills it: every day at 9", 12, 12, 10, 9, 1},
        {"12 + 2 over 13 and 11 + 2 fills it: every day at 9", 13, 12, 11, 9, 1},
        {"two 8 px columns hold 13 + 2 but not 15 + 2: every other day at 9", 8, 15, 13, 9, 2},
        {"narrower still: every other day at 9, never smaller", 5, 14, 13, 9, 2},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.column << c.widestAt10 << c.widestAt9 << c.pixelSize << c.every;
    }
}

void MonthGraphTest::planDayNumbers()
{
    QFETCH(int, column);
    QFETCH(int, widestAt10);
    QFETCH(int, widestAt9);
    QFETCH(int, pixelSize);
    QFETCH(int, every);
    const MonthGraph::DayNumberPlan plan = MonthGraph::planDayNumbers(column, widestAt10, widestAt9);
    QCOMPARE(plan.pixelSize, pixelSize);
    QCOMPARE(plan.every, every);
}

// Every day has its mark (a number or a dot) standing whole at its place
// with blank columns before the next one, as drawn: the column just before
// the next mark holds no ink. Source: the spacing (W - 25) / N, rounded
// down, against two bold digits: 14 px at 10 px and 13 px at 9 px in DejaVu
// Sans (12 and 11 in Liberation Sans), plus the 2 px gap.
void MonthGraphTest::dayNumbersStandApart_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("every");  // 1 every day, 2 every other day
    QTest::addColumn<int>("pixelSize");
    // 387 / 31: 12 px columns; a bold "31" in Liberation Sans is 12 px wide
    // at 10 px (11.09 rounded up) and 10 px at 9 px: 10 + 2 fills 12.
    QTest::newRow("31 days, opening canvas: every day at 9 px") << 31 << 412 << 1 << 9;
    // 325 / 31: 10 px columns; 12 + 2 over 10 and 10 + 2 too, 12 + 2 within
    // 20, with room for the dot between.
    QTest::newRow("31 days, 350 px: every other day at 10 px") << 31 << 350 << 2 << 10;
    // 575 / 30: 19 px.
    QTest::newRow("30 days, 600 px: every day at 10 px") << 30 << 600 << 1 << 10;
    // 975 / 31: 31 px.
    QTest::newRow("31 days, 1000 px: every day at 10 px") << 31 << 1000 << 1 << 10;
}

void MonthGraphTest::dayNumbersStandApart()
{
    QFETCH(int, days);
    QFETCH(int, width);
    QFETCH(int, every);
    QFETCH(int, pixelSize);
    const QSize canvas(width, 240);
    DaySamples s = emptyMonth(days);
    for (int d = 1; d <= days; ++d) {
        s.weekend[d] = true;  // bold, the widest
    }
    Request r = onlySeries(false, false, false, false);
    r.canvas = canvas;
    const QImage picture = MonthGraph::draw(s, r).picture;
    const std::vector<MonthGraph::DayLabel> labels = MonthGraph::dayLabels(days, canvas);
    QCOMPARE(int(labels.size()), days);
    const QRect band(0, 240 - 18, width, 17);  // the numbers' line, above the frame
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const MonthGraph::DayLabel& label = labels[i];
        QCOMPARE(label.day, 1 + int(i));
        QCOMPARE(label.numbered, (label.day - 1) % every == 0);
        if (label.numbered) {
            QCOMPARE(label.pixelSize, pixelSize);
            QCOMPARE(label.box.left(), MonthGraph::pointX(label.day, days, width));
        } else {
            QCOMPARE(label.box.size(), QSize(MonthGraph::kDayDotSize, MonthGraph::kDayDotSize));
        }
        QVERIFY(picture.rect().adjusted(1, 1, -1, -1).contains(label.box));
        if (i + 1 < labels.size()) {
            const int next = labels[i + 1].box.left();
            QVERIFY(label.box.right() + MonthGraph::kDayNumberGap < next);
            const QRect before(next - MonthGraph::kDayNumberGap, band.top(), MonthGraph::kDayNumberGap, band.height());
            QVERIFY2(firstInkColumn(picture, before) < 0,
                     qPrintable(QStringLiteral("day %1 runs into day %2").arg(label.day).arg(labels[i + 1].day)));
        }
    }
}

// A day without its number keeps its colour as a dot: March 2025 on a
// 350 px canvas numbers the odd days; the 2nd (a Sunday) shows a blue dot,
// the 4th (a Tuesday, today) a red one, the 6th (a Thursday) a black one.
// The dots lie between the numbers around them, where no number has ink.
void MonthGraphTest::daysWithoutNumberKeepTheirMark()
{
    const QSize canvas(350, 240);
    DaySamples s = emptyMonth();
    for (int d = 1; d <= 31; ++d) {
        s.weekend[d] = QDate(2025, 3, d).dayOfWeek() >= 6;
    }
    Request r = onlySeries(false, false, false, false);
    r.canvas = canvas;
    r.today = {2025, 3, 4};
    const QImage picture = MonthGraph::draw(s, r).picture;
    const std::vector<MonthGraph::DayLabel> labels = MonthGraph::dayLabels(31, canvas);
    QVERIFY(labels.size() == 31 && labels[0].numbered && !labels[1].numbered);
    // From the end of the number before to the start of the number after.
    const auto between = [&](int d) {
        const QRect before = labels[std::size_t(d - 2)].box;
        const QRect after = labels[std::size_t(d)].box;
        return QRect(before.right() + 1, 240 - 18, after.left() - before.right() - 1, 17);
    };
    QVERIFY(hasColour(picture, between(2), rgbOf(MonthGraph::kWeekendColour)));
    QVERIFY(hasColour(picture, between(4), rgbOf(MonthGraph::kTodayColour)));
    QVERIFY(hasColour(picture, between(6), rgbOf(MonthGraph::kFrameColour)));
    QVERIFY(!hasColour(picture, between(6), rgbOf(MonthGraph::kWeekendColour)));
}

// The day numbers' digits as drawn, on the opening canvas of a 31-day month,
// on screen and in print: every group of ink wider than a dot along the
// numbers' line is at least 6 rows tall: digits at 9 and 10 px stand 7 to 8
// rows, at 7 px 5 rows. Groups are runs of columns with ink darker than a
// light grey (the 16 numbers give at least 10 groups wider than a dot).
void MonthGraphTest::dayNumbersReadable_data()
{
    QTest::addColumn<bool>("printed");
    QTest::newRow("screen") << false;
    QTest::newRow("printed, 72 dpi read-back") << true;
}

void MonthGraphTest::dayNumbersReadable()
{
    QFETCH(bool, printed);
    DaySamples s = emptyMonth();
    Request r = onlySeries(false, false, false, false);
    QImage picture;
    if (!printed) {
        picture = MonthGraph::draw(s, r).picture;
    } else {
        // Drawn for the printer as the window prints it: one picture pixel
        // to the point, at the printer's resolution.
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("month.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        QPainter painter(&printer);
        const double devicePerPoint = printer.resolution() / 72.0;
        painter.scale(devicePerPoint, devicePerPoint);
        MonthGraph::draw(s, r, &painter);
        painter.end();
        picture = qxtest::renderPdfPage(pdf, 1, 72).copy(QRect(QPoint(0, 0), kDefaultCanvas));
        QVERIFY(!picture.isNull());
    }
    const auto dark = [&](int x, int y) { return qGray(picture.pixel(x, y)) < 200; };
    const int top = 240 - 20;
    const int bottom = 240 - 3;  // above the frame's row
    QList<int> heights;
    int groupLeft = -1;
    int groupTop = 1000;
    int groupBottom = -1;
    for (int x = 2; x < 412 - 1; ++x) {
        int columnTop = 1000;
        int columnBottom = -1;
        for (int y = top; y <= bottom; ++y) {
            if (dark(x, y)) {
                columnTop = std::min(columnTop, y);
                columnBottom = std::max(columnBottom, y);
            }
        }
        if (columnBottom >= 0) {
            groupLeft = groupLeft < 0 ? x : groupLeft;
            groupTop = std::min(groupTop, columnTop);
            groupBottom = std::max(groupBottom, columnBottom);
        } else if (groupLeft >= 0) {
            if (x - groupLeft > MonthGraph::kDayDotSize) {
                heights << groupBottom - groupTop + 1;
            }
            groupLeft = -1;
            groupTop = 1000;
            groupBottom = -1;
        }
    }
    QVERIFY2(heights.size() >= 10, qPrintable(QString::number(heights.size())));
    for (int h : heights) {
        QVERIFY2(h >= 6, qPrintable(QStringLiteral("digits %1 rows tall").arg(h)));
    }
}

// Dots are 5 pixels across on the curve; without them only the line.
void MonthGraphTest::dots()
{
    DaySamples s = emptyMonth();
    for (int d = 1; d <= 31; ++d) {
        s.degradation[d] = 5.0;
    }
    s.degradation[16] = 6.0;  // not flat: the others lie at the bottom
    Request r = onlySeries(false, true, false, false);
    const int x = MonthGraph::pointX(5, 31, 412);
    const QRgb magenta = rgbOf(MonthGraph::kDegradationColour);
    const QImage plain = MonthGraph::draw(s, r).picture;
    QCOMPARE(plain.pixel(x, 215), magenta);
    QVERIFY(plain.pixel(x, 213) != magenta);
    r.dots = true;
    const QImage dotted = MonthGraph::draw(s, r).picture;
    QCOMPARE(dotted.pixel(x, 215), magenta);
    QCOMPARE(dotted.pixel(x, 213), magenta);
    QCOMPARE(dotted.pixel(x, 217), magenta);
    QVERIFY(dotted.pixel(x, 219) != magenta);
}

void MonthGraphTest::outOfRangeMonthsAndYears_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("days");
    // Years a four-character field can hold, and months outside 1 to 12.
    QTest::newRow("year 0") << 2 << 0 << 29;
    QTest::newRow("year -999") << 1 << -999 << 31;
    QTest::newRow("year 9999") << 12 << 9999 << 31;
    QTest::newRow("month 13") << 13 << 2024 << 0;
    QTest::newRow("month -1") << -1 << 2024 << 0;
}

// Samples and drawing of any such month stay defined: the frame and title
// always, the days of a real month.
void MonthGraphTest::outOfRangeMonthsAndYears()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, days);
    Request r = onlySeries(true, true, true, true);
    r.month = month;
    r.year = year;
    r.title = MonthGraph::title(month, QString::number(year), 144);
    const DaySamples s = MonthGraph::sampleMonth(month, year, 144, 16.0);
    QCOMPARE(s.days, days);
    const MonthGraph::Graph graph = MonthGraph::draw(s, r);
    QCOMPARE(graph.picture.pixel(0, 0), qRgb(0, 0, 0));
    QVERIFY(hasColour(graph.picture, QRect(10, 0, 100, 14), qRgb(0, 0, 0)));  // the title
    if (days == 0) {
        QCOMPARE(graph.labels.rangeMax, QStringLiteral("0km"));
        // Nothing but frame and title.
        QVERIFY(!hasColour(graph.picture, QRect(1, 20, 410, 218), qRgb(0, 0, 0)));
    }
}

QTEST_MAIN(MonthGraphTest)
#include "tst_monthgraph.moc"
