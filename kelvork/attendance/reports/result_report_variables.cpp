// The variables of the four result reports, texts from the language file.
#include "result_reports.h"

#include "texts.h"

#include <algorithm>

namespace kelvork::reports {

using report::VariableTable;

namespace {

// Variable names are built as "Cell<number>". The tests also find them as "cell1" and "CELL2", so
// the table's lookups ignore case.
QString cell(int number) { return QStringLiteral("Cell%1").arg(number); }

// The span as "yyyy-mm-dd 至 yyyy-mm-dd"; empty before the first run.
QString spanText(const ReportContext& context)
{
    if (!context.firstDate.isValid() || !context.lastDate.isValid())
        return {};
    // The connecting word comes from the ReportSource section of the language file, with "至" as
    // its fallback. Both dates use yyyy-MM-dd, e.g. "2024-02-01 至 2024-02-29".
    return context.firstDate.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
        texts::lookup(QStringLiteral("ReportSource"), QStringLiteral("Report_Date"), QStringLiteral("至")) +
        QLatin1Char(' ') + context.lastDate.toString(QStringLiteral("yyyy-MM-dd"));
}

// Fills the variables that every layout built by common() asks for. Cell1 is the operator label
// plus the operator's name, e.g. "制表：Admin". Cell2 is the span, and DeptCaption is the department
// label of the group headers.
void setCommon(VariableTable& vars, const ReportContext& context, const QString& title)
{
    vars.set(
        cell(1),
        texts::lookup(QStringLiteral("ReportSource"), QStringLiteral("Report_OP"), QStringLiteral("制表：")) +
            context.operatorName);
    vars.set(cell(2), spanText(context));
    // Cell9 is set to an empty text rather than left out, so a lookup finds an empty value instead
    // of no variable at all.
    vars.set(cell(9), QString());
    // Without a company name the title stands alone. With one, the company and a space go before
    // it, e.g. "Acme 员工考勤统计总表".
    vars.set(cell(100), context.company.isEmpty() ? title : context.company + QLatin1Char(' ') + title);
    vars.set(QStringLiteral("DeptCaption"),
             texts::lookup(QStringLiteral("ReportSource"), QStringLiteral("Report_Dept"),
                           QStringLiteral("部门：")));
}

void setTotals(VariableTable& vars, const ReportContext& context)
{
    // Each report reads its captions from its own section of the language file (here Report_Stat),
    // with the built-in Chinese text as the fallback. It calls setCommon first and then sets its
    // own cells.
    setCommon(vars, context,
              texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell100"),
                            QStringLiteral("员工考勤统计总表")));
    vars.set(cell(101),
             texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell101"), QStringLiteral("姓名")));
    vars.set(cell(102),
             texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell102"), QStringLiteral("工号")));
    vars.set(cell(103),
             texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell103"), QStringLiteral("应到")));
    vars.set(cell(104),
             texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell104"), QStringLiteral("实到")));
    vars.set(cell(105),
             texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell105"), QStringLiteral("旷工")));
    vars.set(cell(106),
             texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell106"), QStringLiteral("迟到")));
    vars.set(cell(107),
             texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell107"), QStringLiteral("早退")));
    vars.set(cell(108),
             texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell108"), QStringLiteral("加班")));
    vars.set(
        cell(109),
        texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell109"), QStringLiteral("自由加班")));
    vars.set(cell(110),
             texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell110"), QStringLiteral("外出")));
    vars.set(cell(111),
             texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell111"), QStringLiteral("公出")));
    vars.set(cell(112),
             texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell112"), QStringLiteral("请假")));
    vars.set(
        cell(113),
        texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell113"), QStringLiteral("未签到")));
    vars.set(
        cell(114),
        texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell114"), QStringLiteral("未签退")));
    vars.set(
        cell(115),
        texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell115"), QStringLiteral("工作时间")));
    vars.set(
        cell(116),
        texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell116"), QStringLiteral("出勤率")));
    vars.set(cell(117),
             texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell117"), QStringLiteral("次")));
    vars.set(cell(118),
             texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell118"), QStringLiteral("次")));
    vars.set(cell(119),
             texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell119"), QStringLiteral("小时")));
    vars.set(cell(120),
             texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell120"), QStringLiteral("小计")));
    vars.set(cell(121),
             texts::lookup(QStringLiteral("Report_Stat"), QStringLiteral("Cell121"), QStringLiteral("合计")));
    // The unit captions: Cell10 and Cell11 Normal, then Absent, Late, Early, Overtime, FreeOT, Out,
    // BLeave, Leave.
    static constexpr engine::StatItemIndex kUnitItems[] = {
        engine::ItemNormal,   engine::ItemNormal, engine::ItemAbsent, engine::ItemLate,   engine::ItemEarly,
        engine::ItemOvertime, engine::ItemFreeOT, engine::ItemOut,    engine::ItemBLeave, engine::ItemLeave};
    // Cell10 to Cell19 take the unit captions of the listed items in order. This order matches the
    // figure columns Normal, Actual, Absenttime, Latetime, Earlytime, Overtime, Freeovertime,
    // Awaytime, Busyleave and Leave, so Actual shares Normal's unit. The bound of ten must stay
    // equal to the number of entries in kUnitItems.
    for (int i = 0; i < 10; ++i)
        vars.set(cell(10 + i), context.unitCaptions[kUnitItems[i]]);
}

// Sets only the title and the six column captions; the abnormal layout has no units, day labels or
// legend to fill.
void setAbnormal(VariableTable& vars, const ReportContext& context)
{
    setCommon(vars, context,
              texts::lookup(QStringLiteral("Report_Abnormal"), QStringLiteral("Cell100"),
                            QStringLiteral("员工考勤异常表")));
    vars.set(
        cell(101),
        texts::lookup(QStringLiteral("Report_Abnormal"), QStringLiteral("Cell101"), QStringLiteral("姓名")));
    vars.set(
        cell(102),
        texts::lookup(QStringLiteral("Report_Abnormal"), QStringLiteral("Cell102"), QStringLiteral("工号")));
    vars.set(cell(103),
             texts::lookup(QStringLiteral("Report_Abnormal"), QStringLiteral("Cell103"),
                           QStringLiteral("异常日期/时间")));
    vars.set(cell(104),
             texts::lookup(QStringLiteral("Report_Abnormal"), QStringLiteral("Cell104"),
                           QStringLiteral("异常类型")));
    vars.set(
        cell(105),
        texts::lookup(QStringLiteral("Report_Abnormal"), QStringLiteral("Cell105"), QStringLiteral("时长")));
    vars.set(
        cell(106),
        texts::lookup(QStringLiteral("Report_Abnormal"), QStringLiteral("Cell106"), QStringLiteral("备注")));
}

// Besides the title, punches need only the group footer label and the two column captions.
void setPunches(VariableTable& vars, const ReportContext& context)
{
    setCommon(vars, context,
              texts::lookup(QStringLiteral("Report_Rec"), QStringLiteral("Cell100"),
                            QStringLiteral("员工考勤记录表")));
    // Cell101 feeds the group footer "[Cell101] [Count]", so the label carries its own colon and
    // the count follows after a space.
    vars.set(
        cell(101),
        texts::lookup(QStringLiteral("Report_Rec"), QStringLiteral("Cell101"), QStringLiteral("考勤次数:")));
    // The two columns' captions (the report's own, not asked of the screen).
    vars.set(QStringLiteral("TimeCaption"),
             texts::lookup(QStringLiteral("Report_Rec"), QStringLiteral("TimeCaption"),
                           QStringLiteral("考勤时间")));
    vars.set(QStringLiteral("TypeCaption"),
             texts::lookup(QStringLiteral("Report_Rec"), QStringLiteral("TypeCaption"),
                           QStringLiteral("考勤状态")));
}

void setDaily(VariableTable& vars, const ReportContext& context)
{
    setCommon(vars, context,
              texts::lookup(QStringLiteral("Report_Day"), QStringLiteral("Cell100"),
                            QStringLiteral("员工每日考勤统计表")));
    vars.set(cell(101),
             texts::lookup(QStringLiteral("Report_Day"), QStringLiteral("Cell101"), QStringLiteral("姓名")));
    vars.set(cell(102),
             texts::lookup(QStringLiteral("Report_Day"), QStringLiteral("Cell102"), QStringLiteral("工号")));
    // This becomes the second subtitle of the daily report: the built-in marks, followed by
    // context.leaveLegend, which lists the leave classes' own marks.
    vars.set(
        cell(103),
        texts::lookup(
            QStringLiteral("Report_Day"), QStringLiteral("Cell103"),
            QStringLiteral(
                "备注： /:正常   >:迟到  <:早退  -:旷工  [:未签到  ]:未签退    :休息  +:加班  BL:公出  L:请假")) +
            context.leaveLegend);
    // Day labels of the span's days only: a column after the span's last day is no day of it.
    const qint64 spanDays = context.firstDate.isValid() && context.lastDate.isValid()
        ? context.firstDate.daysTo(context.lastDate) + 1
        : 0;
    // All 31 labels are set, and those past the span are blank, so an unused day column prints an
    // empty caption. For 2024-02-01 to 2024-02-29, spanDays is 29: Cell39 (d = 28) is "29" and
    // Cell40 is empty. The labels are two-digit days, so a span across a month's end reads 30, 31,
    // 01, 02.
    for (int d = 0; d < kDailyColumns; ++d)
        vars.set(cell(11 + d),
                 d < spanDays ? context.firstDate.addDays(d).toString(QStringLiteral("dd")) : QString());
    // Only a span of more than 31 days gets the note. Its %1 is the last shown date, the first
    // date plus 30 days, e.g. 2009-01-31 for a span that starts on 2009-01-01.
    if (spanDays > kDailyColumns)
        vars.set(
            QStringLiteral("DaysNotShown"),
            texts::lookup(QStringLiteral("Report_Day"), QStringLiteral("DaysNotShown"),
                          QStringLiteral("本表只列出前 31 天（至 %1），以后的日期未列出。"))
                .arg(context.firstDate.addDays(kDailyColumns - 1).toString(QStringLiteral("yyyy-MM-dd"))));
}

} // namespace

// A value outside the four enumerators leaves the table empty.
VariableTable resultReportVariables(ResultReport which, const ReportContext& context)
{
    VariableTable vars;
    switch (which) {
    case ResultReport::Totals:
        setTotals(vars, context);
        break;
    case ResultReport::Abnormal:
        setAbnormal(vars, context);
        break;
    case ResultReport::Punches:
        setPunches(vars, context);
        break;
    case ResultReport::Daily:
        setDaily(vars, context);
        break;
    }
    return vars;
}

} // namespace kelvork::reports
