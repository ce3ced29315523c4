/*
 * Makes a LongTextArea readable to assistive technology and tells it of text changes in bounded
 * pieces. Text queries answer from the area's shared text and its row and paragraph bounds, so a
 * reader's request lays out or copies no more than it asks for. Requests to select or move the
 * insertion point go straight to the area's setSelection, which keeps both ends within the text.
 */
#include "LongTextAreaAccessible.h"

#include <algorithm>
#include <vector>

#include "LongTextArea.h"

namespace qx {

namespace {

// The end of a piece to tell that starts at `from`: at most
// kLongestToldText characters on, never between a pair of surrogates.
qsizetype pieceEnd(const QString& text, qsizetype from)
{
    // Stepping back from a high surrogate keeps a pair in one piece, and the end > from + 1 test
    // keeps every piece at least one character long, so the loops always move on. For example,
    // with kLongestToldText at 4 and a high surrogate at index 3, the piece from 0 ends at 3 and
    // the next one starts at the pair.
    qsizetype end = std::min(text.size(), from + kLongestToldText);
    if (end < text.size() && end > from + 1 && text.at(end - 1).isHighSurrogate()) {
        --end;
    }
    return end;
}

}  // namespace

void tellTextInserted(QObject* object, qsizetype position, const QString& inserted)
{
    if (!QAccessible::isActive()) {
        return;
    }
    // Each piece's position is shifted by the pieces told before it, because once they are
    // inserted they stand in front of this one.
    for (qsizetype from = 0; from < inserted.size();) {
        const qsizetype end = pieceEnd(inserted, from);
        // A text that fits one piece goes as it is: shared, not copied.
        QAccessibleTextInsertEvent event(object, asAccessibleOffset(position + from),
                                         end - from == inserted.size() ? inserted : inserted.mid(from, end - from));
        QAccessible::updateAccessibility(&event);
        from = end;
    }
}

void tellTextRemoved(QObject* object, qsizetype position, const QString& removed)
{
    if (!QAccessible::isActive()) {
        return;
    }
    // The pieces as an insertion would cut them, told from the last back.
    std::vector<qsizetype> starts;
    for (qsizetype from = 0; from < removed.size(); from = pieceEnd(removed, from)) {
        starts.push_back(from);
    }
    qsizetype end = removed.size();
    // Removing the last piece first leaves every earlier offset where it was. For example,
    // "abcdef" removed at 10 in pieces of four is told as "ef" at 14, then "abcd" at 10.
    for (auto start = starts.crbegin(); start != starts.crend(); ++start) {
        QAccessibleTextRemoveEvent event(object, asAccessibleOffset(position + *start),
                                         end - *start == removed.size() ? removed : removed.mid(*start, end - *start));
        QAccessible::updateAccessibility(&event);
        end = *start;
    }
}

LongTextAreaAccessible::LongTextAreaAccessible(LongTextArea* area)
    : QAccessibleWidget(area, QAccessible::EditableText)
{
}

LongTextArea* LongTextAreaAccessible::area() const
{
    return static_cast<LongTextArea*>(widget());
}

QAccessible::State LongTextAreaAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    // The reader may select and move the insertion point, but it can never change the text.
    s.readOnly = true;
    s.editable = false;
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

QString LongTextAreaAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value) {
        return area()->toPlainText();  // shared, not copied
    }
    return QAccessibleWidget::text(t);
}

void* LongTextAreaAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

void LongTextAreaAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    // There is only one selection; any other index, or no selection, answers the empty range 0, 0.
    if (selectionIndex == 0 && area()->hasSelection()) {
        *startOffset = asAccessibleOffset(area()->selectionStart());
        *endOffset = asAccessibleOffset(area()->selectionEnd());
    }
}

int LongTextAreaAccessible::selectionCount() const
{
    return area()->hasSelection() ? 1 : 0;
}

void LongTextAreaAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void LongTextAreaAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0) {
        // Collapses the selection onto the insertion point, which stays where it was.
        area()->setSelection(area()->position(), area()->position());
    }
}

void LongTextAreaAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0) {
        area()->setSelection(startOffset, endOffset);
    }
}

int LongTextAreaAccessible::cursorPosition() const
{
    return asAccessibleOffset(area()->position());
}

void LongTextAreaAccessible::setCursorPosition(int position)
{
    area()->setSelection(position, position);
}

QString LongTextAreaAccessible::text(int startOffset, int endOffset) const
{
    const qsizetype n = area()->toPlainText().size();
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, n);
    // An end of -1 means the end of the text. Any other end is held between the clamped start and
    // the size, so a reversed range gives an empty string.
    const qsizetype end = endOffset == -1 ? n : std::clamp<qsizetype>(endOffset, start, n);
    return area()->toPlainText().mid(start, end - start);  // the whole text shared, not copied
}

int LongTextAreaAccessible::characterCount() const
{
    return asAccessibleOffset(area()->toPlainText().size());
}

QString LongTextAreaAccessible::piecesText() const
{
    return area()->toPlainText();  // shared, not copied
}

std::pair<qsizetype, qsizetype> LongTextAreaAccessible::rowAround(qsizetype position) const
{
    const qsizetype row = area()->rowOf(position);
    return {area()->rowStart(row), area()->rowEnd(row)};
}

std::pair<qsizetype, qsizetype> LongTextAreaAccessible::paragraphAround(qsizetype position) const
{
    return area()->paragraphAt(position);
}

QRect LongTextAreaAccessible::characterRect(int offset) const
{
    // From the insertion point before the character to the one after it,
    // either way round (a right-to-left character runs leftwards).
    const QRect before = area()->cursorRect(offset);
    const QRect after = area()->cursorRect(offset + 1);
    // A character that ends a row has its after point on the next row, so it gets a one-pixel box
    // at its left. For example, before.left 20 and after.left 28 on one row give a box from 20 to
    // 28, width 8; right to left, 28 and 20 give the same box.
    const bool sameRow = after.top() == before.top();
    const int left = sameRow ? std::min(before.left(), after.left()) : before.left();
    const int right = sameRow ? std::max(before.left(), after.left()) : before.left() + 1;
    const QPoint topLeft = area()->viewport()->mapToGlobal(QPoint(left, before.top()));
    return QRect(topLeft, QSize(std::max(1, right - left), before.height()));
}

int LongTextAreaAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint inView = area()->viewport()->mapFromGlobal(point);
    // A point outside the viewport, such as on the frame, answers -1 rather than the nearest
    // position.
    if (!area()->viewport()->rect().contains(inView)) {
        return -1;
    }
    return asAccessibleOffset(area()->positionAt(inView));
}

void LongTextAreaAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The start is shown last, so a range taller than the view leaves the rows around its start in
    // sight.
    area()->showPosition(endIndex);
    area()->showPosition(startIndex);
}

QString LongTextAreaAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    return plainTextAttributes(offset, characterCount(), startOffset, endOffset);
}

}  // namespace qx
