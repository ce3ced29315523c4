// The start-up check of the system version.
#include <QtTest>

#include <optional>

#include "OSVersionGate.h"

// Registers std::optional<int> with Qt's meta-type system so it can serve as a test data column
// and be read back with QFETCH.
Q_DECLARE_METATYPE(std::optional<int>)

class OSVersionGateTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after every row of every test function, so a version one row sets for testing never
    // carries into the next.
    void cleanup() { qx::OSVersionGate::resetForTesting(); }
    void rule_data();
    void rule();
    void linuxIsNewEnough();
};

// Source: the gate's rule, a failed query or a version below 0x0A00 (10.0)
// is too old.
void OSVersionGateTest::rule_data()
{
    QTest::addColumn<std::optional<int>>("version");
    QTest::addColumn<bool>("newEnough");
    const struct {
        const char* name;
        std::optional<int> version;
        bool newEnough;
    } cases[] = {
        {"query failed", std::nullopt, false},
        {"zero", 0, false},
        {"9.2.2", 0x0922, false},
        {"just below 10.0", 0x09FF, false},
        {"10.0 exactly", 0x0A00, true},
        {"10.4", 0x1040, true},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.version << c.newEnough;
    }
}

void OSVersionGateTest::rule()
{
    QFETCH(std::optional<int>, version);
    QFETCH(bool, newEnough);
    // Each row checks the rule twice: once on the value passed in, then through the gate's stored
    // version, which must read back unchanged.
    QCOMPARE(qx::OSVersionGate::isNewEnough(version), newEnough);
    qx::OSVersionGate::setVersionForTesting(version);
    QCOMPARE(qx::OSVersionGate::systemVersion(), version);
    QCOMPARE(qx::OSVersionGate::isNewEnough(), newEnough);
}

void OSVersionGateTest::linuxIsNewEnough()
{
    // Setting a failed query first shows the reset discards it: that value alone reads as too old,
    // yet afterwards the gate must report new enough.
    qx::OSVersionGate::setVersionForTesting(std::nullopt);
    qx::OSVersionGate::resetForTesting();
    QVERIFY(qx::OSVersionGate::isNewEnough());
}

QTEST_APPLESS_MAIN(OSVersionGateTest)
#include "tst_osversiongate.moc"
