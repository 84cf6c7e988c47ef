#pragma once
// The rows of the period lists DB_Time (the period tab and the placing dialog): every period, of
// which the lists show the name, the start and the end of work ("hh:mm").

#include "period_store.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace kelvork::shifts {

// "hh:mm" of a time of day; "" for a time left empty.
QString hourMinute(const QTime& time);
// The hint a grid cell holding period `p` shows: its name, times, graces and what it counts.
QString periodHint(const TimePeriod& p);

class PeriodModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColName,
        ColIntime,
        ColOuttime,
        ColumnCount
    };

    explicit PeriodModel(QObject* parent = nullptr);

    // Replaces every row.
    void setPeriods(std::vector<TimePeriod> rows);
    const std::vector<TimePeriod>& periods() const { return rows_; }
    const TimePeriod& at(int row) const { return rows_.at(std::size_t(row)); }
    // The row of period `timeid`; -1 when it is not listed.
    int rowOf(int timeid) const;
    // The period `timeid`, or nullptr when it is not listed.
    const TimePeriod* find(int timeid) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The captions are set from the language file.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    std::vector<TimePeriod> rows_;
    QStringList captions_;
};

} // namespace kelvork::shifts
