/*
 * A table model over a vector of TimePeriod shows name, start and end as three display columns.
 * setPeriods replaces every row at once under a model reset. The header captions start from
 * built-in text and can be replaced per column. hourMinute and periodHint format a period's times
 * and its cell hint.
 */
#include "period_model.h"

#include "texts.h"

namespace kelvork::shifts {

// An invalid (empty) time gives "", and a time of 8:05 gives "08:05".
QString hourMinute(const QTime& time) { return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString(); }

PeriodModel::PeriodModel(QObject* parent)
    : QAbstractTableModel(parent)
    , captions_ {QStringLiteral("时间段名称"), QStringLiteral("上班时间"), QStringLiteral("下班时间")}
{
}

void PeriodModel::setPeriods(std::vector<TimePeriod> rows)
{
    // The reset makes attached views drop their old indices and selection before the rows change.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int PeriodModel::rowOf(int timeid) const
{
    // A linear scan in which the first row with the Timeid wins if ids repeat.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Timeid == timeid)
            return int(i);
    return -1;
}

const TimePeriod* PeriodModel::find(int timeid) const
{
    const int row = rowOf(timeid);
    // The pointer points into rows_ and is invalidated by the next setPeriods.
    return row < 0 ? nullptr : &rows_[std::size_t(row)];
}

// A flat table, so a valid parent (a child level) has no rows.
int PeriodModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int PeriodModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PeriodModel::data(const QModelIndex& index, int role) const
{
    // Only DisplayRole is answered, and out-of-range rows give an empty value.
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
    // Vertical headers and sections outside the three columns fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return captions_.at(section);
}

bool PeriodModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    // Caption changes apply to this model only and are announced so views repaint that header
    // section.
    captions_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

QString periodHint(const TimePeriod& p)
{
    // Each count is followed by two spaces and a unit. The name is followed by a blank line, and
    // every later field is on its own line.
    const QString minute = QStringLiteral("  ") + texts::resource(QStringLiteral("Minute"), QStringLiteral("分钟"));
    return texts::resource(QStringLiteral("TimeTable"), QStringLiteral("时间段：")) + p.Timename +
        QStringLiteral("\n\n") + texts::resource(QStringLiteral("Intime"), QStringLiteral("上班时间：")) +
        hourMinute(p.Intime) + QLatin1Char('\n') +
        texts::resource(QStringLiteral("Offtime"), QStringLiteral("下班时间：")) + hourMinute(p.Outtime) +
        QLatin1Char('\n') + texts::resource(QStringLiteral("Latetime"), QStringLiteral("记迟到时间：")) +
        QString::number(p.Latetime) + minute + QLatin1Char('\n') +
        texts::resource(QStringLiteral("Earlytime"), QStringLiteral("记早退时间：")) + QString::number(p.Leavetime) +
        minute + QLatin1Char('\n') + texts::resource(QStringLiteral("Workday"), QStringLiteral("记多少工作日：")) +
        QString::number(p.WorkDays) + QStringLiteral("  ") + texts::resource(QStringLiteral("Day"), QStringLiteral("工作日")) +
        QLatin1Char('\n') + texts::resource(QStringLiteral("Worklong"), QStringLiteral("记多少时长：")) +
        QString::number(p.Longtime) + minute;
}

} // namespace kelvork::shifts
