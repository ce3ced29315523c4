// An out-of-range double-to-int cast: UndefinedBehaviorSanitizer's
// float-cast-overflow check aborts the process, so CTest, which expects
// this test to fail, passes only when the sanitizers are compiled in.
#include <QtTest>

class SanitizerCanary : public QObject {
    Q_OBJECT
private slots:
    void outOfRangeCastAborts()
    {
        volatile double huge = 1.0e20;
        volatile int truncated = static_cast<int>(huge);
        QVERIFY(truncated != 0 || truncated == 0);
    }
};

QTEST_APPLESS_MAIN(SanitizerCanary)
#include "tst_sanitizercanary.moc"
