/*
 * Groups the run's assignment, temporary-shift, leave and punch rows by chosen employee, then
 * calculates one employee from its group into the result tables. GroupByEmployee finds each row's
 * employee by Userid and keeps only punches with readable times, in time order. Calculate resolves
 * the planned periods, matches the punches inside the run's span, evaluates the periods, runs the
 * finishing steps (the callbacks' or the standard ones), then moves the periods and punches into
 * the tables. Calculate reuses the calculator's working members, so calls on one calculator must
 * follow one another.
 */
#include "employee_calculation.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "finishing_steps.h"

namespace kelvork::engine {

namespace {

// Cuts spaces at both ends only; an empty or all-space text gives an empty view, e.g. "  12 "
// gives "12".
std::string_view Trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

} // namespace

std::vector<EmployeeRows> GroupByEmployee(const CalcInput& input,
                                          const std::vector<const EmployeeRow*>& chosen,
                                          std::vector<RunProblem>& problems)
{
    // The keys are views of the chosen rows' Userid, so those rows must outlive the map; with a
    // duplicate Userid emplace keeps the first position, and the later employee gets no rows.
    std::unordered_map<std::string_view, std::size_t> index;
    index.reserve(chosen.size());
    for (std::size_t i = 0; i < chosen.size(); ++i)
        index.emplace(chosen[i]->Userid, i);
    // Rows of an employee not in `chosen` are skipped (find gives null).
    std::vector<EmployeeRows> groups(chosen.size());
    auto find = [&](std::string_view userid) -> EmployeeRows* {
        auto it = index.find(userid);
        return it == index.end() ? nullptr : &groups[it->second];
    };
    for (const AssignmentRow& a : input.assignments) {
        if (auto* g = find(a.Userid))
            g->assignments.push_back(&a);
    }
    for (const TempShiftRow& t : input.tempShifts) {
        if (auto* g = find(t.Userid))
            g->tempShifts.push_back(&t);
    }
    for (const LeaveRow& l : input.leaves) {
        if (auto* g = find(l.Userid))
            g->leaves.push_back(&l);
    }
    // An employee's punches mostly come one after another: the last group found is kept.
    const CompactText* lastUserid = nullptr;
    EmployeeRows* lastGroup = nullptr;
    for (const PunchRow& p : input.punches) {
        // Texts are compared, so an employee whose punches come in two separate runs is looked up
        // again; a null group is cached too, so an unknown employee's punches are skipped without
        // further lookups.
        if (lastUserid == nullptr || p.Userid != *lastUserid) {
            lastUserid = &p.Userid;
            lastGroup = find(p.Userid);
        }
        EmployeeRows* g = lastGroup;
        if (g == nullptr)
            continue;
        // Only punches of chosen employees reach this, so only they are reported.
        auto t = ParseMoment(p.Checktime);
        if (!t) {
            problems.push_back({p.Userid.str(), "Checkinout", "Checktime=" + p.Checktime.str(),
                                "punch left out: its time is not a date and time"});
            continue;
        }
        // The punch keeps a pointer into input.punches, so the input must outlive the groups.
        g->punches.push_back({*t, {}, &p});
    }
    const auto earlier = [](const PunchToMatch& a, const PunchToMatch& b) { return a.time < b.time; };
    for (EmployeeRows& g : groups) {
        // Stored punches usually come in time order already.
        if (!std::is_sorted(g.punches.begin(), g.punches.end(), earlier))
            std::stable_sort(g.punches.begin(), g.punches.end(), earlier);
    }
    return groups;
}

EmployeeCalculator::EmployeeCalculator(const RunShared& shared)
    : shared_(shared)
    , matchTexts_(shared.input.texts)
{
}

bool EmployeeCalculator::Calculate(const EmployeeRow& employee, EmployeeRows& rows, WorkingTables& tables,
                                   std::vector<RunProblem>& problems)
{
    // Returns before anything is appended, and `rows` is left as it was.
    if (!employee.IsAtt)
        return false;
    const CalcInput& input = shared_.input;
    const RunRequest& request = shared_.request;

    CalcTrace* trace = nullptr;
    // The trace is reset each time the asked Userid comes up, so only the last such employee stays
    // in it.
    if (const TraceRequest& asked = shared_.callbacks.trace;
        asked.into != nullptr && asked.userid == employee.Userid) {
        trace = asked.into;
        *trace = CalcTrace {};
        trace->userid = asked.userid;
    }

    MemDayRow day;
    day.Ucode = Trimmed(employee.Userid);
    day.Uname = employee.Name;
    day.Udept = employee.Deptname;
    tables.MemDay.push_back(std::move(day));
    // The index, not a reference, is kept: later pushes onto MemDay can move its rows.
    const std::size_t memDayRow = tables.MemDay.size() - 1;

    EmployeePlan plan {employee.Userid, employee.Deptname,           employee.Name,
                       employee.Isrest, std::move(rows.assignments), std::move(rows.tempShifts)};
    // The assignments and temporary shifts are moved out of `rows`, which holds none afterwards.
    memTab_ = ResolvePlannedPeriods(shared_.catalog, plan, request.firstDate, request.lastDate,
                                    input.parameters.basePar.Twoday, plannedTexts_, problems, trace);

    // The punches of the span, matched in time order; every loaded punch answers which of
    // several overlapping periods holds the longer span of punches.
    memRecord_.Clear();
    stored_.clear();
    for (const PunchToMatch& p : rows.punches)
        stored_.push_back(p.time);
    PunchMatcher matcher(memTab_, memRecord_, {employee.Userid, employee.Name, employee.Deptname}, stored_,
                         matchTexts_);
    matcher.TraceInto(trace);
    const Moment spanFrom = MomentOf(request.firstDate, request.firstTime);
    const Moment spanTo = MomentOf(request.lastDate, request.lastTime);
    char checktime[kMomentTextSize];
    for (const PunchToMatch& p : rows.punches) {
        // Both ends are included: a punch at exactly the span's first or last moment is matched.
        if (p.time < spanFrom || p.time > spanTo)
            continue;
        WriteMomentText(checktime, p.time);
        const std::string_view text(checktime, sizeof checktime);
        // The punch list shows the time in its canonical form; a stored text in that form is shared.
        matcher.Match({p.time, text, p.row, p.row->Checktime == text ? &p.row->Checktime : nullptr, true});
    }
    // The punches are used up; shrink_to_fit also frees their memory.
    rows.punches.clear();
    rows.punches.shrink_to_fit();

    StatTotals totals;
    // The index is taken before AppendEmployee, so it names the row that is appended.
    const std::size_t memStatRow = tables.MemStat.table.rows.size();
    tables.MemStat.AppendEmployee(employee.Userid, employee.Deptname, employee.Name);
    if (trace != nullptr)
        NoteChoiceByPunches(memTab_, *trace);
    SelectPeriodsToEvaluate(memTab_);
    if (trace != nullptr)
        NoteSelection(memTab_, *trace);
    EvaluatePeriods(memTab_, shared_.evaluation, totals, problems, trace);
    if (trace != nullptr)
        NoteResults(memTab_, *trace);
    EmployeeRun run {input,  request, employee,   memTab_,   memRecord_, rows.leaves, shared_.rules,
                     totals, tables,  memStatRow, memDayRow, problems,   trace};
    // A set hook replaces the standard step; leaves run before FinishTotals and WriteTotals, so
    // what they add is in the written row.
    if (shared_.callbacks.leavesAndOutings) {
        shared_.callbacks.leavesAndOutings(run);
    } else {
        LayLeavesAndOutings(run);
    }
    shared_.rules.FinishTotals(totals);
    WriteTotals(totals, tables.MemStat.table.rows[memStatRow]);
    // Day marks run after the totals are written, on the periods as the leaves left them.
    if (shared_.callbacks.dayMarks) {
        shared_.callbacks.dayMarks(run);
    } else {
        MarkDays(run);
    }
    if (trace != nullptr) {
        NoteResults(memTab_, *trace);
        NotePunchFates(memRecord_.rows, *trace);
    }
    // memTab_ is emptied into MemUClass here and filled again for the next employee.
    MoveEvaluatedPeriods(memTab_, tables.MemUClass);
    // The employee's punches join the run's punch list; nothing after the matching changes
    // them, so they move there once the employee is finished.
    for (MemRecordRow& r : memRecord_.rows)
        tables.MemRecord2.Append(std::move(r));
    return true;
}

} // namespace kelvork::engine
