#pragma once
// Result rows kept as plain values, so that another thread can read them while the connection's
// own thread steps on: whole numbers and fractions as they are, texts as UTF-8 bytes in one buffer
// of the batch. Nothing a row keeps is shared with the driver or allocated per value, so keeping a
// row costs the stepping thread little more than fetching its values, and the rows' memory is
// used again batch after batch.
//
//   RowCells rows(6);
//   while (q.next()) rows.Add(q);          // on the connection's thread
//   ... rows.Text(r, 1), rows.Value(r, 4)  // on any one thread after that

#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database.h"

namespace kelvork::loader {

class RowCells {
public:
    enum class Kind : std::uint8_t {
        Null,    // SQL NULL
        Integer, // a whole number of a signed type
        Real,    // a double
        Text,    // bytes in UTF-8
        Other,   // any other type, kept as the driver gave it
    };

    explicit RowCells(int columns);

    int Columns() const { return columns_; }
    std::size_t Rows() const { return cells_.size() / static_cast<std::size_t>(columns_); }
    // Keeps the values of `query`'s current row.
    void Add(const Query& query);
    // Forgets every row, keeping the room for the next batch.
    void Clear();

    Kind KindOf(std::size_t row, int column) const { return cell(row, column).kind; }
    // The bytes of a Text cell.
    std::string_view Text(std::size_t row, int column) const
    {
        const Cell& c = cell(row, column);
        return {bytes_.data() + c.at, c.size};
    }
    // The number of an Integer cell.
    std::int64_t Integer(std::size_t row, int column) const { return cell(row, column).integer; }
    // The value as the query gave it (a Null cell as an invalid QVariant, which is null too).
    QVariant Value(std::size_t row, int column) const;

private:
    struct Cell {
        Kind kind = Kind::Null;
        std::uint32_t size = 0; // Text: its bytes
        union {
            std::int64_t integer;
            double real;
            std::size_t at; // Text: where its bytes begin; Other: its place in others_
        };
    };
    const Cell& cell(std::size_t row, int column) const
    {
        return cells_[row * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
    }
    void addText(Cell& cell, const QString& text);

    int columns_;
    std::vector<Cell> cells_;
    std::string bytes_;
    std::vector<QVariant> others_;
};

} // namespace kelvork::loader
