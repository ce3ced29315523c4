#pragma once
// The rows of a call list: one call of a CallIndex a row, read-only, one
// column, selectable, never dragged. The model holds the index it was given
// for as long as it lives.

#include <QAbstractListModel>

#include <memory>

#include "CallIndex.h"

namespace StationList {

class CallListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CallListModel(std::shared_ptr<const CallIndex> index, QObject* parent = nullptr);

    const CallIndex& calls() const { return *index_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The views' type-ahead (a call's first letters, any case, from the
    // current row on, round the end): the calls read straight from the
    // index, each key answered at once in two million rows. Any other
    // search as Qt's own.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

private:
    std::shared_ptr<const CallIndex> index_;
};

}  // namespace StationList
