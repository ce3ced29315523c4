#include "CallListModel.h"

namespace StationList {

CallListModel::CallListModel(std::shared_ptr<const CallIndex> index, QObject* parent)
    : QAbstractListModel(parent), index_(index ? std::move(index) : std::make_shared<const CallIndex>(QVector<QString>()))
{
}

int CallListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : index_->size();
}

QVariant CallListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() != 0 || index.row() >= index_->size()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        return index_->at(index.row());
    }
    return {};
}

Qt::ItemFlags CallListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

}  // namespace StationList
