#include "FieldTextPieces.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace qx {

namespace {

using Piece = std::pair<qsizetype, qsizetype>;

QTextBoundaryFinder::BoundaryType finderType(QAccessible::TextBoundaryType type)
{
    switch (type) {
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    default:
        return QTextBoundaryFinder::Grapheme;
    }
}

// The item boundaries of a text, in order: 0, every boundary where an item
// starts or ends, and the end of the text (n).
std::vector<qsizetype> itemBoundaries(const QString& text, QAccessible::TextBoundaryType type)
{
    std::vector<qsizetype> found{0};
    QTextBoundaryFinder finder(finderType(type), text);
    finder.toStart();
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size(); at = finder.toNextBoundary()) {
        if (finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)) {
            found.push_back(at);
        }
    }
    found.push_back(text.size());
    return found;
}

// Whether an item ends at the end of the text (a word or sentence does; a
// run of spaces or signs does not).
bool itemEndsAtEnd(const QString& text, QAccessible::TextBoundaryType type)
{
    QTextBoundaryFinder finder(finderType(type), text);
    finder.toEnd();
    return finder.boundaryReasons() & QTextBoundaryFinder::EndOfItem;
}

// The piece [boundary, next boundary) that holds a position before the end.
Piece pieceHolding(const std::vector<qsizetype>& bounds, qsizetype position)
{
    const auto next = std::upper_bound(bounds.begin(), bounds.end(), position);
    return {*(next - 1), *next};
}

QString told(const QString& text, std::optional<Piece> piece, int* startOffset, int* endOffset)
{
    if (!piece) {
        *startOffset = -1;
        *endOffset = -1;
        return QString();
    }
    *startOffset = int(piece->first);
    *endOffset = int(piece->second);
    return text.mid(piece->first, piece->second - piece->first);
}

}  // namespace

bool isFieldPieceKind(QAccessible::TextBoundaryType type)
{
    return type == QAccessible::CharBoundary || type == QAccessible::WordBoundary
           || type == QAccessible::SentenceBoundary;
}

QString fieldPiece(const QString& text, int offset, QAccessible::TextBoundaryType type, PieceRequest request,
                   int* startOffset, int* endOffset)
{
    const qsizetype n = text.size();
    const qsizetype at = offset == -1 ? n : offset;
    if (n == 0 || at < 0 || at > n) {
        return told(text, std::nullopt, startOffset, endOffset);
    }
    const std::vector<qsizetype> bounds = itemBoundaries(text, type);
    // The piece the offset stands in; at the end, the last piece where
    // nothing ends there (spaces or signs run to the end), else none.
    std::optional<Piece> here;
    if (at < n) {
        here = pieceHolding(bounds, at);
    } else if (!itemEndsAtEnd(text, type)) {
        here = pieceHolding(bounds, n - 1);
    }
    std::optional<Piece> answer;
    switch (request) {
    case PieceRequest::At:
        if (here) {
            answer = here;
        } else if (type != QAccessible::CharBoundary) {
            answer = pieceHolding(bounds, n - 1);  // the word or sentence that ends there
        }
        break;
    case PieceRequest::Before: {
        const qsizetype start = here ? here->first : n;
        if (start > 0) {
            answer = pieceHolding(bounds, start - 1);
        }
        break;
    }
    case PieceRequest::After:
        if (here && here->second < n) {
            answer = pieceHolding(bounds, here->second);
        }
        break;
    }
    return told(text, answer, startOffset, endOffset);
}

}  // namespace qx
