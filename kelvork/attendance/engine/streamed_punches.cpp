/*
 * Groups a punch source's rows by employee as they arrive, and hands each chosen employee's
 * punches to that employee's group once a row of another employee follows. Read drives the source,
 * and every row goes through Take. Take tracks the current employee, parses the row's time, and
 * appends the row to the normal list or, once the employee is in, to a late list that marks the
 * employee changed. BeforeCalculation fills every group not yet in. ChangedAfterIn and Refill let
 * a caller merge late rows and rebuild a range of groups from the copies kept at construction.
 */
#include "streamed_punches.h"

#include <algorithm>

namespace kelvork::engine {

StreamedPunches::StreamedPunches(PunchSource& source, const std::vector<const EmployeeRow*>& chosen,
                                 std::vector<EmployeeRows>& groups, std::vector<RunProblem>& sourceProblems,
                                 std::vector<RunProblem>& timeProblems)
    : source_(source)
    , groups_(groups)
    , withoutPunches_(groups)
    , sourceProblems_(sourceProblems)
    , timeProblems_(timeProblems)
    , employees_(chosen.size())
    , changed_(chosen.size(), false)
{
    // Maps each chosen Userid to its position; emplace keeps the first position if a Userid
    // appears twice.
    index_.reserve(chosen.size());
    for (std::size_t i = 0; i < chosen.size(); ++i)
        index_.emplace(chosen[i]->Userid, i);
}

bool StreamedPunches::Read(const std::function<void(std::size_t i)>& in)
{
    return source_.Read([&](PunchRow&& row) { Take(std::move(row), in); }, sourceProblems_);
}

void StreamedPunches::Take(PunchRow&& row, const std::function<void(std::size_t)>& in)
{
    // The first row, or a change of Userid, ends the previous run. If one employee's rows are
    // split by another's, they arrive as two runs, and the second run goes to the late lists.
    if (!haveLast_ || row.Userid != lastUserid_) {
        // Another employee's row: the previous employee's rows are taken to be in.
        if (last_ != kNobody && !employees_[last_].in) {
            // Filled before `in` is called, so the callback already sees the group's punches.
            FillPunches(last_);
            employees_[last_].in = true;
            in(last_);
        }
        lastUserid_ = row.Userid.view();
        haveLast_ = true;
        auto it = index_.find(lastUserid_);
        last_ = it == index_.end() ? kNobody : it->second;
    }
    // Rows of employees not chosen are dropped before their time is parsed, so an unreadable time
    // of theirs is never reported.
    if (last_ == kNobody)
        return;
    const auto t = ParseMoment(row.Checktime.view());
    // An unreadable time is reported and the row is dropped, whether or not the employee is
    // already in.
    if (!t) {
        timeProblems_.push_back({row.Userid.str(), "Checkinout", "Checktime=" + row.Checktime.str(),
                                 "punch left out: its time is not a date and time"});
        return;
    }
    Employee& e = employees_[last_];
    // The group's punches hold pointers into e.rows, so e.rows must not grow after the employee is
    // in. Late rows go to their own lists until Refill.
    if (e.in) {
        e.late.push_back(std::move(row));
        e.lateTimes.push_back(*t);
        changed_[last_] = true;
        return;
    }
    e.rows.push_back(std::move(row));
    e.times.push_back(*t);
}

void StreamedPunches::FillPunches(std::size_t i)
{
    Employee& e = employees_[i];
    std::vector<PunchToMatch>& punches = groups_[i].punches;
    punches.clear();
    punches.reserve(e.rows.size());
    for (std::size_t k = 0; k < e.rows.size(); ++k)
        punches.push_back({e.times[k], {}, &e.rows[k]});
    // The order of the rows as read, made time order as the grouping of a whole input does.
    const auto earlier = [](const PunchToMatch& a, const PunchToMatch& b) { return a.time < b.time; };
    // The sort is skipped when rows came already in time order. The stable sort keeps rows with
    // equal times in read order.
    if (!std::is_sorted(punches.begin(), punches.end(), earlier))
        std::stable_sort(punches.begin(), punches.end(), earlier);
}

void StreamedPunches::BeforeCalculation()
{
    for (std::size_t i = 0; i < employees_.size(); ++i) {
        if (!employees_[i].in) {
            FillPunches(i);
            employees_[i].in = true;
        }
    }
}

bool StreamedPunches::ChangedAfterIn(std::size_t first, std::size_t last) const
{
    // Half-open range [first, last); last must not exceed the number of chosen employees.
    return std::any_of(changed_.begin() + static_cast<std::ptrdiff_t>(first),
                       changed_.begin() + static_cast<std::ptrdiff_t>(last), [](bool c) { return c; });
}

void StreamedPunches::Refill(std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i < last; ++i) {
        Employee& e = employees_[i];
        // The late rows join the others in the order they came, as one reading would have had them.
        for (std::size_t k = 0; k < e.late.size(); ++k) {
            // Appending may reallocate e.rows, which leaves the old punch pointers dangling;
            // FillPunches below rebuilds them.
            e.rows.push_back(std::move(e.late[k]));
            e.times.push_back(e.lateTimes[k]);
        }
        e.late.clear();
        e.lateTimes.clear();
        changed_[i] = false;
        // Restores the group as it was given before refilling, so nothing from the earlier
        // calculation carries over.
        groups_[i] = withoutPunches_[i];
        FillPunches(i);
    }
}

} // namespace kelvork::engine
