#include "LongTextAreaAccessible.h"


#include <algorithm>
#include <climits>

#include "LongTextArea.h"

namespace qx {

namespace {

// Offsets cross the interface as int.
int asOffset(qsizetype position)
{
    return int(std::clamp<qsizetype>(position, 0, INT_MAX));
}

QAccessibleInterface* buildFor(const QString& className, QObject* object)
{
    if (className == QLatin1String(LongTextArea::staticMetaObject.className())) {
        if (auto* area = qobject_cast<LongTextArea*>(object)) {
            return new LongTextAreaAccessible(area);
        }
    }
    return nullptr;
}

}  // namespace

void installLongTextAreaAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(buildFor);
        return true;
    }();
    Q_UNUSED(installed);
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
    if (selectionIndex == 0 && area()->hasSelection()) {
        *startOffset = asOffset(area()->selectionStart());
        *endOffset = asOffset(area()->selectionEnd());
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
    return asOffset(area()->position());
}

void LongTextAreaAccessible::setCursorPosition(int position)
{
    area()->setSelection(position, position);
}

QString LongTextAreaAccessible::text(int startOffset, int endOffset) const
{
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, area()->toPlainText().size());
    const qsizetype end = std::clamp<qsizetype>(endOffset, start, area()->toPlainText().size());
    return area()->toPlainText().mid(start, end - start);
}

int LongTextAreaAccessible::characterCount() const
{
    return asOffset(area()->toPlainText().size());
}

std::pair<qsizetype, qsizetype> LongTextAreaAccessible::boundaries(qsizetype offset,
                                                                   QAccessible::TextBoundaryType type) const
{
    const QString& text = area()->toPlainText();
    const qsizetype n = text.size();
    if (offset >= n) {
        return {n, n};
    }
    offset = std::max<qsizetype>(offset, 0);
    switch (type) {
    case QAccessible::CharBoundary: {
        const bool pair = text.at(offset).isHighSurrogate() && offset + 1 < n && text.at(offset + 1).isLowSurrogate();
        return {offset, offset + (pair ? 2 : 1)};
    }
    case QAccessible::WordBoundary:
        return area()->wordRunAt(offset);
    case QAccessible::LineBoundary: {
        // A row that a space or a separator ends reads without it, as the
        // plain text area reads its lines.
        const qsizetype row = area()->rowOf(offset);
        const qsizetype start = area()->rowStart(row);
        qsizetype end = area()->rowEnd(row);
        if (end < n && end > start && text.at(end - 1).isSpace()) {
            --end;
        }
        return {start, end};
    }
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
        return area()->paragraphAt(offset);
    case QAccessible::NoBoundary:
        break;
    }
    return {0, n};
}

QString LongTextAreaAccessible::piece(std::pair<qsizetype, qsizetype> range, int* startOffset, int* endOffset) const
{
    *startOffset = asOffset(range.first);
    *endOffset = asOffset(range.second);
    return area()->toPlainText().mid(range.first, range.second - range.first);
}

QString LongTextAreaAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const
{
    return piece(boundaries(offset, boundaryType), startOffset, endOffset);
}

QString LongTextAreaAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                 int* startOffset, int* endOffset) const
{
    const qsizetype n = area()->toPlainText().size();
    qsizetype from = std::min<qsizetype>(offset, n);
    if (boundaryType == QAccessible::LineBoundary) {
        from = area()->rowStart(area()->rowOf(from));
    } else if (from < n) {
        from = boundaries(from, boundaryType).first;
    }
    if (from <= 0 || boundaryType == QAccessible::NoBoundary) {
        return piece({0, 0}, startOffset, endOffset);
    }
    return piece(boundaries(from - 1, boundaryType), startOffset, endOffset);
}

QString LongTextAreaAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                int* startOffset, int* endOffset) const
{
    const qsizetype n = area()->toPlainText().size();
    if (offset >= n || boundaryType == QAccessible::NoBoundary) {
        return piece({n, n}, startOffset, endOffset);
    }
    qsizetype next = boundaries(offset, boundaryType).second;
    if (boundaryType == QAccessible::LineBoundary) {
        next = area()->rowEnd(area()->rowOf(offset));
    } else if (boundaryType == QAccessible::ParagraphBoundary || boundaryType == QAccessible::SentenceBoundary) {
        ++next;  // past the separator
    }
    return piece(boundaries(next, boundaryType), startOffset, endOffset);
}

QRect LongTextAreaAccessible::characterRect(int offset) const
{
    // From the insertion point before the character to the one after it,
    // either way round (a right-to-left character runs leftwards).
    const QRect before = area()->cursorRect(offset);
    const QRect after = area()->cursorRect(offset + 1);
    const bool sameRow = after.top() == before.top();
    const int left = sameRow ? std::min(before.left(), after.left()) : before.left();
    const int right = sameRow ? std::max(before.left(), after.left()) : before.left() + 1;
    const QPoint topLeft = area()->viewport()->mapToGlobal(QPoint(left, before.top()));
    return QRect(topLeft, QSize(std::max(1, right - left), before.height()));
}

int LongTextAreaAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint inView = area()->viewport()->mapFromGlobal(point);
    if (!area()->viewport()->rect().contains(inView)) {
        return -1;
    }
    return asOffset(area()->positionAt(inView));
}

void LongTextAreaAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    area()->showPosition(endIndex);
    area()->showPosition(startIndex);
}

QString LongTextAreaAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One plain text throughout: no attributes that change along it.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

}  // namespace qx
