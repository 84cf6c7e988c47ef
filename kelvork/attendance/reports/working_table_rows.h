#pragma once
// The working tables of a run as the rows a report prints, read in place (no copy of the tables)
// by the field names the tables have. An optional filter keeps the rows the result screen shows
// (its category filters); without one every row prints, in table order.
//
//   const auto rows = memStatRows(tables.MemStat);
//   ReportDocument doc(definition, *rows, variables.lookup());
//
// The tables must outlive the row source and keep their rows unchanged while it is used.

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

#include "row_source.h"
#include "working_tables.h"

namespace kelvork::reports {

template <typename Row>
using RowFilter = std::function<bool(const Row&)>;

// Fields: Lsh, Udept, Ucode, Uname, Normal ... Leave, one per leave class by its name, Worktime,
// Attrate (the table's own field list).
std::unique_ptr<report::RowSource> memStatRows(const engine::MemStatTable& memStat,
                                               RowFilter<engine::MemStatRow> filter = {});
// Fields: Lsh, Ucode, Udept, Uname, Begintime, Endtime, Abnorshow, Timelong, Workday, Remark.
std::unique_ptr<report::RowSource> memAbnorRows(const std::vector<engine::MemAbnorRow>& memAbnor,
                                                RowFilter<engine::MemAbnorRow> filter = {});
// Fields: Lsh, Ucode, Checktime, Udept, Uname, Utype, Utypename, Sensorid, Timename, Disposeplan,
// Errorshow, Checked, WorkCode.
std::unique_ptr<report::RowSource> memRecordRows(const std::vector<engine::MemRecordRow>& memRecord2,
                                                 RowFilter<engine::MemRecordRow> filter = {});
// Fields: Ucode, Uname, Udept, Day1 ... Day31.
std::unique_ptr<report::RowSource> memDayRows(const std::vector<engine::MemDayRow>& memDay,
                                              RowFilter<engine::MemDayRow> filter = {});

} // namespace kelvork::reports
