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

private:
    std::shared_ptr<const CallIndex> index_;
};

}  // namespace StationList
