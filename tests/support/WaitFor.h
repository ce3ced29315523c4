#pragma once
// A test's wait for an effect, as a guard against a hang: it runs the event
// loop until the condition holds and ends as soon as it does; only a fault
// waits the whole time, which is measured by the clock. Every such guard
// stays inside the test's CTest time-out (120 s, qx_add_test), so that a
// hang fails with the test's own message rather than CTest's kill.
//
// QTRY_*_WITH_TIMEOUT is not used for long waits: it counts its polling
// steps rather than the time they took, and when its time runs out it waits
// twice as long again to report how late the condition came, so a 60 s wait
// could last three minutes before it fails.

#include <QString>
#include <QTest>

// Waits up to timeoutMs for expr to hold, then verifies it.
#define QX_TRY_VERIFY(expr, timeoutMs)                                                          \
    QVERIFY2(QTest::qWaitFor([&]() -> bool { return bool(expr); }, (timeoutMs)),                \
             qPrintable(QStringLiteral("not within %1 ms: %2").arg(timeoutMs).arg(QLatin1String(#expr))))

// Waits up to timeoutMs for expr to hold, then verifies it with the message.
#define QX_TRY_VERIFY2(expr, message, timeoutMs) \
    QVERIFY2(QTest::qWaitFor([&]() -> bool { return bool(expr); }, (timeoutMs)), message)

// Waits up to timeoutMs for actual to equal expected, then compares them.
#define QX_TRY_COMPARE(actual, expected, timeoutMs)                                            \
    do {                                                                                       \
        (void)QTest::qWaitFor([&]() -> bool { return (actual) == (expected); }, (timeoutMs)); \
        QCOMPARE(actual, expected);                                                            \
    } while (false)
