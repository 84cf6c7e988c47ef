#pragma once
// The employees of a run calculated on one thread or several: on several, the employees are cut
// into batches of neighbours that the threads take in turn, each into tables of its own, and the
// calling thread hands the rows over to the run's tables employee by employee, in the employees'
// order. Either way the tables, the problems and the calls of `progress` and `cancelRequested` are
// exactly those of calculating the employees one after another.

#include <vector>

#include "calculation_run.h"
#include "employee_calculation.h"

namespace kelvork::engine {

// Calculates the employees `chosen` (their rows in `groups`, same positions) into `tables`, whose
// MemStat must be defined, on `threads` threads (the calling thread is one of them). Before each
// employee, in order and on the calling thread, asks `cancelRequested` (true: the employees before
// stay, nothing after is added) and calls `progress`. The callbacks' finishing steps run on any of
// the threads, one employee at a time on each. Fills the counts and the outcome of `summary`.
void CalculateEmployees(const RunShared& shared, const std::vector<const EmployeeRow*>& chosen,
                        std::vector<EmployeeRows>& groups, int threads, WorkingTables& tables,
                        std::vector<RunProblem>& problems, RunSummary& summary);

} // namespace kelvork::engine
