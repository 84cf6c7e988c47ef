#pragma once
// The employee grid of the group punch screens (dxDBGrid): number and name, several rows chosen
// at once. The number column sorts numbers numerically ("9" before "10").

#include "employee_pick_store.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace kelvork::group_punches {

class EmployeePickModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColUserid,
        ColName,
        ColumnCount
    };
    // The value a header click sorts by.
    static constexpr int SortRole = Qt::UserRole + 1;

    explicit EmployeePickModel(QObject* parent = nullptr);

    // Replaces every row.
    void setRows(std::vector<PickEmployee> rows);
    const std::vector<PickEmployee>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Column captions are set from the language file.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    std::vector<PickEmployee> rows_;
    QStringList headers_;
};

} // namespace kelvork::group_punches
