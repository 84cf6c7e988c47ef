#pragma once
// The rows of the cycle list DB_Class: every cycle, of which the list shows the name.

#include "cycle_store.h"

#include <QAbstractTableModel>

#include <vector>

namespace kelvork::shifts {

class CycleModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CycleModel(QObject* parent = nullptr);

    // Replaces every row.
    void setCycles(std::vector<ShiftCycle> rows);
    const ShiftCycle& at(int row) const { return rows_.at(std::size_t(row)); }
    // The row of cycle `schid`; -1 when it is not listed.
    int rowOf(int schid) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The caption is set from the language file.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    std::vector<ShiftCycle> rows_;
    QString caption_ = QStringLiteral("班次名称");
};

} // namespace kelvork::shifts
