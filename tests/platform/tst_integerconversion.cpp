// The Double-to-integer rule: truncation toward zero, saturation at the
// Int32 limits, NaN gives 0.
#include <QtTest>

#include <limits>

#include "IntegerConversion.h"

// Checks qx::toInt32 against a table of doubles. toInt32_data turns each named case into a row
// holding a value and the expected int, and QtTest runs toInt32 once per row. The rows cover zero,
// fractions on both sides of zero, both Int32 limits, values and infinities beyond them, and NaN.
class IntegerConversionTest : public QObject {
    Q_OBJECT
private slots:
    void toInt32_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        // inf feeds the two infinity rows, which expect the same saturated limits as ±1e20.
        constexpr double inf = std::numeric_limits<double>::infinity();
        const struct {
            const char* name;
            double value;
            int expected;
        } cases[] = {
            {"zero", 0.0, 0},
            {"positive fraction truncates", 2.9, 2},
            {"negative fraction truncates toward zero", -2.9, -2},
            {"just below one", 0.999999, 0},
            {"largest int32", 2147483647.0, std::numeric_limits<int>::max()},
            {"above int32 saturates", 1.0e20, std::numeric_limits<int>::max()},
            {"smallest int32", -2147483648.0, std::numeric_limits<int>::min()},
            {"below int32 saturates", -1.0e20, std::numeric_limits<int>::min()},
            {"plus infinity", inf, std::numeric_limits<int>::max()},
            {"minus infinity", -inf, std::numeric_limits<int>::min()},
            {"NaN gives zero", std::numeric_limits<double>::quiet_NaN(), 0},
        };
        for (const auto& c : cases) {
            // Values are streamed in addColumn order, value then expected; c.name labels the row
            // in QtTest's output.
            QTest::newRow(c.name) << c.value << c.expected;
        }
    }
    void toInt32()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        // For example, -2.9 must give -2, not -3, because the rule truncates toward zero.
        QCOMPARE(qx::toInt32(value), expected);
    }
};

QTEST_APPLESS_MAIN(IntegerConversionTest)
#include "tst_integerconversion.moc"
