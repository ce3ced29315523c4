/*
 * Shows a long read-only plain text in a scroll area that draws only the rows in view. rows_ knows
 * where each wrapped row starts; it is rewrapped on a width change and made anew on a font change.
 * Each row is laid out on demand with a QTextLayout, for painting, for hit tests and for caret
 * places. The scroll bar counts rows, not pixels, so its value is the first row shown. The
 * selection is an anchor and a position in the text, moved by the mouse (by character, by word
 * after a double click, all of it after a triple click) and by Select All; each change of it, or
 * of the text, is told to screen readers.
 */
#include "LongTextArea.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "Guard.h"
#include "AccessibleTextPieces.h"
#include "LongTextAreaAccessible.h"
#include "TextRows.h"

namespace qx {

namespace {

// TextRows measures one code point at a time with the widget's font; the metrics are built once
// and kept inside the lambda.
TextRows::Advance advanceIn(const QFont& font)
{
    return [metrics = QFontMetricsF(font)](char32_t c) {
        return metrics.horizontalAdvance(QString::fromUcs4(&c, 1));
    };
}

}  // namespace

// rows_ must exist before setPlainText wraps the text, so it is made in the initializer with the
// font the widget has at that point.
LongTextArea::LongTextArea(const QString& text, QWidget* parent)
    : QAbstractScrollArea(parent), rows_(std::make_unique<TextRows>(advanceIn(font())))
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    // The bar's units are rows, so a wheel or arrow step moves one row.
    verticalScrollBar()->setSingleStep(1);
    setPlainText(text);
}

LongTextArea::~LongTextArea() = default;

void LongTextArea::setPlainText(const QString& text)
{
    // The old text and caret are kept so readers can be told what was removed and whether the
    // selection moved.
    const QString old = text_;  // shared, not copied
    const qsizetype oldAnchor = anchor_;
    const qsizetype oldPosition = position_;
    text_ = text;
    anchor_ = 0;
    position_ = 0;
    selecting_ = false;
    // Directions are keyed by paragraph start and describe the old text.
    directions_.clear();
    rewrap();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    // Readers hear the whole old text removed and the new one inserted, both at offset 0.
    tellTextRemoved(this, 0, old);
    tellTextInserted(this, 0, text_);
    announceSelection(oldAnchor, oldPosition, Cause::TextChange);
}

void LongTextArea::appendText(const QString& more)
{
    if (more.isEmpty()) {
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    // Only a view already at the bottom (value equal to maximum) follows the new text; a view
    // scrolled up stays where the reader left it.
    const bool followEnd = bar->value() == bar->maximum();
    const qsizetype before = text_.size();
    const qsizetype oldAnchor = anchor_;
    const qsizetype oldPosition = position_;
    // A bare caret at the very end moves to the new end; any other caret or selection keeps its
    // offsets, since the text before it is unchanged.
    const bool caretAtEnd = anchor_ == before && position_ == before;
    text_ += more;
    rows_->extend(text_);
    if (caretAtEnd) {
        anchor_ = text_.size();
        position_ = anchor_;
    }
    updateScrollBar();
    if (followEnd) {
        bar->setValue(bar->maximum());
    }
    viewport()->update();
    tellTextInserted(this, before, more);
    announceSelection(oldAnchor, oldPosition, Cause::TextChange);
}

QString LongTextArea::selectedText() const
{
    return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

void LongTextArea::setSelection(qsizetype anchor, qsizetype position)
{
    // Both ends are clamped to 0 through the text's length: setSelection(-3, 999) on a
    // 10-character text gives 0 and 10.
    anchor = std::clamp<qsizetype>(anchor, 0, text_.size());
    position = std::clamp<qsizetype>(position, 0, text_.size());
    // With no change there is no repaint and no reader event.
    if (anchor == anchor_ && position == position_) {
        return;
    }
    const qsizetype oldAnchor = anchor_;
    const qsizetype oldPosition = position_;
    anchor_ = anchor;
    position_ = position;
    viewport()->update();
    announceSelection(oldAnchor, oldPosition, Cause::Gesture);
}

void LongTextArea::announceSelection(qsizetype oldAnchor, qsizetype oldPosition, Cause cause)
{
    // The caret event is sent whenever the position moves, even when nothing is selected.
    if (position_ != oldPosition) {
        QAccessibleTextCursorEvent caret(this, int(std::min<qsizetype>(position_, INT_MAX)));
        QAccessible::updateAccessibility(&caret);
    }
    if (anchor_ == oldAnchor && position_ == oldPosition) {
        return;
    }
    // A text change that leaves a bare caret a bare caret sends no selection event; a gesture that
    // moves a bare caret still sends one, with start equal to end.
    if (cause == Cause::TextChange && oldAnchor == oldPosition && !hasSelection()) {
        return;  // no selection before or after
    }
    // Qt's accessibility events take int offsets, so positions past INT_MAX are reported as
    // INT_MAX.
    const int start = int(std::min<qsizetype>(selectionStart(), INT_MAX));
    const int end = int(std::min<qsizetype>(selectionEnd(), INT_MAX));
    QAccessibleTextSelectionEvent selection(this, start, end);
    selection.setCursorPosition(int(std::min<qsizetype>(position_, INT_MAX)));
    QAccessible::updateAccessibility(&selection);
}

void LongTextArea::selectAll()
{
    setSelection(0, text_.size());
}

void LongTextArea::copy() const
{
    if (hasSelection()) {
        // With nothing selected, the clipboard keeps what it had.
        QGuiApplication::clipboard()->setText(selectedText());
    }
}

SelectionForDrag LongTextArea::selectionForDrag()
{
    SelectionForDrag selection;
    // The callbacks capture this and must not outlive the area. The test includes both ends: with
    // 4 to 9 selected, position 9 (just after the last selected character) is still on the
    // selection.
    selection.onSelection = [this](QPoint at) {
        const qsizetype position = positionAt(at);
        return hasSelection() && position >= selectionStart() && position <= selectionEnd();
    };
    selection.selectedText = [this] { return selectedText(); };
    // Dropping elsewhere turns the selection into a bare caret at the point.
    selection.placeInsertionPoint = [this](QPoint at) {
        const qsizetype position = positionAt(at);
        setSelection(position, position);
    };
    return selection;
}

qsizetype LongTextArea::rowOf(qsizetype position) const
{
    return rows_->rowOf(position);
}

qsizetype LongTextArea::rowCount() const
{
    return rows_->count();
}

qsizetype LongTextArea::rowStart(qsizetype row) const
{
    return rows_->start(row);
}

std::pair<qsizetype, qsizetype> LongTextArea::paragraphAt(qsizetype position) const
{
    const qsizetype start = rows_->paragraphStart(position);
    const qsizetype next = rows_->nextParagraphStart(position);
    // A negative next start means there is no later paragraph, so the end is the text's length;
    // otherwise the end is one before the next start (a next start of 3 gives an end of 2), which
    // leaves the separator out.
    return {start, next < 0 ? text_.size() : next - 1};
}

Qt::LayoutDirection LongTextArea::paragraphDirection(qsizetype position) const
{
    const auto [start, end] = paragraphAt(position);
    const auto known = directions_.constFind(start);
    // A paragraph's direction is kept once a strong character has decided it.
    if (known != directions_.cend()) {
        return *known;
    }
    // The first strong character decides: a left-to-right letter gives left to right, a
    // right-to-left or Arabic letter gives right to left, and weak and neutral characters are
    // passed over.
    for (qsizetype i = start; i < end; ++i) {
        char32_t c = text_.at(i).unicode();
        // A surrogate pair is read as one code point, so letters outside the basic plane count.
        if (QChar::isHighSurrogate(c) && i + 1 < end && text_.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text_.at(i), text_.at(i + 1));
            ++i;
        }
        switch (QChar::direction(c)) {
        case QChar::DirL:
            return directions_[start] = Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL:
            return directions_[start] = Qt::RightToLeft;
        default:
            break;
        }
    }
    return Qt::LeftToRight;  // not kept: a strong letter may still come
}

int LongTextArea::rowHeight() const
{
    // The row height is at least one pixel, so the divisions by it in rowAt, updateScrollBar and
    // paintEvent never divide by zero.
    return std::max(1, int(std::ceil(QFontMetricsF(font()).lineSpacing())));
}

qreal LongTextArea::rowWidth() const
{
    return qreal(viewport()->width() - 2 * kMargin);
}

qsizetype LongTextArea::rowEnd(qsizetype row) const
{
    // The last row ends at the text's end and every other row where the next one starts, so a
    // row's end includes its separator.
    return row + 1 < rows_->count() ? rows_->start(row + 1) : text_.size();
}

std::unique_ptr<QTextLayout> LongTextArea::layoutRow(qsizetype row) const
{
    // The row's own separator ends it and is not drawn. A row that the next
    // word pushed out of is laid out with that word after it, as a line of
    // the plain text area is, so that its last spaces hang past the edge as
    // they hang there (in a right-to-left row, at the left).
    const qsizetype start = rows_->start(row);
    qsizetype end = rowEnd(row);
    qsizetype next = end;
    if (end > start && TextRows::isRowBreak(text_.at(end - 1))) {
        --end;
        next = end;
    } else {
        // The look-ahead stops at a space, at the text's end or at kLongestWord characters past
        // the row, whichever comes first.
        while (next < text_.size() && next - end < kLongestWord && !text_.at(next).isSpace()) {
            ++next;
        }
    }
    auto layout = std::make_unique<QTextLayout>(text_.mid(start, next - start), font());
    QTextOption option;
    option.setTabStopDistance(TextRows::kTabStop);
    option.setTextDirection(paragraphDirection(start));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(rowWidth());
        line.setPosition(QPointF(0, 0));
    }
    // asWrapped holds when the first line took exactly the row's characters, or when there is no
    // line at all. Example: a 40-character row whose first line took 38 is laid out again.
    const bool asWrapped = !line.isValid() || line.textLength() == end - start;
    layout->endLayout();
    if (!asWrapped) {
        // Measured otherwise than the rows were found: the row alone.
        layout->setText(text_.mid(start, end - start));
        option.setWrapMode(QTextOption::NoWrap);
        layout->setTextOption(option);
        layout->beginLayout();
        layout->createLine().setPosition(QPointF(0, 0));
        layout->endLayout();
    }
    return layout;
}

qsizetype LongTextArea::rowAt(int y) const
{
    const int height = rowHeight();
    // floor puts a point in the top margin on the row above instead of rounding toward zero.
    // Example: rows 20 high, scrolled to row 100, y = kMargin + 45 gives floor(2.25) = 2, so row
    // 102; points beyond the text clamp to the first or last row.
    const int shown = int(std::floor(qreal(y - kMargin) / height));
    return std::clamp<qsizetype>(verticalScrollBar()->value() + shown, 0, rows_->count() - 1);
}

qsizetype LongTextArea::positionAt(QPoint viewportPoint) const
{
    const qsizetype row = rowAt(viewportPoint.y());
    const std::unique_ptr<QTextLayout> layout = layoutRow(row);
    const QTextLine line = layout->lineAt(0);
    // xToCursor may reach into the look-ahead word laid out after the row; the min below keeps the
    // result on this row.
    const int offset = line.isValid() ? line.xToCursor(viewportPoint.x() - kMargin) : 0;
    // A position never falls after a row's separator, on the next row.
    const qsizetype end = rowEnd(row);
    const bool separated = end > rows_->start(row) && TextRows::isRowBreak(text_.at(end - 1));
    // Example: a row from 10 to 20 that ends in a row break gives at most 19, the place before the
    // break.
    return std::min(rows_->start(row) + offset, separated ? end - 1 : end);
}

QRect LongTextArea::cursorRect(qsizetype position) const
{
    // Any position gets a rect once clamped; y counts from the first row shown, so a row scrolled
    // out of view lies outside the viewport.
    position = std::clamp<qsizetype>(position, 0, text_.size());
    const qsizetype row = rowOf(position);
    const std::unique_ptr<QTextLayout> layout = layoutRow(row);
    const QTextLine line = layout->lineAt(0);
    const qreal x = line.isValid() ? line.cursorToX(int(position - rows_->start(row))) : 0;
    const int height = rowHeight();
    const int y = kMargin + int(row - verticalScrollBar()->value()) * height;
    return QRect(kMargin + int(std::floor(x)), y, 1, height);
}

void LongTextArea::selectTo(qsizetype position)
{
    // Character drags move only the position. Word drags keep the first word whole: before that
    // word, the anchor is its end; otherwise, its start, reaching to the end of the word under the
    // mouse. After a triple click, the whole-text selection stays as it is.
    switch (unit_) {
    case Unit::Character:
        setSelection(anchor_, position);
        break;
    case Unit::Word: {
        const auto word = wordAround(text_, position);
        if (word.first < firstUnit_.first) {
            setSelection(firstUnit_.second, word.first);
        } else {
            setSelection(firstUnit_.first, std::max(word.second, firstUnit_.second));
        }
        break;
    }
    case Unit::Paragraph:
        break;
    }
}

void LongTextArea::offerSelection() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // supportsSelection is true only on systems with a primary selection, such as X11; elsewhere
    // nothing is offered.
    if (hasSelection() && clipboard->supportsSelection()) {
        clipboard->setText(selectedText(), QClipboard::Selection);
    }
}

void LongTextArea::rewrap()
{
    // The width is set first, so the rows are found for the viewport as it is now.
    rows_->setWidth(rowWidth());
    rows_->rewrap(text_);
    updateScrollBar();
}

void LongTextArea::updateScrollBar()
{
    // The page is the number of whole rows that fit, at least one. The maximum lets the last row
    // reach the bottom and no further: 1000 rows with 25 shown gives a range of 0 to 975.
    const int shown = std::max(1, (viewport()->height() - 2 * kMargin) / rowHeight());
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(shown);
    bar->setRange(0, int(std::clamp<qsizetype>(rows_->count() - shown, 0, INT_MAX)));
}

void LongTextArea::showPosition(qsizetype position)
{
    const int shown = verticalScrollBar()->pageStep();
    const qsizetype row = rowOf(position);
    QScrollBar* bar = verticalScrollBar();
    // The view scrolls the least it can: a row above it becomes the top row, and a row below it
    // the bottom row. With 25 shown and the top at 100, a position on row 130 sets the top to 106.
    if (row < bar->value()) {
        bar->setValue(int(row));
    } else if (row >= bar->value() + shown) {
        bar->setValue(int(row - shown + 1));
    }
}

void LongTextArea::paintEvent(QPaintEvent*)
{
    guarded([this] {
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Text));
        // The selection colours follow the focus, which is why focus in and focus out both
        // repaint.
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        QTextCharFormat selected;
        selected.setBackground(palette().brush(group, QPalette::Highlight));
        selected.setForeground(palette().brush(group, QPalette::HighlightedText));
        const int height = rowHeight();
        const qsizetype first = verticalScrollBar()->value();
        // Two rows beyond the whole rows that fit cover a row cut at the bottom and the top
        // margin's offset.
        const qsizetype last = std::min(rows_->count(), first + viewport()->height() / height + 2);
        for (qsizetype row = first; row < last; ++row) {
            const qsizetype start = rows_->start(row);
            const qsizetype end = rowEnd(row);
            QList<QTextLayout::FormatRange> selections;
            const qsizetype from = std::max(start, selectionStart());
            const qsizetype to = std::min(end, selectionEnd());
            const std::unique_ptr<QTextLayout> layout = layoutRow(row);
            const QTextLine line = layout->lineAt(0);
            // drawn ends where the line's shown characters end, so the highlight never covers a
            // separator, which is not laid out.
            const qsizetype drawn = start + (line.isValid() ? line.textStart() + line.textLength() : 0);
            if (from < std::min(to, drawn)) {
                selections.append({int(from - start), int(std::min(to, drawn) - from), selected});
            }
            layout->draw(&painter, QPointF(kMargin, kMargin + (row - first) * height), selections);
        }
    });
}

void LongTextArea::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    guarded([this] {
        // Only a change of width rewraps; a change of height alone needs just a new page and
        // range.
        if (rowWidth() == rows_->width()) {
            updateScrollBar();
            return;
        }
        // The character at the top of the view stays at the top across the rewrap: its offset is
        // taken before, and its new row becomes the top after.
        const qsizetype top = rows_->start(verticalScrollBar()->value());
        rewrap();
        verticalScrollBar()->setValue(int(rowOf(top)));
    });
}

void LongTextArea::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        guarded([this] {
            // The old advance holds metrics of the old font, so rows_ is made anew rather than
            // just rewrapped.
            rows_ = std::make_unique<TextRows>(advanceIn(font()));
            rewrap();
            viewport()->update();
        });
    }
}

void LongTextArea::scrollContentsBy(int, int)
{
    // Rows are drawn at offsets from the bar's value, so a scroll only asks for a repaint; no
    // pixels are moved.
    viewport()->update();
}

void LongTextArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    guarded([this, event] {
        const QPoint at = event->position().toPoint();
        // A press counts as a third click only while the timer started by a double click runs, and
        // only within the drag distance of that click.
        const bool triple = tripleClick_.isActive()
                            && (at - doubleClickPoint_).manhattanLength() < QApplication::startDragDistance();
        tripleClick_.stop();
        selecting_ = true;
        // A triple click selects the whole text, and paragraph mode keeps that selection through
        // the drag that follows.
        if (triple) {
            unit_ = Unit::Paragraph;
            selectAll();
            return;
        }
        unit_ = Unit::Character;
        const qsizetype position = positionAt(at);
        // Shift+click extends from the kept anchor; a plain click leaves a bare caret.
        if (event->modifiers() & Qt::ShiftModifier) {
            setSelection(anchor_, position);
        } else {
            setSelection(position, position);
        }
    });
}

void LongTextArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    guarded([this, event] {
        const QPoint at = event->position().toPoint();
        // The word under the double click becomes the unit a drag keeps whole; the timer opens a
        // triple-click window one double-click interval long.
        firstUnit_ = wordAround(text_, positionAt(at));
        unit_ = Unit::Word;
        selecting_ = true;
        setSelection(firstUnit_.first, firstUnit_.second);
        doubleClickPoint_ = at;
        tripleClick_.start(QApplication::doubleClickInterval(), this);
    });
}

void LongTextArea::mouseMoveEvent(QMouseEvent* event)
{
    // Moves count only during a left-button selection begun by a press in this area.
    if (!selecting_ || !(event->buttons() & Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    guarded([this, event] {
        const QPoint at = event->position().toPoint();
        // Past the top or bottom edge the box scrolls a row at each move.
        QScrollBar* bar = verticalScrollBar();
        if (at.y() < 0) {
            bar->setValue(bar->value() - 1);
        } else if (at.y() >= viewport()->height()) {
            bar->setValue(bar->value() + 1);
        }
        // Outside the viewport, positionAt clamps the point to the first or last row, so the
        // selection reaches the rows just scrolled in.
        selectTo(positionAt(at));
    });
}

void LongTextArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    guarded([this] {
        if (selecting_) {
            // The selection is offered to the primary selection once per gesture, on release.
            selecting_ = false;
            offerSelection();
        }
    });
}

void LongTextArea::keyPressEvent(QKeyEvent* event)
{
    // The view moves as in a read-only plain text area: Home and End to the
    // top and the end (with Ctrl too), Space a page on, Shift+Space back.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The keypad flag is dropped, so keypad Home, End and Space act like the main keys; Ctrl with
    // Home or End acts like the plain key.
    const bool plain = modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier;
    QAbstractSlider::SliderAction move = QAbstractSlider::SliderNoAction;
    if (plain && event->key() == Qt::Key_Home) {
        move = QAbstractSlider::SliderToMinimum;
    } else if (plain && event->key() == Qt::Key_End) {
        move = QAbstractSlider::SliderToMaximum;
    } else if (event->key() == Qt::Key_Space && modifiers == Qt::NoModifier) {
        move = QAbstractSlider::SliderPageStepAdd;
    } else if (event->key() == Qt::Key_Space && modifiers == Qt::ShiftModifier) {
        move = QAbstractSlider::SliderPageStepSub;
    }
    if (move != QAbstractSlider::SliderNoAction) {
        // Only the view moves; the caret and the selection stay where they were.
        verticalScrollBar()->triggerAction(move);
        event->accept();
    } else if (event == QKeySequence::Copy) {
        guarded([this] { copy(); });
        event->accept();
    } else if (event == QKeySequence::SelectAll) {
        guarded([this] {
            selectAll();
            offerSelection();
        });
        event->accept();
    } else {
        // Other keys, arrows and page keys among them, go to the scroll area, which moves the bar.
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void LongTextArea::contextMenuEvent(QContextMenuEvent* event)
{
    guarded([this, event] {
        QMenu menu(this);
        QAction* copyAction = menu.addAction(tr("&Copy"), this, &LongTextArea::copy);
        copyAction->setShortcut(QKeySequence::Copy);
        // The shortcuts are only shown in the menu; keyPressEvent handles the keys themselves.
        copyAction->setEnabled(hasSelection());
        menu.addSeparator();
        QAction* all = menu.addAction(tr("Select All"), this, &LongTextArea::selectAll);
        all->setShortcut(QKeySequence::SelectAll);
        all->setEnabled(!text_.isEmpty());
        menu.exec(event->globalPos());
    });
}

void LongTextArea::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void LongTextArea::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void LongTextArea::timerEvent(QTimerEvent* event)
{
    // The triple-click window has passed, so the next press is a plain click again.
    if (event->timerId() == tripleClick_.timerId()) {
        tripleClick_.stop();
        return;
    }
    QAbstractScrollArea::timerEvent(event);
}

}  // namespace qx
