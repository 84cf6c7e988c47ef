/*
 * Holds the registered programs as a two-column table, name and executable, for the list.
 * setPrograms replaces all rows in one model reset. rowOf finds a program's row by Progid so the
 * dialog can reselect it. The captions live in the model, so the language file can set them
 * through setHeaderData.
 */
#include "program_model.h"

namespace kelvork::programs {

ProgramModel::ProgramModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void ProgramModel::setPrograms(std::vector<OutProgRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int ProgramModel::rowOf(int progid) const
{
    // Linear search in which the first row with that Progid wins; -1 when none matches.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Progid == progid)
            return static_cast<int>(i);
    return -1;
}

int ProgramModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ProgramModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ProgramModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    // at() throws on an out-of-range row instead of reading past the vector.
    const OutProgRow& row = rows_.at(std::size_t(index.row()));
    // Any column other than ColName shows the path.
    return index.column() == ColName ? row.ProgName : row.ProgPath;
}

QVariant ProgramModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and sections outside the two columns fall back to the base
    // class's default.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return captions_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ProgramModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    // The edit and display roles store the same caption.
    captions_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace kelvork::programs
