#pragma once
// The employee list: one row per employee, the twelve columns of the screen. The number column
// sorts numerically (9 before 10 before 100) through kSortRole; the other columns by their text.

#include "employee_store.h"

#include <QAbstractTableModel>

#include <vector>

namespace kelvork::personnel {

class EmployeeModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColUserid,
        ColName,
        ColDeptName,
        ColDuty,
        ColEmployDate,
        ColTelephone,
        ColAddress,
        ColSex,
        ColNation,
        ColNativePlace,
        ColCardnum,
        ColMobile,
        ColumnCount
    };
    // The role the list sorts by.
    static constexpr int kSortRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<EmployeeRow> rows);
    const std::vector<EmployeeRow>& rows() const { return rows_; }
    const EmployeeRow& at(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    // The row of employee `userid`, -1 when not listed.
    int rowOf(const QString& userid) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The screen's texts set the captions of the language.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    std::vector<EmployeeRow> rows_;
    QStringList captions_;
};

} // namespace kelvork::personnel
