#pragma once
// A read-only text area for one paragraph of any length: megabytes of calls
// each followed by two spaces show at once, as only the rows in view are
// laid out. The paragraph wraps at the box's width as a plain text area
// wraps it (TextRows), with the same margin and row height; the mouse
// selects (a press and drag, a double-click a word, a triple click the whole
// paragraph, Shift extending), Ctrl+C copies and Ctrl+A selects all, and a
// right click offers both. Its selection drags out as plain text
// (qx::dragSelectedText). The vertical scroll bar counts rows; Home, End,
// Ctrl+Home and Ctrl+End go to the top or the end, Space and Shift+Space a
// page on or back. Each row is laid out in its paragraph's direction. Screen
// readers read the text through LongTextAreaAccessible.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QHash>
#include <QPoint>
#include <QString>

#include <algorithm>
#include <memory>
#include <utility>

#include "DragStart.h"

class QTextLayout;

namespace qx {

class TextRows;

class LongTextArea : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LongTextArea(const QString& text = QString(), QWidget* parent = nullptr);
    ~LongTextArea() override;

    // The whole text; the insertion point at its start, the box at its top.
    // Assistive technology hears the old text removed and the new inserted,
    // in pieces (tellTextRemoved, tellTextInserted).
    void setPlainText(const QString& text);
    QString toPlainText() const { return text_; }
    // Adds text at the end and tells assistive technology once (once a
    // piece for a text longer than kLongestToldText). The view and the
    // selection stay as they are; the view follows the end while it shows
    // the end, and an insertion point at the end stays at the end.
    void appendText(const QString& more);
    // Room for a text of that many characters, taken at once, so that text
    // added in many pieces is never moved as it grows. Pages of the room not
    // yet written take no memory.
    void reserve(qsizetype characters) { text_.reserve(characters); }

    // The selection runs from the anchor to the insertion point.
    qsizetype anchor() const { return anchor_; }
    qsizetype position() const { return position_; }
    bool hasSelection() const { return anchor_ != position_; }
    qsizetype selectionStart() const { return std::min(anchor_, position_); }
    qsizetype selectionEnd() const { return std::max(anchor_, position_); }
    QString selectedText() const;
    // Both ends are kept within the text.
    void setSelection(qsizetype anchor, qsizetype position);
    void selectAll();
    void copy() const;
    // What a drag of the selection needs (qx::dragSelectedText).
    SelectionForDrag selectionForDrag();

    // The position nearest to a point of the viewport, and the insertion
    // point's place (viewport coordinates) at a position.
    qsizetype positionAt(QPoint viewportPoint) const;
    QRect cursorRect(qsizetype position) const;
    // The row that holds a position, and the rows in all.
    qsizetype rowOf(qsizetype position) const;
    qsizetype rowCount() const;
    // Where a row starts and ends (the start of the next row, or the end).
    qsizetype rowStart(qsizetype row) const;
    qsizetype rowEnd(qsizetype row) const;
    // The paragraph that holds a position: [start, end), its separator left
    // out.
    std::pair<qsizetype, qsizetype> paragraphAt(qsizetype position) const;
    // The direction of the paragraph that holds a position: that of its
    // first letter of a strong direction, left to right when it has none.
    Qt::LayoutDirection paragraphDirection(qsizetype position) const;
    // Shows the row that holds a position.
    void showPosition(qsizetype position);

    // Space between the frame and the text, as a plain text area leaves it.
    static constexpr int kMargin = 4;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    enum class Unit { Character, Word, Paragraph };

    void rewrap();
    void updateScrollBar();
    int rowHeight() const;
    qreal rowWidth() const;
    // One row laid out on one line, ready to draw or measure.
    std::unique_ptr<QTextLayout> layoutRow(qsizetype row) const;
    // The row a point of the viewport falls in.
    qsizetype rowAt(int y) const;
    void selectTo(qsizetype position);
    void offerSelection() const;
    // Tells assistive technology where the selection and the insertion
    // point are now, when either moved from where they were: the insertion
    // point's move (a caret move), then the selection. After a change of the
    // text, as a plain text area tells it, the selection only where there
    // was one or is one.
    enum class Cause { Gesture, TextChange };
    void announceSelection(qsizetype oldAnchor, qsizetype oldPosition, Cause cause);

    QString text_;
    std::unique_ptr<TextRows> rows_;
    // The direction of each paragraph whose first strong letter was found
    // (text is only added at the end, so it never changes).
    mutable QHash<qsizetype, Qt::LayoutDirection> directions_;
    qsizetype anchor_ = 0;
    qsizetype position_ = 0;
    // A press and drag that selects, and the unit it selects by.
    bool selecting_ = false;
    Unit unit_ = Unit::Character;
    std::pair<qsizetype, qsizetype> firstUnit_{0, 0};
    // Until it runs out, a press near the last double-click is a triple click.
    QBasicTimer tripleClick_;
    QPoint doubleClickPoint_;
};

}  // namespace qx
