/*
 * Serves a run's rows to views while keeping newly appended rows hidden until they are published.
 * rows_ holds every row a run has put into store(), and shownRows_ counts those the views have
 * been told of. rowCount, cell and data all stop at shownRows_, and publish() announces the gap in
 * one insertion. startRun empties the table before it takes the new columns, band and header. Cell
 * texts are made from the stored numbers on each request, with the run's band.
 */
#include "SkedResultModel.h"

#include <QBrush>
#include <QFont>

#include <algorithm>

#include "SkedCells.h"

namespace skedcalc {

SkedResultModel::SkedResultModel(QObject* parent) : QAbstractTableModel(parent) {}

int SkedResultModel::rowCount(const QModelIndex& parent) const
{
    // Only published rows count: rows appended to store() since the last publish() stay out of
    // every view.
    return parent.isValid() ? 0 : shownRows_;
}

int SkedResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QString SkedResultModel::cell(int row, int column) const
{
    // Stored rows past shownRows_ are refused too, so a printout or copy sees exactly the rows a
    // view shows.
    if (row < 0 || row >= shownRows_ || column < 0 || column >= columns_) {
        return QString();
    }
    return cellText(rows_[std::size_t(row)], column, bandMHz_);
}

QVariant SkedResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= shownRows_ || index.column() >= columns_) {
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        return cell(index.row(), index.column());
    case Qt::FontRole:
        if (isBoldColumn(index.column())) {
            QFont bold;  // only the weight is set: the view's font gives the rest
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    case Qt::ForegroundRole:
        // The colour may depend on the cell's text as well as its column, so the text is made for
        // this role too.
        return QBrush(cellTextColour(index.column(), cell(index.row(), index.column())));
    case Qt::BackgroundRole:
        return QBrush(rowBackground(index.row()));
    default:
        return QVariant();
    }
}

QVariant SkedResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headings_.size()) {
        return headings_.at(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool SkedResultModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0) {
        return false;
    }
    // Headings grow on demand: setting section 3 on an empty list first adds three empty headings.
    while (headings_.size() <= section) {
        headings_.append(QString());
    }
    headings_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags SkedResultModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

void SkedResultModel::setColumnCount(int columns)
{
    columns = std::max(0, columns);
    // Only the difference is announced: going from 13 to 15 inserts columns 13 and 14, and an
    // equal count does nothing. Headings are left untouched either way.
    if (columns > columns_) {
        beginInsertColumns(QModelIndex(), columns_, columns - 1);
        columns_ = columns;
        endInsertColumns();
    } else if (columns < columns_) {
        beginRemoveColumns(QModelIndex(), columns, columns_ - 1);
        columns_ = columns;
        endRemoveColumns();
    }
}

void SkedResultModel::clear()
{
    // Removal is announced only for rows a view has seen. Stored rows that were never published
    // are dropped by the clear below without a signal.
    if (shownRows_ > 0) {
        beginRemoveRows(QModelIndex(), 0, shownRows_ - 1);
        rows_.clear();
        shownRows_ = 0;
        endRemoveRows();
    }
    rows_.clear();
    // A cleared deque may keep its blocks; shrinking releases a long run's memory.
    rows_.shrink_to_fit();
    header_.reset();
}

void SkedResultModel::startRun(int columns, std::int32_t bandMHz, const SkedHeader& header)
{
    clear();
    setColumnCount(columns);
    bandMHz_ = bandMHz;
    header_ = header;
}

void SkedResultModel::publish()
{
    const int stored = int(rows_.size());
    if (stored <= shownRows_) {
        return;
    }
    // With 100 rows shown and 250 stored, this inserts rows 100 to 249 in one move.
    beginInsertRows(QModelIndex(), shownRows_, stored - 1);
    shownRows_ = stored;
    endInsertRows();
}

}  // namespace skedcalc
