// Where a long paragraph breaks into rows, with made-up advances so that
// every break can be worked by hand: a letter or digit is 10 pixels wide, a
// space 5, a combining mark 0 (10 in the rows that say so).
#include <QtTest>

#include "TextRows.h"

namespace {

qreal handAdvance(char32_t c)
{
    if (c == U' ') {
        return 5;
    }
    return QChar::isMark(c) ? 0 : 10;
}

qreal wideMarks(char32_t c)
{
    return c == U' ' ? 5 : 10;
}

QList<qsizetype> startsOf(const qx::TextRows& rows)
{
    QList<qsizetype> starts;
    for (qsizetype row = 0; row < rows.count(); ++row) {
        starts << rows.start(row);
    }
    return starts;
}

const QString kSmile = QString::fromUcs4(U"\U0001F600", 1);  // a surrogate pair

}  // namespace

class TextRowsTest : public QObject {
    Q_OBJECT
private slots:
    void rows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("marksAreWide");
        QTest::addColumn<QList<qsizetype>>("starts");
        // Worked by hand with the advances above.
        const struct {
            const char* name;
            QString text;
            qreal width;
            bool marksAreWide;
            QList<qsizetype> starts;
        } cases[] = {
            {"empty", QString(), 50, false, {0}},
            // AB 20, two spaces 10, CD 20: 50 fits 50 exactly; EF would end at 80.
            {"a word that ends on the edge fits", QStringLiteral("AB  CD  EF  "), 50, false, {0, 8}},
            {"a word one pixel over starts a row", QStringLiteral("AB  CD  EF  "), 49, false, {0, 4, 8}},
            // The spaces after CD hang past the edge: EF starts the next row at 8.
            {"spaces hang at a row's end", QStringLiteral("AB  CD      EF"), 50, false, {0, 12}},
            // Seven letters of 10 in 35: three to a row.
            {"a word wider than a row is broken", QStringLiteral("ABCDEFG"), 35, false, {0, 3, 6}},
            {"a wide word after a short one starts its own row", QStringLiteral("AB  ABCDEFG"), 35, false,
             {0, 4, 7, 10}},
            {"one character to a row at least", QStringLiteral("ABC"), 5, false, {0, 1, 2}},
            // Two pairs of 10 in 25: the row breaks between pairs, never inside one.
            {"a surrogate pair stays whole", kSmile + kSmile + kSmile + kSmile, 25, false, {0, 4}},
            // e and its acute accent: the accent never starts a row.
            {"a combining mark stays with its letter", QStringLiteral("e\u0301e\u0301e\u0301"), 15, true,
             {0, 2, 4}},
            {"a mark over the edge stays on the row", QStringLiteral("e\u0301"), 15, true, {0}},
            // Tab stops every 80: AB 20, its tab to 80, CD to 100 fits 100;
            // the tab after CD hangs, EF starts the next row.
            {"a tab reaches the next stop", QStringLiteral("AB\tCD\tEF"), 100, false, {0, 6}},
            // AB 20, tab to 80, CD 100 is one pixel over 99.
            {"a tab's stop counts for the next word", QStringLiteral("AB\tCD\tEF"), 99, false, {0, 3, 6}},
            {"a line separator ends its row", QStringLiteral("AB\u2028CD  EF"), 100, false, {0, 3}},
            {"a paragraph separator ends its row", QStringLiteral("AB\u2029CD  EF"), 100, false, {0, 3}},
            {"a line feed ends its row", QStringLiteral("AB\nCD"), 100, false, {0, 3}},
            {"a separator at the end starts an empty row", QStringLiteral("AB\u2029"), 100, false, {0, 3}},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.text << c.width << c.marksAreWide << c.starts;
        }
    }
    void rows()
    {
        QFETCH(QString, text);
        QFETCH(qreal, width);
        QFETCH(bool, marksAreWide);
        QFETCH(QList<qsizetype>, starts);
        qx::TextRows rows(marksAreWide ? wideMarks : handAdvance, width);
        rows.rewrap(text);
        QCOMPARE(startsOf(rows), starts);
    }

    // Rows found as the text grows at its end, in pieces that break words,
    // are the rows of the whole text found at once.
    void growingTextGivesTheSameRows()
    {
        const QString whole = QStringLiteral("QA1  QB22  QC333  QDDDDDDDDDDDD  QE5  QF66  QG777  ");
        for (qreal width : {30.0, 45.0, 60.0, 200.0}) {
            qx::TextRows atOnce(handAdvance, width);
            atOnce.rewrap(whole);
            qx::TextRows grown(handAdvance, width);
            QString text;
            for (qsizetype at = 0; at < whole.size(); at += 7) {
                text += whole.mid(at, 7);
                grown.extend(text);
            }
            QCOMPARE(startsOf(grown), startsOf(atOnce));
        }
    }

    void rowOf_data()
    {
        QTest::addColumn<qsizetype>("position");
        QTest::addColumn<qsizetype>("row");
        // "AB  CD  EF  " in 49: rows start at 0, 4 and 8.
        QTest::newRow("the first character") << qsizetype(0) << qsizetype(0);
        QTest::newRow("a hanging space") << qsizetype(3) << qsizetype(0);
        QTest::newRow("a row's first character") << qsizetype(4) << qsizetype(1);
        QTest::newRow("the end of the text") << qsizetype(12) << qsizetype(2);
    }
    void rowOf()
    {
        QFETCH(qsizetype, position);
        QFETCH(qsizetype, row);
        qx::TextRows rows(handAdvance, 49);
        rows.rewrap(QStringLiteral("AB  CD  EF  "));
        QCOMPARE(rows.rowOf(position), row);
    }
};

QTEST_APPLESS_MAIN(TextRowsTest)
#include "tst_textrows.moc"
