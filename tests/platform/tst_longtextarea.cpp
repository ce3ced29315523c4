// The long text area: its rows break where a plain text area's lines break,
// at its margin and row height, in its paragraph's direction; the mouse and
// keys select, copy and move the view; adding text keeps the view and the
// selection; a screen reader reads it as it reads a plain text area.
#include <QtTest>

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <functional>

#include "AccessibleEvents.h"
#include "AccessibleInterfaces.h"
#include "DragStart.h"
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

// A move with the left button held to a point of the viewport, then the
// release there.
void dragTo(QWidget* view, QPoint to)
{
    QMouseEvent held(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &held);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
}

// Both boxes in the compared font and size, shown.
bool showAlike(std::initializer_list<QAbstractScrollArea*> boxes)
{
    for (QAbstractScrollArea* box : boxes) {
        box->setFont(comparedFont());
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->resize(203, 167);
        box->show();
        if (!QTest::qWaitForWindowExposed(box)) {
            return false;
        }
    }
    return true;
}

// A piece of text a screen reader asked for: the text and its offsets.
struct Piece {
    QString text;
    int start = -1;
    int end = -1;
    bool operator==(const Piece& other) const
    {
        return text == other.text && start == other.start && end == other.end;
    }
    QString shown() const { return QStringLiteral("[%1,%2) \"%3\"").arg(start).arg(end).arg(text); }
};

using Reading = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;

Piece read(const QAccessibleTextInterface* text, Reading reading, int offset, QAccessible::TextBoundaryType type)
{
    Piece piece;
    piece.text = (text->*reading)(offset, type, &piece.start, &piece.end);
    return piece;
}

}  // namespace

class LongTextAreaTest : public QObject {
    Q_OBJECT
private slots:
    // Screen readers read the boxes through our interfaces, as in the program.
    void initTestCase() { qx::installAccessibleInterfaces(); }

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
            {"a Hebrew call first: right to left", QStringLiteral("שלום1  QA2B  QA3B  ").repeated(20), 203},
            {"an Arabic call first: right to left", QStringLiteral("سلام1  QA2B  QA3B  ").repeated(20), 203},
            {"tabs between calls", QStringLiteral("QA1B\tQA2B  QA3B\tQA4B\tQA5B  Q\tQA7B  ").repeated(10), 203},
            {"a line separator in a call", QStringLiteral("QA1B\u2028X  ") + calls(40), 203},
            {"a paragraph separator in a call", calls(10) + QStringLiteral("QA\u2029B  ") + calls(40), 203},
            {"a Hebrew paragraph after a Latin one",
             calls(10) + QStringLiteral("\u2029") + QStringLiteral("שלום1  QA2B  ").repeated(10), 203},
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
        QList<qsizetype> expected;
        for (QTextBlock block = plain.document()->firstBlock(); block.isValid(); block = block.next()) {
            const QTextLayout* lines = block.layout();
            for (int k = 0; k < lines->lineCount(); ++k) {
                expected << block.position() + lines->lineAt(k).textStart();
            }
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
        // In the rows in view, insertion points stand where the plain
        // area's do: in a right-to-left paragraph the first ones at the right.
        // (Where a row starts with a run of the other direction, its first
        // position stands at either end of that run; it is left out.)
        const qsizetype shown = std::min<qsizetype>(expected.size(), plain.viewport()->height() / 14 - 1);
        for (qsizetype k = 0; k < shown; ++k) {
            const qsizetype rowEnd = k + 1 < expected.size() ? expected[k + 1] : text.size();
            for (qsizetype position : {k == 0 ? expected[k] : -1, expected[k] + 1, expected[k] + 5}) {
                if (position < expected[k] || position >= rowEnd) {
                    continue;
                }
                QTextCursor at(plain.document());
                at.setPosition(int(position));
                QVERIFY2(std::abs(area.cursorRect(position).left() - plain.cursorRect(at).left()) <= 1,
                         qPrintable(QStringLiteral("position %1: %2, plain %3")
                                        .arg(position)
                                        .arg(area.cursorRect(position).left())
                                        .arg(plain.cursorRect(at).left())));
                QCOMPARE(area.cursorRect(position).top(), plain.cursorRect(at).top());
            }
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
        QTest::newRow("double-click on QA4B, drag left to QA2B")
            << QStringLiteral("double, drag left") << QStringLiteral("QA2B  QA3B  QA4B");
        QTest::newRow("double-click on QA2B, drag right to QA4B")
            << QStringLiteral("double, drag right") << QStringLiteral("QA2B  QA3B  QA4B");
        QTest::newRow("press on QA2B, drag to QA4B")
            << QStringLiteral("drag") << QStringLiteral("QA2B  QA3B  QA");
        QTest::newRow("click, Shift+click further on")
            << QStringLiteral("shift") << QStringLiteral("QA2B  QA3B  QA");
        QTest::newRow("click, Shift+click, Shift+click back: from the anchor")
            << QStringLiteral("shift, shift back") << QStringLiteral("QA2B");
        QTest::newRow("Shift+click inside a selection: it shortens")
            << QStringLiteral("drag, shift inside") << QStringLiteral("QA2B");
        QTest::newRow("Ctrl+A") << QStringLiteral("all") << calls(200);
    }
    void selecting()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, selected);
        qx::LongTextArea area(calls(200));
        qx::dragSelectedText(&area, area.selectionForDrag());  // as a window's text area has it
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
        } else if (gesture == QLatin1String("double, drag left")) {
            QTest::mouseDClick(view, Qt::LeftButton, {}, on(20));
            dragTo(view, on(7));
        } else if (gesture == QLatin1String("double, drag right")) {
            QTest::mouseDClick(view, Qt::LeftButton, {}, on(7));
            dragTo(view, on(20));
        } else if (gesture == QLatin1String("drag")) {
            QTest::mousePress(view, Qt::LeftButton, {}, area.cursorRect(6).center());
            dragTo(view, area.cursorRect(20).center());
        } else if (gesture.startsWith(QLatin1String("shift"))) {
            QTest::mouseClick(view, Qt::LeftButton, {}, area.cursorRect(6).center());
            QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, area.cursorRect(20).center());
            if (gesture == QLatin1String("shift, shift back")) {
                QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, area.cursorRect(10).center());
            }
        } else if (gesture == QLatin1String("drag, shift inside")) {
            QTest::mousePress(view, Qt::LeftButton, {}, area.cursorRect(6).center());
            dragTo(view, area.cursorRect(20).center());
            QCOMPARE(area.selectedText(), QStringLiteral("QA2B  QA3B  QA"));
            QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, area.cursorRect(10).center());
        } else {
            QTest::keyClick(&area, Qt::Key_A, Qt::ControlModifier);
        }
        QCOMPARE(area.selectedText(), selected);
        QTest::keyClick(&area, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), selected);
    }

    // Text added at the end: the view follows the end only while it shows
    // the end, the selection and a drag under way stay, an insertion point
    // at the end stays at the end; a new text shows its top.
    void adding_data()
    {
        QTest::addColumn<QString>("before");  // what the user did before text came
        QTest::addColumn<bool>("followsEnd");
        QTest::addColumn<QString>("selected");  // after the text came
        const struct {
            const char* name;
            const char* before;
            bool followsEnd;
            const char* selected;
        } cases[] = {
            {"nothing: the view follows the end", "nothing", true, ""},
            {"view at the top: it stays", "top", false, ""},
            {"view in the middle: it stays", "middle", false, ""},
            {"a selection: it stays", "select", true, "QA2B  QA3B  QA"},
            {"a drag under way: it goes on", "drag", true, "QA2B  QA3B  QA"},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.before) << c.followsEnd << QString::fromLatin1(c.selected);
        }
        QTest::newRow("a selection to the end (Ctrl+A): it stays") << QStringLiteral("all") << true << calls(100);
    }
    void adding()
    {
        QFETCH(QString, before);
        QFETCH(bool, followsEnd);
        QFETCH(QString, selected);
        qx::LongTextArea area;
        area.resize(203, 167);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        area.appendText(calls(100));
        QScrollBar* bar = area.verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        QWidget* view = area.viewport();
        int value = bar->value();
        if (before == QLatin1String("top") || before == QLatin1String("middle")) {
            value = before == QLatin1String("top") ? 0 : bar->maximum() / 2;
            bar->setValue(value);
        } else if (before == QLatin1String("select") || before == QLatin1String("drag")) {
            bar->setValue(0);
            QTest::mousePress(view, Qt::LeftButton, {}, area.cursorRect(6).center());
            if (before == QLatin1String("select")) {
                dragTo(view, area.cursorRect(20).center());
            }
            bar->setValue(bar->maximum());
            value = bar->value();
        } else if (before == QLatin1String("all")) {
            QTest::keyClick(&area, Qt::Key_A, Qt::ControlModifier);
        }
        area.appendText(calls(100));
        if (before == QLatin1String("drag")) {
            bar->setValue(0);
            dragTo(view, area.cursorRect(20).center());
            bar->setValue(bar->maximum());
        }
        if (followsEnd) {
            QCOMPARE(bar->value(), bar->maximum());
            QVERIFY(value < bar->value());
        } else {
            QCOMPARE(bar->value(), value);
        }
        QCOMPARE(area.selectedText(), selected);
        if (before == QLatin1String("nothing")) {
            QCOMPARE(area.position(), qsizetype(2 * calls(100).size()));
        }
        area.setPlainText(calls(300));
        QCOMPARE(bar->value(), 0);
        QCOMPARE(area.position(), qsizetype(0));
    }

    // A narrower or wider box keeps the call that stood at the top of the
    // view at the top, wherever its row now falls.
    void resizeKeepsTheTopCall_data()
    {
        QTest::addColumn<int>("newWidth");
        QTest::newRow("narrower") << 120;
        QTest::newRow("wider") << 400;
    }
    void resizeKeepsTheTopCall()
    {
        QFETCH(int, newWidth);
        qx::LongTextArea area(calls(2000));
        area.resize(203, 167);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QScrollBar* bar = area.verticalScrollBar();
        bar->setValue(300);
        // The first character of the top row; row 300 holds calls from about
        // the 900th on, which a new width moves to another row.
        const qsizetype top = area.rowStart(300);
        area.resize(newWidth, 167);
        QTRY_VERIFY(area.rowStart(1) != top);  // rewrapped
        QVERIFY(area.rowOf(top) != 300);
        QCOMPARE(qsizetype(bar->value()), area.rowOf(top));
    }

    // The keys that move the view of a read-only plain text area, on a list
    // of 2,000,000 rows (one call a row), from a view that starts at row
    // 1,000,000.
    void keysMoveTheView_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("goesTo");
        const struct {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* goesTo;
        } cases[] = {
            {"Home: the top", Qt::Key_Home, Qt::NoModifier, "top"},
            {"End: the end", Qt::Key_End, Qt::NoModifier, "end"},
            {"Ctrl+Home: the top", Qt::Key_Home, Qt::ControlModifier, "top"},
            {"Ctrl+End: the end", Qt::Key_End, Qt::ControlModifier, "end"},
            {"Space: a page on", Qt::Key_Space, Qt::NoModifier, "page on"},
            {"Shift+Space: a page back", Qt::Key_Space, Qt::ShiftModifier, "page back"},
            {"Page Down: a page on", Qt::Key_PageDown, Qt::NoModifier, "page on"},
            {"Down: a row on", Qt::Key_Down, Qt::NoModifier, "row on"},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << int(c.key) << c.modifiers << QString::fromLatin1(c.goesTo);
        }
    }
    void keysMoveTheView()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, goesTo);
        constexpr int kRows = 2000000;
        constexpr int kBlock = 10000;
        static const QString list = [] {
            QString block;
            block.reserve(kBlock * 8);
            for (int k = 0; k < kBlock; ++k) {
                block += QStringLiteral("QA%1  ").arg(k, 4, 10, QLatin1Char('0'));
            }
            return block.repeated(kRows / kBlock);
        }();
        static qx::LongTextArea* area = nullptr;
        if (area == nullptr) {
            area = new qx::LongTextArea;
            area->setAttribute(Qt::WA_DeleteOnClose, false);
            area->show();
            QVERIFY(QTest::qWaitForWindowExposed(area));
            // One call a row: room for one and a half. Sized before the
            // text comes, so that the rows are laid out once.
            const qreal call = QFontMetricsF(area->font()).horizontalAdvance(QStringLiteral("QA0000"));
            area->resize(area->width() - area->viewport()->width() + 2 * qx::LongTextArea::kMargin + int(1.5 * call), 167);
            QCoreApplication::processEvents();
            area->setPlainText(list);
        }
        QCOMPARE(area->rowCount(), qsizetype(kRows));
        QScrollBar* bar = area->verticalScrollBar();
        const int start = 1000000;
        bar->setValue(start);
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(area, &press);
        const int page = bar->pageStep();
        QVERIFY(page > 1);
        if (goesTo == QLatin1String("top")) {
            QCOMPARE(bar->value(), 0);
            QVERIFY(area->viewport()->rect().contains(area->cursorRect(0).center()));
        } else if (goesTo == QLatin1String("end")) {
            QCOMPARE(bar->value(), kRows - page);
            QVERIFY(area->viewport()->rect().contains(area->cursorRect(list.size() - 1).center()));
        } else if (goesTo == QLatin1String("page on")) {
            QCOMPARE(bar->value(), start + page);
        } else if (goesTo == QLatin1String("page back")) {
            QCOMPARE(bar->value(), start - page);
        } else {
            QCOMPARE(bar->value(), start + 1);
        }
    }

    // The text has no attributes: one run over the whole text at every
    // offset a reader may ask (the end and past it too), so that a reader
    // that builds a line from the runs reads it whole.
    void attributesOverTheWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        const struct {
            const char* name;
            QString text;
        } texts[] = {{"empty", QString()}, {"one call", QStringLiteral("QA1B")}, {"many rows", calls(60)}};
        for (const auto& t : texts) {
            const int n = int(t.text.size());
            const struct {
                const char* name;
                int offset;
            } offsets[] = {{"the start", 0}, {"the middle", n / 2 + 1}, {"the end", n}, {"-1", -1}, {"past the end", n + 2}};
            for (const auto& o : offsets) {
                QTest::addRow("%s, %s", t.name, o.name) << t.text << o.offset;
            }
        }
    }
    void attributesOverTheWholeText()
    {
        QFETCH(QString, text);
        QFETCH(int, offset);
        qx::LongTextArea area(text);
        QAccessibleTextInterface* areaText = QAccessible::queryAccessibleInterface(&area)->textInterface();
        QVERIFY(areaText != nullptr);
        int start = -9;
        int end = -9;
        QCOMPARE(areaText->attributes(offset, &start, &end), QString());
        QCOMPARE(qMakePair(start, end), qMakePair(0, int(text.size())));
    }

    // A screen reader's view of the box is that of a read-only plain text
    // area of the same size and font holding the same text.
    void readAsAPlainTextArea_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("boundary");
        // Source: calls(200): "QA1B" stands at 0 to 3, "QA2B" at 6 to 9.
        const struct {
            const char* name;
            int offset;
            QAccessible::TextBoundaryType boundary;
        } cases[] = {
            {"the first character", 0, QAccessible::CharBoundary},
            {"a space", 4, QAccessible::CharBoundary},
            {"the first word", 0, QAccessible::WordBoundary},
            {"inside the second word", 8, QAccessible::WordBoundary},
            {"at the end of a word", 3, QAccessible::WordBoundary},
            {"a word of a later row", 400, QAccessible::WordBoundary},
            {"the first row", 0, QAccessible::LineBoundary},
            {"inside the first row", 10, QAccessible::LineBoundary},
            {"a later row", 400, QAccessible::LineBoundary},
            {"the paragraph", 50, QAccessible::ParagraphBoundary},
            {"the whole text", 50, QAccessible::NoBoundary},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.offset << int(c.boundary);
        }
    }
    void readAsAPlainTextArea()
    {
        QFETCH(int, offset);
        QFETCH(int, boundary);
        const QString text = calls(200);
        QPlainTextEdit plain(text);
        plain.setReadOnly(true);
        qx::LongTextArea area(text);
        QVERIFY(showAlike({&plain, &area}));
        QAccessibleInterface* expected = QAccessible::queryAccessibleInterface(&plain);
        QAccessibleInterface* got = QAccessible::queryAccessibleInterface(&area);
        QVERIFY(expected != nullptr && got != nullptr);
        QCOMPARE(got->role(), expected->role());
        QCOMPARE(got->state().readOnly, true);
        QCOMPARE(got->state().readOnly, expected->state().readOnly);
        QCOMPARE(got->state().multiLine, expected->state().multiLine);
        QCOMPARE(got->text(QAccessible::Value), expected->text(QAccessible::Value));
        QAccessibleTextInterface* plainText = expected->textInterface();
        QAccessibleTextInterface* areaText = got->textInterface();
        QVERIFY(areaText != nullptr);
        QCOMPARE(areaText->characterCount(), plainText->characterCount());
        QCOMPARE(areaText->text(0, areaText->characterCount()), text);
        QCOMPARE(areaText->text(0, -1), text);  // -1: the end, as at every offset
        const auto type = QAccessible::TextBoundaryType(boundary);
        int plainStart = -1;
        int plainEnd = -1;
        const QString plainPiece = plainText->textAtOffset(offset, type, &plainStart, &plainEnd);
        int start = -1;
        int end = -1;
        QCOMPARE(areaText->textAtOffset(offset, type, &start, &end), plainPiece);
        QCOMPARE(start, plainStart);
        QCOMPARE(end, plainEnd);
        // A character in view is found again at the middle of its box.
        if (offset < 50) {
            QCOMPARE(areaText->offsetAtPoint(areaText->characterRect(offset).center()), offset);
        }
        // The selection and the insertion point, set by the reader.
        areaText->setSelection(0, 6, 20);
        QCOMPARE(area.selectedText(), text.mid(6, 14));
        QCOMPARE(areaText->selectionCount(), 1);
        areaText->selection(0, &start, &end);
        QCOMPARE(qMakePair(start, end), qMakePair(6, 20));
        QCOMPARE(areaText->cursorPosition(), 20);
    }

    // A screen reader's requests at every offset from -2 to n + 1, for each
    // kind of piece, read as the read-only plain text area of the same size
    // and font reads them, but for what the plain area answers by a Qt
    // quirk that no reader relies on (its cursor cannot leave the text, and
    // it asks its cursor) and where QAccessibleTextInterface's contract
    // (followed by Qt's line edit) says otherwise:
    // - -1 is the end of the text: the plain area reads offset 0 there;
    // - any other offset outside 0..n answers an empty text at -1, -1: the
    //   plain area reads offset 0;
    // - before the first piece there is none (empty, -1, -1): the plain
    //   area answers the first piece again;
    // - after a piece comes the piece the plain area reads at the first
    //   offset from its end on that starts after it, or none (empty, -1,
    //   -1): the plain area answers the same word, row, paragraph or whole
    //   text again where the piece's end falls in it (a row's end left out
    //   of it, the spaces after a word read with the word, the end).
    // (Sentences: calls hold no full stops; the plain area reads the
    // paragraph.)
    void readAtEveryOffset_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("boundary");
        const struct {
            const char* name;
            QString text;
        } texts[] = {
            {"empty", QString()},
            {"one call", QStringLiteral("QA1B  ")},
            {"Not Checked", QStringLiteral("Not Checked")},
            {"many rows", calls(60)},
        };
        const struct {
            const char* name;
            QAccessible::TextBoundaryType type;
        } boundaries[] = {
            {"character", QAccessible::CharBoundary},     {"word", QAccessible::WordBoundary},
            {"sentence", QAccessible::SentenceBoundary},  {"paragraph", QAccessible::ParagraphBoundary},
            {"line", QAccessible::LineBoundary},          {"whole text", QAccessible::NoBoundary},
        };
        for (const auto& t : texts) {
            for (const auto& b : boundaries) {
                QTest::addRow("%s, %s", t.name, b.name) << t.text << int(b.type);
            }
        }
    }
    void readAtEveryOffset()
    {
        QFETCH(QString, text);
        QFETCH(int, boundary);
        const auto type = QAccessible::TextBoundaryType(boundary);
        QPlainTextEdit plain(text);
        plain.setReadOnly(true);
        qx::LongTextArea area(text);
        QVERIFY(showAlike({&plain, &area}));
        const QAccessibleTextInterface* plainText = QAccessible::queryAccessibleInterface(&plain)->textInterface();
        const QAccessibleTextInterface* areaText = QAccessible::queryAccessibleInterface(&area)->textInterface();
        QVERIFY(areaText != nullptr);
        const int n = int(text.size());
        QCOMPARE(plainText->characterCount(), n);
        QVector<Piece> plainAt;
        for (int k = 0; k <= n; ++k) {
            plainAt << read(plainText, &QAccessibleTextInterface::textAtOffset, k, type);
        }
        const Piece none;
        QStringList wrong;
        for (int offset = -2; offset <= n + 1; ++offset) {
            const int at = offset == -1 ? n : offset;
            Piece expectedAt = none;
            Piece expectedBefore = none;
            Piece expectedAfter = none;
            if (at >= 0 && at <= n) {
                expectedAt = plainAt[at];
                if (expectedAt.start > 0) {
                    expectedBefore = plainAt[expectedAt.start - 1];
                }
                for (int k = std::max(expectedAt.end, 0); k <= n; ++k) {
                    if (plainAt[k].start > expectedAt.start) {
                        expectedAfter = plainAt[k];
                        break;
                    }
                }
            }
            const struct {
                const char* name;
                Reading reading;
                Piece expected;
            } requests[] = {
                {"at", &QAccessibleTextInterface::textAtOffset, expectedAt},
                {"before", &QAccessibleTextInterface::textBeforeOffset, expectedBefore},
                {"after", &QAccessibleTextInterface::textAfterOffset, expectedAfter},
            };
            for (const auto& request : requests) {
                const Piece got = read(areaText, request.reading, offset, type);
                if (!(got == request.expected)) {
                    wrong << QStringLiteral("%1 %2: %3, expected %4")
                                 .arg(QLatin1String(request.name))
                                 .arg(offset)
                                 .arg(got.shown(), request.expected.shown());
                }
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 wrong, the first: ").arg(wrong.size())
                                             + wrong.mid(0, 4).join(QStringLiteral("; "))));
    }

    // What a screen reader hears of a click, a Shift+click and Ctrl+End on
    // a box of 200 calls after a click on QA2B, of a new text or none (a new
    // search, Clear) after a click or a selection, and of calls added with
    // the insertion point at the end or elsewhere: what the read-only plain
    // text area of the same size and font sends (its insertion point's move,
    // its selection), and what a reader then reads of the selection and the
    // insertion point. The plain area sends a Shift+click's selection twice
    // and orders the two events by its own workings: each gesture's events
    // are compared as a set. Where the text changes, the events that tell
    // the change itself are left out (toldInPieces reads those), and a
    // selection event is compared as a reader receives it through AT-SPI,
    // without offsets: it reads the selection from the box (the plain area
    // gives a dropped selection the offsets -1, -1 of the cursor it has just
    // emptied).
    void toldAsAPlainTextArea_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("heard");  // what the reader hears of the plain area, and then reads of it
        // Source: calls(200) (see below); a click leaves an empty selection
        // at the insertion point, a Shift+click selects from the click on
        // QA2B (6) to QA4B (20); a new text, or none, starts at 0; two calls
        // added make 1504 characters.
        const QString click = QStringLiteral("caret moved at 20, selection -1 to -1, removed 0, inserted 0; ");
        const QString newStart = QStringLiteral("caret moved at 0; selection; then 0 selected from 0 to 0, the insertion point at 0");
        const struct {
            const char* name;
            const char* gesture;
            QString heard;
        } cases[] = {
            {"click on QA4B", "click",
             click + QStringLiteral("selection at 20, selection 20 to 20, removed 0, inserted 0; "
                                    "then 0 selected from 0 to 0, the insertion point at 20")},
            {"Shift+click on QA4B", "Shift+click",
             click + QStringLiteral("selection at 20, selection 6 to 20, removed 0, inserted 0; "
                                    "then 1 selected from 6 to 20, the insertion point at 20")},
            {"Ctrl+End: the view moves, not the insertion point", "Ctrl+End",
             QStringLiteral("then 0 selected from 0 to 0, the insertion point at 6")},
            {"a new text after a click: back at the start", "click, new text",
             QStringLiteral("caret moved at 0; then 0 selected from 0 to 0, the insertion point at 0")},
            {"a new text after a selection: back at the start, no selection", "Shift+click, new text", newStart},
            {"no text after a selection (Clear)", "Shift+click, no text", newStart},
            {"calls added with the insertion point at the end: it moves on", "end, add",
             QStringLiteral("caret moved at 1504; then 0 selected from 0 to 0, the insertion point at 1504")},
            {"calls added with the insertion point elsewhere: it stays", "add",
             QStringLiteral("then 0 selected from 0 to 0, the insertion point at 6")},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.gesture) << c.heard;
        }
    }
    void toldAsAPlainTextArea()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, heard);
        qxtest::AccessibleEvents reader;
        QVERIFY(reader.active());
        QPlainTextEdit plain(calls(200));
        plain.setReadOnly(true);
        qx::LongTextArea area(calls(200));
        QVERIFY(showAlike({&plain, &area}));
        // Source: calls(200): "QA2B" stands at 6 to 9, "QA4B" at 18 to 21;
        // the text ends at 9 * 6 + 90 * 7 + 101 * 8 = 1492, or 1504 with the
        // 12 characters of two calls more.
        const int n = int(calls(200).size());
        const QString more = calls(2);  // "QA1B  QA2B  "
        const auto plainPoint = [&plain](int position) {
            QTextCursor at(plain.document());
            at.setPosition(position);
            return plain.cursorRect(at).center();
        };
        const auto areaPoint = [&area](int position) { return area.cursorRect(position).center(); };
        // What each box does to its text, as the Call Finder does it.
        const auto plainSet = [&plain](const QString& text) { plain.setPlainText(text); };
        const auto areaSet = [&area](const QString& text) { area.setPlainText(text); };
        const auto plainAdd = [&plain](const QString& text) {
            QTextCursor end(plain.document());
            end.movePosition(QTextCursor::End);
            end.insertText(text);
        };
        const auto areaAdd = [&area](const QString& text) { area.appendText(text); };
        using Change = std::function<void(const QString&)>;
        const auto told = [&](QAbstractScrollArea* box, const std::function<QPoint(int)>& point, const Change& set,
                              const Change& add) {
            box->activateWindow();
            box->setFocus();
            if (!QTest::qWaitForWindowActive(box)) {
                return QStringList{QStringLiteral("the box never took the focus")};
            }
            QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, point(6));
            if (gesture.startsWith(QLatin1String("end"))) {
                QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
                QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, point(n));
            }
            qxtest::AccessibleEvents::clear();
            if (gesture.startsWith(QLatin1String("click"))) {
                QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, point(20));
            } else if (gesture.startsWith(QLatin1String("Shift+click"))) {
                QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::ShiftModifier, point(20));
            } else if (gesture == QLatin1String("Ctrl+End")) {
                QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
            }
            if (gesture.endsWith(QLatin1String("new text"))) {
                qxtest::AccessibleEvents::clear();
                set(calls(3));
            } else if (gesture.endsWith(QLatin1String("no text"))) {
                qxtest::AccessibleEvents::clear();
                set(QString());
            } else if (gesture.endsWith(QLatin1String("add"))) {
                add(more);
            }
            QStringList events;
            const bool textChanges = gesture.endsWith(QLatin1String("text")) || gesture.endsWith(QLatin1String("add"));
            for (const auto& event : qxtest::AccessibleEvents::textEventsOf(box)) {
                if (textChanges && event.type == QAccessible::TextCaretMoved) {
                    events << QStringLiteral("caret moved at %1").arg(event.position);
                    continue;
                }
                if (textChanges && event.type == QAccessible::TextSelectionChanged) {
                    events << QStringLiteral("selection");  // read from the box, as a reader reads it
                    continue;
                }
                if (textChanges) {
                    continue;  // the change of the text itself
                }
                events << QStringLiteral("%1 at %2, selection %3 to %4, removed %5, inserted %6")
                              .arg(event.type == QAccessible::TextCaretMoved         ? QStringLiteral("caret moved")
                                   : event.type == QAccessible::TextSelectionChanged ? QStringLiteral("selection")
                                                                                     : QString::number(event.type, 16))
                              .arg(event.position)
                              .arg(event.selectionStart)
                              .arg(event.selectionEnd)
                              .arg(event.removed.size())
                              .arg(event.inserted.size());
            }
            events.sort();
            events.removeDuplicates();
            // What a reader reads of the box on a selection event.
            const QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
            int start = -1;
            int end = -1;
            text->selection(0, &start, &end);
            events << QStringLiteral("then %1 selected from %2 to %3, the insertion point at %4")
                          .arg(text->selectionCount())
                          .arg(start)
                          .arg(end)
                          .arg(text->cursorPosition());
            return events;
        };
        const QString expected = told(&plain, plainPoint, plainSet, plainAdd).join(QStringLiteral("; "));
        QCOMPARE(told(&area, areaPoint, areaSet, areaAdd).join(QStringLiteral("; ")), expected);
        QCOMPARE(expected, heard);
    }

    // A long text set, cleared, or added to: a screen reader hears it in
    // events of under a megabyte each, which, applied in order to the text
    // it knew, give the text the box now holds.
    void toldInPieces_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("longText");
        // 1,200,000 characters of calls; 700,001 of characters beyond the
        // first plane (a pair of surrogates each), one character before
        // them so that pairs start at odd offsets.
        const QString longCalls = QStringLiteral("QA1B  ").repeated(200000);
        const QString pairs = QStringLiteral("Q") + QStringLiteral("\U0001D4E0").repeated(350000);
        QTest::newRow("a long text set") << QStringLiteral("set") << longCalls;
        QTest::newRow("a long text cleared") << QStringLiteral("clear") << longCalls;
        QTest::newRow("a long text added") << QStringLiteral("add") << longCalls;
        QTest::newRow("surrogate pairs cleared") << QStringLiteral("clear") << pairs;
        QTest::newRow("surrogate pairs added") << QStringLiteral("add") << pairs;
    }
    void toldInPieces()
    {
        QFETCH(QString, change);
        QFETCH(QString, longText);
        constexpr qsizetype kMegabyte = 512 * 1024;  // characters of two bytes
        qxtest::AccessibleEvents reader;
        QVERIFY(reader.active());
        qx::LongTextArea area(change == QLatin1String("clear") ? longText : QStringLiteral("QA1B  "));
        QString heard = area.toPlainText();
        qxtest::AccessibleEvents::clear();
        if (change == QLatin1String("add")) {
            area.appendText(longText);
        } else {
            area.setPlainText(change == QLatin1String("set") ? longText : QString());
        }
        int changes = 0;
        for (const auto& event : qxtest::AccessibleEvents::textEventsOf(&area)) {
            if (event.removed.isEmpty() && event.inserted.isEmpty()) {
                continue;
            }
            ++changes;
            for (const QString& piece : {event.removed, event.inserted}) {
                QVERIFY2(piece.size() < kMegabyte, qPrintable(QStringLiteral("%1 characters").arg(piece.size())));
                QVERIFY(piece.isEmpty() || (!piece.front().isLowSurrogate() && !piece.back().isHighSurrogate()));
            }
            QCOMPARE(heard.mid(event.position, event.removed.size()), event.removed);
            heard.remove(event.position, event.removed.size());
            heard.insert(event.position, event.inserted);
        }
        QVERIFY(changes > 1);
        QVERIFY(heard == area.toPlainText());
    }
};

QTEST_MAIN(LongTextAreaTest)
#include "tst_longtextarea.moc"
