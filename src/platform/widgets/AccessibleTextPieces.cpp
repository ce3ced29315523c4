/*
 * Cuts out the pieces of a text that a screen reader asks for: a character, a word, a row, a
 * paragraph, or the whole text, at, before or after an offset. Free helpers find word and
 * paragraph limits. The AccessibleTextPieces methods turn the reader's int offset into a position
 * (offsetIn), find the piece there (boundaries) and where the next piece starts (nextStart), then
 * cut the piece out with its offsets (piece). Text, readability, rows and paragraphs come from
 * piecesText, piecesReadable, rowAround and paragraphAround. A bad offset or unreadable text gives
 * an empty piece with offsets -1.
 */
#include "AccessibleTextPieces.h"

#include <algorithm>
#include <climits>

#include "TextRows.h"

namespace qx {

namespace {

// The range is a start and an end, so the length handed to mid is their difference; the offsets
// are clamped to int, the text is not.
QString piece(const QString& text, std::pair<qsizetype, qsizetype> range, int* startOffset, int* endOffset)
{
    *startOffset = asAccessibleOffset(range.first);
    *endOffset = asAccessibleOffset(range.second);
    return text.mid(range.first, range.second - range.first);
}

// No piece: empty, both offsets -1.
QString nothing(int* startOffset, int* endOffset)
{
    *startOffset = -1;
    *endOffset = -1;
    return QString();
}

}  // namespace

// Plain text has a single run without attributes: it covers every position from 0 to n, whatever
// the offset.
QString plainTextAttributes(int offset, int n, int* startOffset, int* endOffset)
{
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = n;
    return QString();
}

// A position beyond INT_MAX becomes INT_MAX instead of wrapping into a negative offset, which a
// reader would take for "none".
int asAccessibleOffset(qsizetype position)
{
    return int(std::clamp<qsizetype>(position, 0, INT_MAX));
}

bool isWordCharacter(QChar c)
{
    // Marks and both halves of a surrogate pair count, so accents and letters outside the basic
    // plane stay inside their word.
    return c.isLetterOrNumber() || c.isMark() || c.isSurrogate() || c == QLatin1Char('_');
}

std::pair<qsizetype, qsizetype> wordAround(const QString& text, qsizetype position)
{
    // The character under the pointer is the one after the position, or the
    // one before it at a word's end.
    if (position >= text.size() || !isWordCharacter(text.at(position))) {
        if (position == 0 || !isWordCharacter(text.at(position - 1))) {
            // Neither side is a word character: the one character there is the piece, or an empty
            // one at the end. In "a b" at 1 this gives {1, 2}, the space.
            return {position, std::min(position + 1, text.size())};
        }
        --position;
    }
    qsizetype start = position;
    // Each side stops after kLongestWord characters, so a very long run of word characters costs a
    // bounded walk.
    while (start > 0 && position - start < kLongestWord && isWordCharacter(text.at(start - 1))) {
        --start;
    }
    qsizetype end = position;
    while (end < text.size() && end - position < kLongestWord && isWordCharacter(text.at(end))) {
        ++end;
    }
    // For "ab cd" at 2: the space is no word character but 'b' before it is, so position becomes
    // 1, start walks back to 0, end forward to 2, giving {0, 2}.
    return {start, end};
}

std::pair<qsizetype, qsizetype> readerWordAt(const QString& text, qsizetype position)
{
    const qsizetype n = text.size();
    position = std::clamp<qsizetype>(position, 0, n);
    if (position == n && (n == 0 || !isWordCharacter(text.at(n - 1)))) {
        return {n, n};  // the end, after spaces: no word
    }
    // The word there, or the one before: back over the characters that are
    // no word's.
    qsizetype last = position < n && isWordCharacter(text.at(position)) ? position : position - 1;
    // Spaces and punctuation read with the word before them. For "ab  cd" at 3, last walks from 2
    // back to 1 ('b'), and wordAround gives {0, 2}.
    while (last >= 0 && position - last < kLongestWord && !isWordCharacter(text.at(last))) {
        --last;
    }
    if (last < 0 || !isWordCharacter(text.at(last))) {
        // No word within kLongestWord before the position, or none at all: an empty piece where
        // the reader is.
        return {position, position};
    }
    return wordAround(text, last);
}

qsizetype nextWordStart(const QString& text, qsizetype position)
{
    const qsizetype n = text.size();
    qsizetype next = std::clamp<qsizetype>(position, 0, n);
    // Skips non-word characters only; from inside a word the position itself is returned.
    while (next < n && !isWordCharacter(text.at(next))) {
        ++next;
    }
    return next;
}

std::pair<qsizetype, qsizetype> paragraphOf(const QString& text, qsizetype position)
{
    const qsizetype n = text.size();
    position = std::clamp<qsizetype>(position, 0, n);
    qsizetype start = position;
    // The breaks themselves belong to neither paragraph, so a position on a break gives an empty
    // or shortened piece ending there.
    while (start > 0 && !TextRows::isParagraphBreak(text.at(start - 1))) {
        --start;
    }
    qsizetype end = position;
    while (end < n && !TextRows::isParagraphBreak(text.at(end))) {
        ++end;
    }
    return {start, end};
}

std::optional<qsizetype> AccessibleTextPieces::offsetIn(const QString& text, int offset) const
{
    const qsizetype n = text.size();
    // -1 is the reader's way of asking for the end of the text.
    if (offset == -1) {
        return n;
    }
    if (offset < 0 || offset > n) {
        return std::nullopt;
    }
    return offset;
}

std::pair<qsizetype, qsizetype> AccessibleTextPieces::boundaries(const QString& text, qsizetype offset,
                                                                 QAccessible::TextBoundaryType type) const
{
    const qsizetype n = text.size();
    switch (type) {
    case QAccessible::CharBoundary: {
        if (offset >= n) {
            return {n, n};
        }
        // A high surrogate followed by its low one reads as one character; a lone half reads
        // alone.
        const bool pair = text.at(offset).isHighSurrogate() && offset + 1 < n && text.at(offset + 1).isLowSurrogate();
        return {offset, offset + (pair ? 2 : 1)};
    }
    case QAccessible::WordBoundary:
        return readerWordAt(text, offset);
    case QAccessible::LineBoundary: {
        // A row that a space or a separator ends reads without it, as a
        // plain text area reads its lines; the last row reads whole.
        auto [start, end] = rowAround(offset);
        if (end < n && end > start && text.at(end - 1).isSpace()) {
            --end;
        }
        return {start, end};
    }
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
        return paragraphAround(offset);
    case QAccessible::NoBoundary:
        break;
    }
    // No boundary: the whole text is the piece.
    return {0, n};
}

qsizetype AccessibleTextPieces::nextStart(const QString& text, std::pair<qsizetype, qsizetype> piece,
                                          QAccessible::TextBoundaryType type) const
{
    const qsizetype n = text.size();
    switch (type) {
    case QAccessible::CharBoundary:
        return piece.second;
    case QAccessible::WordBoundary:
        // The spaces after a word read with it: the next word starts at the
        // next word character, or there is only the end.
        return nextWordStart(text, piece.second);
    case QAccessible::LineBoundary:
        return rowAround(piece.first).second;
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
        // The break after a paragraph belongs to none, so the next one starts one past it.
        return piece.second < n ? piece.second + 1 : n;  // past the separator
    case QAccessible::NoBoundary:
        break;
    }
    return n;
}

QString AccessibleTextPieces::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                           int* endOffset) const
{
    const QString text = piecesText();
    const std::optional<qsizetype> at = offsetIn(text, offset);
    if (!at || !piecesReadable()) {
        return nothing(startOffset, endOffset);
    }
    return piece(text, boundaries(text, *at, boundaryType), startOffset, endOffset);
}

QString AccessibleTextPieces::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                               int* startOffset, int* endOffset) const
{
    const QString text = piecesText();
    const std::optional<qsizetype> at = offsetIn(text, offset);
    if (!at || !piecesReadable()) {
        return nothing(startOffset, endOffset);
    }
    const qsizetype start = boundaries(text, *at, boundaryType).first;
    if (start <= 0) {
        return nothing(startOffset, endOffset);  // the first piece: none before it
    }
    // Steps one position back from the piece's start and takes the piece found there.
    return piece(text, boundaries(text, start - 1, boundaryType), startOffset, endOffset);
}

QString AccessibleTextPieces::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const
{
    const QString text = piecesText();
    const std::optional<qsizetype> at = offsetIn(text, offset);
    if (!at || !piecesReadable()) {
        return nothing(startOffset, endOffset);
    }
    const std::pair<qsizetype, qsizetype> here = boundaries(text, *at, boundaryType);
    const qsizetype next = nextStart(text, here, boundaryType);
    const std::pair<qsizetype, qsizetype> after = boundaries(text, std::min(next, text.size()), boundaryType);
    // At the end, or where a piece would not move forward, nothing follows: a word piece {n, n}
    // gives next n and the same piece again.
    if (after.first <= here.first) {
        return nothing(startOffset, endOffset);  // the last piece: none after it
    }
    return piece(text, after, startOffset, endOffset);
}

}  // namespace qx
