// Call-sign lookups in the station arrays and in a sorted call list.
#include <QtTest>

#include <QListWidget>
#include <QStringListModel>

#include "StationArrays.h"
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
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.callsign) << c.expected;
        }
    }
    void findCallsign()
    {
        QFETCH(QString, callsign);
        QFETCH(int, expected);
        setList(12, {{5, "QX1AB"}, {7, "QY7B"}, {9, "QX1AB"}, {12, "QZ0LAST"}});
        QCOMPARE(G::FindCallsign(callsign), expected);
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
        // The same in a list control's model, as the Preferences dialog hands it in.
        QListWidget list;
        list.addItems(model.stringList());
        QCOMPARE(G::FindCallsignRow(callsign, *list.model()), expected);
    }
};

QXTEST_ISOLATED_MAIN(StationLookupTest)
#include "tst_stationlookup.moc"
