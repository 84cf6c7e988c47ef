#pragma once
// What the result screen reads from the database: the employees of its pick list, and the
// calculation run itself through the same loader and core as kelvork-calc.

#include "calc_texts.h"
#include "calc_trace.h"
#include "calculation_run.h"
#include "database.h"
#include "working_tables.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace kelvork::check {

struct EmployeeChoice {
    QString userid;
    QString name;
};

// The employees of the departments `deptids` (every employee when unset), in Userid order.
DbStatus readEmployeeChoices(Database& db, const std::optional<QList<int>>& deptids,
                             std::vector<EmployeeChoice>& rows);

// Loads what `request` needs and runs the calculation into `tables` with `callbacks`; the output
// fields show `texts`. On a failed load the tables are left as they were and the status says why.
// `parameters`, when given, receives the attendance parameters the run used.
DbStatus runCalculation(Database& db, const engine::RunRequest& request, const engine::CalcTexts& texts,
                        const engine::RunCallbacks& callbacks, engine::WorkingTables& tables,
                        engine::RunSummary& summary, std::vector<engine::RunProblem>& problems,
                        engine::AttendanceParameters* parameters = nullptr);

// Runs the calculation of one employee (`request.userid`) over the request's span only to record
// its trace: the "why" of every planned period, as kelvork-calc --explain gives it.
DbStatus traceEmployee(Database& db, const engine::RunRequest& request, const engine::CalcTexts& texts,
                       engine::CalcTrace& trace);

} // namespace kelvork::check
