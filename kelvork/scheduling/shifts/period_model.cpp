#include "period_model.h"

namespace kelvork::shifts {

QString hourMinute(const QTime& time) { return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString(); }

PeriodModel::PeriodModel(QObject* parent)
    : QAbstractTableModel(parent)
    , captions_ {QStringLiteral("时间段名称"), QStringLiteral("上班时间"), QStringLiteral("下班时间")}
{
}

void PeriodModel::setPeriods(std::vector<TimePeriod> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int PeriodModel::rowOf(int timeid) const
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Timeid == timeid)
            return int(i);
    return -1;
}

const TimePeriod* PeriodModel::find(int timeid) const
{
    const int row = rowOf(timeid);
    return row < 0 ? nullptr : &rows_[std::size_t(row)];
}

int PeriodModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int PeriodModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PeriodModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()) || role != Qt::DisplayRole)
        return {};
    const TimePeriod& p = rows_[std::size_t(index.row())];
    switch (index.column()) {
    case ColName:
        return p.Timename;
    case ColIntime:
        return hourMinute(p.Intime);
    case ColOuttime:
        return hourMinute(p.Outtime);
    default:
        return {};
    }
}

QVariant PeriodModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return captions_.at(section);
}

bool PeriodModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    captions_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace kelvork::shifts
