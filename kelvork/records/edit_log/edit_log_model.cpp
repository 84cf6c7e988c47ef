/*
 * Table model for edit log rows. setRows swaps the whole vector inside a model reset. data maps
 * each column to a row field and turns type and kind into text through helpers. Captions come from
 * a list the constructor fills and setHeaderData may overwrite.
 */
#include "edit_log_model.h"

#include "calculated_fields.h"
#include "check_log_rows.h"

#include <QBrush>
#include <QColor>

namespace kelvork::editlog {

namespace {

// The colour follows OPFlag directly: 1 green, 2 yellow, 3 red. Any other value returns an empty
// QVariant, so the view keeps its default background.
QVariant kindColour(int opFlag)
{
    switch (static_cast<records::EditKind>(opFlag)) {
    case records::EditKind::Added:
        return QBrush(QColor(0, 255, 0));
    case records::EditKind::TypeChanged:
        return QBrush(QColor(255, 255, 0));
    case records::EditKind::Deleted:
        return QBrush(QColor(255, 0, 0));
    }
    return {};
}

} // namespace

EditLogModel::EditLogModel(QObject* parent)
    : QAbstractTableModel(parent)
    , headers_ {QStringLiteral("部门"),     QStringLiteral("员工编号"), QStringLiteral("姓名"),
                QStringLiteral("日期时间"), QStringLiteral("状态"),     QStringLiteral("修改类型"),
                QStringLiteral("原因"),     QStringLiteral("管理员"),   QStringLiteral("日期")}
{
}

void EditLogModel::setRows(std::vector<EditLogRow> rows)
{
    // Wrapping the swap in a reset makes views drop indices into the old rows.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int EditLogModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so child indices have no rows.
    return parent.isValid() ? 0 : int(rows_.size());
}

int EditLogModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant EditLogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const EditLogRow& r = rows_[std::size_t(index.row())];
    // Only the kind column gets a background, and it is taken from the raw OPFlag, not from the
    // displayed text.
    if (role == Qt::BackgroundRole)
        return index.column() == ColEdittype ? kindColour(r.OPFlag) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ColDeptname:
        return r.Deptname;
    case ColUserid:
        return r.Userid;
    case ColUsername:
        return r.Username;
    case ColChecktime:
        return r.Checktime;
    case ColTypename:
        return editLogTypename(r.Checktype);
    case ColEdittype:
        return edittypeName(r.OPFlag);
    case ColWhys:
        return r.Whys;
    case ColOPname:
        return r.OPname;
    case ColDTime:
        return r.DTime;
    default:
        return {};
    }
}

QVariant EditLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and out-of-range sections fall back to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool EditLogModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Only horizontal edit or display captions in 0..8 are accepted; otherwise nothing changes and
    // false is returned.
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0 ||
        section >= headers_.size())
        return false;
    headers_[section] = value.toString();
    // Views redraw just this one caption.
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace kelvork::editlog
