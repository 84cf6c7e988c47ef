/*
 * Serves employee rows to Qt views as a flat table. setRows replaces the whole vector inside a
 * model reset. data() answers the display role and kSortRole column by column. The header captions
 * are built-in texts that setHeaderData can override per column, with overrides kept in captions_.
 */
#include "employee_model.h"

#include <limits>

namespace kelvork::personnel {

// Views are told of a full reset, so any selection or index they hold must be taken again.
void EmployeeModel::setRows(std::vector<EmployeeRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// A linear search from the first row. It returns -1 when the id is missing and the first match
// when an id appears twice.
int EmployeeModel::rowOf(const QString& userid) const
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Userid == userid)
            return static_cast<int>(i);
    return -1;
}

int EmployeeModel::rowCount(const QModelIndex& parent) const
{
    // Items have no children, so any valid parent reports zero rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int EmployeeModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant EmployeeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != kSortRole))
        return {};
    const EmployeeRow& r = at(index.row());
    switch (index.column()) {
    case ColUserid:
        // For example, "7" gets 7 and sorts before "12", while a non-numeric id sorts after every
        // number.
        if (role == kSortRole) // numbers in numeric order, anything else after them
            return r.numeric ? r.useridInt : std::numeric_limits<qint64>::max();
        return r.Userid;
    case ColName:
        return r.Name;
    case ColDeptName:
        return r.DeptName;
    case ColDuty:
        return r.Duty;
    case ColEmployDate:
        return r.EmployDate;
    case ColTelephone:
        return r.Telephone;
    case ColAddress:
        return r.Address;
    case ColSex:
        return r.Sex;
    case ColNation:
        return r.Nation;
    case ColNativePlace:
        return r.NativePlace;
    case ColCardnum:
        return r.Cardnum;
    case ColMobile:
        return r.Mobile;
    default:
        return {};
    }
}

QVariant EmployeeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The built-in captions, indexed by column.
    static const char* const captions[ColumnCount] = {"编号",     "姓名",     "部门",     "职务",
                                                      "聘用日期", "联系电话", "联系地址", "性别",
                                                      "民族",     "籍贯",     "卡号",     "手机"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    // captions_ may be shorter than the column count, and a null entry there means no override.
    if (section < captions_.size() && !captions_[section].isNull())
        return captions_[section];
    return QString::fromUtf8(captions[section]);
}

bool EmployeeModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0 ||
        section >= ColumnCount)
        return false;
    // Pads with null strings so the sections never set still fall back to the built-in captions.
    while (captions_.size() < ColumnCount)
        captions_ << QString();
    captions_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace kelvork::personnel
