/*
 * Keeps query rows as fixed-size cells, columns_ per row in one vector, with the bytes of texts in
 * one string and values of other types in a vector of QVariant; a cell's at indexes bytes_ for a
 * text and others_ for any other type. Add appends a cell for every column, Value turns a cell
 * back into a QVariant, and Clear empties all three stores, which keep their capacity for the next
 * batch.
 */
#include "row_cells.h"

namespace kelvork::loader {

RowCells::RowCells(int columns)
    : columns_(columns)
{
}

void RowCells::Clear()
{
    cells_.clear();
    bytes_.clear();
    others_.clear();
}

void RowCells::addText(Cell& cell, const QString& text)
{
    cell.kind = Kind::Text;
    cell.at = bytes_.size();
    // Most stored texts (numbers, times, codes) are ASCII: they are narrowed in place; any other
    // is encoded, as the loaders' texts always were.
    const auto size = static_cast<std::size_t>(text.size());
    // For example, "08:00" with at 40 fills bytes 40 to 44, and size becomes 5.
    bytes_.resize(cell.at + size);
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    char* out = bytes_.data() + cell.at;
    for (std::size_t i = 0; i < size; ++i) {
        if (in[i] >= 0x80) {
            // A unit of 0x80 or more drops what was already narrowed and appends the whole text as
            // UTF-8 instead, so "甲1" takes 4 bytes, not 2.
            bytes_.resize(cell.at);
            bytes_ += text.toStdString();
            break;
        }
        out[i] = static_cast<char>(in[i]);
    }
    cell.size = static_cast<std::uint32_t>(bytes_.size() - cell.at);
}

void RowCells::Add(const Query& query)
{
    for (int c = 0; c < columns_; ++c) {
        const QVariant v = query.value(c);
        Cell& cell = cells_.emplace_back();
        // A null column still gets its default cell, so row*columns+column indexing holds for
        // every row.
        if (v.isNull())
            continue; // Kind::Null
        switch (v.typeId()) {
        case QMetaType::QString:
            addText(cell, *static_cast<const QString*>(v.constData()));
            break;
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UInt:
        case QMetaType::UShort:
            cell.kind = Kind::Integer;
            cell.integer = v.toLongLong();
            break;
        case QMetaType::Double:
            cell.kind = Kind::Real;
            cell.real = v.toDouble();
            break;
        // Types not listed, such as a bool, are kept whole.
        default:
            cell.kind = Kind::Other;
            cell.at = others_.size();
            others_.push_back(v);
            break;
        }
    }
}

QVariant RowCells::Value(std::size_t row, int column) const
{
    const Cell& c = cell(row, column);
    switch (c.kind) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        return QVariant(static_cast<qlonglong>(c.integer));
    case Kind::Real:
        return QVariant(c.real);
    case Kind::Text:
        return QString::fromUtf8(bytes_.data() + c.at, static_cast<qsizetype>(c.size));
    case Kind::Other:
        return others_[c.at];
    }
    return {};
}

} // namespace kelvork::loader
