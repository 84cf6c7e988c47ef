#pragma once
// A list printout: whatever a grid shows, printed from its visible columns in their order on the
// screen, with their captions and widths, over the grid's rows as sorted and filtered there.
//
//   GridPrintout printout(*DB_Count, listPrintoutTitle(company, ListPrintout::Totals));
//   ReportDocument doc(printout.definition(), printout.rows(), printout.variables(screenVariables));
//   showPreview(this, doc);
//
// The grid's model must outlive the printout and any document made from it, and keep its rows.

#include <QPageLayout>
#include <QString>

#include <memory>

#include "report_definition.h"
#include "report_variables.h"
#include "row_source.h"

class QTableView;

namespace kelvork::report {

// The paper of a list whose visible columns are `visibleWidth` pixels wide together: landscape
// when the width is at most 290 past a multiple of 725 (a width just over a portrait page's
// 725 would otherwise leave most of a second strip empty), else portrait.
QPageLayout::Orientation listPrintoutOrientation(int visibleWidth);

// The lists of the result screen that print themselves, by the language-file key of their title.
enum class ListPrintout {
    Records,       // ARecordTitle "考勤记录异常情况"
    Periods,       // ASchedule "班次异常情况"
    OtherAbnormal, // AOther "其他异常情况"
    Totals,        // ACount "考勤统计"
};

// The company name, a blank and the list's title text.
QString listPrintoutTitle(const QString& company, ListPrintout which);

class GridPrintout {
public:
    // Reads `grid`'s visible columns now (hidden ones and those of width 0 are left out); the rows
    // are read from its model when the report is laid out.
    GridPrintout(const QTableView& grid, const QString& title);
    GridPrintout(const GridPrintout&) = delete;
    GridPrintout& operator=(const GridPrintout&) = delete;

    const ReportDefinition& definition() const { return definition_; }
    const RowSource& rows() const { return *rows_; }
    // The title, then whatever `screen` answers (the page footer's variables).
    VariableLookup variables(VariableLookup screen = {}) const;
    // The sum of the visible columns' widths in pixels, which chose the orientation.
    int visibleWidth() const { return visibleWidth_; }

private:
    ReportDefinition definition_;
    QString title_;
    std::unique_ptr<RowSource> rows_;
    int visibleWidth_ = 0;
};

} // namespace kelvork::report
