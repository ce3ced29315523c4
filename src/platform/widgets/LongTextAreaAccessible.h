#pragma once
// What a screen reader reads of a LongTextArea: a read-only editable-text
// role, as a read-only plain text area has, and the text interface (the
// text, the selection, the insertion point; the characters, words, rows and
// paragraphs at an offset as AccessibleTextPieces finds them). Nothing here
// copies the whole text except a request for all of it.

#include <QAccessibleWidget>

#include <utility>

#include "AccessibleTextPieces.h"

namespace qx {

class LongTextArea;

class LongTextAreaAccessible : public QAccessibleWidget, public AccessibleTextPieces {
public:
    explicit LongTextAreaAccessible(LongTextArea* area);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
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

protected:
    QString piecesText() const override;
    std::pair<qsizetype, qsizetype> rowAround(qsizetype position) const override;
    std::pair<qsizetype, qsizetype> paragraphAround(qsizetype position) const override;

private:
    LongTextArea* area() const;
};

// The most characters one text event carries (512 KB): a longer text
// inserted or removed is told in pieces, so that no message to a screen
// reader grows to megabytes (or past what its bus takes) however long the
// text.
constexpr qsizetype kLongestToldText = 256 * 1024;

// Tells assistive technology that text was inserted into an object at a
// position, or removed from it there: in pieces of at most kLongestToldText
// characters that never split a pair of surrogates, each at the position
// that is right for the text as the pieces before it left it (insertions
// from the first piece on, removals from the last piece back). Nothing when
// no screen reader listens.
void tellTextInserted(QObject* object, qsizetype position, const QString& inserted);
void tellTextRemoved(QObject* object, qsizetype position, const QString& removed);

}  // namespace qx
