#include "calculation_run.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <thread>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "department_tree.h"
#include "employee_batches.h"
#include "employee_calculation.h"
#include "streamed_punches.h"

namespace kelvork::engine {

namespace {

// Reserves room for `count` rows and, on Linux, asks for huge pages for it: the punch list and
// the period list of a large run fill hundreds of megabytes, and faulting them in page by page
// costs more than the calculation itself. Only a hint; nothing depends on it being granted.
template <typename Row>
void ReserveLarge(std::vector<Row>& rows, std::size_t count)
{
    rows.reserve(count);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHuge = std::uintptr_t {2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(rows.data());
    const std::uintptr_t begin = (start + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (start + rows.capacity() * sizeof(Row)) & ~(kHuge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

} // namespace

std::vector<int> DepartmentSubtree(const std::vector<DepartmentRow>& departments, int deptid)
{
    const std::vector<DepartmentTreeEntry> tree = DepartmentTree(departments);
    std::vector<int> list {deptid};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        if (departments[tree[i].row].Deptid != deptid)
            continue;
        for (std::size_t j = i + 1; j < SubtreeEnd(tree, i); ++j)
            list.push_back(departments[tree[j].row].Deptid);
        break;
    }
    return list;
}

std::vector<const EmployeeRow*> ChooseEmployees(const CalcInput& input, const RunRequest& request)
{
    std::vector<const EmployeeRow*> chosen;
    for (const EmployeeRow& e : input.employees) {
        bool take = true;
        if (request.userid) {
            take = e.Userid == *request.userid;
        } else if (request.deptids) {
            take = std::find(request.deptids->begin(), request.deptids->end(), e.Deptid) !=
                request.deptids->end();
        }
        if (take)
            chosen.push_back(&e);
    }
    return chosen;
}

namespace {

// The run with its punches in `input`, or, when `source` is set, read from it meanwhile.
RunSummary Run(const CalcInput& input, const RunRequest& request, WorkingTables& tables,
               std::vector<RunProblem>& problems, const RunCallbacks& callbacks, PunchSource* source)
{
    RunSummary summary;
    if (request.firstDate > request.lastDate) {
        summary.outcome = RunOutcome::EmptySpan;
        return summary;
    }
    tables.Clear();
    // With a source, what it cannot read is listed first, as when every row is read before the run.
    std::vector<RunProblem> sourceProblems, runProblems, timeProblems, employeeProblems;
    std::vector<RunProblem>& early = source != nullptr ? runProblems : problems;
    for (const auto& p : DefineMemStat(tables.MemStat, input.parameters.leaveClasses)) {
        early.push_back(
            {"", "LeaveClass", "Classid=" + std::to_string(p.Classid) + " Classname=" + p.Classname, p.text});
    }

    const std::vector<const EmployeeRow*> chosen = ChooseEmployees(input, request);
    summary.employeesFound = static_cast<int>(chosen.size());
    if (chosen.empty()) {
        summary.outcome = RunOutcome::NoUser;
        problems.insert(problems.end(), runProblems.begin(), runProblems.end());
        return summary;
    }

    const StatRules rules(input.parameters);
    for (const ParameterProblem& p : rules.Problems())
        early.push_back({"", p.table, p.value, p.text});
    const PlanCatalog catalog(input.periods, input.cycles, input.holidays, early);
    std::vector<EmployeeRows> groups = GroupByEmployee(input, chosen, early);
    const EvaluationContext evaluation {rules, input.parameters.basePar, catalog.Holidays()};

    const std::size_t periods =
        chosen.size() * static_cast<std::size_t>(request.lastDate - request.firstDate + 1);
    ReserveLarge(tables.MemUClass, periods);
    tables.MemStat.table.rows.reserve(chosen.size());
    tables.MemDay.reserve(chosen.size());
    const RunShared shared {input, request, callbacks, rules, catalog, evaluation};
    int threads = callbacks.threads;
    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (source == nullptr) {
        ReserveLarge(tables.MemRecord2.rows, input.punches.size());
        CalculateEmployees(shared, chosen, groups, threads, tables, problems, summary);
    } else {
        // The punches are counted only once read, while the rows go to the punch list as
        // employees are calculated: two a period is reserved, and the list grows if need be.
        ReserveLarge(tables.MemRecord2.rows, periods * 2);
        StreamedPunches feed(*source, chosen, groups, sourceProblems, timeProblems);
        const bool read = CalculateEmployeesWhileReading(shared, chosen, groups, threads, feed, tables,
                                                         employeeProblems, summary);
        for (auto* list : {&sourceProblems, &runProblems, &timeProblems, &employeeProblems})
            problems.insert(problems.end(), std::make_move_iterator(list->begin()),
                            std::make_move_iterator(list->end()));
        if (!read) {
            tables.Clear();
            summary.readFailed = true;
            return summary;
        }
    }
    return summary;
}

} // namespace

RunSummary RunCalculation(const CalcInput& input, const RunRequest& request, WorkingTables& tables,
                          std::vector<RunProblem>& problems, const RunCallbacks& callbacks)
{
    return Run(input, request, tables, problems, callbacks, nullptr);
}

RunSummary RunCalculation(const CalcInput& input, const RunRequest& request, WorkingTables& tables,
                          std::vector<RunProblem>& problems, const RunCallbacks& callbacks,
                          PunchSource& source)
{
    return Run(input, request, tables, problems, callbacks, &source);
}

} // namespace kelvork::engine
