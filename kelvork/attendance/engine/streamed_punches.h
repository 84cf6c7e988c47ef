#pragma once
// The punches of a run as a PunchSource hands them over, grouped by employee while they come: an
// employee's rows are taken to be in when a row of another employee follows them. Rows that come
// for an employee after that are kept apart and make it "changed", to be calculated again.

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "calculation_run.h"
#include "employee_batches.h"

namespace kelvork::engine {

class StreamedPunches : public EmployeeFeed {
public:
    // `groups` are the chosen employees' rows without punches (same positions as `chosen`); each
    // gets its punches as it comes in. `sourceProblems` receives what the source cannot read,
    // `timeProblems` the punches whose time cannot be read (in the order they come). All must
    // outlive the feed.
    StreamedPunches(PunchSource& source, const std::vector<const EmployeeRow*>& chosen,
                    std::vector<EmployeeRows>& groups, std::vector<RunProblem>& sourceProblems,
                    std::vector<RunProblem>& timeProblems);

    bool Read(const std::function<void(std::size_t i)>& in) override;
    void BeforeCalculation() override;
    bool ChangedAfterIn(std::size_t first, std::size_t last) const override;
    void Refill(std::size_t first, std::size_t last) override;

private:
    struct Employee {
        std::vector<PunchRow> rows; // as they came; not changed once the employee is in
        std::vector<Moment> times;  // parallel to rows
        std::vector<PunchRow> late; // rows that came after the employee was in
        std::vector<Moment> lateTimes;
        bool in = false;
    };
    static constexpr std::size_t kNobody = static_cast<std::size_t>(-1);

    void Take(PunchRow&& row, const std::function<void(std::size_t)>& in);
    // Gives group `i` its punches (in time order) from the employee's rows.
    void FillPunches(std::size_t i);

    PunchSource& source_;
    std::vector<EmployeeRows>& groups_;
    const std::vector<EmployeeRows> withoutPunches_; // the groups as given, for Refill
    std::vector<RunProblem>& sourceProblems_;
    std::vector<RunProblem>& timeProblems_;
    std::unordered_map<std::string, std::size_t> index_; // by Userid
    std::vector<Employee> employees_;
    std::vector<bool> changed_;
    std::string lastUserid_;
    std::size_t last_ = kNobody; // the employee of the last row, kNobody for one not chosen
    bool haveLast_ = false;
};

} // namespace kelvork::engine
