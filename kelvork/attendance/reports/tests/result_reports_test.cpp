// The four result reports over hand-made working tables: the fields each keeps, the department
// figures of the totals, the day labels and legend of the daily report, and every Cell variable.
#include "result_reports.h"
#include "texts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvork;
using namespace kelvork::reports;

namespace {

// A totals row with only department, code, name ("N" plus the code), Normal and the attendance
// rate set; the other figures keep their defaults.
engine::MemStatRow statRow(const char* dept, const char* code, double normal, double attrate)
{
    engine::MemStatRow row;
    row.Udept = dept;
    row.Ucode = code;
    row.Uname = std::string("N") + code;
    row.Normal = normal;
    row.Attrate = attrate;
    return row;
}

// A context whose company and operator give the expected "Acme …" titles and the "制表：Admin" line.
ReportContext contextOf(const QDate& first, const QDate& last)
{
    ReportContext context;
    context.firstDate = first;
    context.lastDate = last;
    context.company = QStringLiteral("Acme");
    context.operatorName = QStringLiteral("Admin");
    return context;
}

QString variable(const report::VariableTable& vars, const char* name)
{
    return vars.value(QString::fromLatin1(name)).value_or(QStringLiteral("<none>"));
}

QStringList columnsOf(const report::ReportDefinition& def)
{
    QStringList columns;
    for (const report::Field& f : def.fields)
        columns << f.column;
    return columns;
}

class ResultReports : public ::testing::Test {
protected:
    // Built-in texts: no language file in an empty program folder.
    void SetUp() override { texts::configure(dir_.path() + QLatin1Char('/'), 1); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(ResultReports, LegendListsTheFirstElevenLeaveClassesAfterTheDailyMarks)
{
    struct Case {
        int classes;
        int shown;
    };
    // Five classes show all five. Twelve classes show only the first eleven, so the expected
    // legend stops at L11 while the twelfth class is still passed in.
    for (const Case c : {Case {5, 5}, Case {12, 11}}) {
        std::vector<engine::TLeaveClass> leaveClasses;
        QString expected;
        for (int i = 1; i <= c.classes; ++i) {
            leaveClasses.push_back(
                {.Classid = i, .Classname = "假" + std::to_string(i), .Showas = "L" + std::to_string(i)});
            if (i <= c.shown)
                expected += QStringLiteral("  L%1:假%1").arg(i);
        }
        EXPECT_EQ(leaveLegend(leaveClasses), expected) << c.classes;

        engine::AttendanceParameters params;
        params.leaveClasses = leaveClasses;
        // contextOfRun builds the legend from the parameters' leave classes. Cell103 must
        // therefore start with the built-in marks and end with the same legend that leaveLegend
        // returns.
        const ReportContext context =
            contextOfRun(params, engine::TSyshint {}, QDate(2024, 1, 1), QDate(2024, 1, 31));
        const QString cell103 = variable(resultReportVariables(ResultReport::Daily, context), "Cell103");
        EXPECT_TRUE(cell103.startsWith(QStringLiteral("备注： /:正常")));
        EXPECT_TRUE(cell103.endsWith(expected)) << cell103.toStdString();
        // Counting ":假" checks that no class past the eleventh slipped into the text.
        EXPECT_EQ(cell103.count(QStringLiteral(":假")), c.shown);
    }
}

TEST_F(ResultReports, DailyColumnsAreTheSpansDaysLabelledFromItsFirstDay)
{
    // A week from 2009-01-30: seven columns, labelled across the month's end.
    const ReportContext week = contextOf(QDate(2009, 1, 30), QDate(2009, 2, 5));
    const report::VariableTable vars = resultReportVariables(ResultReport::Daily, week);
    QStringList labels;
    // Cell11 to Cell18 are read with lower-case names. There are eight labels for a seven-day
    // span, so the last one must be empty.
    for (int n = 11; n <= 18; ++n)
        labels << variable(vars, QStringLiteral("cell%1").arg(n).toLatin1().constData());
    // Labels are two-digit days counted from the first date. January has 31 days, so they go 30,
    // 31 and then 01 to 05.
    EXPECT_EQ(labels, (QStringList {"30", "31", "01", "02", "03", "04", "05", ""}));
    const report::ReportDefinition def = resultReportDefinition(ResultReport::Daily, week);
    EXPECT_EQ(columnsOf(def),
              (QStringList {"Uname", "Ucode", "Day1", "Day2", "Day3", "Day4", "Day5", "Day6", "Day7"}));
    EXPECT_FALSE(def.subtitles.contains(QStringLiteral("[DaysNotShown]")));

    // 31 days fit exactly; 74 days keep 31 columns and say that later days are not shown.
    const ReportContext month = contextOf(QDate(2009, 1, 1), QDate(2009, 1, 31));
    // 2009-01-01 to 2009-01-31 is exactly 31 days: all 31 day columns, plus Uname and Ucode, and
    // no DaysNotShown variable.
    EXPECT_EQ(resultReportDefinition(ResultReport::Daily, month).fields.size(), 2u + 31u);
    EXPECT_FALSE(resultReportVariables(ResultReport::Daily, month).value(QStringLiteral("DaysNotShown")));

    const ReportContext longSpan = contextOf(QDate(2009, 1, 1), QDate(2009, 3, 15));
    const report::ReportDefinition longDef = resultReportDefinition(ResultReport::Daily, longSpan);
    // 74 days are clamped to 31 day columns, ending with Day31.
    EXPECT_EQ(longDef.fields.size(), 2u + 31u);
    EXPECT_EQ(longDef.fields.back().column, QStringLiteral("Day31"));
    engine::WorkingTables tables;
    engine::MemDayRow day;
    day.Ucode = "7";
    day.Udept = "Sales";
    // Day[30] is the 31st day, the one read by the last column, Day31.
    day.Day[30] = "/";
    tables.MemDay.push_back(day);
    const ResultReportDocument doc(ResultReport::Daily, tables, longSpan);
    const QStringList subtitles = doc.document().layout().subtitles();
    // The three subtitles are the span, the legend and the note about days not shown. The note
    // names 2009-01-31, the 31st day from 2009-01-01.
    ASSERT_EQ(subtitles.size(), 3);
    EXPECT_EQ(subtitles[0], QStringLiteral("2009-01-01 至 2009-03-15"));
    EXPECT_TRUE(subtitles[2].contains(QStringLiteral("2009-01-31"))) << subtitles[2].toStdString();
    // The last caption is Cell41, the label of the span's 31st day.
    EXPECT_EQ(doc.document().layout().captions().last(), QStringLiteral("31"));
}

TEST_F(ResultReports, TotalsKeepEveryFieldAndSumEachDepartment)
{
    engine::WorkingTables tables;
    // One leave class is defined and each row gets one leave value, so the row source has a
    // leave-class column even though the totals layout does not print it.
    engine::DefineMemStat(tables.MemStat, {{.Classid = 1, .Classname = "病假", .Showas = "B"}});
    for (const auto& row :
         {statRow("Sales", "1", 10.5, 84), statRow("Sales", "2", 8, 85), statRow("Works", "3", 4.25, 90)}) {
        engine::MemStatRow r = row;
        r.LeaveClasses = {0};
        tables.MemStat.table.Append(r);
    }
    const ResultReportDocument doc(ResultReport::Totals, tables,
                                   contextOf(QDate(2024, 1, 1), QDate(2024, 1, 31)));
    const report::ReportLayout& layout = doc.document().layout();
    EXPECT_EQ(columnsOf(doc.document().definition()),
              (QStringList {"Uname", "Ucode", "Normal", "Actual", "Absenttime", "Latetime", "Earlytime",
                            "Overtime", "Awaytime", "Busyleave", "Leave", "Freeovertime", "Noin", "Noout",
                            "Worktime", "Attrate"}));
    // An empty unknownColumns means every field of the totals layout found its column in
    // memStatRows.
    EXPECT_TRUE(layout.unknownColumns().isEmpty()) << layout.unknownColumns().join(',').toStdString();
    EXPECT_EQ(layout.captions()[2], QStringLiteral("应到()")); // no unit captions in this context

    // Sales: 10.5 + 8, and the rates 84 and 85 average 84.5, which goes to the even 84.
    const report::SummaryLine sales = layout.groupFooter(0);
    EXPECT_EQ(sales.caption, QStringLiteral("小计 2"));
    // Cell 2 is the Normal column and cell 15 the Attrate column, the last of the sixteen fields.
    // For Sales, Normal sums 10.5 + 8.
    EXPECT_EQ(sales.cells[2], QStringLiteral("18.5"));
    EXPECT_EQ(sales.cells[15], QStringLiteral("84%"));
    EXPECT_EQ(layout.groupFooter(1).cells[15], QStringLiteral("90%"));
    EXPECT_EQ(layout.total().caption, QStringLiteral("合计 3"));
    // The grand total sums every row: 10.5 + 8 + 4.25 = 22.75.
    EXPECT_EQ(layout.total().cells[2], QStringLiteral("22.75"));
    EXPECT_EQ(layout.total().cells[15], QStringLiteral("86%")); // 259 / 3 = 86.33

    // The screen's filter: only what its grid shows.
    ResultRowFilters onlyWorks;
    onlyWorks.memStat = [](const engine::MemStatRow& r) { return r.Udept.view() == "Works"; };
    // The filter runs inside the row source, so the totals rows keep only the one Works employee.
    EXPECT_EQ(resultReportRows(ResultReport::Totals, tables, onlyWorks)->rowCount(), 1);
}

TEST_F(ResultReports, EmptyTablesGiveAnEmptyReportWithoutAnAverage)
{
    const engine::WorkingTables tables; // before the first run
    for (ResultReport which :
         {ResultReport::Totals, ResultReport::Abnormal, ResultReport::Punches, ResultReport::Daily}) {
        // Even with no rows and a default context, each report lays out exactly one page.
        const ResultReportDocument doc(which, tables, ReportContext {});
        EXPECT_EQ(doc.document().pageCount(), 1);
    }
    const ResultReportDocument totals(ResultReport::Totals, tables, ReportContext {});
    // An average over no rows gives an empty cell rather than 0, and no percent sign reaches the
    // page.
    EXPECT_EQ(totals.document().layout().total().cells[15], QString());
    EXPECT_FALSE(totals.document().pageText(0).contains(QLatin1Char('%')));
}

TEST_F(ResultReports, AnswerEveryCellVariableOfEachReport)
{
    ReportContext context = contextOf(QDate(2024, 2, 1), QDate(2024, 2, 29));
    // Each unit caption gets its own index (u0, u1 and so on), so the test sees which item feeds
    // which Cell.
    for (std::size_t i = 0; i < context.unitCaptions.size(); ++i)
        context.unitCaptions[i] = QStringLiteral("u%1").arg(i);

    const report::VariableTable totals = resultReportVariables(ResultReport::Totals, context);
    EXPECT_EQ(variable(totals, "cell1"), QStringLiteral("制表：Admin"));
    EXPECT_EQ(variable(totals, "CELL2"), QStringLiteral("2024-02-01 至 2024-02-29"));
    EXPECT_EQ(variable(totals, "Cell9"), QString());
    EXPECT_EQ(variable(totals, "Cell100"), QStringLiteral("Acme 员工考勤统计总表"));
    EXPECT_EQ(variable(totals, "Cell3"), QStringLiteral("<none>"));
    const char* captions[] = {"姓名",     "工号",     "应到", "实到", "旷工", "迟到",   "早退",
                              "加班",     "自由加班", "外出", "公出", "请假", "未签到", "未签退",
                              "工作时间", "出勤率",   "次",   "次",   "小时", "小计",   "合计"};
    for (int n = 101; n <= 121; ++n)
        EXPECT_EQ(totals.value(QStringLiteral("Cell%1").arg(n)), QString::fromUtf8(captions[n - 101])) << n;
    // Cell10 and Cell11 Normal, Absent, Late, Early, Overtime, FreeOT, Out, BLeave, Leave.
    const int items[] = {0, 0, 5, 1, 2, 7, 8, 6, 3, 4};
    // Each Cell from 10 to 19 must carry the unit caption of the item that kUnitItems lists at the
    // same position.
    for (int n = 10; n <= 19; ++n)
        EXPECT_EQ(totals.value(QStringLiteral("Cell%1").arg(n)), QStringLiteral("u%1").arg(items[n - 10]))
            << n;

    const report::VariableTable abnormal = resultReportVariables(ResultReport::Abnormal, context);
    EXPECT_EQ(variable(abnormal, "Cell100"), QStringLiteral("Acme 员工考勤异常表"));
    EXPECT_EQ(variable(abnormal, "Cell103"), QStringLiteral("异常日期/时间"));
    EXPECT_EQ(variable(abnormal, "Cell106"), QStringLiteral("备注"));
    const report::VariableTable punches = resultReportVariables(ResultReport::Punches, context);
    EXPECT_EQ(variable(punches, "Cell100"), QStringLiteral("Acme 员工考勤记录表"));
    EXPECT_EQ(variable(punches, "Cell101"), QStringLiteral("考勤次数:"));
    const report::VariableTable daily = resultReportVariables(ResultReport::Daily, context);
    EXPECT_EQ(variable(daily, "Cell100"), QStringLiteral("Acme 员工每日考勤统计表"));
    // Cell11 labels the span's first day, so Cell39 labels the 29th, 2024-02-29.
    EXPECT_EQ(variable(daily, "Cell39"), QStringLiteral("29"));
    EXPECT_EQ(variable(daily, "Cell40"), QString()); // February 2024 has 29 days

    // Units as the statistic items set them, through the unit texts.
    engine::AttendanceParameters params;
    // Normal counts hours, Late counts times and Leave counts workdays. Absent keeps its default,
    // which the test expects to print as minutes.
    params.items[engine::ItemNormal].Units = engine::UnitHours;
    params.items[engine::ItemLate].Istimes = true;
    params.items[engine::ItemLeave].Units = engine::UnitWorkdays;
    // contextOfRun turns these settings into unit captions. By the kUnitItems order, Cell13 is
    // Late and Cell19 is Leave.
    const ReportContext run = contextOfRun(params, engine::TSyshint {}, context.firstDate, context.lastDate);
    const report::VariableTable units = resultReportVariables(ResultReport::Totals, run);
    EXPECT_EQ(variable(units, "Cell10"), QStringLiteral("小时"));
    EXPECT_EQ(variable(units, "Cell13"), QStringLiteral("次"));
    EXPECT_EQ(variable(units, "Cell19"), QStringLiteral("工作日"));
    EXPECT_EQ(variable(units, "Cell12"), QStringLiteral("分钟"));
}

TEST_F(ResultReports, PunchesGroupByEmployeeWithTheNumberOfPunches)
{
    engine::WorkingTables tables;
    // Three punches for code 1 and one for code 2, all in one department, so the two groups come
    // only from the employee key.
    for (const char* code : {"1", "1", "1", "2"}) {
        engine::MemRecordRow r;
        r.Ucode = code;
        r.Udept = "Sales";
        r.Uname = std::string("N") + code;
        r.Checktime = "2024-02-01 08:00:00";
        r.Utypename = "上班签到";
        tables.MemRecord2.Append(r);
    }
    const ResultReportDocument doc(ResultReport::Punches, tables,
                                   contextOf(QDate(2024, 2, 1), QDate(2024, 2, 1)));
    // Each group footer counts the group's rows after the Cell101 label.
    EXPECT_EQ(doc.document().layout().groupFooter(0).caption, QStringLiteral("考勤次数: 3"));
    EXPECT_EQ(doc.document().layout().groupFooter(1).caption, QStringLiteral("考勤次数: 1"));
    EXPECT_TRUE(doc.document().pageText(0).contains(QStringLiteral("上班签到")));
}
