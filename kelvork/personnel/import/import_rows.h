#pragma once
// What every reader of an employee import file hands on: the rows of the file as cell texts, each
// with its number in the file, or why the file could not be read.

#include <QString>
#include <QStringList>

#include <vector>

namespace kelvork::personnel {

// A spreadsheet's row 1 is its heading; data rows are 2 to 20001 (20000 employees at most).
inline constexpr int kLastSheetRow = 20001;
// The employee columns A to N; readers keep no cells to the right of them.
inline constexpr int kSheetColumns = 14;

// One line of a text file or one row of a worksheet. `number` counts from 1 (a text file's line,
// a worksheet's row); `cells` holds the texts of columns A, B, ... as the spreadsheet shows them,
// with trailing empty cells possibly left out.
struct ImportRow {
    int number = 0;
    QStringList cells;
    QString text; // text files: the line as read, for the report

    QString cell(int column) const { return column < cells.size() ? cells[column] : QString(); }
};

// The outcome of reading one file. On failure `error` says why (for a person) and `rows` is empty:
// nothing of a file that cannot be read is imported.
struct ReadResult {
    std::vector<ImportRow> rows;
    QString error;
    // Worksheets: the first row past row 20001 that holds an employee number, which is left
    // unread (0 when the data ends in time). Text files have no such limit.
    int firstUnreadRow = 0;

    bool ok() const { return error.isEmpty(); }
    static ReadResult failure(QString why)
    {
        ReadResult r;
        r.error = std::move(why);
        return r;
    }
};

} // namespace kelvork::personnel
