/*
 * Presents the scheduling screen's employee list as a flat Qt table model with one row per
 * UclassEmployee and four columns. setRows replaces the whole vector inside a model reset, and
 * data() derives each cell from that row. When more than one assignment covers today, the cycle
 * cell and its tooltip show which one applies. Header texts are stored in headers_ and can be
 * replaced through setHeaderData.
 */
#include "uclass_model.h"

#include "texts.h"

namespace kelvork::uclass {

void UclassModel::setRows(std::vector<UclassEmployee> rows)
{
    // Views drop their indexes on the reset, so none of them reads the old rows while the vector
    // is swapped.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int UclassModel::rowOf(const QString& userid) const
{
    // A linear scan where the first equal Userid wins; -1 when no row has it.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Userid == userid)
            return static_cast<int>(i);
    return -1;
}

int UclassModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int UclassModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant UclassModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const UclassEmployee& e = rows_[static_cast<std::size_t>(index.row())];
    const bool overlapping = e.coveringToday > 1;
    // Sorting the department column uses the number Deptid, not the displayed name.
    if (role == SortRole && index.column() == DeptnameColumn)
        return e.Deptid;
    if (role == Qt::ToolTipRole && index.column() == UserClassColumn && overlapping)
        // Overlaps are allowed; the operator sees which assignment applies today.
        return texts::resource(QStringLiteral("OverlapShift"),
                               QStringLiteral("今天有 %1 条排班重叠，生效的是 %2 开始的排班"))
            .arg(e.coveringToday)
            .arg(e.ClassBegin);
    // Every role other than display and sort yields an empty value.
    if (role != Qt::DisplayRole && role != SortRole)
        return {};
    switch (index.column()) {
    case UseridColumn: return e.Userid;
    case NameColumn: return e.Name;
    case DeptnameColumn: return e.Deptname;
    case UserClassColumn:
        // With two assignments covering today, cycle X begun on date B shows as "X (B)".
        return overlapping ? e.UserClass + QStringLiteral(" (") + e.ClassBegin + QLatin1Char(')') : e.UserClass;
    default: return {};
    }
}

QVariant UclassModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A vertical header or another role falls back to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool UclassModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Only horizontal sections within the columns, in edit or display role, are changed; anything
    // else returns false and changes nothing.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    headers_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace kelvork::uclass
