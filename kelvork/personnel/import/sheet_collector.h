#pragma once
// Gathers the cells of a worksheet as a reader finds them and turns them into the import's data
// rows: row 1 is the heading and is skipped; data run from row 2 to the first row whose column A
// is empty, and at most to row 20001.

#include "import_rows.h"

#include <QString>

#include <map>

namespace kelvork::personnel {

class SheetCollector {
public:
    // False for rows the import never reads (past the first row beyond the limit), so that a
    // reader can stop early.
    static bool wantsRow(int row) { return row >= 1 && row <= kLastSheetRow + 1; }
    static bool wantsColumn(int column) { return column >= 0 && column < kSheetColumns; }

    // The text of the cell at `row` (from 1) and `column` (from 0, column A); cells outside the
    // rows and columns above are ignored. A later text for the same cell replaces the earlier.
    void set(int row, int column, const QString& text);

    // The data rows by the rules above, and the first unread row when data go on past row 20001.
    ReadResult finish() const;

private:
    std::map<int, QStringList> rows_;
};

} // namespace kelvork::personnel
