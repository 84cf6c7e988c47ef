/*
 * Presents the window's terminal and person lists to views as read-only tables. HeaderedModel
 * holds the horizontal header texts: the column count is their number, and setHeaderData replaces
 * one of them. Each subclass swaps its whole row vector through setRows inside a model reset and
 * answers only the display role. Row indexes come from views, which are bounded by rowCount.
 */
#include "table_models.h"

namespace termdesk {

QVariant HeaderedModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and sections outside the list go to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool HeaderedModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Only an in-range horizontal EditRole call changes a text; false tells the caller nothing
    // changed.
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= headers_.size())
        return false;
    headers_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

TerminalListModel::TerminalListModel(QObject* parent)
    : HeaderedModel({QStringLiteral("序列号"), QStringLiteral("类型"), QStringLiteral("端口/电话"),
                     QStringLiteral("机号"), QStringLiteral("状态")},
                    parent)
{
}

void TerminalListModel::setRows(std::vector<TerminalRow> rows)
{
    // The reset brackets the swap so attached views drop their old indexes before the rows change.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

QVariant TerminalListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const TerminalRow& r = rows_[index.row()];
    switch (index.column()) {
    case 0:
        return QString::number(r.entry.sno);
    case 1:
        // `kindTexts` is indexed by the enum value, so it needs one text for each of the three
        // kinds.
        return kindTexts[static_cast<int>(r.entry.kind)];
    case 2:
        if (r.entry.kind == TerminalKind::Tcp)
            return QString();
        // Serial terminals show "COM" and the port, dial-up terminals add the phone after a space,
        // and TCP terminals show nothing.
        return r.entry.kind == TerminalKind::Dialup
            ? QStringLiteral("COM%1 %2").arg(r.entry.port).arg(r.entry.phone)
            : QStringLiteral("COM%1").arg(r.entry.port);
    case 3:
        return r.entry.sensorid;
    case 4:
        // The not-configured text comes first; only configured TCP terminals show a connection
        // state, and the other kinds stay blank.
        if (!r.configured)
            return notConfiguredText;
        if (r.entry.kind == TerminalKind::Tcp)
            return r.connected ? connectedText : notConnectedText;
        return QString();
    }
    return {};
}

PersonListModel::PersonListModel(QObject* parent)
    : HeaderedModel({QStringLiteral("编号"), QStringLiteral("姓名")}, parent)
{
}

void PersonListModel::setRows(std::vector<TerminalPerson> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

QVariant PersonListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const TerminalPerson& p = rows_[index.row()];
    // Column 0 is the id as text; any other column gives the name.
    return index.column() == 0 ? QVariant(QString::number(p.id)) : QVariant(p.name);
}

} // namespace termdesk
