#pragma once
// The four reports over the working tables of a run: the per-employee totals (MemStat), the
// abnormalities (MemAbnor), the punches (MemRecord2) and the daily marks (MemDay). Each is a
// report definition, the variables its texts ask for, and the rows of its table; the result
// screen shows it in the print preview, kelvork-report writes it as a PDF.
//
//   ResultReportDocument totals(ResultReport::Totals, tables, context);
//   showPreview(this, totals.document());                // or totals.document().writePdf(path)
//
// The screen passes its category filters so the reports print what its grids show.

#include <QDateTime>

#include <memory>

#include "report_context.h"
#include "report_definition.h"
#include "report_document.h"
#include "report_variables.h"
#include "row_source.h"
#include "working_table_rows.h"
#include "working_tables.h"

namespace kelvork::reports {

enum class ResultReport {
    Totals,   // MemStat by department: figures, department sums, average attendance rate, head count
    Abnormal, // MemAbnor by department: leaves, trips, free overtime, going out
    Punches,  // MemRecord2 by employee: each punch and its type, the number of punches
    Daily,    // MemDay by department: one mark per day of the span
};

// The daily table has a column for each of the span's first 31 days; later days are not shown.
inline constexpr int kDailyColumns = 31;

// The filters the result screen applies to its grids; an empty filter keeps every row.
struct ResultRowFilters {
    RowFilter<engine::MemStatRow> memStat;
    RowFilter<engine::MemAbnorRow> memAbnor;
    RowFilter<engine::MemRecordRow> memRecord2;
    RowFilter<engine::MemDayRow> memDay;
};

// The layout of `which`: fields, grouping, sums and texts as templates of its variables. The daily
// report's day columns depend on the span of `context`.
report::ReportDefinition resultReportDefinition(ResultReport which, const ReportContext& context);

// Every variable `which` asks for: Cell1 (operator), Cell2 (the span), Cell9, Cell100 (company and
// title) and the report's own captions, unit captions, day labels and legend. Texts come from the
// language file.
report::VariableTable resultReportVariables(ResultReport which, const ReportContext& context);

// The rows of the table `which` prints, read in place from `tables`.
std::unique_ptr<report::RowSource> resultReportRows(ResultReport which, const engine::WorkingTables& tables,
                                                    const ResultRowFilters& filters = {});

// A result report laid out and ready to preview, print or write. `tables` must outlive it and keep
// their rows meanwhile.
class ResultReportDocument {
public:
    ResultReportDocument(ResultReport which, const engine::WorkingTables& tables,
                         const ReportContext& context, const ResultRowFilters& filters = {},
                         const QDateTime& madeAt = QDateTime::currentDateTime());
    const report::ReportDocument& document() const { return document_; }

private:
    std::unique_ptr<report::RowSource> rows_; // before document_, which reads it
    report::ReportDocument document_;
};

} // namespace kelvork::reports
