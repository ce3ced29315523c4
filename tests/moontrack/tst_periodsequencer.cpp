// The TX/RX period sequencer: the side of every second of an hour for each
// period code, the sequencer's worked examples, and what one
// step writes (labels only on change, colour and beeps with a change).
#include <QtTest>

#include "PeriodSequencer.h"

using moontrack::PeriodSide;
using moontrack::SequencerInputs;
using moontrack::SequencerLabels;
using moontrack::SequencerStep;
using moontrack::TxRx;

namespace {

// The sides as the sequencer's rules tell them, written apart from
// the code's table: 1-minute periods alternate by minute, 2-minute periods
// by pairs of minutes; 2.5-minute slot k (k = whole 150-second steps into the
// hour) alternates East, West up to slot 3, slot 4 (10 to 12.5) is West again,
// and from slot 5 on every odd slot is East.
PeriodSide expectedSide(int code, int minute, int second)
{
    // Seconds into the hour, 0 to 3599 for in-range input; for example 12:30 gives 750.
    const int s = minute * 60 + second;
    switch (code) {
    case 1:
        return (s / 60) % 2 == 0 ? PeriodSide::East : PeriodSide::West;
    case 2:
        return (s / 120) % 2 == 0 ? PeriodSide::East : PeriodSide::West;
    case 25: {
        const int k = s / 150;
        if (k <= 3) {
            return k % 2 == 0 ? PeriodSide::East : PeriodSide::West;
        }
        // Slot 4 (600 to 749 seconds) follows West slot 3 with West again, so 10:00 still has EAST
        // receiving. Counting slots 0 and 2 plus the odd slots 5 to 23 gives 12 East slots, the
        // 1800 East seconds the data rows expect.
        if (k == 4) {
            return PeriodSide::West;
        }
        return k % 2 == 1 ? PeriodSide::East : PeriodSide::West;
    }
    // Any other code, including 3, has no side; stationStatus is then expected to give EAST RX and
    // WEST TX.
    default:
        return PeriodSide::None;
    }
}

}  // namespace

// Walks every second of an hour against the reference sides above, checks worked station examples,
// checks what one sequencer step writes and beeps, and feeds inputs outside the hour.
class PeriodSequencerTest : public QObject {
    Q_OBJECT
private slots:
    void everySecondOfAnHour_data();
    void everySecondOfAnHour();
    void examples_data();
    void examples();
    void step_data();
    void step();
    void oddInputs();
};

void PeriodSequencerTest::everySecondOfAnHour_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    // Each period code gives an even split: 30 even minutes, 15 even minute pairs, or 12 slots of
    // 150 seconds, all 1800 seconds; code 3 has no East seconds.
    QTest::addColumn<int>("eastSeconds");  // seconds of East periods in an hour
    QTest::newRow("1 minute") << 1 << QStringLiteral("1 Min") << 1800;
    QTest::newRow("2 minutes") << 2 << QStringLiteral("2 Mins") << 1800;
    QTest::newRow("2.5 minutes") << 25 << QStringLiteral("2.5 Mins") << 1800;
    QTest::newRow("code 3 selects no period") << 3 << QString() << 0;
}

void PeriodSequencerTest::everySecondOfAnHour()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(int, eastSeconds);
    // periodName gives the label the step writes; code 3 has none, so its row expects an empty
    // text.
    QCOMPARE(moontrack::periodName(code), name);
    // Counts East seconds over all 3600 seconds so a table that leans to one side fails even if
    // each second's check passed.
    int east = 0;
    for (int minute = 0; minute < 60; ++minute) {
        for (int second = 0; second < 60; ++second) {
            const PeriodSide side = moontrack::periodSide(code, minute, second);
            QVERIFY2(side == expectedSide(code, minute, second),
                     qPrintable(QStringLiteral("%1:%2").arg(minute).arg(second)));
            east += side == PeriodSide::East ? 1 : 0;
            // The two sides are never in the same state.
            const TxRx eastStation = moontrack::stationStatus(code, QStringLiteral("EAST"), minute, second);
            // Each station is checked in every second: EAST transmits only when the side is East,
            // and WEST transmits in every other second, including sideless ones.
            const TxRx westStation = moontrack::stationStatus(code, QStringLiteral("WEST"), minute, second);
            QCOMPARE(eastStation, side == PeriodSide::East ? TxRx::TX : TxRx::RX);
            QCOMPARE(westStation, side == PeriodSide::East ? TxRx::RX : TxRx::TX);
            // Only seconds with a side are held to the rule that the stations differ.
            if (side != PeriodSide::None) {
                QVERIFY(eastStation != westStation);
            }
        }
    }
    // The total must match the data row, 1800 for the three real codes and 0 for code 3.
    QCOMPARE(east, eastSeconds);
}

void PeriodSequencerTest::examples_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("station");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("status");
    const struct {
        const char* name;
        int code;
        const char* station;
        int minute;
        int second;
        const char* status;
    } cases[] = {
        // The compact window's sequencer (period 2.5, EAST station).
        {"2.5, EAST, 12:09:59 receives", 25, "EAST", 9, 59, "RX"},
        {"2.5, EAST, 12:10:00 still receives", 25, "EAST", 10, 0, "RX"},
        {"2.5, EAST, 12:12:30 transmits", 25, "EAST", 12, 30, "TX"},
        {"2.5, EAST, 12:57:30 transmits", 25, "EAST", 57, 30, "TX"},
        {"2.5, EAST, 13:00:00 transmits", 25, "EAST", 0, 0, "TX"},
        {"2.5, EAST, 13:02:29 transmits", 25, "EAST", 2, 29, "TX"},
        {"2.5, t = 2.5 exactly is West: WEST transmits", 25, "WEST", 2, 30, "TX"},
        {"1, minute 0 East: EAST transmits", 1, "EAST", 0, 0, "TX"},
        {"1, minute 59 West: EAST receives", 1, "EAST", 59, 59, "RX"},
        {"2, WEST, minute 2 transmits", 2, "WEST", 2, 0, "TX"},
        {"2, WEST, minute 3 transmits", 2, "WEST", 3, 59, "TX"},
        {"2, WEST, minute 4 receives", 2, "WEST", 4, 0, "RX"},
        {"2, WEST, minute 5 receives", 2, "WEST", 5, 30, "RX"},
        {"3, EAST always receives", 3, "EAST", 0, 0, "RX"},
        {"3, WEST always transmits", 3, "WEST", 0, 0, "TX"},
        {"east in lower case counts as EAST", 1, "east", 0, 0, "TX"},
        {"empty station text counts as WEST", 1, "", 0, 0, "RX"},
        // The large window's sequencer.
        {"2, minutes 58 and 59 West: WEST transmits", 2, "WEST", 59, 59, "TX"},
        {"2, minute 0 of the next hour East: WEST receives", 2, "WEST", 0, 0, "RX"},
        {"2.5, minute 2 second 29 East", 25, "EAST", 2, 29, "TX"},
        {"2.5, 7:30 West", 25, "EAST", 7, 30, "RX"},
        {"2.5, 12:29 still West", 25, "EAST", 12, 29, "RX"},
        {"2.5, 57:29 West", 25, "EAST", 57, 29, "RX"},
    };
    // Station and status texts are Latin-1; lower-case and empty station texts check how
    // stationStatus reads the station name.
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.code << QString::fromLatin1(c.station) << c.minute << c.second
                              << QString::fromLatin1(c.status);
    }
}

void PeriodSequencerTest::examples()
{
    QFETCH(int, code);
    QFETCH(QString, station);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(QString, status);
    // statusText turns the TX/RX value into the "TX" or "RX" text the rows give.
    QCOMPARE(moontrack::statusText(moontrack::stationStatus(code, station, minute, second)), status);
}

void PeriodSequencerTest::step_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("station");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("shownPeriod");
    QTest::addColumn<QString>("shownStation");
    QTest::addColumn<QString>("shownStatus");
    QTest::addColumn<QString>("writtenPeriod");   // empty: not written
    QTest::addColumn<QString>("writtenStation");  // empty: not written
    QTest::addColumn<QString>("writtenStatus");   // empty: no change
    QTest::addColumn<int>("beeps");
    const struct {
        const char* name;
        int code;
        const char* station;
        bool audio;
        int minute;
        const char* shownPeriod;
        const char* shownStation;
        const char* shownStatus;
        const char* period;
        const char* stationText;
        const char* status;
        int beeps;
    } cases[] = {
        {"after opening, TX: all three written, two beeps", 2, "EAST", true, 0, "2 Mins", "WEST", "", "",
         "EAST", "TX", 2},
        {"after opening, RX: one beep", 2, "EAST", true, 2, "", "", "", "2 Mins", "EAST", "RX", 1},
        {"after opening, audio off: no beep", 2, "EAST", false, 0, "", "", "", "2 Mins", "EAST", "TX", 0},
        {"unchanged: nothing written, no beep", 1, "WEST", true, 1, "1 Min", "WEST", "TX", "", "", "", 0},
        {"shown in other letter case counts as the same", 1, "WEST", true, 1, "1 min", "west", "tx", "", "", "",
         0},
        {"period changed in Preferences", 25, "WEST", false, 1, "1 Min", "WEST", "RX", "2.5 Mins", "", "", 0},
        {"code 3 keeps the period text", 3, "EAST", true, 0, "2 Mins", "EAST", "TX", "", "", "RX", 1},
        {"code 3 leaves an empty period text empty", 3, "west", true, 0, "", "", "", "", "WEST", "TX", 2},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.code << QString::fromLatin1(c.station) << c.audio << c.minute
                              << QString::fromLatin1(c.shownPeriod) << QString::fromLatin1(c.shownStation)
                              << QString::fromLatin1(c.shownStatus) << QString::fromLatin1(c.period)
                              << QString::fromLatin1(c.stationText) << QString::fromLatin1(c.status) << c.beeps;
    }
}

void PeriodSequencerTest::step()
{
    QFETCH(int, code);
    QFETCH(QString, station);
    QFETCH(bool, audio);
    QFETCH(int, minute);
    QFETCH(QString, shownPeriod);
    QFETCH(QString, shownStation);
    QFETCH(QString, shownStatus);
    QFETCH(QString, writtenPeriod);
    QFETCH(QString, writtenStation);
    QFETCH(QString, writtenStatus);
    QFETCH(int, beeps);
    SequencerInputs in;
    // The second is fixed at 10, so the minute alone picks the side: minute 0 with code 2 is East,
    // minute 2 West, and minute 1 with code 25 falls in slot 0, East.
    in.minute = minute;
    in.second = 10;
    in.periodCode = code;
    in.station = station;
    in.audio = audio;
    // The step compares the wanted texts with the shown ones regardless of letter case and asks
    // for a write only where they differ; in the "unchanged" row WEST at minute 1 with code 1 is
    // TX, already shown, so nothing is written.
    const SequencerStep s = moontrack::sequence(in, SequencerLabels{shownPeriod, shownStation, shownStatus});
    // Each write flag must agree with whether a text is expected; the "code 3" rows show an empty
    // period name never overwrites a shown period.
    QCOMPARE(s.writePeriod, !writtenPeriod.isEmpty());
    QCOMPARE(s.periodText, writtenPeriod);
    QCOMPARE(s.writeStation, !writtenStation.isEmpty());
    QCOMPARE(s.stationText, writtenStation);
    QCOMPARE(s.statusChanged, !writtenStatus.isEmpty());
    QCOMPARE(s.statusText, writtenStatus);
    // The rows give two beeps when the status turns to TX, one for RX, and none with audio off or
    // without a change.
    QCOMPARE(s.beeps, beeps);
    // The colour is checked only when the status changed: red for TX, green for RX.
    if (s.statusChanged) {
        QCOMPARE(s.statusColour, writtenStatus == QLatin1String("TX") ? QColor(255, 0, 0) : QColor(0, 255, 0));
    }
}

void PeriodSequencerTest::oddInputs()
{
    // Minutes and seconds outside the hour fold into it; no overflow at the Int32 ends.
    QCOMPARE(moontrack::periodSide(1, 60, 0), PeriodSide::East);
    // Minute -1 folds to minute 59, an odd minute and so West.
    QCOMPARE(moontrack::periodSide(1, -1, 0), PeriodSide::West);
    // Second -1 of minute 0 folds to 59:59, 3599 seconds, slot 23, which is odd and so East.
    QCOMPARE(moontrack::periodSide(25, 0, -1), PeriodSide::East);  // 59:59
    // The codes include 0, a negative code and the largest Int32 so the folding meets values that
    // are not period codes.
    for (int code : {1, 2, 25, 0, -25, 2147483647}) {
        for (int v : {2147483647, -2147483647 - 1}) {
            // The results are not compared; the calls only have to return for the extreme minute
            // and second values.
            moontrack::periodSide(code, v, v);
            moontrack::stationStatus(code, QStringLiteral("EAST"), v, v);
        }
    }
}

// Runs the test object without a GUI application.
QTEST_GUILESS_MAIN(PeriodSequencerTest)
#include "tst_periodsequencer.moc"
