#pragma once
// The rows of DB_Free: department, employee number and name, start, end, the kind of leave (the
// business-trip text or the class name, on the class's colour) and the reason; one row per leave,
// kept by its Lsh.

#include "leave_store.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace kelvork::leaves {

class LeaveModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        DeptnameColumn,
        UseridColumn,
        UsernameColumn,
        BeginTimeColumn,
        EndTimeColumn,
        LeaveTypeColumn,
        WhysColumn,
        ColumnCount
    };
    // The column names the language file and the report use, in column order.
    static QStringList columnNames();

    // `businessTrip` is the text shown as the kind of a business trip.
    explicit LeaveModel(QString businessTrip, QObject* parent = nullptr);

    void setRows(std::vector<LeaveRow> rows);
    const std::vector<LeaveRow>& rows() const { return rows_; }
    int indexOfLsh(int lsh) const;
    // The kind of a leave as the list shows it.
    QString leaveType(const LeaveRow& row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    QString businessTrip_;
    std::vector<LeaveRow> rows_;
    QStringList headers_ {QStringLiteral("部门"),     QStringLiteral("员工编号"), QStringLiteral("姓名"),
                          QStringLiteral("开始时间"), QStringLiteral("结束时间"), QStringLiteral("假类"),
                          QStringLiteral("原因")};
};

} // namespace kelvork::leaves
