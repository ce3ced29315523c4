#include "LongTextArea.h"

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
#include "TextRows.h"

namespace qx {

namespace {

// The farthest a double-click looks either way for the ends of its word.
constexpr qsizetype kLongestWord = 1024;

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c.isSurrogate() || c == QLatin1Char('_');
}

TextRows::Advance advanceIn(const QFont& font)
{
    return [metrics = QFontMetricsF(font)](char32_t c) {
        return metrics.horizontalAdvance(QString::fromUcs4(&c, 1));
    };
}

}  // namespace

LongTextArea::LongTextArea(const QString& text, QWidget* parent)
    : QAbstractScrollArea(parent), rows_(std::make_unique<TextRows>(advanceIn(font())))
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    verticalScrollBar()->setSingleStep(1);
    setPlainText(text);
}

LongTextArea::~LongTextArea() = default;

void LongTextArea::setPlainText(const QString& text)
{
    text_ = text;
    anchor_ = 0;
    position_ = 0;
    selecting_ = false;
    rewrap();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void LongTextArea::appendText(const QString& more)
{
    text_ += more;
    rows_->extend(text_);
    anchor_ = text_.size();
    position_ = anchor_;
    selecting_ = false;
    updateScrollBar();
    showPosition(position_);
    viewport()->update();
}

QString LongTextArea::selectedText() const
{
    return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

void LongTextArea::setSelection(qsizetype anchor, qsizetype position)
{
    anchor_ = std::clamp<qsizetype>(anchor, 0, text_.size());
    position_ = std::clamp<qsizetype>(position, 0, text_.size());
    viewport()->update();
}

void LongTextArea::selectAll()
{
    setSelection(0, text_.size());
}

void LongTextArea::copy() const
{
    if (hasSelection()) {
        QGuiApplication::clipboard()->setText(selectedText());
    }
}

qsizetype LongTextArea::rowOf(qsizetype position) const
{
    return rows_->rowOf(position);
}

qsizetype LongTextArea::rowCount() const
{
    return rows_->count();
}

int LongTextArea::rowHeight() const
{
    return std::max(1, int(std::ceil(QFontMetricsF(font()).lineSpacing())));
}

qreal LongTextArea::rowWidth() const
{
    return qreal(viewport()->width() - 2 * kMargin);
}

qsizetype LongTextArea::rowEnd(qsizetype row) const
{
    return row + 1 < rows_->count() ? rows_->start(row + 1) : text_.size();
}

std::unique_ptr<QTextLayout> LongTextArea::layoutRow(qsizetype row) const
{
    const qsizetype start = rows_->start(row);
    auto layout = std::make_unique<QTextLayout>(text_.mid(start, rowEnd(row) - start), font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    return layout;
}

qsizetype LongTextArea::rowAt(int y) const
{
    const int height = rowHeight();
    const int shown = int(std::floor(qreal(y - kMargin) / height));
    return std::clamp<qsizetype>(verticalScrollBar()->value() + shown, 0, rows_->count() - 1);
}

qsizetype LongTextArea::positionAt(QPoint viewportPoint) const
{
    const qsizetype row = rowAt(viewportPoint.y());
    const std::unique_ptr<QTextLayout> layout = layoutRow(row);
    const QTextLine line = layout->lineAt(0);
    const int offset = line.isValid() ? line.xToCursor(viewportPoint.x() - kMargin) : 0;
    return std::min(rows_->start(row) + offset, rowEnd(row));
}

QRect LongTextArea::cursorRect(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, text_.size());
    const qsizetype row = rowOf(position);
    const std::unique_ptr<QTextLayout> layout = layoutRow(row);
    const QTextLine line = layout->lineAt(0);
    const qreal x = line.isValid() ? line.cursorToX(int(position - rows_->start(row))) : 0;
    const int height = rowHeight();
    const int y = kMargin + int(row - verticalScrollBar()->value()) * height;
    return QRect(kMargin + int(std::floor(x)), y, 1, height);
}

std::pair<qsizetype, qsizetype> LongTextArea::wordAt(qsizetype position) const
{
    // The character under the pointer is the one after the position, or the
    // one before it at a word's end.
    if (position >= text_.size() || !isWordCharacter(text_.at(position))) {
        if (position == 0 || !isWordCharacter(text_.at(position - 1))) {
            return {position, std::min(position + 1, text_.size())};
        }
        --position;
    }
    qsizetype start = position;
    while (start > 0 && position - start < kLongestWord && isWordCharacter(text_.at(start - 1))) {
        --start;
    }
    qsizetype end = position;
    while (end < text_.size() && end - position < kLongestWord && isWordCharacter(text_.at(end))) {
        ++end;
    }
    return {start, end};
}

void LongTextArea::selectTo(qsizetype position)
{
    switch (unit_) {
    case Unit::Character:
        setSelection(anchor_, position);
        break;
    case Unit::Word: {
        const auto word = wordAt(position);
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
    if (hasSelection() && clipboard->supportsSelection()) {
        clipboard->setText(selectedText(), QClipboard::Selection);
    }
}

void LongTextArea::rewrap()
{
    rows_->setWidth(rowWidth());
    rows_->rewrap(text_);
    updateScrollBar();
}

void LongTextArea::updateScrollBar()
{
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
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        QTextCharFormat selected;
        selected.setBackground(palette().brush(group, QPalette::Highlight));
        selected.setForeground(palette().brush(group, QPalette::HighlightedText));
        const int height = rowHeight();
        const qsizetype first = verticalScrollBar()->value();
        const qsizetype last = std::min(rows_->count(), first + viewport()->height() / height + 2);
        for (qsizetype row = first; row < last; ++row) {
            const qsizetype start = rows_->start(row);
            const qsizetype end = rowEnd(row);
            QList<QTextLayout::FormatRange> selections;
            const qsizetype from = std::max(start, selectionStart());
            const qsizetype to = std::min(end, selectionEnd());
            if (from < to) {
                selections.append({int(from - start), int(to - from), selected});
            }
            const std::unique_ptr<QTextLayout> layout = layoutRow(row);
            layout->draw(&painter, QPointF(kMargin, kMargin + (row - first) * height), selections);
        }
    });
}

void LongTextArea::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    guarded([this] {
        if (rowWidth() == rows_->width()) {
            updateScrollBar();
            return;
        }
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
            rows_ = std::make_unique<TextRows>(advanceIn(font()));
            rewrap();
            viewport()->update();
        });
    }
}

void LongTextArea::scrollContentsBy(int, int)
{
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
        const bool triple = tripleClick_.isActive()
                            && (at - doubleClickPoint_).manhattanLength() < QApplication::startDragDistance();
        tripleClick_.stop();
        selecting_ = true;
        if (triple) {
            unit_ = Unit::Paragraph;
            selectAll();
            return;
        }
        unit_ = Unit::Character;
        const qsizetype position = positionAt(at);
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
        firstUnit_ = wordAt(positionAt(at));
        unit_ = Unit::Word;
        selecting_ = true;
        setSelection(firstUnit_.first, firstUnit_.second);
        doubleClickPoint_ = at;
        tripleClick_.start(QApplication::doubleClickInterval(), this);
    });
}

void LongTextArea::mouseMoveEvent(QMouseEvent* event)
{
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
            selecting_ = false;
            offerSelection();
        }
    });
}

void LongTextArea::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        guarded([this] { copy(); });
        event->accept();
    } else if (event == QKeySequence::SelectAll) {
        guarded([this] {
            selectAll();
            offerSelection();
        });
        event->accept();
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void LongTextArea::contextMenuEvent(QContextMenuEvent* event)
{
    guarded([this, event] {
        QMenu menu(this);
        QAction* copyAction = menu.addAction(tr("&Copy"), this, &LongTextArea::copy);
        copyAction->setShortcut(QKeySequence::Copy);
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
    if (event->timerId() == tripleClick_.timerId()) {
        tripleClick_.stop();
        return;
    }
    QAbstractScrollArea::timerEvent(event);
}

}  // namespace qx
