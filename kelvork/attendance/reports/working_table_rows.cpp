/*
 * Exposes the engine's working tables to the report engine as row sources. Each of the four
 * factory functions lists its table's columns as a name and a reader lambda. It hands them, with
 * the table's rows and the screen's filter, to TableRows. TableRows keeps pointers to the rows
 * that pass the filter and answers rowCount, columnIndex and value from them. Because only
 * pointers are kept, the rows must stay alive and in place while the source is used.
 */
#include "working_table_rows.h"

#include <string_view>
#include <utility>

namespace kelvork::reports {

namespace {

// Builds the QString from the view's bytes and explicit length, read as UTF-8, so the view need
// not end in a null byte.
QVariant text(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

// The rows of one table that pass the filter, by pointer, and its columns as readers of a row.
template <typename Row>
class TableRows : public report::RowSource {
public:
    using Reader = std::function<QVariant(const Row&)>;
    struct Column {
        QString name;
        Reader read;
    };

    // Filtering happens once, here. An empty filter keeps every row, and the chosen rows keep the
    // table's order. The reserve takes the full size, since at most every row passes.
    TableRows(const std::vector<Row>& rows, std::vector<Column> columns, const RowFilter<Row>& filter)
        : columns_(std::move(columns))
    {
        chosen_.reserve(rows.size());
        for (const Row& row : rows)
            if (!filter || filter(row))
                chosen_.push_back(&row);
    }
    int rowCount() const override { return int(chosen_.size()); }
    int columnIndex(const QString& name) const override
    {
        // A linear, case-insensitive search that returns the first column whose name matches, or
        // -1 when none does.
        for (std::size_t c = 0; c < columns_.size(); ++c)
            if (columns_[c].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(c);
        return -1;
    }
    QVariant value(int row, int column) const override
    {
        // A row or column out of range gives a null QVariant instead of reading past either
        // vector.
        if (row < 0 || row >= rowCount() || column < 0 || column >= int(columns_.size()))
            return {};
        return columns_[std::size_t(column)].read(*chosen_[std::size_t(row)]);
    }

private:
    // The order of columns_ is the numbering that columnIndex returns. chosen_ points into the
    // caller's table and owns nothing.
    std::vector<Column> columns_;
    std::vector<const Row*> chosen_;
};

} // namespace

std::unique_ptr<report::RowSource> memStatRows(const engine::MemStatTable& memStat,
                                               RowFilter<engine::MemStatRow> filter)
{
    using Row = engine::MemStatRow;
    using Rows = TableRows<Row>;
    // Text columns become QStrings through text(), and the numeric columns are wrapped as they
    // are.
    std::vector<Rows::Column> columns = {
        {"Lsh", [](const Row& r) { return QVariant(r.Lsh); }},
        {"Udept", [](const Row& r) { return text(r.Udept); }},
        {"Ucode", [](const Row& r) { return text(r.Ucode); }},
        {"Uname", [](const Row& r) { return text(r.Uname); }},
        {"Normal", [](const Row& r) { return QVariant(r.Normal); }},
        {"Actual", [](const Row& r) { return QVariant(r.Actual); }},
        {"Latetime", [](const Row& r) { return QVariant(r.Latetime); }},
        {"Earlytime", [](const Row& r) { return QVariant(r.Earlytime); }},
        {"Absenttime", [](const Row& r) { return QVariant(r.Absenttime); }},
        {"Overtime", [](const Row& r) { return QVariant(r.Overtime); }},
        {"WOvertime", [](const Row& r) { return QVariant(r.WOvertime); }},
        {"HOvertime", [](const Row& r) { return QVariant(r.HOvertime); }},
        {"FOvertime", [](const Row& r) { return QVariant(r.FOvertime); }},
        {"Freeovertime", [](const Row& r) { return QVariant(r.Freeovertime); }},
        {"Noin", [](const Row& r) { return QVariant(r.Noin); }},
        {"Noout", [](const Row& r) { return QVariant(r.Noout); }},
        {"Awaytime", [](const Row& r) { return QVariant(r.Awaytime); }},
        {"Busyleave", [](const Row& r) { return QVariant(r.Busyleave); }},
        {"Leave", [](const Row& r) { return QVariant(r.Leave); }},
    };
    // Adds one column per leave class, named after the class and placed between Leave and
    // Worktime. Column c reads the row's c-th leave value, or null when the row has fewer values;
    // a row with LeaveClasses {0} under two classes gives null for the second.
    for (std::size_t c = 0; c < memStat.leaveClassNames.size(); ++c)
        columns.push_back({text(memStat.leaveClassNames[c]).toString(), [c](const Row& r) {
                               return c < r.LeaveClasses.size() ? QVariant(r.LeaveClasses[c]) : QVariant();
                           }});
    columns.push_back({"Worktime", [](const Row& r) { return QVariant(r.Worktime); }});
    columns.push_back({"Attrate", [](const Row& r) { return QVariant(r.Attrate); }});
    // MemStat passes its table's rows, while the other three factories take their row vectors
    // directly.
    return std::make_unique<Rows>(memStat.table.rows, std::move(columns), filter);
}

std::unique_ptr<report::RowSource> memAbnorRows(const std::vector<engine::MemAbnorRow>& memAbnor,
                                                RowFilter<engine::MemAbnorRow> filter)
{
    using Row = engine::MemAbnorRow;
    using Rows = TableRows<Row>;
    std::vector<Rows::Column> columns = {
        {"Lsh", [](const Row& r) { return QVariant(r.Lsh); }},
        {"Ucode", [](const Row& r) { return text(r.Ucode); }},
        {"Udept", [](const Row& r) { return text(r.Udept); }},
        {"Uname", [](const Row& r) { return text(r.Uname); }},
        {"Begintime", [](const Row& r) { return text(r.Begintime); }},
        {"Endtime", [](const Row& r) { return text(r.Endtime); }},
        {"Abnorshow", [](const Row& r) { return text(r.Abnorshow); }},
        {"Timelong", [](const Row& r) { return text(r.Timelong); }},
        {"Workday", [](const Row& r) { return QVariant(r.Workday); }},
        {"Remark", [](const Row& r) { return text(r.Remark); }},
    };
    return std::make_unique<Rows>(memAbnor, std::move(columns), filter);
}

std::unique_ptr<report::RowSource> memRecordRows(const std::vector<engine::MemRecordRow>& memRecord2,
                                                 RowFilter<engine::MemRecordRow> filter)
{
    using Row = engine::MemRecordRow;
    using Rows = TableRows<Row>;
    std::vector<Rows::Column> columns = {
        {"Lsh", [](const Row& r) { return QVariant(r.Lsh); }},
        {"Ucode", [](const Row& r) { return text(r.Ucode); }},
        {"Checktime", [](const Row& r) { return text(r.Checktime); }},
        {"Udept", [](const Row& r) { return text(r.Udept); }},
        {"Uname", [](const Row& r) { return text(r.Uname); }},
        {"Utype", [](const Row& r) { return text(r.Utype); }},
        {"Utypename", [](const Row& r) { return text(r.Utypename); }},
        {"Sensorid", [](const Row& r) { return text(r.Sensorid); }},
        {"Timename", [](const Row& r) { return text(r.Timename); }},
        {"Disposeplan", [](const Row& r) { return text(r.Disposeplan); }},
        {"Errorshow", [](const Row& r) { return text(r.Errorshow); }},
        {"Checked", [](const Row& r) { return QVariant(r.Checked); }},
        {"WorkCode", [](const Row& r) { return QVariant(r.WorkCode); }},
    };
    return std::make_unique<Rows>(memRecord2, std::move(columns), filter);
}

std::unique_ptr<report::RowSource> memDayRows(const std::vector<engine::MemDayRow>& memDay,
                                              RowFilter<engine::MemDayRow> filter)
{
    using Row = engine::MemDayRow;
    using Rows = TableRows<Row>;
    std::vector<Rows::Column> columns = {
        {"Ucode", [](const Row& r) { return text(r.Ucode); }},
        {"Uname", [](const Row& r) { return text(r.Uname); }},
        {"Udept", [](const Row& r) { return text(r.Udept); }},
    };
    // Day1 to Day31 read Day[0] to Day[30]. There are always 31 of these columns whatever the
    // span; the daily layout asks only for those it needs.
    for (std::size_t d = 0; d < 31; ++d)
        columns.push_back({QStringLiteral("Day%1").arg(d + 1), [d](const Row& r) { return text(r.Day[d]); }});
    return std::make_unique<Rows>(memDay, std::move(columns), filter);
}

} // namespace kelvork::reports
