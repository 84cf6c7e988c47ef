/*
 * Ties each result report's three parts together. resultReportRows picks the working table for the
 * report and applies the screen's filter to its rows. ResultReportDocument then builds the
 * document from those rows, the report's layout and the lookup of its variables.
 */
#include "result_reports.h"

namespace kelvork::reports {

std::unique_ptr<report::RowSource> resultReportRows(ResultReport which, const engine::WorkingTables& tables,
                                                    const ResultRowFilters& filters)
{
    switch (which) {
    case ResultReport::Totals:
        return memStatRows(tables.MemStat, filters.memStat);
    case ResultReport::Abnormal:
        return memAbnorRows(tables.MemAbnor.rows, filters.memAbnor);
    case ResultReport::Punches:
        return memRecordRows(tables.MemRecord2.rows, filters.memRecord2);
    case ResultReport::Daily:
        return memDayRows(tables.MemDay, filters.memDay);
    }
    return nullptr;
}

// rows_ is declared before document_, so it is built first and *rows_ is valid when document_
// takes it. The variable table is a temporary here, and only its lookup() is passed on.
ResultReportDocument::ResultReportDocument(ResultReport which, const engine::WorkingTables& tables,
                                           const ReportContext& context, const ResultRowFilters& filters,
                                           const QDateTime& madeAt)
    : rows_(resultReportRows(which, tables, filters))
    , document_(resultReportDefinition(which, context), *rows_,
                resultReportVariables(which, context).lookup(), madeAt)
{
}

} // namespace kelvork::reports
