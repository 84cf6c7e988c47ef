#pragma once
// The leave list as a printout: title with the company, one line per leave (name, number, start
// and end, kind, reason) in the list's order, and in the page footer the operator and the span
// searched. Texts from section Report_Leave (captions) and ReportSource (operator, "to").

#include "report_definition.h"
#include "report_variables.h"

#include <QString>

namespace kelvork::leaves {

// The report over rows named as LeaveModel::columnNames() names them.
report::ReportDefinition leaveReportDefinition();

// Cell100 (title), Cell101 ... Cell105 (captions), Cell1 (operator) and Cell2 (span, dates as
// "yyyy-MM-dd").
report::VariableTable leaveReportVariables(const QString& company, const QString& operatorName,
                                           const QString& fromDate, const QString& toDate);

} // namespace kelvork::leaves
