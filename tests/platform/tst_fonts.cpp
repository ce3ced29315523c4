// Fonts by the layouts' names: which family each name maps to, and sizes in
// points set as pixels.
#include <QApplication>
#include <QFontDatabase>
#include <QtTest>

#include "Fonts.h"
#include "TestEnvironment.h"

class FontsTest : public QObject {
    Q_OBJECT
private slots:
    void fontNamed_data();
    void fontNamed();
    void systemFontIsTheApplicationFont();
    void fittingFont_data();
    void fittingFont();
};

// Source: the platform's font mapping ("Helvetica" and "Geneva" are Liberation
// Sans, "Monaco" the fixed-pitch system font, "System" the application font).
void FontsTest::fontNamed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("family");
    const QString appFamily = QApplication::font().family();
    const QString fixedFamily = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    const struct {
        const char* row;
        const char* name;
        int points;
        bool bold;
        QString family;
    } cases[] = {
        {"Helvetica", "Helvetica", 12, false, QStringLiteral("Liberation Sans")},
        {"Geneva, small", "Geneva", 9, false, QStringLiteral("Liberation Sans")},
        {"name in lower case", "helvetica", 10, false, QStringLiteral("Liberation Sans")},
        {"System, bold", "System", 18, true, appFamily},
        {"Monaco", "Monaco", 10, false, fixedFamily},
        {"unknown name falls back to System", "Chicago", 12, false, appFamily},
    };
    for (const auto& c : cases)
        QTest::newRow(c.row) << QString::fromLatin1(c.name) << c.points << c.bold << c.family;
}

void FontsTest::fontNamed()
{
    QFETCH(QString, name);
    QFETCH(int, points);
    QFETCH(bool, bold);
    QFETCH(QString, family);
    const QFont font = qx::fontNamed(name, points, bold);
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pixelSize(), points);
    QCOMPARE(font.bold(), bold);
}

void FontsTest::systemFontIsTheApplicationFont()
{
    const QFont font = qx::systemFont(12);
    QCOMPARE(font.family(), QApplication::font().family());
    QCOMPARE(font.pixelSize(), 12);
    QVERIFY(!font.bold());
}

// Widths from the font's own advance, so the cases hold for any family.
void FontsTest::fittingFont_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("widthAt");   // the room: the text's width at this size ...
    QTest::addColumn<int>("widthLess"); // ... less these pixels
    QTest::addColumn<int>("expected");  // 0: the largest size that fits, found here by trying each size
    QTest::newRow("fits as it is") << 12 << 12 << 0 << 12;
    QTest::newRow("room to spare") << 12 << 14 << 0 << 12;
    QTest::newRow("a pixel short") << 12 << 12 << 1 << 0;
    QTest::newRow("much too narrow stops at 8") << 12 << 4 << 0 << 8;
    QTest::newRow("8 stays 8") << 8 << 4 << 0 << 8;
    QTest::newRow("below 8 stays as it is") << 6 << 3 << 0 << 6;
}

void FontsTest::fittingFont()
{
    QFETCH(int, pixels);
    QFETCH(int, widthAt);
    QFETCH(int, widthLess);
    QFETCH(int, expected);
    const QString text = QStringLiteral("-89.99°");
    const QFont font = qx::fontNamed(QStringLiteral("Monaco"), pixels);
    const int room = qx::textWidth(qx::fontNamed(QStringLiteral("Monaco"), widthAt), text) - widthLess;
    if (expected == 0) {
        expected = pixels;
        while (qx::textWidth(qx::fontNamed(QStringLiteral("Monaco"), expected), text) > room) {
            --expected;
        }
        QVERIFY(expected < pixels);
    }
    const QFont fitted = qx::fittingFont(font, text, room);
    QCOMPARE(fitted.pixelSize(), expected);
    QCOMPARE(fitted.family(), font.family());
}

QXTEST_ISOLATED_MAIN(FontsTest)
#include "tst_fonts.moc"
