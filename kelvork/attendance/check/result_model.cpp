#include "result_model.h"

#include <QLocale>

#include <algorithm>

namespace kelvork::check {

ResultTableModel::ResultTableModel(std::vector<ResultColumn> columns, std::function<std::size_t()> tableSize,
                                   QObject* parent)
    : QAbstractTableModel(parent)
    , columns_(std::move(columns))
    , tableSize_(std::move(tableSize))
{
    for (const ResultColumn& c : columns_)
        captions_ << c.caption;
    reload();
}

int ResultTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int ResultTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString ResultTableModel::displayText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
}

QString ResultTableModel::fieldText(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.typeId() == QMetaType::Double && value.toDouble() == 0)
        return QStringLiteral("0"); // -0 too
    return displayText(value);
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const ResultColumn& column = columns_[static_cast<std::size_t>(index.column())];
    const std::size_t row = tableRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(column.value(row));
    case kFieldTextRole:
        return fieldText(column.value(row));
    case kSortRole:
        return column.value(row);
    case Qt::BackgroundRole:
        if (column.background) {
            const QColor colour = column.background(row);
            if (colour.isValid())
                return colour;
        }
        return {};
    default:
        return {};
    }
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < captions_.size()) {
        if (role == Qt::DisplayRole)
            return captions_[section];
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter); // every header is centred
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ResultTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0 ||
        section >= captions_.size())
        return false;
    captions_[section] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

void ResultTableModel::setFilter(std::function<bool(std::size_t)> accepts)
{
    accepts_ = std::move(accepts);
    reload();
}

void ResultTableModel::reload()
{
    beginResetModel();
    shown_.clear();
    const std::size_t size = tableSize_();
    shown_.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
        if (!accepts_ || accepts_(i))
            shown_.push_back(i);
    orderShownRows();
    endResetModel();
}

void ResultTableModel::sort(int column, Qt::SortOrder order)
{
    beginResetModel();
    sortColumn_ = column >= 0 && column < columnCount() ? column : -1;
    sortOrder_ = order;
    if (sortColumn_ < 0)
        std::sort(shown_.begin(), shown_.end());
    orderShownRows();
    endResetModel();
}

// Each shown row's value is read once; the comparisons work on the values read.
void ResultTableModel::orderShownRows()
{
    if (sortColumn_ < 0 || shown_.empty())
        return;
    const ResultColumn& column = columns_[static_cast<std::size_t>(sortColumn_)];
    const bool descending = sortOrder_ == Qt::DescendingOrder;
    const QVariant first = column.value(shown_.front());
    if (first.typeId() == QMetaType::QString) {
        std::vector<std::pair<QString, std::size_t>> keyed;
        keyed.reserve(shown_.size());
        for (std::size_t row : shown_)
            keyed.emplace_back(column.value(row).toString(), row);
        std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
            const int c = QString::compare(a.first, b.first, Qt::CaseSensitive);
            return descending ? c > 0 : c < 0;
        });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            shown_[i] = keyed[i].second;
    } else {
        std::vector<std::pair<double, std::size_t>> keyed;
        keyed.reserve(shown_.size());
        for (std::size_t row : shown_)
            keyed.emplace_back(column.value(row).toDouble(), row);
        std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
            return descending ? a.first > b.first : a.first < b.first;
        });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            shown_[i] = keyed[i].second;
    }
}

void ResultTableModel::refresh()
{
    if (!shown_.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QStringList ResultTableModel::columnNames() const
{
    QStringList names;
    for (const ResultColumn& c : columns_)
        names << c.name;
    return names;
}

} // namespace kelvork::check
