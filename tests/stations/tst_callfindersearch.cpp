// The Moon check of a match list, apart from the window: which fields of
// the list's text it takes for calls, in steps of any size.
#include <QtTest>

#include <iterator>

#include "CallFinderSearch.h"
#include "StationArrays.h"

namespace {

// 2024-01-25 21:30 UTC: the Moon 41 degrees up at latitude 0, longitude 0
// (python3-ephem), where a call missing from the station list is judged;
// so every field taken for a call comes back with the Moon up.
const QDateTime kMoonUpAtZeroZero(QDate(2024, 1, 25), QTime(21, 30, 0), Qt::UTC);

// 2024-01-25 21:10:50 UTC: its minutes and seconds differ, and the Moon rose
// or set on the equator within the 40 minutes to 21:50:10, the same clock
// with the two read the other way round.
const QDateTime kMinutesNotSeconds(QDate(2024, 1, 25), QTime(21, 10, 50), Qt::UTC);

// The Moon's geometric topocentric elevation worked out with python3-ephem
// 4.1.4 (Observer at height 0, pressure 0 so no refraction), in degrees, at
// 21:10:50 and at 21:50:10: far enough from 0 on both sides for the check's
// own Moon.
struct MoonAtStation {
    const char* name;
    double latitudeDeg;
    double longitudeDeg;  // West positive, as the station list has it
    double elevationDeg;  // at 21:10:50
    double elevationSwappedDeg;  // at 21:50:10
};
constexpr MoonAtStation kEquatorStations[] = {
    {"QR1SE", 0.0, 45.5, -4.333, 4.419},    // rises at 45.5 W
    {"QS2ET", 0.0, -132.5, 4.355, -4.395},  // sets at 132.5 E
};

}  // namespace

class CallFinderSearchTest : public QObject {
    Q_OBJECT
private slots:
    void init() { qxtest::resetStationArrays(2); }

    void callsOfTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("judged");
        QTest::addColumn<int>("count");
        const struct {
            const char* name;
            const char* text;
            const char* judged;
            int count;
        } cases[] = {
            {"two calls", "QA1  QB2  ", "QA1  QB2  ", 2},
            {"three spaces: the third starts the next call", "QA1   QB2  ", "QA1   QB2  ", 2},
            {"one space stays in its call", "Q A  QB2  ", "Q A  QB2  ", 2},
            {"the field after the last separator is no call", "QA1  QB2", "QA1  ", 1},
            {"no separator", "Not Checked", "", 0},
            {"empty text", "", "", 0},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.text) << QString::fromLatin1(c.judged) << c.count;
        }
    }
    void callsOfTheText()
    {
        QFETCH(QString, text);
        QFETCH(QString, judged);
        QFETCH(int, count);
        for (const qsizetype callsPerStep : {qsizetype(1), qsizetype(1000)}) {
            CallFinderSearch::MoonCheck check(text, kMoonUpAtZeroZero);
            QString all;
            int steps = 0;
            while (!check.done() && steps < 100) {
                all += check.next(callsPerStep, 1000).text;
                ++steps;
            }
            QCOMPARE(all, judged);
            QCOMPARE(check.count(), count);
        }
    }

    // The check's instant is the clock's, its minutes and seconds each in
    // its place: a station whose Moon rose within the hour is judged at the
    // clock's minute, not the one its seconds would give.
    void judgedAtTheClocksInstant_data()
    {
        QTest::addColumn<int>("station");
        for (int i = 0; i < int(std::size(kEquatorStations)); ++i) {
            QTest::newRow(kEquatorStations[i].name) << i;
        }
    }
    void judgedAtTheClocksInstant()
    {
        QFETCH(int, station);
        const MoonAtStation& s = kEquatorStations[station];
        QVERIFY((s.elevationDeg > 0) != (s.elevationSwappedDeg > 0));  // the clock read either way tells apart
        qxtest::resetStationArrays(2);
        GlobalsModule::gcallsign[1] = QString::fromLatin1(s.name);
        GlobalsModule::glatitude[1] = s.latitudeDeg;
        GlobalsModule::glongitude[1] = s.longitudeDeg;
        GlobalsModule::stationListChanged();
        CallFinderSearch::MoonCheck check(QString::fromLatin1(s.name) + CallFinderSearch::kSeparator,
                                          kMinutesNotSeconds);
        const CallFinderSearch::CallList up = check.next(10, 1000);
        QVERIFY(check.done());
        QCOMPARE(up.count, s.elevationDeg > 0 ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(CallFinderSearchTest)
#include "tst_callfindersearch.moc"
