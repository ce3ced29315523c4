#pragma once
// A list of one selectable row per model row that may hold millions of rows
// (every call of a two-million-line station list): a list view over a model
// the window gives (setModel), one row height for all, laid out at once.
// One row at most is chosen, and only by the user's act (a click, a key, a
// reader's choice) or the program's (setCurrentRow): once a row is chosen,
// nothing the user does leaves the list with none (Ctrl+click or Ctrl+Space
// on the chosen row, a click below the rows), as Qt's own table interface
// refuses a reader's unselect in such a list. Ctrl+PageUp and Ctrl+PageDown
// are left to the window (a dialog's pages), as Ctrl+Tab is.
//
// Screen readers meet it through LongListAccessible: every row a child of
// the list, found by its number without a walk. The list names its current
// row when it takes the focus: with no current row then, the chosen one
// (or else the first) becomes current, nothing chosen by that.

#include <QListView>

namespace qx {

class LongList : public QListView {
    Q_OBJECT
public:
    explicit LongList(QWidget* parent = nullptr);

    // The rows, and a row's text (empty for a row that is not there).
    int count() const;
    QString rowText(int row) const;
    // The current row (-1 for none); the chosen row (-1 for none).
    int currentRow() const;
    int selectedRow() const;
    // Makes the row current and the one chosen (as a click does); -1 makes
    // no row current and chooses none.
    void setCurrentRow(int row);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    // Sends readers an event of that type for the row at the index.
    void tellItem(const QModelIndex& index, int type);
    // Names the current row as focused once Qt has named the list itself.
    void nameCurrentAfterFocus();

    bool takingFocus_ = false;
};

}  // namespace qx
