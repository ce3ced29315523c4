#pragma once
// The Sked Maker's result list: a multi-column table with a heading row,
// several rows selectable at once, thin dotted grid lines, rows that can be
// dragged out, and no sorting. Until the user resizes a column the list's
// width is shared out among the columns in proportion to their shares.
//
// The rows are the sked's compact rows (skedcalc::SkedResultModel): numbers,
// made into texts, colours, bold cells and stripes only for the rows shown,
// at one fixed row height, so a list of a million rows scrolls and selects
// at once.
//
// Keys as in every list: Up, Down, Page Up, Page Down, Home and End move
// a row, a page or to the first or the last row, Shift extending the
// selection from its anchor.
//
// Its own behaviour: Edit > Copy of the selected rows (cells separated by
// "," or a Tab by the setting "skd80", read at each copy; Esc or a quit
// stops a long one, the clipboard left as it was) and Edit > Select
// All (all rows in one go), enabled by the list's own menu update; the
// contextual menu "Export Spread" then "Export All", whose choice goes to
// the window's handler; and a row drag whose contents the window's handler
// gives, begun by the program's one drag-start rule (qx::DragSource).

#include <QTableView>
#include <QVector>

#include <functional>

#include "RunPacer.h"
#include "SkedText.h"

class QDrag;

namespace skedcalc {
class SkedResultModel;
}

class MultiColumnCopyBox : public QTableView {
    Q_OBJECT
public:
    explicit MultiColumnCopyBox(QWidget* parent);

    skedcalc::SkedResultModel* rows() const { return rows_; }

    int columnCount() const;
    void setColumnCount(int columns);
    QString heading(int column) const;
    void setHeading(int column, const QString& text);

    int rowCount() const;
    // Empties the list (its rows and the header they were made under).
    void deleteAllRows();

    // The width shares of the columns, first column first (a column without
    // a share of its own gets 1). Each column is first given the least
    // width that shows its heading and its widest cell whole
    // (minimumColumnWidth); the shares divide only what the list has left
    // over, the last column also taking what integer division leaves. A list
    // narrower than the least widths scrolls sideways.
    void setColumnShares(const QVector<int>& shares);
    // The least width of a column: its heading and the widest text its cells
    // can show (skedcalc::widestCellText), each in its own font, with the
    // style's margins.
    int minimumColumnWidth(int column) const;
    // True once the user has resized a column: from then on the widths stay
    // as the user left them.
    bool columnsResizedByUser() const { return resizedByUser_; }

    // The first selected row, -1 when none is.
    int listIndex() const;
    // The selected rows in list order.
    skedcalc::RowSelection selectedRows() const;

    // Menu update and the two Edit commands (false: the command goes on).
    void Event_EnableMenuItems();
    bool _EditCopy_Action();
    bool _EditSelectAll_Action();

    // The contextual menu's items, in order.
    static QStringList contextualMenuItems();
    // The window's handlers: the chosen contextual item's text; a row drag
    // (fill the drag's data and cursor, true to let it go ahead).
    void setContextualMenuActionHandler(std::function<bool(const QString&)> handler);
    void setDragRowHandler(std::function<bool(QDrag&)> handler);
    // How the window runs long work (the copy of a long selection): a close
    // asked for meanwhile waits for its end. Without one the copy just runs,
    // paced (skedcalc::runPaced).
    using LongWork = std::function<void(const skedcalc::StopCheck&)>;
    using LongWorkRunner = std::function<void(const LongWork&)>;
    void setLongWorkRunner(LongWorkRunner runner);
    // What a right-click runs once an item is chosen (tests choose directly).
    bool chooseContextualItem(const QString& itemText);

protected:
    // Home and End go to the first and the last row (Shift extends the
    // selection from its anchor), in the column the cursor stands in.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void shareOutWidths();
    // Selected rows drag out by the program's one drag-start rule.
    void startRowDrags();

    skedcalc::SkedResultModel* rows_;
    QVector<int> shares_;
    bool sharingOut_ = false;
    bool resizedByUser_ = false;
    std::function<bool(const QString&)> contextualMenuAction_;
    std::function<bool(QDrag&)> dragRow_;
    LongWorkRunner longWork_;
};
