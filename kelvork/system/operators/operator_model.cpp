/*
 * OperatorModel is a one-column table model holding every operator row and showing only the name.
 * setOperators replaces all rows inside a model reset, and at and rowOf let the screen map between
 * rows and Opids. The name column's caption can be replaced through setHeaderData.
 */
#include "operator_model.h"

namespace kelvork::operators {

OperatorModel::OperatorModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void OperatorModel::setOperators(std::vector<OperatorRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int OperatorModel::rowOf(int opid) const
{
    // A linear search that returns the first row with a matching Opid.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Opid == opid)
            return int(i);
    return -1;
}

int OperatorModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent has no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int OperatorModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant OperatorModel::data(const QModelIndex& index, int role) const
{
    // Only the display role yields data, and every column shows the name.
    if (!index.isValid() || index.row() >= int(rows_.size()) || role != Qt::DisplayRole)
        return {};
    return rows_[std::size_t(index.row())].name;
}

QVariant OperatorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section != ColName)
        return QAbstractTableModel::headerData(section, orientation, role);
    return nameCaption_;
}

bool OperatorModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Only the horizontal name caption can be set, through the edit or display role. Any other
    // request returns false.
    if (orientation != Qt::Horizontal || section != ColName ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    nameCaption_ = value.toString();
    // Views showing the header redraw the new caption.
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace kelvork::operators
