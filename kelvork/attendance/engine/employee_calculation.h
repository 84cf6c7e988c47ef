#pragma once
// The calculation of one employee of a run, from the planned periods to the employee's rows in the
// result tables, and the grouping of the run's input rows by employee that it reads. Used by the
// run (calculation_run.h), which calls it for each employee in turn on one or several threads.

#include <vector>

#include "calculation_run.h"
#include "period_evaluation.h"
#include "planned_periods.h"
#include "punch_matching.h"

namespace kelvork::engine {

// The input rows of one chosen employee.
struct EmployeeRows {
    std::vector<const AssignmentRow*> assignments;
    std::vector<const TempShiftRow*> tempShifts;
    std::vector<const LeaveRow*> leaves;
    std::vector<PunchToMatch> punches; // the employee's readable punches, in time order
};

// The rows of `input` grouped by the employees of `chosen` (same positions). A punch whose time
// cannot be read is reported and left out.
std::vector<EmployeeRows> GroupByEmployee(const CalcInput& input,
                                          const std::vector<const EmployeeRow*>& chosen,
                                          std::vector<RunProblem>& problems);

// What every employee of a run reads and nobody changes.
struct RunShared {
    const CalcInput& input;
    const RunRequest& request;
    const RunCallbacks& callbacks;
    const StatRules& rules;
    const PlanCatalog& catalog;
    const EvaluationContext& evaluation;
};

// Calculates employees one after another, keeping its working rows and shared texts from one to
// the next. One calculator serves one thread; several may work on one run at once, each with its
// own result tables, as they share nothing they change.
class EmployeeCalculator {
public:
    explicit EmployeeCalculator(const RunShared& shared);

    // Calculates `employee` (whose rows are `rows`; its punches are used up) and appends its rows
    // to `tables` (whose MemStat must be defined) and its problems to `problems`. False, with
    // nothing appended, for an employee who does not take part in attendance.
    bool Calculate(const EmployeeRow& employee, EmployeeRows& rows, WorkingTables& tables,
                   std::vector<RunProblem>& problems);

private:
    const RunShared& shared_;
    std::vector<MemTabRow> memTab_;
    NumberedTable<MemRecordRow> memRecord_;
    std::vector<Moment> stored_;
    PlannedTexts plannedTexts_;
    MatchTexts matchTexts_;
};

} // namespace kelvork::engine
