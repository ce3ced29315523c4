// Call-sign lookups in the station arrays and in a sorted call list.
#include <QtTest>

#include <QStringListModel>

#include <algorithm>
#include <numeric>

#include "StationArrays.h"
#include "CallListModel.h"
#include "GlobalsModule.h"
#include "StationLookup.h"
#include "TestEnvironment.h"

namespace G = GlobalsModule;

class StationLookupTest : public QObject {
    Q_OBJECT
private:
    // A station list of upperBound + 1 entries with calls at given lines.
    static void setList(int upperBound, const QList<QPair<int, QString>>& calls)
    {
        qxtest::resetStationArrays(upperBound);
        for (const auto& [line, call] : calls) {
            G::gcallsign[line] = call;
        }
    }

private slots:
    void findCallsign_data()
    {
        QTest::addColumn<QString>("callsign");
        QTest::addColumn<int>("expected");
        // Source: worked examples of the call-sign lookup (line 5 holds
        // QX1AB, line 9 holds it again, line 7 holds QY7B).
        const struct {
            const char* name;
            const char* callsign;
            int expected;
        } cases[] = {
            {"exact", "QX1AB", 5},
            {"small letters", "qx1ab", 5},
            {"mixed case", "Qx1aB", 5},
            {"shorter", "QX1A", 0},
            {"longer", "QX1ABC", 0},
            {"trailing blank not trimmed", "QX1AB ", 0},
            {"another line", "qy7b", 7},
            {"empty call sign matches nothing", "", 0},
            {"upper-bound entry never examined", "QZ0LAST", 0},
            {"accented, other case", "qä1öb", 4},
            {"final sigma folds as sigma", "QΣ2Σ", 11},
            {"sharp s is not ss", "QSS3", 0},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromUtf8(c.callsign) << c.expected;
        }
    }
    void findCallsign()
    {
        QFETCH(QString, callsign);
        QFETCH(int, expected);
        setList(12, {{4, "QÄ1ÖB"}, {5, "QX1AB"}, {7, "QY7B"}, {9, "QX1AB"}, {10, "qä1öb"}, {11, "qς2σ"},
                     {12, "QZ0LAST"}, {6, "Qß3"}});
        QCOMPARE(G::FindCallsign(callsign), expected);
    }

    // The index answers as a scan from index 1 answers: the first entry
    // equal to the call, compared as QString compares without case, over
    // code points 0 to U+1FFFF (the planes where letters have case), one
    // entry each, in an order that puts later case partners first.
    void indexAnswersAsTheScan()
    {
        constexpr char32_t kLast = 0x1FFFF;
        QVector<QString> entries;
        for (char32_t c = kLast;; --c) {
            entries.append(QString::fromUcs4(&c, 1));
            if (c == 0) {
                break;
            }
        }
        qxtest::resetStationArrays(int(entries.size()) + 1);
        for (qsizetype i = 0; i < entries.size(); ++i) {
            G::gcallsign[i + 1] = entries[i];
        }
        // The scan's answer for each entry: the lowest index among the
        // entries it equals, found by sorting on the comparison itself.
        QVector<qsizetype> order(entries.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&entries](qsizetype a, qsizetype b) {
            return entries[a].compare(entries[b], Qt::CaseInsensitive) < 0;
        });
        QVector<int> firstOfClass(entries.size());
        for (qsizetype k = 0; k < order.size();) {
            qsizetype end = k + 1;
            while (end < order.size() && entries[order[k]].compare(entries[order[end]], Qt::CaseInsensitive) == 0) {
                ++end;
            }
            for (qsizetype m = k; m < end; ++m) {
                firstOfClass[order[m]] = int(order[k]) + 1;  // stable: order[k] is the lowest
            }
            k = end;
        }
        int wrong = 0;
        QString firstWrong;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const int expected = entries[i].isEmpty() ? 0 : firstOfClass[i];
            const int found = G::FindCallsign(entries[i]);
            if (found != expected && wrong++ == 0) {
                firstWrong = QStringLiteral("U+%1: %2, the scan gives %3")
                                 .arg(entries[i].toUcs4().value(0), 4, 16, QLatin1Char('0'))
                                 .arg(found)
                                 .arg(expected);
            }
        }
        QVERIFY2(wrong == 0, qPrintable(firstWrong));

        // Many at once answer as one at a time: the entries handed over in
        // pieces of 37 (groups that end short), an empty call among them.
        QVector<QStringView> views(entries.cbegin(), entries.cend());
        views.insert(5, QStringView());
        QVector<std::int32_t> many(views.size(), -1);
        for (qsizetype from = 0; from < views.size(); from += 37) {
            const qsizetype n = std::min<qsizetype>(37, views.size() - from);
            G::FindCallsigns(views.constData() + from, many.data() + from, std::size_t(n));
        }
        for (qsizetype k = 0; k < views.size(); ++k) {
            const qsizetype i = k < 5 ? k : k - 1;
            const int expected = views[k].isEmpty() ? 0 : firstOfClass[i];  // U+FEFF reads as empty text
            QVERIFY2(many[k] == expected, qPrintable(QStringLiteral("item %1: %2, the scan gives %3")
                                                       .arg(k).arg(many[k]).arg(expected)));
        }
    }

    // The index follows the list: a new list, and entries written by hand.
    void indexFollowsTheList()
    {
        setList(12, {{5, "QX1AB"}, {9, "QX1AB"}});
        QCOMPARE(G::FindCallsign(QStringLiteral("QX1AB")), 5);
        setList(12, {{3, "qx1ab"}, {9, "QX1AB"}});
        QCOMPARE(G::FindCallsign(QStringLiteral("QX1AB")), 3);
        G::gcallsign[3].clear();
        G::gcallsign[2] = QStringLiteral("QY2Z");
        G::stationListChanged();
        QCOMPARE(G::FindCallsign(QStringLiteral("QX1AB")), 9);
        QCOMPARE(G::FindCallsign(QStringLiteral("qy2z")), 2);
    }

    // The index a load builds under its window, a step at a time, for a
    // list not yet in place: the list in place is looked up in its own
    // index until the new one is installed with the new list; then the new
    // list answers as the worked examples above, however the steps fell.
    void pendingIndexAnswersOnceInstalled_data()
    {
        QTest::addColumn<int>("entriesAStep");
        QTest::addColumn<bool>("installedEarly");  // steps still left at the install
        QTest::newRow("one entry a step") << 1 << false;
        QTest::newRow("five a step, the last step short") << 5 << false;
        QTest::newRow("all in one step") << 1000 << false;
        QTest::newRow("installed after one step: the rest added then") << 2 << true;
    }
    void pendingIndexAnswersOnceInstalled()
    {
        QFETCH(int, entriesAStep);
        QFETCH(bool, installedEarly);
        setList(4, {{2, "QOLD2"}});
        QCOMPARE(G::FindCallsign(QStringLiteral("qold2")), 2);

        QVector<QString> calls(13);
        for (const auto& [line, call] : QList<QPair<int, QString>>{
                 {4, "QÄ1ÖB"}, {5, "QX1AB"}, {7, "QY7B"}, {9, "QX1AB"}, {10, "qä1öb"}, {11, "qς2σ"}, {12, "QZ0LAST"}}) {
            calls[line] = call;
        }
        G::PendingCallsignIndex index(calls);
        int steps = 0;
        do {
            ++steps;
            QCOMPARE(G::FindCallsign(QStringLiteral("qold2")), 2);  // the list in place, its own index
            QCOMPARE(G::FindCallsign(QStringLiteral("QX1AB")), 0);
        } while (!index.addSome(entriesAStep) && !(installedEarly && steps == 1));
        QCOMPARE(steps, installedEarly ? 1 : (11 + entriesAStep - 1) / entriesAStep);

        G::gcallsign.swap(calls);  // as the loader puts a list in place
        G::stationListChanged();
        index.install();
        QCOMPARE(G::FindCallsign(QStringLiteral("qx1ab")), 5);
        QCOMPARE(G::FindCallsign(QStringLiteral("qy7b")), 7);
        QCOMPARE(G::FindCallsign(QStringLiteral("qä1öb")), 4);
        QCOMPARE(G::FindCallsign(QStringLiteral("QΣ2Σ")), 11);
        QCOMPARE(G::FindCallsign(QStringLiteral("QZ0LAST")), 0);  // the upper-bound entry
        QCOMPARE(G::FindCallsign(QStringLiteral("qold2")), 0);
    }

    void beforeAnyLoad()
    {
        qxtest::resetStationArrays(G::kInitialStationUpperBound);
        QCOMPARE(G::FindCallsign(QStringLiteral("QX1AB")), 0);
        QCOMPARE(G::gcallsign.size(), G::kInitialStationUpperBound + 1);
        QVERIFY(G::gcallsign[0].isEmpty());
        QCOMPARE(G::glatitude[0], 0.0);
        QCOMPARE(G::gEMEflag[0], false);
    }

    // One station line without a line end is read (upper bound 2) and found.
    void singleLineList()
    {
        setList(2, {{1, "QX1AB"}});
        QCOMPARE(G::FindCallsign(QStringLiteral("qx1ab")), 1);
        setList(0, {});
        QCOMPARE(G::FindCallsign(QStringLiteral("QX1AB")), 0);
    }

    void findCallsignRow_data()
    {
        QTest::addColumn<QString>("callsign");
        QTest::addColumn<int>("expected");
        // Source: worked examples (first row and absent both give 0; the
        // third row gives 2).
        const struct {
            const char* name;
            const char* callsign;
            int expected;
        } cases[] = {
            {"first row gives 0", "QA1A", 0},
            {"third row", "QX1AB", 2},
            {"case ignored", "qz9z", 3},
            {"absent", "QQ0Q", 0},
            {"empty", "", 0},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.callsign) << c.expected;
        }
    }
    void findCallsignRow()
    {
        QFETCH(QString, callsign);
        QFETCH(int, expected);
        const QStringListModel model({"QA1A", "QB2B", "QX1AB", "QZ9Z"});
        QCOMPARE(G::FindCallsignRow(callsign, model), expected);
        // The same in the call lists' model, as the windows hand it in.
        const QStringList rows = model.stringList();
        const StationList::CallListModel calls(
            std::make_shared<const StationList::CallIndex>(QVector<QString>(rows.begin(), rows.end())));
        QCOMPARE(G::FindCallsignRow(callsign, calls), expected);
    }
};

QXTEST_ISOLATED_MAIN(StationLookupTest)
#include "tst_stationlookup.moc"
