#include "LongTextAreaAccessible.h"

#include <algorithm>
#include <climits>
#include <vector>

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

// The end of a piece to tell that starts at `from`: at most
// kLongestToldText characters on, never between a pair of surrogates.
qsizetype pieceEnd(const QString& text, qsizetype from)
{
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
    for (qsizetype from = 0; from < inserted.size();) {
        const qsizetype end = pieceEnd(inserted, from);
        // A text that fits one piece goes as it is: shared, not copied.
        QAccessibleTextInsertEvent event(object, asOffset(position + from),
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
    for (auto start = starts.crbegin(); start != starts.crend(); ++start) {
        QAccessibleTextRemoveEvent event(object, asOffset(position + *start),
                                         end - *start == removed.size() ? removed : removed.mid(*start, end - *start));
        QAccessible::updateAccessibility(&event);
        end = *start;
    }
}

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
    const qsizetype n = area()->toPlainText().size();
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, n);
    const qsizetype end = endOffset == -1 ? n : std::clamp<qsizetype>(endOffset, start, n);
    return area()->toPlainText().mid(start, end - start);  // the whole text shared, not copied
}

int LongTextAreaAccessible::characterCount() const
{
    return asOffset(area()->toPlainText().size());
}

std::optional<qsizetype> LongTextAreaAccessible::offsetIn(int offset) const
{
    const qsizetype n = area()->toPlainText().size();
    if (offset == -1) {
        return n;
    }
    if (offset < 0 || offset > n) {
        return std::nullopt;
    }
    return offset;
}

std::pair<qsizetype, qsizetype> LongTextAreaAccessible::boundaries(qsizetype offset,
                                                                   QAccessible::TextBoundaryType type) const
{
    const QString& text = area()->toPlainText();
    const qsizetype n = text.size();
    switch (type) {
    case QAccessible::CharBoundary: {
        if (offset >= n) {
            return {n, n};
        }
        const bool pair = text.at(offset).isHighSurrogate() && offset + 1 < n && text.at(offset + 1).isLowSurrogate();
        return {offset, offset + (pair ? 2 : 1)};
    }
    case QAccessible::WordBoundary:
        return area()->readerWordAt(offset);
    case QAccessible::LineBoundary: {
        // A row that a space or a separator ends reads without it, as the
        // plain text area reads its lines; the last row reads whole.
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

qsizetype LongTextAreaAccessible::nextStart(std::pair<qsizetype, qsizetype> piece,
                                            QAccessible::TextBoundaryType type) const
{
    const QString& text = area()->toPlainText();
    const qsizetype n = text.size();
    switch (type) {
    case QAccessible::CharBoundary:
        return piece.second;
    case QAccessible::WordBoundary:
        // The spaces after a word read with it: the next word starts at the
        // next word character, or there is only the end.
        return area()->nextWordStart(piece.second);
    case QAccessible::LineBoundary:
        return area()->rowEnd(area()->rowOf(piece.first));
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
        return piece.second < n ? piece.second + 1 : n;  // past the separator
    case QAccessible::NoBoundary:
        break;
    }
    return n;
}

QString LongTextAreaAccessible::piece(std::pair<qsizetype, qsizetype> range, int* startOffset, int* endOffset) const
{
    *startOffset = asOffset(range.first);
    *endOffset = asOffset(range.second);
    return area()->toPlainText().mid(range.first, range.second - range.first);
}

QString LongTextAreaAccessible::nothing(int* startOffset, int* endOffset)
{
    *startOffset = -1;
    *endOffset = -1;
    return QString();
}

QString LongTextAreaAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const
{
    const std::optional<qsizetype> at = offsetIn(offset);
    if (!at) {
        return nothing(startOffset, endOffset);
    }
    return piece(boundaries(*at, boundaryType), startOffset, endOffset);
}

QString LongTextAreaAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                 int* startOffset, int* endOffset) const
{
    const std::optional<qsizetype> at = offsetIn(offset);
    if (!at) {
        return nothing(startOffset, endOffset);
    }
    const qsizetype start = boundaries(*at, boundaryType).first;
    if (start <= 0) {
        return nothing(startOffset, endOffset);  // the first piece: none before it
    }
    return piece(boundaries(start - 1, boundaryType), startOffset, endOffset);
}

QString LongTextAreaAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                int* startOffset, int* endOffset) const
{
    const std::optional<qsizetype> at = offsetIn(offset);
    if (!at) {
        return nothing(startOffset, endOffset);
    }
    const std::pair<qsizetype, qsizetype> here = boundaries(*at, boundaryType);
    const qsizetype next = nextStart(here, boundaryType);
    const std::pair<qsizetype, qsizetype> after = boundaries(std::min(next, area()->toPlainText().size()), boundaryType);
    if (after.first <= here.first) {
        return nothing(startOffset, endOffset);  // the last piece: none after it
    }
    return piece(after, startOffset, endOffset);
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
