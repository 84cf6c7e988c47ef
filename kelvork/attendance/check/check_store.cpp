/*
 * Reads the employees for the pick list, optionally limited to a set of departments. It also runs
 * the attendance calculation by loading the input without punches and then letting a punch reader
 * supply punches during the run. Tracing reuses that same run with a trace callback for one
 * employee and discards the tables, summary and problems it produces.
 */
#include "check_store.h"

#include "calc_loader.h"
#include "finishing_steps.h"

#include <QStringList>

namespace kelvork::check {

DbStatus readEmployeeChoices(Database& db, const std::optional<QList<int>>& deptids,
                             std::vector<EmployeeChoice>& rows)
{
    rows.clear();
    QString sql = QStringLiteral("select Userid, Name from Userinfo");
    Params params;
    if (deptids) {
        // An empty set of departments returns an empty list at once instead of building a query
        // with "in ()".
        if (deptids->isEmpty())
            return DbStatus::success();
        QStringList marks;
        // Each id gets its own bound parameter, so three ids give "Deptid in (:D0,:D1,:D2)".
        for (qsizetype i = 0; i < deptids->size(); ++i) {
            const QString name = QStringLiteral("D%1").arg(i);
            marks << QLatin1Char(':') + name;
            params.set(name, deptids->at(i));
        }
        sql += QStringLiteral(" where Deptid in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    sql += QStringLiteral(" order by Userid");
    Query q = db.query(sql, params);
    while (q.next())
        rows.push_back({q.text("Userid"), q.text("Name")});
    return q.ok() ? DbStatus::success() : DbStatus::failure(q.error());
}

DbStatus runCalculation(Database& db, const engine::RunRequest& request, const engine::CalcTexts& texts,
                        const engine::RunCallbacks& callbacks, engine::WorkingTables& tables,
                        engine::RunSummary& summary, std::vector<engine::RunProblem>& problems,
                        engine::AttendanceParameters* parameters)
{
    engine::CalcInput input;
    if (DbStatus st = loader::LoadCalcInputWithoutPunches(db, request, input, problems); !st.ok())
        return st;
    // The parameters are copied out after a successful load and before the run, so the caller gets
    // them even when reading punches later fails.
    if (parameters)
        *parameters = input.parameters;
    input.texts = texts;
    // The punches are read while the employees whose punches are in are calculated.
    loader::PunchReader punches(db, request, input);
    summary = engine::RunCalculation(input, request, tables, problems, engine::WithStandardFinishing(callbacks),
                                     punches);
    // The status returned is the punch reader's; whatever the run itself found goes into summary
    // and problems.
    return punches.Status();
}

DbStatus traceEmployee(Database& db, const engine::RunRequest& request, const engine::CalcTexts& texts,
                       engine::CalcTrace& trace)
{
    engine::RunCallbacks callbacks;
    // The trace is keyed by the requested employee, or by an empty id when none was set.
    callbacks.trace = {request.userid.value_or(std::string()), &trace};
    engine::WorkingTables tables;
    engine::RunSummary summary;
    std::vector<engine::RunProblem> problems;
    return runCalculation(db, request, texts, callbacks, tables, summary, problems);
}

} // namespace kelvork::check
