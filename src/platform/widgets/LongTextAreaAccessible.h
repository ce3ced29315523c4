#pragma once
// What a screen reader reads of a LongTextArea: a read-only editable-text
// role, as a read-only plain text area has, and the text interface (the
// text, the characters, words, rows and paragraphs at an offset, the
// selection, the insertion point). Nothing here copies the whole text
// except a request for all of it.

#include <QAccessibleWidget>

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
    // The piece of a kind that holds an offset: [start, end).
    std::pair<qsizetype, qsizetype> boundaries(qsizetype offset, QAccessible::TextBoundaryType type) const;
    QString piece(std::pair<qsizetype, qsizetype> range, int* startOffset, int* endOffset) const;
};

// Makes QAccessible build a LongTextAreaAccessible for every LongTextArea
// (once however often it is called).
void installLongTextAreaAccessible();

}  // namespace qx
