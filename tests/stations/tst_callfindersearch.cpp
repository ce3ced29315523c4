// The Moon check of a match list, apart from the window: which fields of
// the list's text it takes for calls, in steps of any size.
#include <QtTest>

#include "CallFinderSearch.h"
#include "StationArrays.h"

namespace {

// 2024-01-25 21:30 UTC: the Moon 41 degrees up at latitude 0, longitude 0
// (python3-ephem), where a call missing from the station list is judged;
// so every field taken for a call comes back with the Moon up.
const QDateTime kMoonUpAtZeroZero(QDate(2024, 1, 25), QTime(21, 30, 0), Qt::UTC);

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
};

QTEST_GUILESS_MAIN(CallFinderSearchTest)
#include "tst_callfindersearch.moc"
