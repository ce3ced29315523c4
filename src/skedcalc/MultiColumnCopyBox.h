#pragma once
// The Sked Maker's result list: a multi-column table with a heading row,
// several rows selectable at once, thin dotted grid lines, rows that can be
// dragged out, and no sorting. Until the user resizes a column the list's
// width is shared out among the columns in proportion to their shares.
//
// The rows live in a plain QStandardItemModel, empty at first; the sked
// calculation fills it. The calculation's own behaviour (cell colours,
// Edit > Copy and Select All, the drag text, the exports) builds on this
// class and on the window's ResultList_ handlers.

#include <QTableView>
#include <QVector>

class QStandardItemModel;

class MultiColumnCopyBox : public QTableView {
    Q_OBJECT
public:
    explicit MultiColumnCopyBox(QWidget* parent);

    QStandardItemModel* rows() const { return rows_; }

    int columnCount() const;
    void setColumnCount(int columns);
    QString heading(int column) const;
    void setHeading(int column, const QString& text);

    int rowCount() const;
    void deleteAllRows();

    // The width shares of the columns, first column first (a column without
    // a share of its own gets 1). The last column also takes what integer
    // division leaves over.
    void setColumnShares(const QVector<int>& shares);
    // True once the user has resized a column: from then on the widths stay
    // as the user left them.
    bool columnsResizedByUser() const { return resizedByUser_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void shareOutWidths();

    QStandardItemModel* rows_;
    QVector<int> shares_;
    bool sharingOut_ = false;
    bool resizedByUser_ = false;
};
