// Fonts by the layouts' names: which family each name maps to, and sizes in
// points set as pixels.
#include <QApplication>
#include <QFontDatabase>
#include <QtTest>

#include <cmath>

#include "Fonts.h"
#include "SkedCells.h"
#include "TestEnvironment.h"

class FontsTest : public QObject {
    Q_OBJECT
private slots:
    void fontNamed_data();
    void fontNamed();
    void systemFontIsTheFace();
    void shrunkToFit_data();
    void shrunkToFit();
    void textWidthIsTheAdvanceRoundedUp_data();
    void textWidthIsTheAdvanceRoundedUp();
};

// Source: the platform's font mapping ("Helvetica" and "Geneva" are Liberation
// Sans, "Monaco" the fixed-pitch system font), and the one face every window
// draws its other texts in, Liberation Sans, also for "System".
void FontsTest::fontNamed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("family");
    const QString face = QStringLiteral("Liberation Sans");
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
        {"System, bold", "System", 18, true, face},
        {"Monaco", "Monaco", 10, false, fixedFamily},
        {"unknown name falls back to System", "Chicago", 12, false, face},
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

// The face is installed (scripts/install-deps.sh), not a fallback's stand-in.
void FontsTest::systemFontIsTheFace()
{
    const QFont font = qx::systemFont(12);
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(font.pixelSize(), 12);
    QVERIFY(!font.bold());
}

// Widths from the font's own advance, so the cases hold for any family.
void FontsTest::shrunkToFit_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("widthAt");   // the room: the text's width at this size ...
    QTest::addColumn<int>("widthLess"); // ... less these pixels
    QTest::addColumn<int>("expected");  // 0: the largest size that fits, found here by trying each size
    QTest::newRow("fits as it is") << 12 << 12 << 0 << 12;
    QTest::newRow("room to spare") << 12 << 14 << 0 << 12;
    QTest::newRow("a pixel short") << 12 << 12 << 1 << 0;
    QTest::newRow("much too narrow stops at 9") << 12 << 4 << 0 << 9;
    QTest::newRow("9 stays 9") << 9 << 4 << 0 << 9;
    QTest::newRow("below 9 stays as it is") << 6 << 3 << 0 << 6;
}

void FontsTest::shrunkToFit()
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
    const QFont fitted = qx::shrunkToFit(font, text, room);
    QCOMPARE(fitted.pixelSize(), expected);
    QCOMPARE(fitted.family(), font.family());
}

// The sked list's widest texts (one per column) in the list's face
// at the sizes a window uses, regular and bold: Qt lays a text out across
// its fractional advance, so the whole pixels it covers are that advance
// rounded up, never to the nearest pixel (a cell a fraction short elides).
void FontsTest::textWidthIsTheAdvanceRoundedUp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QStringList texts;
    for (int column = 0; column < skedcalc::kColumnsWithEchoWidth; ++column) {
        texts << skedcalc::widestCellText(column);
    }
    for (const QString& text : texts) {
        for (int pixels = 9; pixels <= 14; ++pixels) {
            for (const bool bold : {false, true}) {
                QTest::addRow("\"%s\" at %d px%s", qPrintable(text), pixels, bold ? ", bold" : "")
                    << text << pixels << bold;
            }
        }
    }
}

void FontsTest::textWidthIsTheAdvanceRoundedUp()
{
    QFETCH(QString, text);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    for (const char* name : {"System", "Monaco"}) {
        const QFont font = qx::fontNamed(QString::fromLatin1(name), pixels, bold);
        const int expected = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
        QCOMPARE(qx::textWidth(font, text), expected);
    }
}

QXTEST_ISOLATED_MAIN(FontsTest)
#include "tst_fonts.moc"
