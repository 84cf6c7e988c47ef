/*
 * A two-column table model over a vector of PickEmployee rows: setRows swaps the whole vector
 * inside a model reset, data gives number and name for display, and SortRole gives the number
 * column useridOrderKey so a sorting view orders numbers numerically. Headers start as the
 * built-in captions and can be replaced one section at a time.
 */
#include "employee_pick_model.h"

namespace kelvork::group_punches {

EmployeePickModel::EmployeePickModel(QObject* parent)
    : QAbstractTableModel(parent)
    , headers_ {QStringLiteral("编号"), QStringLiteral("姓名")}
{
}

void EmployeePickModel::setRows(std::vector<PickEmployee> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int EmployeePickModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int EmployeePickModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant EmployeePickModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PickEmployee& e = rows_[static_cast<std::size_t>(index.row())];
    // Under SortRole the name column falls through below and sorts by the plain name.
    if (role == SortRole && index.column() == ColUserid) {
        return useridOrderKey(e.Userid);
    }
    if (role != Qt::DisplayRole && role != SortRole)
        return {};
    return index.column() == ColUserid ? e.Userid : e.Name;
}

QVariant EmployeePickModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool EmployeePickModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                      int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0 ||
        section >= headers_.size())
        return false;
    headers_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace kelvork::group_punches
