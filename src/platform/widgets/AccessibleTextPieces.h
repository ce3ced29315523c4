#pragma once
// The pieces of a text that a screen reader asks a text box of ours for
// (the character, word, sentence, line or paragraph at, before or after an
// offset), by one set of rules for every box, long text area and one-line
// field alike. A box gives its text, its rows and its paragraphs; the
// pieces are found here.
//
// - Offsets follow QAccessibleTextInterface: -1 is the end of the text; any
//   other offset outside 0..n answers an empty text at -1, -1.
// - A character is one code point (a pair of surrogates reads whole); at the
//   end, the empty text there.
// - A word is a run of letters, digits, marks and '_': the word that holds
//   the character at the offset, or else the last word before it (the
//   spaces and signs after a word read with it); at the end, the word that
//   ends there, or the empty text at the end after spaces.
// - A line is a row of the box, less the space or separator that ends it;
//   the last row reads whole.
// - A sentence reads as its paragraph; a paragraph reads without its
//   separator.
// - Before the first piece and after the last there is none (empty, -1, -1).
// Every request ends, wherever its offset and whatever the text.

#include <QAccessibleTextInterface>
#include <QString>

#include <optional>
#include <utility>

namespace qx {

class AccessibleTextPieces : public QAccessibleTextInterface {
public:
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;

protected:
    // The text the pieces are cut from (shared, not copied).
    virtual QString piecesText() const = 0;
    // The row that holds a position: [start, end), end being where the next
    // row starts (or the end of the text).
    virtual std::pair<qsizetype, qsizetype> rowAround(qsizetype position) const = 0;
    // The paragraph that holds a position: [start, end), its separator left
    // out.
    virtual std::pair<qsizetype, qsizetype> paragraphAround(qsizetype position) const = 0;
    // Whether the text may be read out at all; no piece where not.
    virtual bool piecesReadable() const { return true; }

private:
    // The offset a request names, within 0..n: -1 is the end of the text;
    // none for any other offset outside the text.
    std::optional<qsizetype> offsetIn(const QString& text, int offset) const;
    // The piece of a kind that holds an offset (0..n): [start, end).
    std::pair<qsizetype, qsizetype> boundaries(const QString& text, qsizetype offset,
                                               QAccessible::TextBoundaryType type) const;
    // Where the piece after one starts (the end of the text at the last).
    qsizetype nextStart(const QString& text, std::pair<qsizetype, qsizetype> piece,
                        QAccessible::TextBoundaryType type) const;
};

// The farthest a word is looked for either way from a position.
constexpr qsizetype kLongestWord = 1024;

// A letter, digit, mark, surrogate or '_': a character of a word.
bool isWordCharacter(QChar c);
// The word around a position as a double-click finds it: the word that
// holds the character after the position, or the one that ends there;
// else the one character after the position. [start, end).
std::pair<qsizetype, qsizetype> wordAround(const QString& text, qsizetype position);
// The word a screen reader reads at a position: the word that holds the
// character there, or else the last word before it; at the end, the word
// that ends there. [start, end), empty where there is no such word.
std::pair<qsizetype, qsizetype> readerWordAt(const QString& text, qsizetype position);
// The first character of a word at or after a position, or the end.
qsizetype nextWordStart(const QString& text, qsizetype position);
// The paragraph that holds a position, found by looking either way for the
// separators of TextRows: [start, end), its separator left out. For short
// texts; a long one keeps where its paragraphs start (TextRows).
std::pair<qsizetype, qsizetype> paragraphOf(const QString& text, qsizetype position);

// The text attributes of a text of n characters with none (one plain
// text): an empty list over one run of the whole text, 0 to n, at every
// offset (a reader builds the line it speaks from the runs).
QString plainTextAttributes(int offset, int n, int* startOffset, int* endOffset);

// An offset as it crosses the accessibility interface (an int, 0 and up).
int asAccessibleOffset(qsizetype position);

}  // namespace qx
