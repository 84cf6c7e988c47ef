/*
 * Exposes a vector of HolidayRow values as a flat three-column read-only table. The rows are
 * replaced as a whole by setRows, and the header captions can be replaced through setHeaderData.
 */
#include "holiday_model.h"

namespace kelvork::scheduling {

void HolidayModel::setRows(std::vector<HolidayRow> rows)
{
    // A model reset, since the whole list is replaced; views drop their selection and read every
    // row again.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int HolidayModel::indexOfId(int holidayid) const
{
    // Linear search, first match wins; -1 when the key is absent, which reload turns into row 0.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Holidayid == holidayid)
            return static_cast<int>(i);
    return -1;
}

int HolidayModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a child index, and this flat table has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int HolidayModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant HolidayModel::data(const QModelIndex& index, int role) const
{
    // Only display and edit roles carry data. A row past the end returns an empty value instead of
    // reading out of range.
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const HolidayRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case NameColumn:
        return row.Name;
    case BDateColumn:
        return row.BDate;
    case DaysColumn:
        return row.Days;
    }
    return {};
}

QVariant HolidayModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Other sections, roles and vertical headers fall back to the base class default.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool HolidayModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= headers_.size() ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    headers_[section] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

} // namespace kelvork::scheduling
