#pragma once
// The rows of DB_Holiday: name, first day, days off; one row per Holiday row, kept by its key.

#include "holiday_store.h"

#include <QAbstractTableModel>

#include <vector>

namespace kelvork::scheduling {

class HolidayModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        NameColumn,
        BDateColumn,
        DaysColumn,
        ColumnCount
    };
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<HolidayRow> rows);
    const std::vector<HolidayRow>& rows() const { return rows_; }
    // The row index of the holiday with key `holidayid`, or -1.
    int indexOfId(int holidayid) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The language file's captions replace the built-in ones.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    std::vector<HolidayRow> rows_;
    QStringList headers_ {QStringLiteral("节日名称"), QStringLiteral("起始日期"), QStringLiteral("放假天数")};
};

} // namespace kelvork::scheduling
