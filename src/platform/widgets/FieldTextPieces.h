#pragma once
// The characters, words and sentences of a one-line field's text as a
// screen reader asks for them, cut as Qt's own line-edit interface cuts
// them (by Unicode's rules, QTextBoundaryFinder), answered wherever Qt's
// own answers, and answered too where Qt's never returns.
//
// A piece runs from one item boundary to the next: for characters, every
// grapheme boundary; for words, where a word starts or ends (so "52.52083",
// "-13.375"'s "13.375", "1,296.5" and "don't" each read as one word, and a
// run of spaces and signs between two words reads as one piece); for
// sentences, where a sentence starts. The start and the end of the text
// bound the first and the last piece.
// - at: the piece that holds the character at the offset (from the start of
//   the text where no boundary lies before it, as for the "-" of
//   "-13.375"). At the end of the text: no character; the last word or
//   sentence (the one that ends there).
// - before: the piece before the one that starts at or before the offset
//   (at the end, the piece before the end's own, which is the last word
//   where a word ends the text).
// - after: the piece after the one at the offset.
// - Offsets: -1 is the end of the text; any other offset outside 0..n, an
//   empty text, and no piece before the first or after the last answer an
//   empty text at -1, -1.
// Qt's own answers the same except that it never returns for a word or a
// sentence at the end of a text that ends in one, nor for a word at offset
// 0 of a text that starts with no word character, and it answers a piece
// before the first as the offsets -1, 0.

#include <QAccessible>
#include <QString>

namespace qx {

enum class PieceRequest { At, Before, After };

// Whether fieldPiece cuts this kind of piece (characters, words,
// sentences); lines and paragraphs are a field's rows.
bool isFieldPieceKind(QAccessible::TextBoundaryType type);

// The piece of text of that kind asked for by a request at an offset:
// its text, and its offsets in startOffset and endOffset.
QString fieldPiece(const QString& text, int offset, QAccessible::TextBoundaryType type, PieceRequest request,
                   int* startOffset, int* endOffset);

}  // namespace qx
