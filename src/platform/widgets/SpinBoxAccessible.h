#pragma once
// What a screen reader reads of a spin box (QSpinBox, QDoubleSpinBox,
// QDateTimeEdit and every other QAbstractSpinBox, in our windows and in Qt's
// print and page set-up dialogs): its text through the one-line field
// interface of ours (LineEditAccessible) over the box's own field, so that
// its pieces are cut and answered as every field's are. Qt's own builds
// Qt's line-edit interface for the box's field itself, past the factory,
// and that answers a word asked at the end of the box by never returning.
//
// What Qt's interface for a spin box does besides, kept here:
// - the role SpinBox, with the state, name, description, help, relations
//   and actions every widget has;
// - the value told is the box's text; a QDoubleSpinBox's is its number as
//   it writes it, without prefix or suffix;
// - the value interface: the properties "value", "minimum" and "maximum"
//   where the box has them (none for a date or time), no step size; a value
//   set by a reader goes to "value";
// - the box controls what listens to its valueChanged;
// - the box has no children: its own field is served here, and gets no
//   interface of ours on its own (Qt's gives it a plain widget's).

#include <QAccessibleWidget>
#include <QPointer>

#include <memory>

class QAbstractSpinBox;
class QLineEdit;

namespace qx {

class LineEditAccessible;

class SpinBoxAccessible : public QAccessibleWidget,
                          public QAccessibleValueInterface,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit SpinBoxAccessible(QAbstractSpinBox* box);
    ~SpinBoxAccessible() override;

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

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

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QAbstractSpinBox* box() const;
    QVariant property(const char* name) const;
    // The interface of ours over the box's field (built on first use, again
    // if the box was given another field).
    LineEditAccessible* field() const;

    mutable QPointer<QLineEdit> fieldWidget_;
    mutable std::unique_ptr<LineEditAccessible> field_;
};

// Whether a line edit is a spin box's own field, served by the box's
// interface.
bool isSpinBoxField(const QLineEdit* field);

}  // namespace qx
