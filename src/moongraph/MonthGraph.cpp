/*
 * Computes and draws one calendar month of the Moon for the Moon Graph window, with no widget
 * involved. sampleMonth asks the position engine for each day's Moon and Sun and stores the values
 * in arrays indexed by day. extremesOf gives each series its scale, pointX and pointY turn a day
 * and a value into pixels, and dayLabels lays out the numbers or dots along the bottom. draw
 * builds the eight label texts, then paints the frame, day marks, Sun icons, title and curves,
 * either into a new white picture or onto a painter the caller supplies. No state is kept between
 * calls, so the same samples and request always give the same drawing.
 */
#include "MonthGraph.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include "Fonts.h"
#include "Format.h"
#include "IntegerConversion.h"
#include "ObjectPosition.h"

#include <algorithm>

namespace MonthGraph {

namespace {

// Pixels kept free: from the width for the day scale, above and below the
// plotting band.
constexpr int kScaleWidth = 25;
// pointY takes this from both ends of the height: a 200-pixel-high picture plots between y 25 and
// 175, a 150-pixel band.
constexpr int kBandMargin = 25;
// dayLabels and draw both place the numbers' baseline with this, so the measured boxes and the
// drawn text agree.
constexpr int kDayNumberBaselineAboveBottom = 5;
// The Sun icon's top edge is placed this far above the bottom, at the day's x.
constexpr int kSunIconTopAboveBottom = 23;
constexpr int kTitleSize = 12;
constexpr int kTitleLeft = 10;
constexpr int kTitleBaseline = 12;
// drawSeries centres a dot by subtracting kDotSize / 2, which is 2 for 5, from the point.
constexpr int kDotSize = 5;

// Indexed by month - 1; monthName checks the range first.
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
static_assert(sizeof(kMonthNames) / sizeof(kMonthNames[0]) == 12, "twelve months");

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Reads a day's value as double, so the integer series and the double degradation share one scale
// and placement path. The day indexes the arrays directly, 1 to 31.
double valueOf(const DaySamples& samples, Series series, int day)
{
    switch (series) {
    case Series::Declination:
        return samples.declination[day];
    case Series::Degradation:
        return samples.degradation[day];
    case Series::Distance:
        return samples.distance[day];
    case Series::SkyTemperature:
        return samples.skyTemperature[day];
    }
    // Reached only for a value outside the enum, since every enumerator returns above.
    return 0.0;
}

QColor colourOf(Series series)
{
    switch (series) {
    case Series::Declination:
        return kDeclinationColour;
    case Series::Degradation:
        return kDegradationColour;
    case Series::Distance:
        return kDistanceColour;
    case Series::SkyTemperature:
        return kSkyTemperatureColour;
    }
    return kFrameColour;
}

// Every curve, dot outline and frame line is drawn with this one-pixel pen.
QPen onePixelPen(const QColor& colour)
{
    QPen pen(colour);
    pen.setWidth(1);
    pen.setCapStyle(Qt::SquareCap);  // a line includes both of its end points
    return pen;
}

// Joins each day's point to the one before, from day 1 to the last day. On day 1, previous is set
// to the point itself, so the first segment is a single pixel. In dots mode a filled circle goes
// under each point first.
void drawSeries(QPainter& painter, const DaySamples& samples, Series series, const Extremes& extremes, bool dots,
                QSize size)
{
    const QColor colour = colourOf(series);
    QPoint previous;
    for (int d = 1; d <= samples.days; ++d) {
        const QPoint point(pointX(d, samples.days, size.width()),
                           pointY(samples, series, extremes, d, size.height()));
        if (d == 1) {
            previous = point;
        }
        if (dots) {
            // A one-pixel outline around a rectangle one smaller covers
            // exactly kDotSize pixels across.
            painter.setPen(onePixelPen(colour));
            painter.setBrush(colour);
            painter.drawEllipse(QRect(point.x() - kDotSize / 2, point.y() - kDotSize / 2, kDotSize - 1, kDotSize - 1));
        }
        // Set again every day, because the dot branch above leaves a filled brush on the painter.
        painter.setPen(onePixelPen(colour));
        painter.setBrush(Qt::NoBrush);
        // Equal points, as on day 1 or when two days land on the same pixel, get one pixel instead
        // of a zero-length line.
        if (previous == point) {
            painter.drawPoint(point);
        } else {
            painter.drawLine(previous, point);
        }
        previous = point;
    }
}

}  // namespace

int daysInMonth(int month, int year)
{
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return isLeapYear(year) ? 29 : 28;
    // With 0 days, sampleMonth samples nothing and draw shows only the frame and title.
    default:
        return 0;
    }
}

QString monthName(int month)
{
    if (month < 1 || month > 12) {
        return QString();
    }
    return QString::fromLatin1(kMonthNames[month - 1]);
}

QString title(int month, const QString& yearText, std::int32_t bandMHz)
{
    return monthName(month) + QLatin1Char(' ') + yearText + QLatin1Char(' ') + QString::number(bandMHz)
           + QStringLiteral("MHz");
}

// Example: 1970-01-01 gives y 1969, era 4, yearOfEra 369, shiftedMonth 10, dayOfYear 306 and
// dayOfEra 135080. That makes days 0, weekday 3, and the result 4, Thursday.
int dayOfWeek(int year, int month, int day)
{
    // Days from 1970-01-01 (a Thursday) by the civil-from-days inverse,
    // valid for every Int32 year.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    // Floor division for years below 0: y = -1 gives (-400) / 400 = -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;
    // Counts from March 1: March is shifted month 0, so March 1 has dayOfYear 0.
    const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the count of days from this era origin to 1970-01-01, which makes 1970-01-01 day
    // 0.
    const std::int64_t days = era * 146097 + dayOfEra - 719468;
    // Adding 7 makes a negative remainder positive before the last %, so dates before 1970 also
    // give 0 to 6.
    const std::int64_t weekday = ((days % 7) + 7 + 3) % 7;  // 0 Monday
    return static_cast<int>(weekday) + 1;
}

// Each day's values come from one MoonCalc at 12:00. The Sun test runs a second time at 00:00 only
// when noon found the Sun not near, so a day is marked when either hour finds it near.
DaySamples sampleMonth(int month, int year, std::int32_t bandMHz, double beamwidthDeg)
{
    DaySamples samples;
    samples.days = daysInMonth(month, year);
    for (int d = 1; d <= samples.days; ++d) {
        // Saturday is 6 and Sunday 7.
        samples.weekend[d] = dayOfWeek(year, month, d) >= 6;
        const MoonClass moon = ObjectPosition::MoonCalc(d, month, year, 12, 0, 0, 0.0, 0.0, 0.0, 0.0, bandMHz);
        const SunClass sun = ObjectPosition::SunRADEC(year, month, d, 12, 0, 0);
        bool near = ObjectPosition::NewMoonCheck(moon.RAradians, sun.SunRARadians, beamwidthDeg);
        samples.distance[d] = qx::toInt32(moon.Range);
        samples.skyTemperature[d] = moon.SkyTemp;
        // Kept in hundredths of a degree; draw's labels divide by 100 again.
        samples.declination[d] = qx::toInt32(moon.MoonDecDegrees * 100.0);
        samples.degradation[d] = moon.DGR;
        if (!near) {
            const MoonClass midnightMoon =
                ObjectPosition::MoonCalc(d, month, year, 0, 0, 0, 0.0, 0.0, 0.0, 0.0, bandMHz);
            const SunClass midnightSun = ObjectPosition::SunRADEC(year, month, d, 0, 0, 0);
            near = ObjectPosition::NewMoonCheck(midnightMoon.RAradians, midnightSun.SunRARadians, beamwidthDeg);
        }
        samples.sunNearMoon[d] = near;
    }
    return samples;
}

// max starts at 0 and min at day 1's value, so max is never below 0. For a month whose
// declinations are all south, max stays 0. With 0 days, min reads the unused zero at index 1.
Extremes extremesOf(const DaySamples& samples, Series series)
{
    Extremes e;
    e.max = 0.0;
    e.min = valueOf(samples, series, 1);
    for (int d = 1; d <= samples.days; ++d) {
        const double v = valueOf(samples, series, d);
        if (v > e.max) {
            e.max = v;
        }
        if (v < e.min) {
            e.min = v;
        }
    }
    return e;
}

// Multiplies before dividing, in 64 bits, so day times width cannot overflow. The last day lands
// at width - 25. Example: width 625 and 30 days put day 15 at 15 * 600 / 30 = 300. Zero days
// returns 0 rather than dividing.
int pointX(int day, int days, int width)
{
    if (days <= 0) {
        return 0;
    }
    const std::int64_t product = static_cast<std::int64_t>(day) * (width - kScaleWidth);
    return qx::toInt32(static_cast<double>(product) / days);
}

int pointY(const DaySamples& samples, Series series, const Extremes& extremes, int day, int height)
{
    const double h = height;
    const double band = h - 2.0 * kBandMargin;
    const double span = extremes.max - extremes.min;
    // Also keeps the divisions below from dividing by zero.
    if (span == 0.0) {
        // Every value the same: a flat line at mid-height.
        return qx::toInt32(h / 2.0);
    }
    const double v = valueOf(samples, series, day);
    switch (series) {
    // Example with h 300: band 250, min -2000, max 2000 and span 4000 give k 0.0625. The value
    // 2000 maps to 300 - 125 - 125 - 25 = 25, the band's top, and 0 maps to 150.
    case Series::Declination: {
        // 0 stands at mid-height; the band is the span about it.
        const double k = band / span;
        return qx::toInt32(h - v * k - (span / 2.0) * k - kBandMargin);
    }
    // min maps to the band's bottom, y = h - 25, and max to its top, y = 25.
    case Series::Degradation: {
        const double k = band / span;
        return qx::toInt32(h - (v - extremes.min) * k - kBandMargin);
    }
    // The same mapping as degradation, written with the inverse factor.
    case Series::Distance:
    case Series::SkyTemperature: {
        const double k = span / band;
        return qx::toInt32(h - (v - extremes.min) / k - kBandMargin);
    }
    }
    return 0;
}

// Example: a 10-pixel column with the widest number 12 pixels at size 10 and 11 at size 9. Then 14
// > 10 and 13 > 10, but 14 <= 20, so the plan is size 10 on every other day.
DayNumberPlan planDayNumbers(int columnWidth, int widestAtFullSize, int widestAtSmallest)
{
    const auto fits = [](int width, int room) { return width + kDayNumberGap <= room; };
    if (fits(widestAtFullSize, columnWidth)) {
        return DayNumberPlan{kDayNumberSize, 1};
    }
    if (fits(widestAtSmallest, columnWidth)) {
        return DayNumberPlan{kSmallestDayNumberSize, 1};
    }
    if (fits(widestAtFullSize, 2 * columnWidth)) {
        return DayNumberPlan{kDayNumberSize, 2};
    }
    return DayNumberPlan{kSmallestDayNumberSize, 2};
}

std::vector<DayLabel> dayLabels(int days, QSize picture, QPaintDevice* device)
{
    std::vector<DayLabel> labels;
    if (days <= 0 || picture.isEmpty()) {
        return labels;
    }
    // The narrowest column: the days stand at whole pixels, so two
    // neighbours lie the quotient's whole part apart or one more.
    int column = picture.width();
    // Width 625 over 31 days puts neighbours 19 or 20 pixels apart; the plan uses the narrowest,
    // 19.
    for (int d = 1; d < days; ++d) {
        column = std::min(column, pointX(d + 1, days, picture.width()) - pointX(d, days, picture.width()));
    }
    // Measures every number of the month in the bold font at the given size and keeps the widest.
    const auto widest = [&](int size) {
        const QFont font = qx::systemFont(size, true);
        int width = 0;
        for (int d = 1; d <= days; ++d) {
            width = std::max(width, qx::textWidth(font, QString::number(d), device));
        }
        return width;
    };
    const DayNumberPlan plan = planDayNumbers(column, widest(kDayNumberSize), widest(kSmallestDayNumberSize));
    const QFont font = qx::systemFont(plan.pixelSize, true);
    // Measured on the given device, so a printer's metrics match what it draws.
    const QFontMetrics metrics = device != nullptr ? QFontMetrics(font, device) : QFontMetrics(font);
    const int baseline = picture.height() - kDayNumberBaselineAboveBottom;
    const auto numberBox = [&](int d) {
        return QRect(pointX(d, days, picture.width()), baseline - metrics.ascent(),
                     qx::textWidth(font, QString::number(d), device), metrics.height());
    };
    // Dots centred between the end of the number before and the start of
    // the next one (a column on, after the last number).
    const int dotTop = baseline - metrics.boundingRect(QLatin1Char('0')).height() / 2 - kDayDotSize / 2;
    for (int d = 1; d <= days; ++d) {
        // With every 2, days 1, 3, 5 and so on get numbers. Day 1 is always numbered, so
        // labels.back() below always has an entry.
        if ((d - 1) % plan.every == 0) {
            labels.push_back(DayLabel{d, true, plan.pixelSize, numberBox(d)});
            continue;
        }
        const QRect before = labels.back().box;
        // The next day's number starts here. After the last day, where none follows, the edge is
        // one plan's step of columns past the previous number.
        const int after = d + 1 <= days ? numberBox(d + 1).left() : before.left() + plan.every * column;
        // before.right() + 1 is the first pixel past the number's box; the dot goes halfway from
        // there to the next number.
        const int centre = (before.right() + 1 + after) / 2;
        labels.push_back(DayLabel{d, false, 0, QRect(centre - kDayDotSize / 2, dotTop, kDayDotSize, kDayDotSize)});
    }
    return labels;
}

Graph draw(const DaySamples& samples, const Request& request, QPainter* target)
{
    Graph graph;
    // Sky temperature is dropped above 1000 MHz even when its box is ticked.
    const bool drawn[] = {request.declination, request.degradation, request.distance,
                          request.skyTemperature && request.bandMHz <= kHighestSkyTemperatureBand};
    const Series order[] = {Series::Declination, Series::Degradation, Series::Distance, Series::SkyTemperature};
    // Only drawn series get a scale; the others stay at 0 and are never used.
    Extremes extremes[4];
    for (int i = 0; i < 4; ++i) {
        if (drawn[i]) {
            extremes[i] = extremesOf(samples, order[i]);
        }
    }

    Labels& labels = graph.labels;
    if (drawn[0]) {
        // Declination is stored in hundredths, so the label divides by 100: 2350 reads as 23.5°.
        labels.decMax = qx::numberToText(extremes[0].max / 100.0) + QStringLiteral("°");
        labels.decMin = qx::numberToText(extremes[0].min / 100.0) + QStringLiteral("°");
    }
    if (drawn[1]) {
        labels.dgrMax = qx::numberToText(ObjectPosition::Round2(extremes[1].max)) + QStringLiteral("dB");
        labels.dgrMin = qx::numberToText(ObjectPosition::Round2(extremes[1].min)) + QStringLiteral("dB");
    }
    if (drawn[2]) {
        labels.rangeMax = qx::numberToText(extremes[2].max) + QStringLiteral("km");
        labels.rangeMin = qx::numberToText(extremes[2].min) + QStringLiteral("km");
    }
    if (drawn[3]) {
        labels.tskyMax = qx::numberToText(extremes[3].max) + QStringLiteral("°K");
        labels.tskyMin = qx::numberToText(extremes[3].min) + QStringLiteral("°K");
    } else {
        labels.tskyMax = QStringLiteral("3°K");
        labels.tskyMin = QStringLiteral("3°K");
    }

    const QSize size = request.canvas;
    // The labels are still filled for an empty canvas; the picture stays null.
    if (size.isEmpty()) {
        return graph;
    }
    // Begun only on the new picture; the QPainter destructor ends its painting when draw returns.
    QPainter ownPainter;
    if (target == nullptr) {
        graph.picture = QImage(size, QImage::Format_RGB32);
        graph.picture.fill(Qt::white);
        ownPainter.begin(&graph.picture);
    }
    QPainter& painter = target != nullptr ? *target : ownPainter;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const int w = size.width();
    const int h = size.height();

    painter.setPen(onePixelPen(kFrameColour));
    // Frame along the picture's four edges.
    painter.drawLine(0, 0, w, 0);
    painter.drawLine(0, h - 1, 0, 0);
    painter.drawLine(w - 1, h - 1, w - 1, 0);
    painter.drawLine(0, h - 1, w, h - 1);

    // Measured on the painter's own device, so a printer's page gets its own font metrics.
    const std::vector<DayLabel> numbers = dayLabels(samples.days, size, painter.device());
    for (int d = 1; d <= samples.days; ++d) {
        QColor colour = kFrameColour;
        bool bold = false;
        if (samples.weekend[d]) {
            colour = kWeekendColour;
            bold = true;
        }
        // Today's colour is set after the weekend's, so it wins on a weekend day.
        if (request.month == request.today.month && request.year == request.today.year && d == request.today.day) {
            colour = kTodayColour;
            bold = true;
        }
        const int x = pointX(d, samples.days, w);
        painter.setPen(colour);
        // dayLabels gives one entry per day, in order, so day d is at d - 1.
        const DayLabel& label = numbers[std::size_t(d - 1)];
        if (label.numbered) {
            painter.setFont(qx::systemFont(label.pixelSize, bold));
            painter.drawText(x, h - kDayNumberBaselineAboveBottom, QString::number(d));
        } else {
            painter.fillRect(label.box, colour);
        }
        // Drawn only when the day is flagged and an icon was given.
        if (samples.sunNearMoon[d] && request.sun != nullptr && !request.sun->isNull()) {
            painter.drawImage(QPoint(x, h - kSunIconTopAboveBottom), *request.sun);
        }
    }

    painter.setPen(kFrameColour);
    painter.setFont(qx::systemFont(kTitleSize));
    painter.drawText(kTitleLeft, kTitleBaseline, request.title);

    // Drawn in the order array's order, so sky temperature lies over distance, which lies over
    // degradation and declination.
    for (int i = 0; i < 4; ++i) {
        if (drawn[i]) {
            drawSeries(painter, samples, order[i], extremes[i], request.dots, size);
        }
    }
    return graph;
}

}  // namespace MonthGraph
