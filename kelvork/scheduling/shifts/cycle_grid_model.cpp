/*
 * Keeps the cycle days in days_ and their labels in labels_, which setDays and setDayLabels always
 * leave at the same length, and turns them into table cells. Period names are looked up in
 * periods_ on every read. place, clearPlace and clearAll change days_ in place and report only the
 * period cells as changed, while setDays, setDayLabels and setPlacements reset the whole model.
 * placements() hands the grid back to the screen for saving.
 */
#include "cycle_grid_model.h"

#include "period_model.h"
#include "texts.h"

namespace kelvork::shifts {

namespace {

// 0 Sunday ... 6 Saturday. Each key written out: the language check reads literal look-ups.
QString weekdayName(int weekday)
{
    switch (weekday) {
    case 0:
        return texts::resource(QStringLiteral("ViewDate3"), QStringLiteral("星期日"));
    case 1:
        return texts::resource(QStringLiteral("ViewDate4"), QStringLiteral("星期一"));
    case 2:
        return texts::resource(QStringLiteral("ViewDate5"), QStringLiteral("星期二"));
    case 3:
        return texts::resource(QStringLiteral("ViewDate6"), QStringLiteral("星期三"));
    case 4:
        return texts::resource(QStringLiteral("ViewDate7"), QStringLiteral("星期四"));
    case 5:
        return texts::resource(QStringLiteral("ViewDate8"), QStringLiteral("星期五"));
    // The default branch takes 6 and also any other value.
    default:
        return texts::resource(QStringLiteral("ViewDate9"), QStringLiteral("星期六"));
    }
}

} // namespace

QString dayLabel(CycleUnit unit, int beginDay)
{
    switch (unit) {
    case CycleUnit::Day:
        // Days are shown counted from 1: beginDay 0 gives "第 1 日", and beginDay 6 gives "第 7 日".
        return texts::resource(QStringLiteral("ViewDate1"), QStringLiteral("第 %d 日"))
            .replace(QStringLiteral("%d"), QString::number(beginDay + 1));
    case CycleUnit::Week:
        return weekdayName(weekdayOf(beginDay));
    case CycleUnit::Month:
        return QString::number(monthDayOf(beginDay)) + texts::resource(QStringLiteral("ViewDate2"), QStringLiteral("日"));
    }
    // This is reached only for a CycleUnit value outside the three cases, and the label is then
    // empty.
    return {};
}

CycleGridModel::CycleGridModel(const PeriodModel& periods, QObject* parent)
    : QAbstractTableModel(parent)
    , periods_(periods)
{
}

void CycleGridModel::setDays(int dayCount, CycleUnit unit)
{
    beginResetModel();
    // resize keeps the places of the leading days and appends empty ones: going from 7 days to 14
    // keeps days 0 to 6 as they were. A negative count becomes 0.
    days_.resize(std::size_t(std::max(dayCount, 0)), CycleDay {});
    // Labels are rebuilt for every day, not just the new ones, because the unit may have changed.
    labels_.clear();
    for (int day = 0; day < int(days_.size()); ++day)
        labels_ << dayLabel(unit, day);
    endResetModel();
}

void CycleGridModel::setDayLabels(const QStringList& labels)
{
    beginResetModel();
    days_.resize(std::size_t(labels.size()), CycleDay {});
    labels_ = labels;
    endResetModel();
}

void CycleGridModel::setPlacements(const std::vector<CyclePlacement>& placements)
{
    beginResetModel();
    // Every place is emptied first, so placements not given here do not survive.
    for (CycleDay& day : days_)
        day.fill(0);
    for (const CyclePlacement& p : placements) {
        // A BeginDay outside the current length is skipped without notice.
        if (p.BeginDay < 0 || p.BeginDay >= int(days_.size()))
            continue;
        // The placement takes the first empty place of its day. Placements (0,5), (0,7) and (9,3)
        // on a 7-day grid give day 0 the places 5, 7, 0, 0 and drop the one for day 9. When all
        // places of a day are taken, the loop ends without writing.
        for (int& place : days_[std::size_t(p.BeginDay)])
            if (place == 0) {
                place = p.Timeid;
                break;
            }
    }
    endResetModel();
}

std::vector<CyclePlacement> CycleGridModel::placements() const
{
    std::vector<CyclePlacement> out;
    // Days are walked in order and places left to right, so the result is sorted by day. Empty
    // places and Timeids that periods_ no longer finds are skipped, which keeps deleted periods
    // out of a save.
    for (int day = 0; day < int(days_.size()); ++day)
        for (int timeid : days_[std::size_t(day)])
            if (timeid != 0 && periods_.find(timeid))
                out.push_back({day, timeid});
    return out;
}

std::vector<int> CycleGridModel::place(int timeid, const std::vector<int>& days)
{
    // placePeriod may change places on any of the given days, so the whole block of period cells
    // is reported as changed.
    std::vector<int> refused = placePeriod(days_, timeid, days);
    // This is skipped for an empty grid, where rowCount() - 1 is -1 and index() would give an
    // invalid index.
    if (!days_.empty())
        emit dataChanged(index(0, ColFirstPeriod), index(rowCount() - 1, ColumnCount - 1));
    return refused;
}

int CycleGridModel::timeidAt(int day, int column) const
{
    // Column 0 (the label) and any cell outside the grid give 0, so callers can pass any cell.
    if (day < 0 || day >= int(days_.size()) || column < ColFirstPeriod || column >= ColumnCount)
        return 0;
    // Column 1 maps to place 0 and column 4 to place 3.
    return days_[std::size_t(day)][std::size_t(column - ColFirstPeriod)];
}

void CycleGridModel::clearPlace(int day, int column)
{
    // This check also filters out the label column and cells outside the grid, so the write below
    // always lands inside days_ and an empty cell emits nothing.
    if (timeidAt(day, column) == 0)
        return;
    days_[std::size_t(day)][std::size_t(column - ColFirstPeriod)] = 0;
    emit dataChanged(index(day, column), index(day, column));
}

void CycleGridModel::clearAll()
{
    for (CycleDay& day : days_)
        day.fill(0);
    if (!days_.empty())
        emit dataChanged(index(0, ColFirstPeriod), index(rowCount() - 1, ColumnCount - 1));
}

// Rows and labels stay the same; only the names read through periods_ may differ, so just the
// period cells are redrawn.
void CycleGridModel::periodsChanged()
{
    if (!days_.empty())
        emit dataChanged(index(0, ColFirstPeriod), index(rowCount() - 1, ColumnCount - 1));
}

int CycleGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(days_.size()); }

int CycleGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant CycleGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(days_.size()) || role != Qt::DisplayRole)
        return {};
    // labels_.value gives an empty string for a row without a label.
    if (index.column() == ColDay)
        return labels_.value(index.row());
    // A Timeid that periods_ does not find shows as an empty cell.
    const TimePeriod* period = periods_.find(timeidAt(index.row(), index.column()));
    return period ? period->Timename : QString();
}

QVariant CycleGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles go to the base class; the screen hides this grid's vertical
    // header.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The period columns are captioned one to four; any other section has no caption.
    switch (section) {
    case ColDay:
        return texts::resource(QStringLiteral("Date"), QStringLiteral("日期"));
    case ColFirstPeriod:
        return texts::resource(QStringLiteral("TimeTable1"), QStringLiteral("上班时段一"));
    case ColFirstPeriod + 1:
        return texts::resource(QStringLiteral("TimeTable2"), QStringLiteral("上班时段二"));
    case ColFirstPeriod + 2:
        return texts::resource(QStringLiteral("TimeTable3"), QStringLiteral("上班时段三"));
    case ColFirstPeriod + 3:
        return texts::resource(QStringLiteral("TimeTable4"), QStringLiteral("上班时段四"));
    default:
        return {};
    }
}

} // namespace kelvork::shifts
