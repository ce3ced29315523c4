// The call lists of the station list given out in pieces: whatever the piece size,
// the pieces together are the calls in ascending order with duplicates kept,
// and no piece is larger than the piece size.
#include <QtTest>

#include <QRandomGenerator>

#include <algorithm>

#include "CallListFeed.h"

using StationList::CallListFeed;

namespace {

// Every piece until the feed is done, and the largest one seen.
QStringList drain(CallListFeed& feed, qsizetype* largest, int* pieces)
{
    QStringList all;
    *largest = 0;
    *pieces = 0;
    while (!feed.done()) {
        const QStringList piece = feed.nextPiece();
        *largest = std::max(*largest, piece.size());
        all += piece;
        ++*pieces;
        if (*pieces > 1000000) {
            break;  // a feed that never ends
        }
    }
    return all;
}

}  // namespace

class CallListFeedTest : public QObject {
    Q_OBJECT
private slots:
    void givesTheCallsInOrder_data()
    {
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("piece");
        QTest::addColumn<QStringList>("expected");
        // Orders worked by hand: QString's < compares UTF-16 code units, so
        // digits come before capitals and capitals before small letters.
        struct Case {
            const char* name;
            QStringList calls;
            int piece;
            QStringList expected;
        };
        const Case cases[] = {
            {"no calls", {}, 3, {}},
            {"one call", {"QX1AB"}, 3, {"QX1AB"}},
            {"within one piece", {"QY2CD", "QX1AB", "QA0HOME"}, 3, {"QA0HOME", "QX1AB", "QY2CD"}},
            {"runs of two, duplicates across runs",
             {"QZ3EF", "QX1AB", "QX1AB", "QA0HOME", "QY2CD", "QX1AB", "K2XX"},
             2,
             {"K2XX", "QA0HOME", "QX1AB", "QX1AB", "QX1AB", "QY2CD", "QZ3EF"}},
            {"digits, capitals, small letters", {"qx1", "QX1", "1QX", "Qx1"}, 1, {"1QX", "QX1", "Qx1", "qx1"}},
            {"a run of one each", {"C", "A", "B", "A"}, 1, {"A", "A", "B", "C"}},
        };
        for (const Case& c : cases) {
            QTest::newRow(c.name) << c.calls << c.piece << c.expected;
        }
    }
    void givesTheCallsInOrder()
    {
        QFETCH(QStringList, calls);
        QFETCH(int, piece);
        QFETCH(QStringList, expected);
        CallListFeed feed(calls, piece);
        qsizetype largest = 0;
        int pieces = 0;
        QCOMPARE(drain(feed, &largest, &pieces), expected);
        QVERIFY(largest <= piece);
        QVERIFY(feed.nextPiece().isEmpty());
    }

    // Many generated calls in pieces of every size around the run length:
    // the same as one sort of the whole list.
    void matchesOneSort_data()
    {
        QTest::addColumn<int>("piece");
        for (int piece : {1, 7, 64, 999, 1000, 1001, 20000}) {
            QTest::newRow(qPrintable(QStringLiteral("pieces of %1").arg(piece))) << piece;
        }
    }
    void matchesOneSort()
    {
        QFETCH(int, piece);
        QRandomGenerator random(27);
        QStringList calls;
        for (int i = 0; i < 5000; ++i) {
            calls << QStringLiteral("Q%1X%2").arg(random.bounded(300)).arg(QChar(u'A' + random.bounded(26)));
        }
        QStringList sorted = calls;
        std::sort(sorted.begin(), sorted.end());
        CallListFeed feed(calls, piece);
        qsizetype largest = 0;
        int pieces = 0;
        QCOMPARE(drain(feed, &largest, &pieces), sorted);
        QVERIFY(largest <= piece);
        // Each run is sorted in a piece of its own before any call is given.
        QVERIFY(pieces >= (calls.size() + piece - 1) / piece);
    }
};

QTEST_GUILESS_MAIN(CallListFeedTest)
#include "tst_calllistfeed.moc"
