/*
 * Maps each row to an ImportRecord by fixed columns: A is the number, B the name and C the
 * department, and on worksheets D to N are the details. A text line keeps its raw text for the
 * report and sets the name only when it gives one.
 */
#include "import_record.h"

namespace kelvork::personnel {

std::vector<ImportRecord> importRecords(const ReadResult& rows, ImportFileType type)
{
    std::vector<ImportRecord> records;
    records.reserve(rows.rows.size());
    const bool worksheet = isWorksheet(type);
    for (const ImportRow& row : rows.rows) {
        ImportRecord r;
        r.line = row.number;
        r.userid = row.cell(0);
        r.name = row.cell(1);
        r.deptName = row.cell(2);
        if (worksheet) {
            r.shown = r.userid + QLatin1Char('\t') + r.name;
            r.setsName = true;
            r.setsDetails = true;
            for (int i = 0; i < kDetailCount; ++i)
                r.details[size_t(i)] = row.cell(3 + i);
        } else {
            r.shown = row.text;
            r.setsName = !r.name.isEmpty();
        }
        records.push_back(std::move(r));
    }
    return records;
}

} // namespace kelvork::personnel
