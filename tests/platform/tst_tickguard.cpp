// The tick guard: a tick started inside a running one returns at once, and
// the guard is free again however the running tick ends.
#include <QtTest>

#include <memory>
#include <stdexcept>

#include "TickGuard.h"

class TickGuardTest : public QObject {
    Q_OBJECT
private slots:
    void nestedTickReturnsAtOnce();
    void freeAfterThrowingTick();
    void tickThatDeletesItsGuard();
};

void TickGuardTest::nestedTickReturnsAtOnce()
{
    qx::TickGuard guard;
    int outer = 0;
    int inner = 0;
    guard.run([&] {
        ++outer;
        guard.run([&] { ++inner; });  // as from a message box's event loop
    });
    QCOMPARE(outer, 1);
    QCOMPARE(inner, 0);
    guard.run([&] { ++outer; });  // the next tick runs
    QCOMPARE(outer, 2);
}

void TickGuardTest::freeAfterThrowingTick()
{
    qx::TickGuard guard;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, guard.run([] { throw std::runtime_error("tick failed"); }));
    bool ran = false;
    guard.run([&] { ran = true; });
    QVERIFY(ran);
}

void TickGuardTest::tickThatDeletesItsGuard()
{
    // The window owning the guard closes and goes inside its own tick; the
    // guard's end must not touch it (ASan reports a use after free).
    auto guard = std::make_unique<qx::TickGuard>();
    bool ran = false;
    guard->run([&] {
        guard.reset();
        ran = true;
    });
    QVERIFY(ran);
    QVERIFY(!guard);
}

QTEST_GUILESS_MAIN(TickGuardTest)
#include "tst_tickguard.moc"
