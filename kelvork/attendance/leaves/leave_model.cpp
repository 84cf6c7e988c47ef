/*
 * Serves leave rows to a view as a flat, read-only table. setRows replaces all rows with a full
 * model reset, and indexOfLsh finds a row by its Lsh so callers can select it. The type column
 * shows the business-trip text given at construction for kBusinessTrip rows and the class name
 * otherwise, on a background taken from the row's ViewColor. Header captions are kept by
 * setHeaderData and returned by headerData.
 */
#include "leave_model.h"

#include <QColor>

namespace kelvork::leaves {

namespace {

// A Windows colour value holds red in its low byte.
QColor windowsColour(int value)
{
    // Takes the low three bytes in order red, green, blue: 0x0000FF is pure red and 0xFF0000 pure
    // blue.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

QStringList LeaveModel::columnNames()
{
    // Names in column order; the report uses them to read the grid's rows.
    return {QStringLiteral("Deptname"),  QStringLiteral("Userid"),    QStringLiteral("UserName"),
            QStringLiteral("BeginTime"), QStringLiteral("EndTime"),   QStringLiteral("LeaveType"),
            QStringLiteral("Whys")};
}

LeaveModel::LeaveModel(QString businessTrip, QObject* parent)
    : QAbstractTableModel(parent)
    , businessTrip_(std::move(businessTrip))
{
}

void LeaveModel::setRows(std::vector<LeaveRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int LeaveModel::indexOfLsh(int lsh) const
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Lsh == lsh)
            return static_cast<int>(i);
    return -1;
}

QString LeaveModel::leaveType(const LeaveRow& row) const
{
    // Rows with kBusinessTrip take the text given at construction; every other row takes its
    // Classname.
    return row.LeaveClassid == kBusinessTrip ? businessTrip_ : row.Classname;
}

int LeaveModel::rowCount(const QModelIndex& parent) const
{
    // Flat table: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LeaveModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant LeaveModel::data(const QModelIndex& index, int role) const
{
    // A row index outside the rows gives an empty value.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LeaveRow& r = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::BackgroundRole && index.column() == LeaveTypeColumn)
        return windowsColour(r.LeaveClassid == kBusinessTrip ? 0xFFFFFF : r.ViewColor);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case DeptnameColumn: return r.Deptname;
    case UseridColumn: return r.Userid;
    case UsernameColumn: return r.Username;
    case BeginTimeColumn: return r.BeginTime;
    case EndTimeColumn: return r.EndTime;
    case LeaveTypeColumn: return leaveType(r);
    case WhysColumn: return r.Whys;
    default: return {};
    }
}

QVariant LeaveModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and sections outside the columns fall back to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool LeaveModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Only horizontal captions within the columns, in edit or display role, are taken; the value
    // is stored as text and the change is signalled so views redraw that header.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    headers_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace kelvork::leaves
