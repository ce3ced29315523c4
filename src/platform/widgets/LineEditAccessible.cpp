/*
 * Adapts a QLineEdit to Qt's accessible text and editable-text interfaces. Every call reads or
 * changes the field through field(), so nothing is cached and each answer follows the field's
 * current text, echo mode and selection. Piece requests split in pieceOfField: characters, words
 * and sentences go to fieldPiece over the text, and lines and paragraphs go to the
 * AccessibleTextPieces base, which calls back piecesText, rowAround, paragraphAround and
 * piecesReadable. Edits from a reader go in as whole new texts through the field's setText.
 */
#include "LineEditAccessible.h"

#include <QFontMetrics>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QValidator>

// Where the field lays out its text: Qt's own interface measures a
// character's place there, and so does this one.
#include <QtWidgets/private/qlineedit_p.h>

namespace qx {

LineEditAccessible::LineEditAccessible(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText)
{
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit* LineEditAccessible::field() const
{
    // The cast holds because the constructor takes only a QLineEdit and hands it to
    // QAccessibleWidget as the widget.
    return static_cast<QLineEdit*>(widget());
}

QString LineEditAccessible::text(QAccessible::Text t) const
{
    QString told;
    if (t == QAccessible::Value) {
        if (field()->echoMode() == QLineEdit::Normal) {
            told = field()->text();
        } else if (field()->echoMode() != QLineEdit::NoEcho) {
            // One star per UTF-16 unit of the text: "abc" gives "***".
            told = QString(field()->text().size(), QLatin1Char('*'));
        }
    }
    // An empty value, as for an empty or NoEcho field, falls back to what QAccessibleWidget gives.
    if (told.isEmpty()) {
        told = QAccessibleWidget::text(t);
    }
    if (told.isEmpty() && t == QAccessible::Description) {
        told = field()->placeholderText();
    }
    return told;
}

void LineEditAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    QString newText = text;
    if (const QValidator* validator = field()->validator()) {
        // validate may rewrite newText in place, and the field takes the text as validate left it;
        // Intermediate or Invalid leave the field as it was.
        int position = 0;
        if (validator->validate(newText, position) != QValidator::Acceptable) {
            return;
        }
    }
    field()->setText(newText);
}

QAccessible::State LineEditAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    // Editable is set even for a read-only field; readOnly is added beside it.
    s.editable = true;
    if (field()->isReadOnly()) {
        s.readOnly = true;
    }
    if (field()->echoMode() != QLineEdit::Normal) {
        s.passwordEdit = true;
    }
    s.selectableText = true;
    return s;
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface) {
        // The class has several interface bases, each at its own address within the object, so
        // this must be cast to the one asked for before it becomes a void pointer.
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    // Only index 0 exists; any other index answers 0, 0. The end comes from the selected text's
    // length: "abc" selected from 3 gives 3, 6.
    if (selectionIndex != 0) {
        return;
    }
    *startOffset = field()->selectionStart();
    *endOffset = *startOffset + int(field()->selectedText().size());
}

int LineEditAccessible::selectionCount() const
{
    return field()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0) {
        field()->deselect();
    }
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0) {
        // Converts [start, end) to QLineEdit's start and length: 2, 5 selects three characters.
        field()->setSelection(startOffset, endOffset - startOffset);
    }
}

int LineEditAccessible::cursorPosition() const
{
    return field()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const
{
    // A reversed range, or any echo mode but Normal, gives no text; mid clamps a range that runs
    // past the end.
    if (startOffset > endOffset || field()->echoMode() != QLineEdit::Normal) {
        return QString();
    }
    return field()->text().mid(startOffset, endOffset - startOffset);
}

int LineEditAccessible::characterCount() const
{
    return int(field()->text().size());
}

QRect LineEditAccessible::characterRect(int offset) const
{
    // Through text(), a password field or an offset at or past the end gives an empty rectangle.
    const QString character = text(offset, offset + 1);
    if (character.isEmpty()) {
        return QRect();
    }
    const QFontMetrics metrics(field()->font());
    // x comes from the field's private layout control, the same measure Qt's own interface uses; y
    // is the top text margin, and the width is that one unit's advance.
    const int x = int(QLineEditPrivate::get(field())->control->cursorToX(offset));
    QRect box(x, field()->textMargins().top(), metrics.horizontalAdvance(character), metrics.height());
    box.moveTo(field()->mapToGlobal(box.topLeft()));
    return box;
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const
{
    return field()->cursorPositionAt(field()->mapFromGlobal(point));
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The field scrolls to keep its insertion point in view; moving to the end first and the start
    // last leaves the start shown.
    field()->setCursorPosition(endIndex);
    field()->setCursorPosition(startIndex);
}

QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // characterCount is the field's full length, also in a password field.
    return plainTextAttributes(offset, characterCount(), startOffset, endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const
{
    return pieceOfField(offset, boundaryType, PieceRequest::At, startOffset, endOffset);
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const
{
    return pieceOfField(offset, boundaryType, PieceRequest::Before, startOffset, endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                            int* endOffset) const
{
    return pieceOfField(offset, boundaryType, PieceRequest::After, startOffset, endOffset);
}

QString LineEditAccessible::pieceOfField(int offset, QAccessible::TextBoundaryType boundaryType, PieceRequest request,
                                         int* startOffset, int* endOffset) const
{
    if (!isFieldPieceKind(boundaryType)) {
        // Lines and paragraphs: the field's one row, as every box of ours.
        switch (request) {
        case PieceRequest::At:
            return AccessibleTextPieces::textAtOffset(offset, boundaryType, startOffset, endOffset);
        case PieceRequest::Before:
            return AccessibleTextPieces::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
        // After leaves the switch for the return below, so every path of the switch ends in a
        // return.
        case PieceRequest::After:
            break;
        }
        return AccessibleTextPieces::textAfterOffset(offset, boundaryType, startOffset, endOffset);
    }
    // An unreadable field passes an empty text, which fieldPiece answers as empty at -1, -1 for
    // any offset.
    return fieldPiece(piecesReadable() ? piecesText() : QString(), offset, boundaryType, request, startOffset,
                      endOffset);
}

void LineEditAccessible::deleteText(int startOffset, int endOffset)
{
    // QLineEdit::setText clears the selection and the undo history and moves the insertion point
    // to the end. Removing 1, 3 from "abcdef" gives "adef".
    field()->setText(field()->text().remove(startOffset, endOffset - startOffset));
}

void LineEditAccessible::insertText(int offset, const QString& text)
{
    // Inserting "X" at 2 in "abc" gives "abXc".
    field()->setText(field()->text().insert(offset, text));
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    // Replacing 1, 3 of "abcdef" with "Z" gives "aZdef".
    field()->setText(field()->text().replace(startOffset, endOffset - startOffset, text));
}

void settleInsertionPoint(QLineEdit* field)
{
    // The field tells a move of the insertion point when it differs from
    // the place last told (none yet, in a new field); moving it to where it
    // stands with the field's signals held sets the place told, and nothing
    // is told.
    const QSignalBlocker quiet(field);
    // The blocker lasts until the function returns, so the field's signals come back afterwards.
    field->setCursorPosition(field->cursorPosition());
}

QString LineEditAccessible::piecesText() const
{
    // The text whatever the echo mode; piecesReadable decides whether it is read.
    return field()->text();
}

std::pair<qsizetype, qsizetype> LineEditAccessible::rowAround(qsizetype) const
{
    // The row is [0, n) for any position.
    return {0, field()->text().size()};  // the field shows its text on one row
}

std::pair<qsizetype, qsizetype> LineEditAccessible::paragraphAround(qsizetype position) const
{
    return paragraphOf(field()->text(), position);
}

bool LineEditAccessible::piecesReadable() const
{
    // Only a Normal echo mode is readable; password and NoEcho fields give no pieces.
    return field()->echoMode() == QLineEdit::Normal;
}

}  // namespace qx
