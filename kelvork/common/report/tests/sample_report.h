/*
 * The pieces fit together by name. sampleRows exposes each SampleEmployee as seven columns, and
 * sampleDefinition's grouping and fields refer to those column names. The definition's captions
 * are bracketed variable names that sampleVariables answers. Callers pass one employee vector to
 * sampleRows and keep it alive while a ReportDocument reads rows. The values are chosen so the
 * sums and averages come out at numbers the tests can look for in the printed text.
 */
#pragma once
// A small totals-like report for the tests: employees of three departments (sorted by department)
// with hours, late counts and attendance rates, Chinese and English names, and the variables a
// screen would answer.

#include "report_definition.h"
#include "report_variables.h"
#include "row_source.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kelvork::report::testing {

// One report row; its fields reach the row source in this order, as columns 0 to 6.
struct SampleEmployee {
    QString dept;
    QString name;
    QString code;
    double normal; // hours
    int late;      // times
    double rate;   // percent
    QString remark;
};

// Each department's rows are adjacent. 研发部 sums Normal to 176.5 + 160 + 8.25 = 344.75 and Late to
// 2 + 0 + 1 = 3 over three rows. Sales averages its rates to (75.4 + 50) / 2 = 62.7.
inline std::vector<SampleEmployee> sampleEmployees()
{
    return {
        {QStringLiteral("研发部"), QStringLiteral("张三"), QStringLiteral("1001"), 176.5, 2, 98.6, {}},
        {QStringLiteral("研发部"), QStringLiteral("李四"), QStringLiteral("1002"), 160, 0, 91.2, {}},
        {QStringLiteral("研发部"), QStringLiteral("Alexandra Johnson-Smith"), QStringLiteral("1003"), 8.25, 1,
         100, QStringLiteral("工号日期人员门")},
        {QStringLiteral("Sales"), QStringLiteral("王五"), QStringLiteral("2001"), 120, 5, 75.4, {}},
        {QStringLiteral("Sales"), QStringLiteral("Bob"), QStringLiteral("20240131"), 0.5, 3, 50, {}},
        {QStringLiteral("人事部"), QStringLiteral("赵六"), QStringLiteral("3001"), 40, 0, 100, {}},
    };
}

// Rows over `employees`, which must outlive the source.
inline FunctionRowSource sampleRows(const std::vector<SampleEmployee>& employees)
{
    return FunctionRowSource({QStringLiteral("Udept"), QStringLiteral("Uname"), QStringLiteral("Ucode"),
                              QStringLiteral("Normal"), QStringLiteral("Late"), QStringLiteral("Attrate"),
                              QStringLiteral("Remark")},
                             int(employees.size()), [&employees](int r, int c) -> QVariant {
                                 // Row r runs from 0 to the vector's size minus one, the row count
                                 // passed above.
                                 const SampleEmployee& e = employees[size_t(r)];
                                 switch (c) {
                                 case 0:
                                     return e.dept;
                                 case 1:
                                     return e.name;
                                 case 2:
                                     return e.code;
                                 case 3:
                                     return e.normal;
                                 case 4:
                                     return e.late;
                                 case 5:
                                     return e.rate;
                                 // Column 6, Remark, and any higher index land here.
                                 default:
                                     return e.remark;
                                 }
                             });
}

inline ReportDefinition sampleDefinition()
{
    ReportDefinition def;
    // Title and subtitle are variable names in brackets, e.g. "[Cell100]" for the title text that
    // sampleVariables sets.
    def.title = QStringLiteral("[Cell100]");
    def.subtitles = {QStringLiteral("[Cell2]")};
    // Rows are grouped by Udept, each group headed by its department value; the group footer reads
    // e.g. "小计 3" for 研发部's three rows.
    def.grouping = Grouping {.keyColumn = QStringLiteral("Udept"),
                             .headerColumns = {QStringLiteral("Udept")},
                             .headerCaption = QStringLiteral("部门："),
                             .footerCaption = QStringLiteral("[Cell120] [Count]")};
    // Each field names one of sampleRows' columns; decimals and suffix shape the printed value, so
    // 176.5 prints as 176.50, and a rate of 98.6 with no decimals and suffix "%" prints as 99%.
    def.fields = {
        {.column = QStringLiteral("Uname"), .caption = QStringLiteral("[Cell101]"), .width = 30},
        {.column = QStringLiteral("Ucode"), .caption = QStringLiteral("[cell102]"), .width = 22},
        {.column = QStringLiteral("Normal"),
         .caption = QStringLiteral("[Cell103]"),
         .width = 18,
         .alignment = Qt::AlignRight,
         .decimals = 2,
         .summary = Summary::Sum},
        {.column = QStringLiteral("Late"),
         .caption = QStringLiteral("[Cell106]"),
         .width = 14,
         .alignment = Qt::AlignRight,
         .summary = Summary::Sum},
        {.column = QStringLiteral("Attrate"),
         .caption = QStringLiteral("[Cell116]"),
         .width = 16,
         .alignment = Qt::AlignRight,
         .decimals = 0,
         .suffix = QStringLiteral("%"),
         .summary = Summary::Average},
        {.column = QStringLiteral("Remark"), .caption = QStringLiteral("备注"), .width = 30},
    };
    def.totalCaption = QStringLiteral("[Cell121]");
    def.pageFooter = standardPageFooter(QStringLiteral("[Cell1]"));
    return def;
}

inline VariableTable sampleVariables()
{
    VariableTable vars;
    vars.set(QStringLiteral("Cell1"), QStringLiteral("制表：Admin"));
    vars.set(QStringLiteral("Cell2"), QStringLiteral("2024-01-01 至 2024-01-31"));
    vars.set(QStringLiteral("Cell100"), QStringLiteral("Acme 员工考勤统计总表"));
    vars.set(QStringLiteral("Cell101"), QStringLiteral("姓名"));
    // The definition writes "[cell102]" while this key is "CELL102"; the two differ only in letter
    // case.
    vars.set(QStringLiteral("CELL102"), QStringLiteral("工号"));
    vars.set(QStringLiteral("Cell103"), QStringLiteral("应到(小时)"));
    vars.set(QStringLiteral("Cell106"), QStringLiteral("迟到(次)"));
    vars.set(QStringLiteral("Cell116"), QStringLiteral("出勤率"));
    vars.set(QStringLiteral("Cell120"), QStringLiteral("小计"));
    vars.set(QStringLiteral("Cell121"), QStringLiteral("合计"));
    return vars;
}

} // namespace kelvork::report::testing
