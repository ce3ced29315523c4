#include "MultiColumnCopyBox.h"

#include <QHeaderView>
#include <QStandardItemModel>

MultiColumnCopyBox::MultiColumnCopyBox(QWidget* parent) : QTableView(parent), rows_(new QStandardItemModel(this))
{
    setModel(rows_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setSortingEnabled(false);
    setShowGrid(true);
    setGridStyle(Qt::DotLine);
    setWordWrap(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    verticalHeader()->hide();
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setSectionsClickable(false);  // a click on a heading never sorts
    header->setSortIndicatorShown(false);
    connect(header, &QHeaderView::sectionResized, this, [this] {
        if (!sharingOut_) {
            resizedByUser_ = true;
        }
    });
}

int MultiColumnCopyBox::columnCount() const
{
    return rows_->columnCount();
}

void MultiColumnCopyBox::setColumnCount(int columns)
{
    rows_->setColumnCount(columns);
    shareOutWidths();
}

QString MultiColumnCopyBox::heading(int column) const
{
    return rows_->headerData(column, Qt::Horizontal).toString();
}

void MultiColumnCopyBox::setHeading(int column, const QString& text)
{
    rows_->setHeaderData(column, Qt::Horizontal, text);
}

int MultiColumnCopyBox::rowCount() const
{
    return rows_->rowCount();
}

void MultiColumnCopyBox::deleteAllRows()
{
    rows_->removeRows(0, rows_->rowCount());
}

void MultiColumnCopyBox::setColumnShares(const QVector<int>& shares)
{
    shares_ = shares;
    shareOutWidths();
}

void MultiColumnCopyBox::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    shareOutWidths();
}

void MultiColumnCopyBox::shareOutWidths()
{
    const int columns = columnCount();
    if (resizedByUser_ || columns == 0) {
        return;
    }
    int totalShares = 0;
    for (int c = 0; c < columns; ++c) {
        totalShares += c < shares_.size() ? shares_[c] : 1;
    }
    if (totalShares <= 0) {
        return;
    }
    const int available = viewport()->width();
    sharingOut_ = true;
    int given = 0;
    for (int c = 0; c < columns; ++c) {
        const int share = c < shares_.size() ? shares_[c] : 1;
        const int width = c == columns - 1 ? available - given : available * share / totalShares;
        setColumnWidth(c, width);
        given += width;
    }
    sharingOut_ = false;
}
