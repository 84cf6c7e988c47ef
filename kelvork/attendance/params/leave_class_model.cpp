/*
 * Serves the leave classes as a two-column table for a Qt view. setClasses swaps the whole list
 * inside a model reset. In the name column, data gives the class name as display text, and in the
 * colour column it gives a brush of the class's colour as the background. The column captions are
 * kept in headers_ and can be replaced through setHeaderData, which announces each change with
 * headerDataChanged.
 */
#include "leave_class_model.h"

#include "view_color.h"

#include <QBrush>

namespace kelvork::params {

LeaveClassModel::LeaveClassModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void LeaveClassModel::setClasses(std::vector<engine::TLeaveClass> classes)
{
    // The reset brackets the move, so attached views drop every index and row count taken from the
    // old list before it goes.
    beginResetModel();
    classes_ = std::move(classes);
    endResetModel();
}

int LeaveClassModel::rowOf(int classid) const
{
    // A linear search where the first match wins, so with two rows sharing a Classid the lower row
    // is returned.
    for (std::size_t i = 0; i < classes_.size(); ++i)
        if (classes_[i].Classid == classid)
            return int(i);
    return -1;
}

int LeaveClassModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(classes_.size());
}

int LeaveClassModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LeaveClassModel::data(const QModelIndex& index, int role) const
{
    // A row past the end, such as an index left from a longer list, yields an empty value instead
    // of reading out of range.
    if (!index.isValid() || index.row() >= int(classes_.size()))
        return {};
    const engine::TLeaveClass& c = classes_[std::size_t(index.row())];
    if (index.column() == ColName && role == Qt::DisplayRole)
        return QString::fromStdString(c.Classname);
    if (index.column() == ColColor && role == Qt::BackgroundRole)
        return QBrush(colorOfViewColor(c.ViewColor));
    return {};
}

Qt::ItemFlags LeaveClassModel::flags(const QModelIndex& index) const
{
    // Only enabled and never selectable, so a selected row does not cover the colour cell's
    // background.
    if (index.column() == ColColor)
        return Qt::ItemIsEnabled;
    return QAbstractTableModel::flags(index);
}

QVariant LeaveClassModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= headers_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return headers_[section];
}

bool LeaveClassModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= headers_.size() ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    headers_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace kelvork::params
