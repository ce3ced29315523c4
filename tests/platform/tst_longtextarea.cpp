// The long text area: its rows break where a plain text area's lines break,
// at its margin and row height; the mouse and keys select and copy; adding
// text shows the end.
#include <QtTest>

#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include "LongTextArea.h"

namespace {

// The font of both areas compared, without kerning so that a row's width
// is the sum of its characters' advances for the plain text area too.
QFont comparedFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(12);
    font.setKerning(false);
    return font;
}

// n calls "QA<k>B" from k = 1, each followed by two spaces.
QString calls(int n)
{
    QString text;
    for (int k = 1; k <= n; ++k) {
        text += QStringLiteral("QA%1B  ").arg(k);
    }
    return text;
}

}  // namespace

class LongTextAreaTest : public QObject {
    Q_OBJECT
private slots:
    // Source: Qt's own plain text area laying out the same paragraph in a
    // box of the same size and font: the character each of its lines starts
    // with, and where the line's first insertion point stands.
    void rowsAsAPlainTextArea_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("boxWidth");  // 0: the first three calls fit a row with under a pixel to spare
        QTest::addColumn<int>("lessBy");    // pixels the box is made narrower than that
        const QString longCall = QString(255, QLatin1Char('W'));
        const struct {
            const char* name;
            QString text;
            int boxWidth;
        } cases[] = {
            {"short calls, as laid out", calls(120), 203},
            {"short calls, narrow", calls(120), 90},
            {"short calls, wide", calls(120), 800},
            {"255-character calls", (longCall + QStringLiteral("  ")).repeated(4), 203},
            {"a long call among short ones", calls(5) + longCall + QStringLiteral("  ") + calls(5), 203},
            {"Cyrillic calls", QStringLiteral("ЯБ1ДЖ  ФЫ2ЁЮ  ").repeated(30), 150},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.text << c.boxWidth << 0;
        }
        QTest::newRow("three calls just fit") << calls(120) << 0 << 0;
        QTest::newRow("three calls miss by a pixel") << calls(120) << 0 << 1;
    }
    void rowsAsAPlainTextArea()
    {
        QFETCH(QString, text);
        QFETCH(int, boxWidth);
        QFETCH(int, lessBy);
        QPlainTextEdit plain(text);
        qx::LongTextArea area(text);
        for (QAbstractScrollArea* box : {static_cast<QAbstractScrollArea*>(&plain), static_cast<QAbstractScrollArea*>(&area)}) {
            box->setFont(comparedFont());
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            box->resize(boxWidth == 0 ? 203 : boxWidth, 167);
            box->show();
            QVERIFY(QTest::qWaitForWindowExposed(box));
        }
        if (boxWidth == 0) {
            // The row's room is the viewport less a margin of 4 each side.
            const qreal threeCalls = QFontMetricsF(comparedFont()).horizontalAdvance(QStringLiteral("QA1B  QA2B  QA3B"));
            const int frame = plain.width() - plain.viewport()->width();
            for (QAbstractScrollArea* box : {static_cast<QAbstractScrollArea*>(&plain), static_cast<QAbstractScrollArea*>(&area)}) {
                box->resize(frame + 2 * 4 + int(std::ceil(threeCalls)) - lessBy, 167);
            }
            QTRY_COMPARE(area.viewport()->width(), plain.viewport()->width());
            QTRY_COMPARE(plain.document()->firstBlock().layout()->lineAt(0).textLength(), lessBy == 0 ? 18 : 12);
        }
        QCOMPARE(area.viewport()->width(), plain.viewport()->width());
        const QTextLayout* lines = plain.document()->firstBlock().layout();
        QList<qsizetype> expected;
        for (int k = 0; k < lines->lineCount(); ++k) {
            expected << lines->lineAt(k).textStart();
        }
        QList<qsizetype> rows;  // the positions where a new row starts
        qsizetype previous = -1;
        for (qsizetype at = 0; at <= text.size(); ++at) {
            const qsizetype row = area.rowOf(at);
            if (row != previous) {
                rows << at;
                previous = row;
            }
        }
        QCOMPARE(rows, expected);
        // The first two rows' first insertion points stand where the plain
        // area's do.
        for (int k = 0; k < std::min(2, int(expected.size())); ++k) {
            QTextCursor at(plain.document());
            at.setPosition(int(expected[k]));
            QCOMPARE(area.cursorRect(expected[k]).topLeft(), plain.cursorRect(at).topLeft());
        }
    }

    // Mouse and keys on a box of 200 calls at 203 x 167: what ends up
    // selected, and what Ctrl+C puts on the clipboard.
    void selecting_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("selected");
        // Source: the calls of calls(200); "QA2B" stands at characters 6 to 9,
        // "QA4B" at 18 to 21.
        QTest::newRow("double-click on a call") << QStringLiteral("double") << QStringLiteral("QA2B");
        QTest::newRow("press on QA2B, drag to QA4B")
            << QStringLiteral("drag") << QStringLiteral("QA2B  QA3B  QA");
        QTest::newRow("click, Shift+click further on")
            << QStringLiteral("shift") << QStringLiteral("QA2B  QA3B  QA");
        QTest::newRow("Ctrl+A") << QStringLiteral("all") << calls(200);
    }
    void selecting()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, selected);
        qx::LongTextArea area(calls(200));
        area.resize(203, 167);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QWidget* view = area.viewport();
        // The middle of a character's cell: between its insertion points.
        const auto on = [&area](qsizetype character) {
            return (area.cursorRect(character).center() + area.cursorRect(character + 1).center()) / 2;
        };
        QGuiApplication::clipboard()->clear();
        if (gesture == QLatin1String("double")) {
            QTest::mouseDClick(view, Qt::LeftButton, {}, on(8));
        } else if (gesture == QLatin1String("drag")) {
            const QPoint to = area.cursorRect(20).center();
            QTest::mousePress(view, Qt::LeftButton, {}, area.cursorRect(6).center());
            QMouseEvent held(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(view, &held);
            QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        } else if (gesture == QLatin1String("shift")) {
            QTest::mouseClick(view, Qt::LeftButton, {}, area.cursorRect(6).center());
            QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, area.cursorRect(20).center());
        } else {
            QTest::keyClick(&area, Qt::Key_A, Qt::ControlModifier);
        }
        QCOMPARE(area.selectedText(), selected);
        QTest::keyClick(&area, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), selected);
    }

    // Text added at the end puts the insertion point there and scrolls the
    // box to show it, as typing there would; a new text shows its top.
    void addingShowsTheEnd()
    {
        qx::LongTextArea area;
        area.resize(203, 167);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        area.appendText(calls(100));
        area.appendText(calls(100));
        QScrollBar* bar = area.verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(area.position(), qsizetype(2 * calls(100).size()));
        QVERIFY(area.rect().contains(area.cursorRect(area.position()).center()));
        area.setPlainText(calls(300));
        QCOMPARE(bar->value(), 0);
        QCOMPARE(area.position(), qsizetype(0));
    }
};

QTEST_MAIN(LongTextAreaTest)
#include "tst_longtextarea.moc"
