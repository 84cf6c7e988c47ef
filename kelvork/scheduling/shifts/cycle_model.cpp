/*
 * Holds the cycle rows for the DB_Class list and shows them as one column of names. setCycles
 * replaces the rows with a model reset, and rowOf finds a cycle again by Schid after a reload. The
 * column caption lives in caption_ and changes only through setHeaderData.
 */
#include "cycle_model.h"

namespace kelvork::shifts {

CycleModel::CycleModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void CycleModel::setCycles(std::vector<ShiftCycle> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int CycleModel::rowOf(int schid) const
{
    // A linear scan in row order; -1 when no row matches, which the screen turns into row 0.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Schid == schid)
            return int(i);
    return -1;
}

int CycleModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int CycleModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant CycleModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()) || role != Qt::DisplayRole)
        return {};
    return rows_[std::size_t(index.row())].Schname;
}

QVariant CycleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section != 0)
        return QAbstractTableModel::headerData(section, orientation, role);
    return caption_;
}

bool CycleModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Only the one horizontal section takes a caption, under either the Edit or the Display role;
    // views learn of it through headerDataChanged.
    if (orientation != Qt::Horizontal || section != 0 || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    caption_ = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace kelvork::shifts
