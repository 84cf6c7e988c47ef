/*
 * Fills one four-slot entry per date with the Timeids the calculation core plans for one employee
 * over a span. The loader reads that employee's input for the span, an EmployeePlan is built from
 * the first employee row with pointers into that input, and ListPlannedPeriods resolves it against
 * a catalog of periods, cycles and holidays. Each returned row carries its date as text, which is
 * turned back into an index counted from `from`.
 */
#include "plan_source.h"

#include "calc_loader.h"
#include "planned_periods.h"

#include <algorithm>

namespace kelvork::uclass {

DbStatus plannedDays(Database& db, const QString& userid, const QDate& from, const QDate& to,
                     std::vector<PlannedDay>& days)
{
    days.clear();
    if (to < from)
        return DbStatus::success();
    // Every date starts all zero, so a date with nothing planned still has its entry; 1 to 31
    // October gives 31 entries.
    days.assign(static_cast<std::size_t>(from.daysTo(to) + 1), PlannedDay {});
    engine::RunRequest request;
    request.firstDate = engine::DayFromCivil(from.year(), from.month(), from.day());
    request.lastDate = engine::DayFromCivil(to.year(), to.month(), to.day());
    engine::CalcInput input;
    std::vector<engine::RunProblem> problems;
    if (DbStatus st = loader::LoadPlanInput(db, userid, request, input, problems); !st.ok())
        return st;
    // With no employee loaded the entries stay all zero and the call still succeeds.
    if (input.employees.empty())
        return DbStatus::success();
    const engine::EmployeeRow& employee = input.employees.front();
    engine::EmployeePlan plan;
    plan.Userid = employee.Userid;
    plan.Udept = employee.Deptname;
    plan.Uname = employee.Name;
    plan.Isrest = employee.Isrest;
    // The plan holds pointers into `input`, so `input` must stay alive until ListPlannedPeriods
    // below has returned.
    for (const auto& a : input.assignments)
        plan.assignments.push_back(&a);
    for (const auto& t : input.tempShifts)
        plan.tempShifts.push_back(&t);
    const engine::PlanCatalog catalog(input.periods, input.cycles, input.holidays, problems);
    const auto rows = engine::ListPlannedPeriods(catalog, plan, request.firstDate, request.lastDate, problems);
    for (const auto& r : rows) {
        const std::string_view text = r.UDate.view();
        const QDate date = QDate::fromString(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                                             QStringLiteral("yyyy-MM-dd"));
        const qint64 index = from.daysTo(date);
        // Rows whose date does not parse or falls outside `from` ... `to` are dropped.
        if (!date.isValid() || index < 0 || index >= static_cast<qint64>(days.size()))
            continue;
        PlannedDay& day = days[static_cast<std::size_t>(index)];
        // Into the first empty place; a period already standing is not repeated, a fifth not shown.
        if (std::find(day.begin(), day.end(), r.Timeid) != day.end())
            continue;
        // Zero marks a free slot; when all four are taken the period is dropped.
        if (auto empty = std::find(day.begin(), day.end(), 0); empty != day.end())
            *empty = r.Timeid;
    }
    return DbStatus::success();
}

} // namespace kelvork::uclass
