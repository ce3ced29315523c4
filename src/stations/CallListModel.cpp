/*
 * Serves a shared CallIndex to Qt views as a one-column, read-only list. rowCount and data read
 * rows straight from the index. match answers the views' prefix type-ahead by scanning the index,
 * and leaves any other search to Qt.
 */
#include "CallListModel.h"

namespace StationList {

// A null index is replaced by an empty one, so index_ is never null and each method may
// dereference it.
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

QModelIndexList CallListModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                     Qt::MatchFlags flags) const
{
    // Only a starts-with search for a string, from a valid row of this model, in the display role,
    // takes the fast path, with or without MatchWrap.
    const bool typeAhead = role == Qt::DisplayRole && (flags & ~Qt::MatchWrap) == Qt::MatchStartsWith
        && start.isValid() && start.model() == this && value.typeId() == QMetaType::QString;
    if (!typeAhead) {
        return QAbstractListModel::match(start, role, value, hits, flags);
    }
    const QString prefix = value.toString();
    const int rows = index_->size();
    QModelIndexList found;
    int row = start.row();
    // Visits each row at most once. From row 3 of 5 with wrap, it checks rows 3, 4, 0, 1 and 2. A
    // negative hits collects every match.
    for (int seen = 0; seen < rows && (hits < 0 || found.size() < hits); ++seen, ++row) {
        if (row == rows) {
            if (!flags.testFlag(Qt::MatchWrap)) {
                break;
            }
            row = 0;
        }
        if (index_->at(row).startsWith(prefix, Qt::CaseInsensitive)) {
            found.append(index(row, 0));
        }
    }
    return found;
}

}  // namespace StationList
