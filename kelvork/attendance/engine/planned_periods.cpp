/*
 * Builds a catalog of the run's periods, cycles and holidays, then turns one employee's
 * assignments into planned days. The catalog is sorted by Timeid and by Schid so lookups can
 * binary-search. Expand walks the assignments day by day through CycleBeginDay and the catalog's
 * slots, removes holiday dates for employees who rest on them, and lets temporary shifts replace
 * whole dates. ResolvePlannedPeriods turns that list into sorted MemTab rows, with clock texts
 * placed by PlaceClocks and cached in PlannedTexts. ListPlannedPeriods turns the same list into
 * MemClass rows for the plan grid. Rows from Expand point into the catalog, which points into the
 * caller's input vectors.
 */
#include "planned_periods.h"

#include <algorithm>
#include <optional>
#include <string>

namespace kelvork::engine {

namespace {

// Reads all six time texts and adds each unreadable one to `bad` as name=text. A period that is
// not Plannable is reported once, with no employee.
PreparedPeriod Prepare(const PeriodRow& p, std::vector<RunProblem>& problems)
{
    PreparedPeriod r;
    r.row = &p;
    std::string bad = "Timeid=" + std::to_string(p.Timeid);
    auto read = [&](const std::string& text, const char* name, int& out) {
        if (auto t = ParseTimeOfDay(text)) {
            out = *t;
            return true;
        }
        bad += std::string(" ") + name + "=" + text;
        return false;
    };
    const bool in = read(p.Intime, "Intime", r.in);
    const bool out = read(p.Outtime, "Outtime", r.out);
    r.startEndReadable = in && out;
    bool windows = read(p.BIntime, "BIntime", r.bIn);
    // The read comes before `&& windows` so it still runs after an earlier window failed. That way
    // every bad field is named in the report.
    windows = read(p.EIntime, "EIntime", r.eIn) && windows;
    windows = read(p.BOuttime, "BOuttime", r.bOut) && windows;
    windows = read(p.EOuttime, "EOuttime", r.eOut) && windows;
    r.windowsReadable = windows;
    // A floating period with unreadable windows is still plannable, so it is not reported.
    if (!r.Plannable()) {
        problems.push_back(
            {"", "TimeTable", bad, "period \"" + p.Timename + "\" is not planned: its times cannot be read"});
    }
    return r;
}

// One planned period before it becomes a row of either form. Its UDate is the date text of `day`:
// a temporary shift's Workdate is used only when it is exactly that text.
struct Planned {
    DayNumber day = 0;
    const PreparedPeriod* period = nullptr;
    bool autoClass = false;
    const AssignmentRow* assignment = nullptr; // the cycle's assignment; null for a temporary shift
    int cycleDay = 0;                          // the cycle's BeginDay of the date
};

std::string AssignmentText(const AssignmentRow& a)
{
    return "Schid=" + std::to_string(a.Schid) + " BeginDate=" + a.BeginDate + " EndDate=" + a.EndDate;
}

// The planned days of an employee over S ... E: the cycles assigned (the latest assignment first,
// each older one up to the day before the next begins), the holidays the employee rests on taken
// out, the temporary shifts put in their dates. Shared by the calculation and the plan grid.
std::vector<Planned> Expand(const PlanCatalog& catalog, const EmployeePlan& plan, DayNumber s, DayNumber e,
                            std::vector<RunProblem>& problems, std::vector<DayNumber>* restDays = nullptr)
{
    // The result is not in date order. Cycle days come first, grouped by assignment from latest to
    // oldest, and temporary shifts are appended last. Callers sort it.
    std::vector<Planned> planned;
    // An empty range returns before anything is reported.
    if (e < s)
        return planned;
    const std::string sText = DateText(s);
    const std::string eText = DateText(e);

    // Cycle assignments overlapping the range (dates compared as text), the latest start first.
    std::vector<const AssignmentRow*> rows;
    // Comparing the texts as strings only matches date order for "yyyy-mm-dd". A row whose dates
    // do not parse can pass here and is reported below.
    for (const AssignmentRow* a : plan.assignments) {
        if (a->Userid == plan.Userid && a->BeginDate <= eText && a->EndDate >= sText)
            rows.push_back(a);
    }
    // The sort is stable, so assignments with the same BeginDate keep the order they were given
    // in.
    std::stable_sort(rows.begin(), rows.end(), [](const AssignmentRow* x, const AssignmentRow* y) {
        return x->BeginDate > y->BeginDate;
    });

    // For the first assignment read, L is the earlier of E and its end. For each later one, L is
    // its end when that is at most the previous L, otherwise the previous L minus one. Example:
    // with S = day 100 and E = day 130, a first assignment ending on day 200 gives L = 30.
    std::optional<int> last; // L, counted in days from S
    for (const AssignmentRow* a : rows) {
        const auto& placed = catalog.CycleSlots(a->Schid);
        // A cycle with no slots is skipped without a report.
        if (placed.empty())
            continue; // a cycle without any period
        const CycleRow& cycle = *placed.front().cycle;
        const auto b = ParseDateText(a->BeginDate);
        const auto n = ParseDateText(a->EndDate);
        if (!b || !n) {
            problems.push_back({std::string(plan.Userid), "Usershift", AssignmentText(*a),
                                "assignment skipped: its dates are not yyyy-mm-dd"});
            continue;
        }
        // This check keeps CycleBeginDay's preconditions: Cycles of at least 1 avoids a modulo by
        // zero, and Units must be 0, 1 or 2.
        if (cycle.Cycles < 1 || cycle.Units < 0 || cycle.Units > 2) {
            problems.push_back({std::string(plan.Userid), "Usershift",
                                AssignmentText(*a) + " Cycles=" + std::to_string(cycle.Cycles) +
                                    " Units=" + std::to_string(cycle.Units),
                                "assignment skipped: its cycle has no usable length"});
            continue;
        }
        // This is the assignment's start as an offset from S, clamped to 0. A begin of day 95 with
        // S = 100 gives 0.
        const int first = *b < s ? 0 : *b - s;
        if (!last) {
            last = e <= *n ? e - s : *n - s;
        } else {
            last = *n - s <= *last ? *n - s : *last - 1;
        }
        // Each day gets every slot whose BeginDay matches. A cycle day with no slot plans nothing.
        for (int k = first; k <= *last; ++k) {
            const DayNumber d = s + k;
            const int beginDay = CycleBeginDay(cycle.Units, cycle.Cycles, *b, d);
            for (const PlanCatalog::Slot& slot : catalog.SlotsOfDay(a->Schid, beginDay)) {
                planned.push_back({d, slot.period, slot.cycle->AutoClass, a, beginDay});
            }
        }
        // Once an assignment covers S, every older one would only fill days already covered.
        if (first == 0)
            break; // this assignment reaches back to S: the older ones are not read
    }

    // Holidays (read from S - 10 days) empty their dates for an employee who rests on them.
    if (plan.Isrest && !planned.empty()) {
        // Only holidays beginning between S-10 and E's midnight are read. A holiday that begins up
        // to ten days before S can therefore still cover the first dates. Example: a holiday
        // beginning on S-3 with Days 5 marks S and S+1.
        const Moment from = MomentOf(s - 10, 0);
        const Moment to = MomentOf(e, 0);
        std::vector<bool> holiday(static_cast<std::size_t>(e - s + 1), false);
        for (const HolidaySpan& h : catalog.Holidays()) {
            if (h.begin < from || h.begin > to || h.Days <= 0)
                continue;
            const DayNumber firstDay = DayOfMoment(h.begin);
            const DayNumber lo = std::max(firstDay, s);
            // The sum is done in long long so a large Days cannot overflow before it is clamped to
            // E.
            const DayNumber hi =
                static_cast<DayNumber>(std::min<long long>(static_cast<long long>(firstDay) + h.Days - 1, e));
            for (DayNumber d = lo; d <= hi; ++d)
                holiday[static_cast<std::size_t>(d - s)] = true;
        }
        // Every period of a marked date is dropped, whichever assignment planned it.
        std::erase_if(planned, [&](const Planned& p) {
            return p.day >= s && p.day <= e && holiday[static_cast<std::size_t>(p.day - s)];
        });
        // Rest days are listed only when the employee rests on holidays and something was planned.
        if (restDays != nullptr) {
            for (DayNumber d = s; d <= e; ++d)
                if (holiday[static_cast<std::size_t>(d - s)])
                    restDays->push_back(d);
        }
    }

    // Temporary shifts replace the periods of their dates, holidays or not.
    std::vector<const TempShiftRow*> temps;
    for (const TempShiftRow* t : plan.tempShifts) {
        if (t->Userid == plan.Userid && t->Workdate >= sText && t->Workdate <= eText)
            temps.push_back(t);
    }
    // Sorting puts all shifts of one date next to each other. Stability keeps their given order.
    std::stable_sort(temps.begin(), temps.end(),
                     [](const TempShiftRow* x, const TempShiftRow* y) { return x->Workdate < y->Workdate; });
    const std::string* previousDate = nullptr;
    for (const TempShiftRow* t : temps) {
        const auto d = ParseDateText(t->Workdate);
        if (!d) {
            problems.push_back({std::string(plan.Userid), "UserTempshift",
                                "Timeid=" + std::to_string(t->Timeid) + " Workdate=" + t->Workdate,
                                "temporary shift skipped: its date is not yyyy-mm-dd"});
            continue;
        }
        // The first shift of a date removes every period already planned on that day. The
        // following shifts of the same date only add to it.
        if (previousDate == nullptr || *previousDate != t->Workdate) {
            std::erase_if(planned, [&](const Planned& p) { return p.day == *d; });
            previousDate = &t->Workdate;
        }
        const PreparedPeriod* period = catalog.Period(t->Timeid);
        // An unknown Timeid, or Timeid -1, still empties the date but adds no period.
        if (period != nullptr && t->Timeid != -1)
            planned.push_back({*d, period, false, nullptr, 0});
    }
    return planned;
}

// Notes where the period of row `r` came from, and gives the row its place in the trace.
void TracePlan(const Planned& p, MemTabRow& r, CalcTrace& trace)
{
    PeriodTrace& t = trace.periods.emplace_back();
    // This index is the entry's position before the rows are sorted. ResolvePlannedPeriods
    // renumbers it afterwards.
    r.TraceIndex = static_cast<int>(trace.periods.size() - 1);
    t.date = r.UDate.str();
    t.name = r.TimeName.str();
    t.timeid = r.TimeID;
    // Only cycle rows carry an assignment, so cycleDay and the assignment fields are set for
    // cycles alone.
    t.source = p.assignment != nullptr ? PlanSourceKind::Cycle : PlanSourceKind::TempShift;
    if (p.assignment != nullptr) {
        t.schid = p.assignment->Schid;
        t.assignmentBegin = p.assignment->BeginDate;
        t.cycleDay = p.cycleDay;
    }
    t.automatic = p.autoClass;
    t.onTime = r.OnTime.str();
    t.offTime = r.OffTime.str();
    t.sOnTime = r.SOntime.str();
    t.eOnTime = r.EOntime.str();
    t.sOffTime = r.SOfftime.str();
    t.eOffTime = r.EOfftime.str();
    t.lateGrace = r.LateTime;
    t.earlyGrace = r.EarlyTime;
    t.mustIn = r.OnFlag;
    t.mustOut = r.OffFlag;
    t.floating = r.IsFreeTime;
    t.overtime = r.IsOverTime;
    t.workLong = r.WorkLong;
    t.workday = r.Workday;
}

} // namespace

// ---------------------------------------------------------------------------------------------

PlanCatalog::PlanCatalog(const std::vector<PeriodRow>& periods, const std::vector<CycleRow>& cycles,
                         const std::vector<HolidayRow>& holidays, std::vector<RunProblem>& problems)
{
    // Every period is kept, readable or not. Only Plannable decides later use.
    periods_.reserve(periods.size());
    for (const PeriodRow& p : periods)
        periods_.push_back(Prepare(p, problems));
    // Period binary-searches this order. With duplicate Timeids, the stable sort keeps the first
    // given row first, and lower_bound finds it.
    std::stable_sort(periods_.begin(), periods_.end(), [](const PreparedPeriod& a, const PreparedPeriod& b) {
        return a.row->Timeid < b.row->Timeid;
    });

    for (const CycleRow& c : cycles) {
        // This lookup needs periods_ already sorted, so the period step must come before the cycle
        // step.
        const PreparedPeriod* period = Period(c.Timeid);
        if (period == nullptr)
            continue; // the view joins on existing periods only
        // Cycles are inserted at their lower_bound position, so cycles_ stays sorted by schid
        // without a later sort.
        auto it = std::lower_bound(cycles_.begin(), cycles_.end(), c.Schid,
                                   [](const Cycle& x, int schid) { return x.schid < schid; });
        if (it == cycles_.end() || it->schid != c.Schid) {
            it = cycles_.insert(it, Cycle {});
            it->schid = c.Schid;
        }
        // The slot stores the address of `c`. The cycles vector must therefore stay alive and
        // unchanged while the catalog is used.
        it->placements.push_back({&c, period});
    }
    for (Cycle& cycle : cycles_) {
        // byDay holds positions into placements, stably ordered by BeginDay. SlotsOfDay can then
        // binary-search a day and still return view order.
        cycle.byDay.resize(cycle.placements.size());
        for (std::size_t i = 0; i < cycle.placements.size(); ++i)
            cycle.byDay[i] = i;
        std::stable_sort(cycle.byDay.begin(), cycle.byDay.end(), [&](std::size_t a, std::size_t b) {
            return cycle.placements[a].cycle->BeginDay < cycle.placements[b].cycle->BeginDay;
        });
    }
    holidays_ = PrepareHolidays(holidays, problems);
}

const PreparedPeriod* PlanCatalog::Period(int timeid) const
{
    // Same search order as the sort in the constructor, comparing Timeid.
    auto it = std::lower_bound(periods_.begin(), periods_.end(), timeid,
                               [](const PreparedPeriod& p, int id) { return p.row->Timeid < id; });
    if (it == periods_.end() || it->row->Timeid != timeid)
        return nullptr;
    return &*it;
}

const PlanCatalog::Cycle* PlanCatalog::FindCycle(int schid) const
{
    auto it = std::lower_bound(cycles_.begin(), cycles_.end(), schid,
                               [](const Cycle& x, int id) { return x.schid < id; });
    if (it == cycles_.end() || it->schid != schid)
        return nullptr;
    return &*it;
}

const std::vector<PlanCatalog::Slot>& PlanCatalog::CycleSlots(int schid) const
{
    // A static empty vector lets an unknown schid still return a reference.
    static const std::vector<Slot> kNone;
    const Cycle* cycle = FindCycle(schid);
    return cycle ? cycle->placements : kNone;
}

std::vector<PlanCatalog::Slot> PlanCatalog::SlotsOfDay(int schid, int beginDay) const
{
    std::vector<Slot> out;
    const Cycle* cycle = FindCycle(schid);
    if (cycle == nullptr)
        return out;
    // Finds the first position in byDay whose BeginDay is not below `beginDay`. The loop then
    // collects the equal run.
    auto lo =
        std::lower_bound(cycle->byDay.begin(), cycle->byDay.end(), beginDay,
                         [&](std::size_t i, int day) { return cycle->placements[i].cycle->BeginDay < day; });
    for (auto it = lo; it != cycle->byDay.end() && cycle->placements[*it].cycle->BeginDay == beginDay; ++it) {
        out.push_back(cycle->placements[*it]);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

int CycleBeginDay(int units, int cycles, DayNumber b, DayNumber d)
{
    // n counts from 1 on the begin date itself.
    const int n = d - b + 1;
    switch (units) {
    case 0:
        // Day units. Example: cycles 3, b day 10, d day 14 gives n = 5 and BeginDay 4 % 3 = 1.
        return (n - 1) % cycles;
    case 1: {
        // Week units count seven-day blocks from b, not calendar weeks. Example: n = 9 with cycles
        // 2 gives block 2, w = 2, and BeginDay 7 + WeekdayOf(d).
        const int weekBlock = (n + 6) / 7; // n / 7 rounded up
        const int w = (weekBlock - 1) % cycles + 1;
        return (w - 1) * 7 + WeekdayOf(d);
    }
    default: {
        // Month units count calendar months from b's month, with 31 slots per month. Example: b in
        // March, d on May 4, cycles 2 gives k = 3, m = 1 and BeginDay 3.
        const CivilDate cd = CivilFromDay(d);
        const CivilDate cb = CivilFromDay(b);
        int m = 1;
        if (cycles != 1) {
            const int k = (cd.year - cb.year) * 12 + cd.month - cb.month + 1;
            m = (k - 1) % cycles + 1;
        }
        return (m - 1) * 31 + cd.day - 1;
    }
    }
}

namespace {

// Where the six clock texts of a period planned on a date fall: the date and the time of day of
// OnTime, OffTime, SOntime, EOntime, SOfftime and EOfftime, in that order.
struct ClockPlaces {
    DayNumber day[6];
    int second[6];
    void Set(int i, DayNumber d, int s)
    {
        day[i] = d;
        second[i] = s;
    }
};

ClockPlaces PlaceClocks(const PreparedPeriod& p, DayNumber d, int twoday)
{
    ClockPlaces c;
    // When Outtime equals Intime, the period is treated as passing midnight, not as same-day.
    const bool sameDay = p.out > p.in;
    const bool secondDay = !sameDay && twoday == 1; // the period belongs to the day it ends on
    if (sameDay) {
        c.Set(0, d, p.in);
        c.Set(1, d, p.out);
    } else if (secondDay) {
        c.Set(0, d - 1, p.in);
        c.Set(1, d, p.out);
    } else {
        c.Set(0, d, p.in);
        c.Set(1, d + 1, p.out);
    }
    // A floating period's windows are collapsed onto its start and end.
    if (p.row->IsFreetime) {
        c.Set(2, c.day[0], c.second[0]); // SOntime
        c.Set(4, c.day[0], c.second[0]); // SOfftime
        c.Set(3, c.day[1], c.second[1]); // EOntime
        c.Set(5, c.day[1], c.second[1]); // EOfftime
        return c;
    }
    // A window whose end is not after its start passes midnight. Its dates are shifted by one day,
    // depending on which date the period was placed on.
    const bool inWindowInDay = p.eIn > p.bIn;
    const bool outWindowInDay = p.eOut > p.bOut;
    if (sameDay) {
        // Example: Intime 08:00, Outtime 17:00, BIntime 23:00 and EIntime 09:00 put SOntime at
        // 23:00 of d-1.
        c.Set(2, inWindowInDay ? d : d - 1, p.bIn);
        c.Set(3, d, p.eIn);
        c.Set(4, d, p.bOut);
        c.Set(5, outWindowInDay ? d : d + 1, p.eOut);
    } else if (secondDay) {
        c.Set(2, d - 1, p.bIn);
        c.Set(3, inWindowInDay ? d - 1 : d, p.eIn);
        c.Set(4, outWindowInDay ? d : d - 1, p.bOut);
        c.Set(5, d, p.eOut);
    } else {
        c.Set(2, d, p.bIn);
        c.Set(3, inWindowInDay ? d : d + 1, p.eIn);
        c.Set(4, outWindowInDay ? d + 1 : d, p.bOut);
        c.Set(5, d + 1, p.eOut);
    }
    return c;
}

} // namespace

PeriodClock PeriodClockTexts(const PreparedPeriod& p, DayNumber d, int twoday)
{
    const ClockPlaces places = PlaceClocks(p, d, twoday);
    PeriodClock c;
    // The pointers follow the same order as ClockPlaces' six indices.
    std::string* texts[6] = {&c.OnTime, &c.OffTime, &c.SOntime, &c.EOntime, &c.SOfftime, &c.EOfftime};
    for (int i = 0; i < 6; ++i)
        *texts[i] = ClockText(places.day[i], places.second[i]);
    return c;
}

const Text<10>& PlannedTexts::Date(DayNumber d)
{
    // try_emplace builds a text only on the first request. References returned stay valid because
    // unordered_map does not move its elements when it rehashes.
    auto [it, added] = dates_.try_emplace(d);
    if (added)
        it->second = DateText(d);
    return it->second;
}

const Text<20>& PlannedTexts::Name(const PreparedPeriod& period)
{
    auto [it, added] = names_.try_emplace(&period);
    if (added)
        it->second = period.row->Timename;
    return it->second;
}

const std::array<Text<16>, 6>& PlannedTexts::Clocks(const PreparedPeriod& period, DayNumber d, int twoday)
{
    // The key includes twoday because the same period and date place differently when twoday is 1.
    auto [it, added] = clocks_.try_emplace(Key {&period, d, twoday});
    if (added) {
        const ClockPlaces places = PlaceClocks(period, d, twoday);
        char text[kClockTextSize];
        for (int i = 0; i < 6; ++i) {
            WriteClockText(text, places.day[i], places.second[i]);
            // The whole buffer becomes the text, as sizeof text.
            it->second[static_cast<std::size_t>(i)] = std::string_view(text, sizeof text);
        }
    }
    return it->second;
}

std::vector<MemTabRow> ResolvePlannedPeriods(const PlanCatalog& catalog, const EmployeePlan& plan,
                                             DayNumber s, DayNumber e, int twoday,
                                             std::vector<RunProblem>& problems)
{
    // Each call gets its own cache, so no texts are shared between calls.
    PlannedTexts texts;
    return ResolvePlannedPeriods(catalog, plan, s, e, twoday, texts, problems);
}

std::vector<MemTabRow> ResolvePlannedPeriods(const PlanCatalog& catalog, const EmployeePlan& plan,
                                             DayNumber s, DayNumber e, int twoday, PlannedTexts& texts,
                                             std::vector<RunProblem>& problems, CalcTrace* trace)
{
    const std::vector<Planned> planned =
        Expand(catalog, plan, s, e, problems, trace != nullptr ? &trace->restDays : nullptr);
    std::vector<MemTabRow> rows;
    rows.reserve(planned.size());
    // The employee's texts are made once and shared by the rows.
    const Text<20> ucode = plan.Userid;
    const Text<20> udept = plan.Udept;
    const Text<30> uname = plan.Uname;
    for (const Planned& p : planned) {
        // Unplannable periods were already reported by Prepare and are skipped here.
        if (!p.period->Plannable())
            continue;
        const PeriodRow& t = *p.period->row;
        MemTabRow& r = rows.emplace_back();
        r.Ucode = ucode;
        r.UDate = texts.Date(p.day);
        r.Udept = udept;
        r.Uname = uname;
        r.TimeName = texts.Name(*p.period);
        r.TimeID = t.Timeid;
        r.IsFreeTime = t.IsFreetime;
        r.IsOverTime = t.IsOvertime;
        const std::array<Text<16>, 6>& clocks = texts.Clocks(*p.period, p.day, twoday);
        r.OnTime = clocks[0];
        r.OffTime = clocks[1];
        r.SOntime = clocks[2];
        r.EOntime = clocks[3];
        r.SOfftime = clocks[4];
        r.EOfftime = clocks[5];
        // Floating periods never require punches and get no grace minutes.
        r.OnFlag = !t.IsFreetime && t.MustIn;
        r.OffFlag = !t.IsFreetime && t.MustOut;
        r.LateTime = t.IsFreetime ? 0 : t.Latetime;
        r.EarlyTime = t.IsFreetime ? 0 : t.Leavetime;
        r.Workday = t.WorkDays;
        r.WorkLong = t.Longtime;
        r.AbnorFlag = AbnorNormal;
        r.AutoClass = p.autoClass;
        if (trace != nullptr)
            TracePlan(p, r, *trace);
    }
    // Sorting reorders the rows, so each row's TraceIndex no longer matches the trace's order.
    SortMemTab(rows);
    if (trace != nullptr) {
        // The trace keeps the periods in the rows' order.
        std::vector<PeriodTrace> sorted;
        sorted.reserve(rows.size());
        // Moves each entry into row order and renumbers the row. Every TraceIndex then points at
        // its own entry again.
        for (MemTabRow& r : rows) {
            sorted.push_back(std::move(trace->periods[static_cast<std::size_t>(r.TraceIndex)]));
            r.TraceIndex = static_cast<int>(sorted.size() - 1);
        }
        trace->periods = std::move(sorted);
    }
    return rows;
}

std::vector<MemClassRow> ListPlannedPeriods(const PlanCatalog& catalog, const EmployeePlan& plan, DayNumber s,
                                            DayNumber e, std::vector<RunProblem>& problems)
{
    std::vector<MemClassRow> rows;
    for (const Planned& p : Expand(catalog, plan, s, e, problems)) {
        // Only the start and end must be readable here. The grid can therefore list periods the
        // calculation skips for unreadable windows.
        if (!p.period->startEndReadable)
            continue;
        MemClassRow r;
        r.Ucode = plan.Userid;
        r.UDate = DateText(p.day);
        r.TimeName = p.period->row->Timename;
        r.OnTime = TimeOfDayText(p.period->in);
        r.OffTime = TimeOfDayText(p.period->out);
        r.Timeid = p.period->row->Timeid;
        rows.push_back(std::move(r));
    }
    SortMemClass(rows);
    return rows;
}

} // namespace kelvork::engine
