/*
 * Presents one working table to a grid. The ResultColumn getters supply each cell on request, and
 * shown_ holds the indices of the table rows that pass the filter, in display order. reload
 * rebuilds shown_ from tableSize and the filter and then reapplies the current sort, so filter and
 * sort may be set in either order. refresh only repaints.
 */
#include "result_model.h"

#include <QLocale>

#include <algorithm>
#include <cstdint>

namespace kelvork::check {

ResultTableModel::ResultTableModel(std::vector<ResultColumn> columns, std::function<std::size_t()> tableSize,
                                   QObject* parent)
    : QAbstractTableModel(parent)
    , columns_(std::move(columns))
    , tableSize_(std::move(tableSize))
{
    // Captions are copied once, so setHeaderData can rename a header without changing the columns.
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
        // A double shows in the shortest form that reads back the same value, e.g. 8.0 as 8 and
        // 2.5 as 2.5.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
}

QString ResultTableModel::fieldText(const QVariant& value)
{
    // The export form: bools as 1/0 and zero as plain 0; anything else uses the display form.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.typeId() == QMetaType::Double && value.toDouble() == 0)
        return QStringLiteral("0"); // -0 too
    return displayText(value);
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes that lie beyond the current rows; tableRow maps the view row to its table
    // row.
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
    // Only horizontal captions can be replaced; the change is signalled for that one section.
    captions_[section] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

void ResultTableModel::setFilter(std::function<bool(std::size_t)> accepts)
{
    // A null predicate shows every row, and the current sort is kept through reload.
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
    // A column out of range, such as -1, clears the sort and puts shown_ back in ascending table
    // order, the order reload gives.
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
    if (column.text) {
        // UTF-8 in byte order is the characters' order. The first 16 bytes are kept beside the
        // row, so most comparisons never reach the texts themselves.
        struct Key {
            std::uint64_t head[2];
            std::string_view text;
            std::size_t row;
        };
        // Packs eight bytes big-endian and pads past the end with zeros, so comparing packed words
        // orders like comparing bytes. For example, "ab" packs to 0x6162000000000000, which is
        // below "ac" at 0x6163000000000000. Texts that tie on 16 bytes fall through to the full
        // comparison.
        auto packed = [](std::string_view text, std::size_t from) {
            std::uint64_t v = 0;
            for (std::size_t i = from; i < from + 8; ++i)
                v = (v << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
            return v;
        };
        std::vector<Key> keyed;
        keyed.reserve(shown_.size());
        for (std::size_t row : shown_) {
            const std::string_view text = column.text(row);
            keyed.push_back({{packed(text, 0), packed(text, 8)}, text, row});
        }
        // Rows alike keep their order by their place (row numbers grow with it): std::sort in
        // place is much faster here than a stable sort that moves the keys through a buffer.
        auto before = [descending](const Key& a, const Key& b) {
            if (a.head[0] != b.head[0])
                return descending ? a.head[0] > b.head[0] : a.head[0] < b.head[0];
            if (a.head[1] != b.head[1])
                return descending ? a.head[1] > b.head[1] : a.head[1] < b.head[1];
            if (a.text != b.text)
                return descending ? a.text > b.text : a.text < b.text;
            // The row tie-break stays ascending even for descending sorts, so equal values keep
            // table order either way.
            return a.row < b.row;
        };
        std::sort(keyed.begin(), keyed.end(), before);
        for (std::size_t i = 0; i < keyed.size(); ++i)
            shown_[i] = keyed[i].row;
    } else {
        std::vector<std::pair<double, std::size_t>> keyed;
        keyed.reserve(shown_.size());
        for (std::size_t row : shown_)
            keyed.emplace_back(column.value(row).toDouble(), row);
        std::sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
            if (a.first != b.first)
                return descending ? a.first > b.first : a.first < b.first;
            return a.second < b.second;
        });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            shown_[i] = keyed[i].second;
    }
}

void ResultTableModel::refresh()
{
    // Repaints the shown cells without re-filtering or re-sorting, so a changed value keeps its
    // place until the next reload or sort; an empty model signals nothing.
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
