#pragma once
// The rows of DB_User on the scheduling screen: number, name, department and the cycle that
// applies today; one row per employee. A header click sorts the department column by Deptid.

#include "uclass_store.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace kelvork::uclass {

class UclassModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        UseridColumn,
        NameColumn,
        DeptnameColumn,
        UserClassColumn,
        ColumnCount
    };
    // The role a header click sorts by.
    static constexpr int SortRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<UclassEmployee> rows);
    const std::vector<UclassEmployee>& rows() const { return rows_; }
    int rowOf(const QString& userid) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    std::vector<UclassEmployee> rows_;
    QStringList headers_ {QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("部门名称"),
                          QStringLiteral("班次")};
};

} // namespace kelvork::uclass
