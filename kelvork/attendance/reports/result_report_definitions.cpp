// The layouts of the four result reports.
#include "result_reports.h"

#include <algorithm>

namespace kelvork::reports {

using report::Field;
using report::Grouping;
using report::ReportDefinition;
using report::Summary;

namespace {

// A plain text column: only column, caption and width are set, and every other member of Field
// keeps its default. The caption is a template such as "[Cell101]" that the report fills from the
// variable table.
Field text(const char* column, const char* caption, double width)
{
    return {.column = QString::fromLatin1(column), .caption = QString::fromLatin1(caption), .width = width};
}

// A figure of the totals: right-aligned in its shortest exact form (as kelvork-calc writes it),
// summed per department and in total.
Field figure(const char* column, const char* caption)
{
    return {.column = QString::fromLatin1(column),
            .caption = QString::fromLatin1(caption),
            .width = 6,
            .alignment = Qt::AlignRight,
            .summary = Summary::Sum};
}

// Every report starts from this. The bracketed names are variable templates: the title becomes
// Cell100 (the company and the title), the first subtitle becomes Cell2 (the span), and the page
// footer carries Cell1 (the operator line).
ReportDefinition common(QPageLayout::Orientation orientation)
{
    ReportDefinition def;
    def.title = QStringLiteral("[Cell100]");
    def.subtitles = {QStringLiteral("[Cell2]")};
    def.orientation = orientation;
    def.pageFooter = report::standardPageFooter(QStringLiteral("[Cell1]"));
    return def;
}

// Groups rows by the department column and heads each group with the [DeptCaption] label followed
// by the department. The footer caption pairs Cell120 with [Count], which the tests see as "小计 2"
// for a department of two. Only totals passes true for the footer.
Grouping byDepartment(bool footer)
{
    return {.keyColumn = QStringLiteral("Udept"),
            .headerColumns = {QStringLiteral("Udept")},
            .headerCaption = QStringLiteral("[DeptCaption]"),
            .footerCaption = QStringLiteral("[Cell120] [Count]"),
            .footer = footer};
}

ReportDefinition totals()
{
    ReportDefinition def = common(QPageLayout::Landscape);
    def.fontSize = 8;
    def.grouping = byDepartment(true);
    // Unlike the figures, the attendance rate is averaged over a group rather than summed. Rates
    // 84 and 85 average 84.5, which half-to-even rounding prints as "84%". Rates 84, 85 and 90
    // give 259 / 3 = 86.33, printed "86%".
    Field rate {.column = QStringLiteral("Attrate"),
                .caption = QStringLiteral("[Cell116]"),
                .width = 6,
                .alignment = Qt::AlignRight,
                .decimals = 0,
                .rounding = report::Rounding::HalfToEven, // as every other figure is rounded
                .suffix = QStringLiteral("%"),
                .summary = Summary::Average};
    // Each figure's caption joins its name cell with its unit cell in brackets.
    // "[Cell103]([Cell10])" reads "应到(小时)" when the Normal item counts hours, and "应到()" when the
    // context has no unit captions. Cell10 to Cell19 come from setTotals, and the last three
    // figures use the fixed units Cell117 to Cell119.
    def.fields = {text("Uname", "[Cell101]", 11),
                  text("Ucode", "[Cell102]", 10),
                  figure("Normal", "[Cell103]([Cell10])"),
                  figure("Actual", "[Cell104]([Cell11])"),
                  figure("Absenttime", "[Cell105]([Cell12])"),
                  figure("Latetime", "[Cell106]([Cell13])"),
                  figure("Earlytime", "[Cell107]([Cell14])"),
                  figure("Overtime", "[Cell108]([Cell15])"),
                  figure("Awaytime", "[Cell110]([Cell17])"),
                  figure("Busyleave", "[Cell111]([Cell18])"),
                  figure("Leave", "[Cell112]([Cell19])"),
                  figure("Freeovertime", "[Cell109]([Cell16])"),
                  figure("Noin", "[Cell113]([Cell117])"),
                  figure("Noout", "[Cell114]([Cell118])"),
                  figure("Worktime", "[Cell115]([Cell119])"),
                  rate};
    // The grand total line: "[Cell121] [Count]" reads "合计 3" over three employees.
    def.totalCaption = QStringLiteral("[Cell121] [Count]");
    return def;
}

ReportDefinition abnormal()
{
    ReportDefinition def = common(QPageLayout::Portrait);
    def.grouping = byDepartment(false);
    // Endtime has an empty caption, so its header cell stays blank beside Begintime's "[Cell103]".
    def.fields = {text("Uname", "[Cell101]", 13),     text("Ucode", "[Cell102]", 12),
                  text("Begintime", "[Cell103]", 19), text("Endtime", "", 19),
                  text("Abnorshow", "[Cell104]", 13), text("Timelong", "[Cell105]", 11),
                  text("Remark", "[Cell106]", 17)};
    return def;
}

ReportDefinition punches()
{
    ReportDefinition def = common(QPageLayout::Portrait);
    // Punches group by employee code rather than by department. The header shows department, name
    // and code, and the footer "[Cell101] [Count]" prints the number of punches, e.g. "考勤次数: 3".
    def.grouping = Grouping {
        .keyColumn = QStringLiteral("Ucode"),
        .headerColumns = {QStringLiteral("Udept"), QStringLiteral("Uname"), QStringLiteral("Ucode")},
        .footerCaption = QStringLiteral("[Cell101] [Count]")};
    def.fields = {text("Checktime", "[TimeCaption]", 1), text("Utypename", "[TypeCaption]", 1)};
    return def;
}

// Days of the span that have a column: the span's first 31 days.
int dailyColumns(const ReportContext& context)
{
    // With either date invalid, as before the first run, there are no day columns.
    if (!context.firstDate.isValid() || !context.lastDate.isValid())
        return 0;
    // The span's days are counted inclusively and clamped to 0..kDailyColumns. 2009-01-30 to
    // 2009-02-05 is 6 + 1 = 7 columns. 2009-01-01 to 2009-03-15 is 74 days and keeps 31. A last
    // date before the first gives 0.
    return int(std::clamp<qint64>(context.firstDate.daysTo(context.lastDate) + 1, 0, kDailyColumns));
}

ReportDefinition daily(const ReportContext& context)
{
    ReportDefinition def = common(QPageLayout::Landscape);
    def.fontSize = 7.5;
    def.subtitles << QStringLiteral("[Cell103]");
    // Only a span longer than 31 days adds this third subtitle, and setDaily fills it with the
    // last shown date. A span of exactly 31 days adds none.
    if (context.firstDate.isValid() && context.firstDate.daysTo(context.lastDate) + 1 > kDailyColumns)
        def.subtitles << QStringLiteral("[DaysNotShown]");
    def.grouping = byDepartment(false);
    def.fields = {text("Uname", "[Cell101]", 9), text("Ucode", "[Cell102]", 8)};
    // Column DayN reads the row's Nth day and is captioned Cell(10+N), so Day1 takes Cell11 and
    // Day31 takes Cell41. These are the labels setDaily writes from the span's first date.
    for (int d = 0; d < dailyColumns(context); ++d)
        def.fields.push_back({.column = QStringLiteral("Day%1").arg(d + 1),
                              .caption = QStringLiteral("[Cell%1]").arg(11 + d),
                              .width = 2.6,
                              .alignment = Qt::AlignHCenter});
    return def;
}

} // namespace

// Only the daily layout depends on the context; the other three layouts are fixed.
ReportDefinition resultReportDefinition(ResultReport which, const ReportContext& context)
{
    switch (which) {
    case ResultReport::Totals:
        return totals();
    case ResultReport::Abnormal:
        return abnormal();
    case ResultReport::Punches:
        return punches();
    case ResultReport::Daily:
        return daily(context);
    }
    // This is reached only by a value outside the four enumerators, and it gives a default, empty
    // definition.
    return {};
}

} // namespace kelvork::reports
