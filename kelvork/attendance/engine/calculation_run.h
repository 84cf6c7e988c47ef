#pragma once
// A calculation run: for each chosen employee in turn, the planned periods of the span, the
// punches matched to them, the evaluation of the periods and the employee's totals, collected in
// the result tables (punch list, evaluated periods, leave and out entries, totals, day marks).
// The run reads only the plain input it is given and changes nothing but the working tables.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calc_input.h"
#include "calc_trace.h"
#include "date_time.h"
#include "statistics.h"
#include "working_tables.h"

namespace kelvork::engine {

// What the operator chose: the span and the employees.
struct RunRequest {
    DayNumber firstDate = 0; // S
    DayNumber lastDate = 0;  // E
    int firstTime = 1;       // seconds after midnight of S: 00:00:01
    int lastTime = 86399;    // of E: 23:59:59
    // One employee (exactly this Userid), or the employees of these departments, or, when both
    // are unset, every employee. Userid wins when both are set.
    std::optional<std::string> userid;
    std::optional<std::vector<int>> deptids;
};

// The department `deptid` and every department below it, in the order the department trees show
// them (the department first, then a pre-order walk of its subtree; department_tree.h has the
// rule). A department not in the tree gives itself alone.
std::vector<int> DepartmentSubtree(const std::vector<DepartmentRow>& departments, int deptid);

// The employees of the request, in the order of `input.employees`.
std::vector<const EmployeeRow*> ChooseEmployees(const CalcInput& input, const RunRequest& request);

// The state of one employee while the run finishes it, handed to the finishing steps.
struct EmployeeRun {
    const CalcInput& input;
    const RunRequest& request;
    const EmployeeRow& employee;
    std::vector<MemTabRow>& memTab;          // the employee's planned periods
    NumberedTable<MemRecordRow>& memRecord;  // the employee's listed punches
    std::span<const LeaveRow* const> leaves; // the employee's UserLeave rows, table order
    const StatRules& rules;
    StatTotals& totals;
    WorkingTables& tables;
    std::size_t memStatRow; // index of the employee's row in tables.MemStat.table.rows
    std::size_t memDayRow;  // index of the employee's row in tables.MemDay
    std::vector<RunProblem>& problems;
    CalcTrace* trace; // where the employee's "why" is recorded; null when nobody asked for it
};

// The "why" of one employee's figures over the run's span (calc_trace.h).
struct TraceRequest {
    std::string userid;        // the employee, exactly this Userid
    CalcTrace* into = nullptr; // filled when the employee is calculated; null traces nobody
};

struct RunCallbacks {
    // Called before each employee: the employee, its position (1 ... total) and the number of
    // employees found. Employees passed over count too. The wording is the caller's.
    std::function<void(const EmployeeRow& employee, int position, int total)> progress;
    // Asked before each employee; true stops the run there (the employees done so far stay).
    std::function<bool()> cancelRequested;
    // Leaves, business trips, going out and free overtime, laid over the evaluated periods: after
    // the evaluation, before the totals are finished. Unset: the standard step
    // (LayLeavesAndOutings of finishing_steps.h).
    std::function<void(EmployeeRun&)> leavesAndOutings;
    // The day marks: after the totals are finished, before the evaluated periods join MemUClass.
    // Unset: MarkDays.
    std::function<void(EmployeeRun&)> dayMarks;
    // How many threads calculate employees: 0 for one per processor. On several, the two
    // finishing steps above are called from any of them (for different employees at once); the
    // progress and cancel callbacks always from the calling thread, in the employees' order.
    int threads = 0;
    // The employee whose calculation is traced, if any. Only that employee's thread writes to it.
    TraceRequest trace;
};

enum class RunOutcome {
    Done,
    EmptySpan, // S after E: nothing was done, the tables are as they were
    NoUser,    // no employee found
    Cancelled, // stopped between employees
};

struct RunSummary {
    RunOutcome outcome = RunOutcome::Done;
    int employeesFound = 0;
    int employeesCalculated = 0;
    int employeesPassedOver = 0; // not taking part in attendance
    bool readFailed = false;     // the punch source failed (the run with a PunchSource)
};

// The punch rows of a run, handed over while the run calculates (the data layer reads them).
class PunchSource {
public:
    virtual ~PunchSource() = default;
    // Hands every punch row of the run to `take`, in the order storage gives them, one call at a
    // time, on the calling thread or on one of the source's own (every call made before Read
    // returns); a row it cannot read goes to `problems` instead. False when reading failed.
    virtual bool Read(const std::function<void(PunchRow&& row)>& take, std::vector<RunProblem>& problems) = 0;
};

// Runs the calculation of `request` over `input` into `tables`, which are emptied first (unless S
// is after E) and left in the orders they are shown in. `tables.MemStat` is defined from the leave
// classes of the parameters. Every input row the run cannot use is appended to `problems` with the
// employee, the table and the value; the run goes on with the rest.
RunSummary RunCalculation(const CalcInput& input, const RunRequest& request, WorkingTables& tables,
                          std::vector<RunProblem>& problems, const RunCallbacks& callbacks = {});

// The same run with the punches read from `source` while employees are calculated (input.punches
// is not read): on several threads, the calling thread reads and the others calculate the
// employees whose rows are in. An employee's rows are taken to be in once a row of another
// employee follows them; rows that come later make the employee be calculated again
// after the reading, so the tables are those of RunCalculation over all rows, in any order. The
// progress and cancel callbacks are called after the reading. When `source` fails, the tables
// are left empty and `readFailed` is set in the summary.
RunSummary RunCalculation(const CalcInput& input, const RunRequest& request, WorkingTables& tables,
                          std::vector<RunProblem>& problems, const RunCallbacks& callbacks,
                          PunchSource& source);

} // namespace kelvork::engine
