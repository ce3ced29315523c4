#pragma once
// What a screen reader reads of a one-line field (QLineEdit): its
// characters, words and sentences cut as Qt's own interface cuts them
// (FieldTextPieces), its lines and paragraphs by the rules of every text box
// of ours (AccessibleTextPieces: the field is one row, and one paragraph
// unless its text holds a separator), and everything else as Qt's own
// interface for a line edit gives it. Qt's own answers a word or a sentence
// asked at the end of the text, and a word at the start of a text that
// starts with a sign, by never returning, which stops the whole program.
//
// What Qt's interface does besides, kept here:
// - the role EditableText; the state editable, read-only as the field is,
//   a password field's, selectable text;
// - the value is the text, stars for each character in a password field,
//   nothing where nothing is echoed; the description falls back to the
//   placeholder text; a value set by a reader goes in only where the
//   field's validator accepts it whole;
// - the field is controlled by what listens to its textChanged and
//   returnPressed (the relations a reader sees);
// - a password field gives no text and no pieces, only its length;
// - the selection (one at most), the insertion point, setting both;
// - inserting, removing and replacing text, each as a new text of the field;
// - a character's box on the screen and the offset at a point, as the
//   field lays out its text; scrolling to a piece moves
//   the insertion point to its end, then its start.
// The text attributes differ: none, over one run of the whole text (Qt's
// answers the empty run at the offset, and a reader that builds the line
// from the runs, as Orca does, leaves out the last character).
// (Qt's also reads the offset -2 as the insertion point; here, as in every
// box of ours, it is an offset outside the text.) The events a reader
// hears come from the field itself, not from here.

#include <QAccessibleWidget>

#include <utility>

#include "AccessibleTextPieces.h"
#include "FieldTextPieces.h"

class QLineEdit;

namespace qx {

class LineEditAccessible : public QAccessibleWidget,
                           public AccessibleTextPieces,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* field);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

protected:
    QString piecesText() const override;
    std::pair<qsizetype, qsizetype> rowAround(qsizetype position) const override;
    std::pair<qsizetype, qsizetype> paragraphAround(qsizetype position) const override;
    bool piecesReadable() const override;

private:
    QLineEdit* field() const;
    QString pieceOfField(int offset, QAccessible::TextBoundaryType boundaryType, PieceRequest request,
                         int* startOffset, int* endOffset) const;
};

// Makes a new field count its insertion point as told, without telling it.
// A field that was never given a text nor had its insertion point moved
// (an empty field as a window builds it) tells its insertion point as
// moved the first time it takes the focus, before the focus itself: a
// reader that hears the caret first takes the focus that follows as
// nothing new, and says nothing of the field.
void settleInsertionPoint(QLineEdit* field);

}  // namespace qx
