#pragma once
// The cycle grid B_List: one row per day of the cycle being shown or entered, the day's label in
// column 0 and up to four periods in columns 1 to 4. Each place holds the period's Timeid, so two
// periods of the same name never swap and a renamed one keeps its places; the names come from the
// period list given at construction. Nothing is stored until the cycle is saved.

#include "cycle_store.h"
#include "shift_rules.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace kelvork::shifts {

class PeriodModel;

// The label of cycle day `beginDay` (from 0) for a cycle of `unit`: "第 n 日" counted from 1 for
// days, the weekday for weeks (day 0 is a Sunday), "n日" for months.
QString dayLabel(CycleUnit unit, int beginDay);

class CycleGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColDay,
        ColFirstPeriod,
        ColumnCount = ColFirstPeriod + kPeriodsPerDay
    };

    // `periods` names the places; it must outlive the model.
    explicit CycleGridModel(const PeriodModel& periods, QObject* parent = nullptr);

    // Sets the number of days and their labels. Places of the days that remain stay; days beyond
    // the new length are dropped.
    void setDays(int dayCount, CycleUnit unit);
    // The same with labels of the caller's own (a plan over dates): one day per label.
    void setDayLabels(const QStringList& labels);
    int dayCount() const { return int(days_.size()); }

    // Empties every place and puts `placements` in: each into the first empty place of its day, in
    // the order given; a fifth period of a day and days beyond the length are not shown.
    void setPlacements(const std::vector<CyclePlacement>& placements);
    // The periods placed, day by day and place by place; places whose period is no longer listed
    // are left out.
    std::vector<CyclePlacement> placements() const;

    // Places period `timeid` on `days` (see placePeriod); returns the days on which it already stood.
    std::vector<int> place(int timeid, const std::vector<int>& days);
    // The Timeid at a place (0 when empty or not a place).
    int timeidAt(int day, int column) const;
    // Empties one place (column 1 ... 4), or every place of every day.
    void clearPlace(int day, int column);
    void clearAll();
    // The period names changed (a period was stored, renamed or deleted).
    void periodsChanged();

    QString labelOf(int day) const { return labels_.value(day); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const PeriodModel& periods_;
    std::vector<CycleDay> days_;
    QStringList labels_;
};

} // namespace kelvork::shifts
