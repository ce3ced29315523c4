#pragma once
// The Sked Maker's result table as an item model: the rows of the last run
// as numbers (SkedRow), their texts made when a view or a text asks for a
// cell, bold columns, text colours and stripes as item roles, and the header
// of the run that made them.
//
// A run fills it in two moves: it appends rows to store(), which no view
// sees yet, and publish() shows what was appended since the last publish in
// one insertion. So a run can yield to the event loop between publishes and
// a view never sees a row half made, and a long table is shown in one go.

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "SkedRow.h"

namespace skedcalc {

class SkedResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SkedResultModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The column count (the headings stay with their columns).
    void setColumnCount(int columns);

    // A new run: every row goes, the columns become columns, and the rows to
    // come are described by header and shown for that band.
    void startRun(int columns, std::int32_t bandMHz, const SkedHeader& header);
    // Where a run appends its rows; shown from the next publish() on.
    SkedRows& store() { return rows_; }
    // Shows the rows appended since the last publish.
    void publish();
    // Empties the table; its header goes with its rows.
    void clear();

    // The text of a shown row's cell (empty for a column the table does not
    // have, or a row it does not hold).
    QString cell(int row, int column) const;
    // The header of the run whose rows these are; nothing before the first
    // run and after clear().
    const std::optional<SkedHeader>& header() const { return header_; }

private:
    SkedRows rows_;
    int shownRows_ = 0;
    int columns_ = 0;
    std::int32_t bandMHz_ = 0;
    std::optional<SkedHeader> header_;
    QStringList headings_;
};

}  // namespace skedcalc
