#pragma once
// The employees of a run calculated on one thread or several: on several, the employees are cut
// into batches of neighbours that the threads take in turn, each into tables of its own, and the
// calling thread hands the rows over to the run's tables employee by employee, in the employees'
// order. Either way the tables, the problems and the calls of `progress` and `cancelRequested` are
// exactly those of calculating the employees one after another.

#include <cstddef>
#include <functional>
#include <vector>

#include "calculation_run.h"
#include "employee_calculation.h"

namespace kelvork::engine {

// Calculates the employees `chosen` (their rows in `groups`, same positions) into `tables`, whose
// MemStat must be defined, on `threads` threads (the calling thread is one of them). Before each
// employee, in order and on the calling thread, asks `cancelRequested` (true: the employees before
// stay, nothing after is added) and calls `progress`. The callbacks' finishing steps run on any of
// the threads, one employee at a time on each. Leaves the tables in the orders they are shown in
// (SortAfterRun). Fills the counts and the outcome of `summary`.
void CalculateEmployees(const RunShared& shared, const std::vector<const EmployeeRow*>& chosen,
                        std::vector<EmployeeRows>& groups, int threads, WorkingTables& tables,
                        std::vector<RunProblem>& problems, RunSummary& summary);

// The employees' punches as they are read, for CalculateEmployeesWhileReading. Its functions are
// called on the calling thread; Read may call `in` from a thread of its own, one call at a time.
class EmployeeFeed {
public:
    virtual ~EmployeeFeed() = default;
    // Reads every punch into the groups, calling `in(i)` once the rows of employee `i` (a position
    // in the chosen list) are taken to be all in; `groups[i]` is not touched after that. False when
    // reading failed.
    virtual bool Read(const std::function<void(std::size_t i)>& in) = 0;
    // After reading, before the employees not yet in are calculated.
    virtual void BeforeCalculation() = 0;
    // After reading: whether rows came for one of the employees first ... last - 1 after it was
    // taken to be in; then Refill gives those employees' groups every row they have.
    virtual bool ChangedAfterIn(std::size_t first, std::size_t last) const = 0;
    virtual void Refill(std::size_t first, std::size_t last) = 0;
};

// The same as CalculateEmployees, with the punches read by `feed` while the other threads
// calculate the employees whose punches are in, in batches formed in the order they come in. An
// employee that got rows after he was calculated is calculated again, so the tables are those of
// calculating after all was read. The callbacks are called after the reading. False, with nothing
// handed over, when reading failed.
bool CalculateEmployeesWhileReading(const RunShared& shared, const std::vector<const EmployeeRow*>& chosen,
                                    std::vector<EmployeeRows>& groups, int threads, EmployeeFeed& feed,
                                    WorkingTables& tables, std::vector<RunProblem>& problems,
                                    RunSummary& summary);

} // namespace kelvork::engine
