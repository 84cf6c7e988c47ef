#pragma once
// The rows of the record edit log's list DB_Record: department, number, name, punch moment, punch
// type, kind of change, reason, operator, moment of the change. The kind's cell is coloured by
// the kind itself (added lime, type changed yellow, deleted red), whatever its text says.

#include "edit_log_store.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace kelvork::editlog {

class EditLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColDeptname,
        ColUserid,
        ColUsername,
        ColChecktime,
        ColTypename,
        ColEdittype,
        ColWhys,
        ColOPname,
        ColDTime,
        ColumnCount
    };

    explicit EditLogModel(QObject* parent = nullptr);

    // Replaces every row.
    void setRows(std::vector<EditLogRow> rows);
    const std::vector<EditLogRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Column captions are set from the language file.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    std::vector<EditLogRow> rows_;
    QStringList headers_;
};

} // namespace kelvork::editlog
