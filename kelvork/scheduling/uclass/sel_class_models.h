/*
 * Table models behind the two lists of the cycle-assignment dialog. CycleChoiceModel holds the
 * cycles together with the names for their unit numbers. AssignmentModel holds one employee's
 * assignments. Both are filled as a whole through their setter and read back through cycles() or
 * rows(). Each keeps its own header texts, which can be replaced.
 */
#pragma once
// The two lists of the cycle-assignment dialog: DB_Class (every cycle with its length and unit)
// and DB_BClass (the assignments of the employee being scheduled).

#include "cycle_store.h"
#include "uclass_store.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace kelvork::uclass {

class CycleChoiceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    // `unitNames` is indexed by a cycle's Units value to fill the third column.
    void setCycles(std::vector<shifts::ShiftCycle> rows, QStringList unitNames);
    // The reference stays valid only until the next setCycles, which moves a new vector in.
    const std::vector<shifts::ShiftCycle>& cycles() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    std::vector<shifts::ShiftCycle> rows_;
    QStringList unitNames_;
    // These are the default texts for the three columns, in column order; setHeaderData overwrites
    // them by section.
    QStringList headers_ {QStringLiteral("班次名称"), QStringLiteral("周期数"), QStringLiteral("单位")};
};

class AssignmentModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(std::vector<Assignment> rows);
    // Like cycles(), the reference is invalidated by the next setRows.
    const std::vector<Assignment>& rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    std::vector<Assignment> rows_;
    // These are the defaults for name, begin date and end date, in column order.
    QStringList headers_ {QStringLiteral("班次名称"), QStringLiteral("开始日期"), QStringLiteral("结束日期")};
};

} // namespace kelvork::uclass
