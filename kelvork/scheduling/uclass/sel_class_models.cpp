/*
 * Two read-only table models over vectors that are replaced as a whole. Each setter wraps the swap
 * in a model reset so attached views reload. Cells answer only the display role. Horizontal header
 * texts start from fixed defaults and can be overwritten through setHeaderData, which emits a
 * change signal for that one section. The cycle model shows each cycle's name and length, plus its
 * unit as a name looked up by the cycle's unit number.
 */
#include "sel_class_models.h"

namespace kelvork::uclass {

namespace {

// This helper accepts only a horizontal section that already exists, in the edit or display role.
// Anything else leaves the headers untouched and returns false, so the caller emits no signal.
bool setHeader(QStringList& headers, int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= headers.size() ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    headers[section] = value.toString();
    return true;
}

} // namespace

void CycleChoiceModel::setCycles(std::vector<shifts::ShiftCycle> rows, QStringList unitNames)
{
    // The reset around the move makes views drop indexes and cached rows of the old vector before
    // it is replaced.
    beginResetModel();
    rows_ = std::move(rows);
    unitNames_ = std::move(unitNames);
    endResetModel();
}

int CycleChoiceModel::rowCount(const QModelIndex& parent) const
{
    // These are flat tables, so an item under a valid parent never has rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CycleChoiceModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant CycleChoiceModel::data(const QModelIndex& index, int role) const
{
    // A row past the end, such as a stale index, gives an empty value rather than reading outside
    // the vector.
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    const shifts::ShiftCycle& c = rows_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case 0: return c.Schname;
    case 1: return c.Cycles;
    // QStringList::value gives an empty string when the unit number has no name; Units 5 with
    // three names shows blank.
    case 2: return unitNames_.value(c.Units);
    default: return {};
    }
}

QVariant CycleChoiceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_[section];
    // Vertical headers and other roles fall back to the base class.
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool CycleChoiceModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (!setHeader(headers_, section, orientation, value, role))
        return false;
    // Views redraw only the one section that changed.
    emit headerDataChanged(orientation, section, section);
    return true;
}

void AssignmentModel::setRows(std::vector<Assignment> rows)
{
    // The reset is needed for the same reason as with the cycles: views must drop indexes into the
    // old rows.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int AssignmentModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int AssignmentModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant AssignmentModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    const Assignment& a = rows_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case 0: return a.Schname;
    // The dates are shown exactly as the assignment stores them.
    case 1: return a.BeginDate;
    case 2: return a.EndDate;
    default: return {};
    }
}

QVariant AssignmentModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool AssignmentModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (!setHeader(headers_, section, orientation, value, role))
        return false;
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace kelvork::uclass
