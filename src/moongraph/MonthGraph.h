#pragma once
// The month graph of the Moon Graph window, without any widget: one sample
// of the Moon per day of a calendar month at 12:00 UTC (declination,
// degradation, distance, sky temperature, weekend, Sun near the Moon), the
// scale of each series, the texts of the eight scale labels and the drawing
// of the whole graph into a new 32-bit picture.
//
// Picture coordinates are pixels from the top-left corner, y downwards. The
// curves fill the band from y = 25 to y = H - 25; day d of an N-day month
// stands at x = Int(d (W - 25) / N), its number and Sun icon too. The scale
// values are not in the picture: the window shows them in its labels.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QPaintDevice;

class QPainter;

namespace MonthGraph {

// Days in a month of the Gregorian calendar; 0 for a month outside 1 to 12.
int daysInMonth(int month, int year);

// "January" .. "December"; "" for any other month.
QString monthName(int month);

// The graph's title: month name, the year as typed, the band:
// "March 2024 144MHz" (a month outside 1 to 12 leaves the name empty).
QString title(int month, const QString& yearText, std::int32_t bandMHz);

// 1 Monday .. 7 Sunday, proleptic Gregorian calendar, any year.
int dayOfWeek(int year, int month, int day);

// One month of samples; day d at index d, index 0 unused.
struct DaySamples {
    int days = 0;
    std::array<std::int32_t, 32> declination{};  // hundredths of a degree
    std::array<double, 32> degradation{};        // dB
    std::array<std::int32_t, 32> distance{};     // km
    std::array<std::int32_t, 32> skyTemperature{};  // K
    std::array<bool, 32> weekend{};
    std::array<bool, 32> sunNearMoon{};  // at 12:00 or at 00:00 UTC
};

// Samples each day at 12:00 UTC through the position engine (both stations
// at 0, 0; the values read do not depend on them), and tests the Sun near
// the Moon again at 00:00 UTC when it is not near at noon.
DaySamples sampleMonth(int month, int year, std::int32_t bandMHz, double beamwidthDeg);

// The series, in drawing order (a later one is drawn over an earlier one).
enum class Series { Declination, Degradation, Distance, SkyTemperature };

// Ends of a series' scale: max starts at 0 and min at the first day's value.
struct Extremes {
    double max = 0.0;
    double min = 0.0;
};
Extremes extremesOf(const DaySamples& samples, Series series);

// Where day d's point of a series stands in a W x H picture.
int pointX(int day, int days, int width);
int pointY(const DaySamples& samples, Series series, const Extremes& extremes, int day, int height);

// A day's mark along the bottom: its number (font size and the box its text
// fills, left edge at the day's point, baseline 5 pixels above the bottom),
// or, for a day left without its number, a dot in the day's colour in the
// room between its neighbours' numbers, at the digits' mid-height.
struct DayLabel {
    int day = 0;
    bool numbered = true;
    int pixelSize = 0;  // numbered days
    QRect box;
};
// The day numbers' font, in pixels: the graph's own size, and the smallest
// any number is drawn at; and the room kept free between two of them.
constexpr int kDayNumberSize = 10;
constexpr int kSmallestDayNumberSize = 9;
constexpr int kDayNumberGap = 2;
constexpr int kDayDotSize = 3;

// How the day numbers are set: their size and which days carry one (every
// day, or every other day 1, 3, 5, ...).
struct DayNumberPlan {
    int pixelSize = kDayNumberSize;
    int every = 1;
};
// The plan for day columns `columnWidth` pixels wide (the narrowest one),
// given the whole pixels the month's widest number covers at 10 and at 9
// pixels. A number fits when its width and the gap stand within its room:
// every day at 10 pixels where that fits, else every day at 9; else every
// other day (two columns of room), at 10 pixels where that fits, else at 9.
DayNumberPlan planDayNumbers(int columnWidth, int widestAtFullSize, int widestAtSmallest);

// The marks of the days of an N-day month on a W x H picture, one per day:
// numbers as planned above, measured on `device` (nullptr: the screen) in
// the bold font (weekends and today are bold, so every day's number fits the
// same room); dots for the days between them.
std::vector<DayLabel> dayLabels(int days, QSize picture, QPaintDevice* device = nullptr);

// The texts of the eight scale labels.
struct Labels {
    QString decMax, decMin;
    QString dgrMax, dgrMin;
    QString rangeMax, rangeMin;
    QString tskyMax, tskyMin;
};

struct Today {
    int year = 0;
    int month = 0;
    int day = 0;
};

struct Request {
    int month = 0;
    int year = 0;
    QString title;
    QSize canvas;  // the picture's size
    bool dots = false;
    bool declination = false;
    bool degradation = true;
    bool distance = true;
    bool skyTemperature = true;
    std::int32_t bandMHz = 144;
    Today today;
    const QImage* sun = nullptr;  // the Sun icon; nullptr: no icons
};

struct Graph {
    QImage picture;  // 32-bit, the canvas size
    Labels labels;
};

// Draws the graph of `samples` (their month, the request's options) into a
// new picture of the request's canvas size. With a target painter the same
// drawing goes to that painter instead, in the picture's pixels as its units
// (the printer's pages), and the picture stays null.
Graph draw(const DaySamples& samples, const Request& request, QPainter* target = nullptr);

// Colours of the picture.
inline const QColor kDeclinationColour(0, 153, 0);
inline const QColor kDegradationColour(255, 0, 255);
inline const QColor kDistanceColour(0, 0, 255);
inline const QColor kSkyTemperatureColour(255, 0, 0);
inline const QColor kFrameColour(0, 0, 0);
inline const QColor kWeekendColour(0, 0, 255);
inline const QColor kTodayColour(255, 0, 0);

// Above this band (MHz) the sky temperature is not drawn.
constexpr std::int32_t kHighestSkyTemperatureBand = 1000;

}  // namespace MonthGraph
