#pragma once
// The punch list as a printout: one group per employee (department, name and number over it,
// the number of punches under it), one line per punch (time and type) in the list's order, the
// company and title on top, and in the page footer the operator and the span of the search that
// filled the list. Texts from sections Report_Rec (title, captions) and ReportSource.

#include "report_definition.h"
#include "report_variables.h"

#include <QString>
#include <QStringList>

namespace kelvork::records::browser {

// Columns of the rows the report reads.
QStringList recordReportColumns();

// The report over rows named as recordReportColumns() names them, one group per Userid.
report::ReportDefinition recordReportDefinition();

// Cell100 (company and title), Cell101 (count caption), Cell1 (operator), Cell2 (the span: the
// dates of `from` and `to`, "yyyy-MM-dd ..." texts), Cell9 (empty).
report::VariableTable recordReportVariables(const QString& company, const QString& operatorName,
                                            const QString& from, const QString& to);

} // namespace kelvork::records::browser
