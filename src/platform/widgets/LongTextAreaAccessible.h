#pragma once
// What a screen reader reads of a LongTextArea: a read-only editable-text
// role, as a read-only plain text area has, and the text interface (the
// text, the characters, words, rows and paragraphs at an offset, the
// selection, the insertion point). Nothing here copies the whole text
// except a request for all of it. Offsets follow QAccessibleTextInterface:
// -1 is the end of the text, and any other offset outside it, like the piece
// before the first or after the last, answers an empty text at -1, -1.

#include <QAccessibleWidget>

#include <optional>
#include <utility>

namespace qx {

class LongTextArea;

class LongTextAreaAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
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
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    LongTextArea* area() const;
    // The offset a request names, within 0..n: -1 is the end of the text;
    // none for any other offset outside the text.
    std::optional<qsizetype> offsetIn(int offset) const;
    // The piece of a kind that holds an offset (0..n): [start, end), as the
    // plain text area reads it there.
    std::pair<qsizetype, qsizetype> boundaries(qsizetype offset, QAccessible::TextBoundaryType type) const;
    // Where the piece after one starts (the end of the text at the last).
    qsizetype nextStart(std::pair<qsizetype, qsizetype> piece, QAccessible::TextBoundaryType type) const;
    QString piece(std::pair<qsizetype, qsizetype> range, int* startOffset, int* endOffset) const;
    // No piece: empty, both offsets -1.
    static QString nothing(int* startOffset, int* endOffset);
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

// Makes QAccessible build a LongTextAreaAccessible for every LongTextArea
// (once however often it is called).
void installLongTextAreaAccessible();

}  // namespace qx
