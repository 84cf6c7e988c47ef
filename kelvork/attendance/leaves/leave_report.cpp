/*
 * Builds the leave printout in two halves: leaveReportDefinition lays out the page with bracketed
 * placeholders such as [Cell100], and leaveReportVariables supplies the texts for those names. The
 * texts come from the language file, with built-in Chinese defaults. A caption in the definition
 * only reads as text once the matching variable table fills it, so the two results belong
 * together.
 */
#include "leave_report.h"

#include "texts.h"

namespace kelvork::leaves {

namespace {

// Every caption key is looked up in section Report_Leave; texts::lookup is given defaultText for
// use when the language file lacks the key.
QString leaveText(const char* key, const QString& defaultText)
{
    return texts::lookup(QStringLiteral("Report_Leave"), QString::fromLatin1(key), defaultText);
}

} // namespace

report::ReportDefinition leaveReportDefinition()
{
    using report::Field;
    report::ReportDefinition def;
    def.title = QStringLiteral("[Cell100]");
    def.orientation = QPageLayout::Landscape;
    def.fields = {Field {.column = QStringLiteral("UserName"), .caption = QStringLiteral("[Cell101]"), .width = 70},
                  Field {.column = QStringLiteral("Userid"), .caption = QStringLiteral("[Cell102]"), .width = 60},
                  Field {.column = QStringLiteral("BeginTime"), .caption = QStringLiteral("[Cell103]"), .width = 110},
                  Field {.column = QStringLiteral("EndTime"), .caption = QString(), .width = 110},
                  Field {.column = QStringLiteral("LeaveType"), .caption = QStringLiteral("[Cell104]"), .width = 60},
                  Field {.column = QStringLiteral("Whys"), .caption = QStringLiteral("[Cell105]"), .width = 200}};
    def.totalCaption = QStringLiteral("[Count]");
    // The footer line holds two placeholders: Cell1 is filled below with the operator and Cell2
    // with the searched span.
    def.pageFooter = report::standardPageFooter(QStringLiteral("[Cell1]    [Cell2]"));
    return def;
}

report::VariableTable leaveReportVariables(const QString& company, const QString& operatorName,
                                           const QString& fromDate, const QString& toDate)
{
    report::VariableTable vars;
    // The company and the title are joined by a space and then trimmed, so an empty company name
    // leaves just the title with no leading blank. With company 测试公司 the title reads "测试公司
    // 员工请假明细表".
    vars.set(QStringLiteral("Cell100"),
             (company + QLatin1Char(' ') + leaveText("Cell100", QStringLiteral("员工请假明细表"))).trimmed());
    vars.set(QStringLiteral("Cell101"), leaveText("Cell101", QStringLiteral("姓名")));
    vars.set(QStringLiteral("Cell102"), leaveText("Cell102", QStringLiteral("编号")));
    vars.set(QStringLiteral("Cell103"), leaveText("Cell103", QStringLiteral("起止时间")));
    vars.set(QStringLiteral("Cell104"), leaveText("Cell104", QStringLiteral("类别")));
    vars.set(QStringLiteral("Cell105"), leaveText("Cell105", QStringLiteral("请假原因")));
    // The operator and span texts come from the shared ReportSource section, not Report_Leave. The
    // operator's name follows the prefix directly, giving for example "制表：Admin".
    vars.set(QStringLiteral("Cell1"),
             texts::lookup(QStringLiteral("ReportSource"), QStringLiteral("Report_OP"), QStringLiteral("制表：")) +
                 operatorName);
    // The span reads "<from> <word> <to>", for example "2024-03-01 至 2024-03-02" for a search over
    // March 1 to 2.
    vars.set(QStringLiteral("Cell2"),
             fromDate + QLatin1Char(' ') +
                 texts::lookup(QStringLiteral("ReportSource"), QStringLiteral("Report_Date"), QStringLiteral("至")) +
                 QLatin1Char(' ') + toDate);
    return vars;
}

} // namespace kelvork::leaves
