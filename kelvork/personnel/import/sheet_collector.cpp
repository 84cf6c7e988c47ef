/*
 * Keeps the texts of a worksheet's cells in a map keyed by row number. set() stores each non-empty
 * cell that falls inside the wanted rows and columns, and finish() walks the map from row 2 until
 * it reaches a row with no number.
 */
#include "sheet_collector.h"

namespace kelvork::personnel {

void SheetCollector::set(int row, int column, const QString& text)
{
    if (!wantsRow(row) || !wantsColumn(column) || text.isEmpty())
        return;
    QStringList& cells = rows_[row];
    // Pads the row with empty texts up to the cell's column: a first cell at column 3 gives a list
    // of four entries, and cells for lower columns later overwrite the padding.
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

ReadResult SheetCollector::finish() const
{
    ReadResult result;
    for (int row = 2; row <= kLastSheetRow; ++row) {
        const auto it = rows_.find(row);
        if (it == rows_.end() || it->second.value(0).isEmpty())
            return result; // the first row without a number ends the data
        result.rows.push_back({row, it->second, QString()});
    }
    // Only the row just past kLastSheetRow is checked, because wantsRow keeps later rows from
    // being stored at all; a number there means the data went on past the limit.
    const auto beyond = rows_.find(kLastSheetRow + 1);
    if (beyond != rows_.end() && !beyond->second.value(0).isEmpty())
        result.firstUnreadRow = kLastSheetRow + 1;
    return result;
}

} // namespace kelvork::personnel
