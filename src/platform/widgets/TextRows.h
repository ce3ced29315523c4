#pragma once
// Where one long paragraph breaks into rows of a given width, as a text area
// wraps it: at the spaces and tabs between words, a word that does not fit
// the rest of a row starts the next one, the spaces after a word hang past
// the row's end, and a word wider than a whole row is broken between two
// characters (never inside a surrogate pair or before a combining mark). A
// row holds one character at least. A tab reaches the next tab stop of its
// row. A line separator (U+2028) ends its row; a paragraph separator (U+2029
// or a line feed) ends its row and its paragraph.
//
// Widths come from an advance per character, cached, so rows for megabytes
// of text are found in one pass without laying any of it out. The rows grow
// with the text (extend) and are found afresh for a new width (rewrap).

#include <QHash>
#include <QString>

#include <array>
#include <deque>
#include <functional>

namespace qx {

class TextRows {
public:
    // The advance of one character (a Unicode code point) in pixels.
    using Advance = std::function<qreal(char32_t)>;

    explicit TextRows(Advance advance, qreal width = 0);

    // The distance between tab stops, as a plain text area keeps it.
    static constexpr qreal kTabStop = 80;
    // A character after which a new row starts whatever the width.
    static bool isRowBreak(QChar c);
    // A character after which a new paragraph starts.
    static bool isParagraphBreak(QChar c);

    // The room of a row; the rows are stale until rewrap.
    void setWidth(qreal width) { width_ = width; }
    qreal width() const { return width_; }

    // The rows of text from its first character.
    void rewrap(const QString& text);
    // The rows after text grew at its end (what was wrapped before is kept up
    // to the start of its last row, which is wrapped again).
    void extend(const QString& text);

    // Number of rows: 1 for an empty text.
    qsizetype count() const { return qsizetype(starts_.size()); }
    // Position of the first character of a row; a row ends where the next
    // one starts, the last row at the end of the text.
    qsizetype start(qsizetype row) const { return starts_[std::size_t(row)]; }
    // The row that holds a position (a position where a row starts belongs
    // to that row).
    qsizetype rowOf(qsizetype position) const;
    // The start of the paragraph that holds a position.
    qsizetype paragraphStart(qsizetype position) const;
    // The start of the paragraph after the one that holds a position, or -1
    // for the last paragraph.
    qsizetype nextParagraphStart(qsizetype position) const;

private:
    qreal advanceOf(char32_t c) { return c < ascii_.size() ? ascii_[c] : otherAdvance(c); }
    qreal otherAdvance(char32_t c);
    void wrapFrom(const QString& text, qsizetype from);

    Advance advance_;
    qreal width_ = 0;
    std::array<qreal, 128> ascii_{};
    QHash<char32_t, qreal> others_;
    // A deque grows without moving what it holds: millions of rows never
    // hold the program while they are copied.
    std::deque<qsizetype> starts_{0};
    // Where each paragraph starts: one entry for a text without separators.
    std::deque<qsizetype> paragraphs_{0};
};

}  // namespace qx
