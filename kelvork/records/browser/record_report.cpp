/*
 * Builds the punch printout from two halves that must agree: the definition refers to bracketed
 * placeholders, and recordReportVariables supplies their values under the same names. The
 * definition groups the rows recordReportColumns names by Userid. The variables combine
 * language-file texts, falling back to built-in Chinese defaults, with the company, the operator
 * and the dates of the search's span.
 */
#include "record_report.h"

#include "texts.h"

namespace kelvork::records::browser {

namespace {

QString recText(const char* key, const QString& defaultText)
{
    // The lookup is made in section Report_Rec, with the built-in text passed as the default.
    return texts::lookup(QStringLiteral("Report_Rec"), QString::fromLatin1(key), defaultText);
}

QString sourceText(const char* key, const QString& defaultText)
{
    return texts::lookup(QStringLiteral("ReportSource"), QString::fromLatin1(key), defaultText);
}

} // namespace

QStringList recordReportColumns()
{
    return {QStringLiteral("Deptname"), QStringLiteral("Username"), QStringLiteral("Userid"),
            QStringLiteral("CheckTime"), QStringLiteral("Typename")};
}

report::ReportDefinition recordReportDefinition()
{
    using report::Field;
    report::ReportDefinition def;
    def.title = QStringLiteral("[Cell100]");
    def.subtitles = {QStringLiteral("[Cell2]")};
    def.fields = {
        Field {.column = QStringLiteral("CheckTime"), .caption = QStringLiteral("[TimeCaption]"), .width = 3},
        Field {.column = QStringLiteral("Typename"), .caption = QStringLiteral("[TypeCaption]"), .width = 2}};
    // One group per employee number as stored: grouping by the number as an integer would merge
    // "0123" with "123", and every number that is not an integer into one group.
    def.grouping = report::Grouping {
        .keyColumn = QStringLiteral("Userid"),
        .headerColumns = {QStringLiteral("Deptname"), QStringLiteral("Username"), QStringLiteral("Userid")},
        .footerCaption = QStringLiteral("[Cell101] [Count]")};
    // The page footer repeats the operator and span variables defined in recordReportVariables.
    def.pageFooter = report::standardPageFooter(QStringLiteral("[Cell1]    [Cell2]"));
    return def;
}

report::VariableTable recordReportVariables(const QString& company, const QString& operatorName,
                                            const QString& from, const QString& to)
{
    report::VariableTable vars;
    vars.set(QStringLiteral("Cell100"),
             (company + QLatin1Char(' ') + recText("Cell100", QStringLiteral("员工考勤记录表"))).trimmed());
    vars.set(QStringLiteral("Cell101"), recText("Cell101", QStringLiteral("考勤次数:")));
    vars.set(QStringLiteral("TimeCaption"), recText("TimeCaption", QStringLiteral("考勤时间")));
    vars.set(QStringLiteral("TypeCaption"), recText("TypeCaption", QStringLiteral("考勤状态")));
    vars.set(QStringLiteral("Cell1"), sourceText("Report_OP", QStringLiteral("制表：")) + operatorName);
    // left(10) keeps only the date: "2024-03-01 00:00:01" to "2024-03-02 23:59:59" prints as
    // "2024-03-01 至 2024-03-02".
    vars.set(QStringLiteral("Cell2"),
             from.left(10) + QLatin1Char(' ') + sourceText("Report_Date", QStringLiteral("至")) +
                 QLatin1Char(' ') + to.left(10));
    vars.set(QStringLiteral("Cell9"), QString());
    return vars;
}

} // namespace kelvork::records::browser
